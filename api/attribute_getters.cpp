// The exported attribute getters, in buffer forms (the caller owns and sizes
// every buffer) and container forms. They read through the typed storage
// access and never change the model. Text buffers have bounded forms that
// follow the size-query protocol; the forms without a capacity are kept for
// hosts written against them.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "api/hidden_attributes.h"
#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "api/text_handout.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_detail.h"
#include "core/time/time_resolution.h"
#include "core/time/time_units.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "include/tarq_lib_interface.h"

namespace {

// The common course of every getter after its replay lines: recording off
// for the calls it makes, the object index, the readability test, the read.
template <typename Read>
bool run_getter(tarq_lib_system* lib, int object, int attribute, Read read) {
  // Runs first because the suspension and the reads below all work through the handle.
  TARQ_check_handle(lib);
  // TarqCheckAttributeToGet writes a replay line of its own. With recording suspended here, the
  // replay holds the getter's call and not that inner one, which is also why getters write their
  // replay lines before they enter this function.
  ReplaySuspend suspend(lib);
  // Tested before the cast below, since -1 as a size_t would become the largest possible index. No
  // upper bound is tested here, so an index past the last object goes on to the read.
  if (object < 0) return false;
  // Passing true lets hidden attributes through, so the test refuses just an index out of range or
  // an empty slot in the attribute table. Whether the attribute has the type the getter reads is
  // left to the read.
  if (!TarqCheckAttributeToGet(lib, attribute, true)) return false;
  return read(static_cast<size_t>(object), static_cast<size_t>(attribute));
}

// Writes text.size() + 1 bytes, so "abc" takes 4. The function has no capacity to test against:
// the caller must have established that the buffer is large enough.
void copy_unbounded(std::string_view text, char* buffer) {
  std::memcpy(buffer, text.data(), text.size());
  // A string_view need not end in a NUL and its size leaves one out, so the terminator is written
  // separately.
  buffer[text.size()] = '\0';
}

// Counts the terminator: "abc" needs 4 bytes and an empty text needs 1.
int needed_size(std::string_view text) { return static_cast<int>(text.size()) + 1; }

// The size needed by the longest of the texts, its NUL included.
template <typename Texts>
int longest_size(const Texts& texts) {
  // Starting at 1 means an empty list still asks for room for a lone NUL. For the texts "ab" and
  // "abcd" the sizes are 3 and 5, and the result is 5.
  int needed = 1;
  for (const auto& text : texts) needed = std::max(needed, needed_size(text));
  return needed;
}

}  // namespace

// Tells whether an attribute index may be read at all. It looks at neither an object nor a data
// type, so true does not mean that a given object holds a value. Getters call it with
// include_hidden set; a host that passes false also has hidden attributes refused.
bool TarqCheckAttributeToGet(TarqSystem* libSys, int attribute, bool include_hidden) {
  TARQ_replay_write(libSys, "  TarqCheckAttributeToGet(libSys, {:d}, {:s});\n", attribute,
                    replay_bool(include_hidden));
  TARQ_check_handle(libSys);
  // The sign is tested first, because the cast would turn a negative index into a very large one.
  if (attribute < 0 || static_cast<size_t>(attribute) >= libSys->attribute_types.size()) return false;
  const AttributeDescriptor* descriptor = libSys->attribute_types[static_cast<size_t>(attribute)].get();
  // The attribute table may have empty slots, so an index within range can still name no
  // attribute.
  if (descriptor == nullptr) return false;
  // The hidden test is reached only when include_hidden is false, and by then the descriptor is
  // known to be non-null.
  return include_hidden || !TARQ_attribute_is_hidden(*libSys, *descriptor);
}

// ---- Scalars and strings ----

bool TarqGetIntAttribute(TarqSystem* libSys, int object, int attribute, int& value) {
  // The number makes variable names unique within the replayed program. With n = 7 the lines
  // declare attributeValue7 and pass it to the call, so declaration and call must use the same n.
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int attributeValue{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetIntAttribute(libSys, {:d}, {:d}, attributeValue{:d});\n\n", object, attribute, n);
  // Moves on only after the last line that uses n; advancing earlier would not change n here, but
  // the next recorded call relies on getting a fresh number.
  TARQ_replay_next_variable(libSys);
  // Cleared before any test, so a refused call leaves 0 rather than whatever the caller's variable
  // held.
  value = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetIntValue(o, a);
    // An empty optional becomes a refusal. Since value is 0 in that case too, the return value is
    // what separates a stored 0 from nothing to read.
    if (!stored) return false;
    value = *stored;
    return true;
  });
}

bool TarqGetDoubleAttribute(TarqSystem* libSys, int object, int attribute, double& value) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  double attributeValue{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetDoubleAttribute(libSys, {:d}, {:d}, attributeValue{:d});\n\n", object, attribute,
                    n);
  TARQ_replay_next_variable(libSys);
  // As with the int getter, a refusal leaves 0 behind, and the return value has to be consulted to
  // tell it from a stored 0.
  value = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetDoubleValue(o, a);
    if (!stored) return false;
    value = *stored;
    return true;
  });
}

namespace {

// The replay of both buffer forms calls the bounded form, so that a replayed
// program cannot overrun its declared buffer.
void replay_string_buffer(tarq_lib_system* lib, int object, int attribute) {
  const int n = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  char attributeValue{:d}[100];\n", n);
  // The size is recorded as a variable and not as a literal because the bounded form takes it by
  // non-const reference.
  TARQ_replay_write(lib, "  int attributeSize{:d} = 100;\n", n);
  TARQ_replay_write(lib, "  TarqGetStringAttribute(libSys, {:d}, {:d}, attributeValue{:d}, attributeSize{:d});\n\n",
                    object, attribute, n, n);
  TARQ_replay_next_variable(lib);
}

}  // namespace

// The form without a size: the caller's buffer must hold the whole stored text and its NUL, and
// nothing here can report that it is too short. The overload with a size is the one to use when
// the length is not known.
bool TarqGetStringAttribute(TarqSystem* libSys, int object, int attribute, char* value) {
  replay_string_buffer(libSys, object, attribute);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetStringValue(o, a);
    // Both tests come before the copy, so a refused call writes nothing to the buffer.
    if (!stored || value == nullptr) return false;
    copy_unbounded(*stored, value);
    return true;
  });
}

bool TarqGetStringAttribute(TarqSystem* libSys, int object, int attribute, char* value, int& size) {
  replay_string_buffer(libSys, object, attribute);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetStringValue(o, a);
    // A missing value is refused here. A null buffer, the capacity and the size reported back are
    // all left to TARQ_hand_out_text, so value is not tested in this function.
    return stored && TARQ_hand_out_text(*stored, value, size);
  });
}

bool TarqGetStringAttribute(TarqSystem* libSys, int object, int attribute, std::string& value) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  std::string attributeValue{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetStringAttribute(libSys, {:d}, {:d}, attributeValue{:d});\n\n", object, attribute,
                    n);
  TARQ_replay_next_variable(libSys);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetStringValue(o, a);
    // An empty text counts as nothing to get: the call returns false and the caller's string keeps
    // its old contents. The char buffer form without a size differs, as it writes a lone NUL and
    // returns true.
    if (!stored || stored->empty()) return false;
    value.assign(*stored);
    return true;
  });
}

// ---- Arrays ----

namespace {

// Writes the replay lines shared by the three array length getters, which differ just in the name
// of the recorded function. That name must match the exported one exactly, or the replayed program
// will not build.
void replay_length(tarq_lib_system* lib, const char* function, int object, int attribute) {
  const int n = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  int length{:d};\n", n);
  TARQ_replay_write(lib, "  {:s}(libSys, {:d}, {:d}, length{:d});\n\n", function, object, attribute, n);
  TARQ_replay_next_variable(lib);
}

}  // namespace

bool TarqGetIntArrayLength(TarqSystem* libSys, int object, int attribute, int& length) {
  replay_length(libSys, "TarqGetIntArrayLength", object, attribute);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    // Cleared inside the read, so a call refused earlier, by a negative object or an unreadable
    // attribute, leaves the caller's length as it was.
    length = 0;
    const auto values = libSys->GetIntArrayValue(o, a);
    if (!values) return false;
    // An array that is present but empty gives 0 and true; a missing one gives 0 and false.
    length = static_cast<int>(values->size());
    return true;
  });
}

bool TarqGetDoubleArrayLength(TarqSystem* libSys, int object, int attribute, int& length) {
  replay_length(libSys, "TarqGetDoubleArrayLength", object, attribute);
  // Cleared before the index tests, so here every refusal leaves 0.
  length = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto values = libSys->GetDoubleArrayValue(o, a);
    if (!values) return false;
    length = static_cast<int>(values->size());
    return true;
  });
}

bool TarqGetStringArrayLength(TarqSystem* libSys, int object, int attribute, int& length) {
  replay_length(libSys, "TarqGetStringArrayLength", object, attribute);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    // As in the int form, the length is touched only once the index tests have passed.
    length = 0;
    const auto values = libSys->GetStringArrayValue(o, a);
    if (!values) return false;
    length = static_cast<int>(values->size());
    return true;
  });
}

// Returns a copy the caller owns. An empty optional means that the read was refused, while an
// optional holding an empty vector means that the array is there and has no elements.
std::optional<std::vector<int>> TarqGetIntArrayAttribute(TarqSystem* libSys, int object, int attribute) {
  TARQ_replay_write(libSys, "\n  //in TarqGetIntArrayAttribute: checking if attribute is ok to get\n");
  std::optional<std::vector<int>> copy;
  // The returned bool is not needed, because copy stays empty on every path that would return
  // false.
  run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto values = libSys->GetIntArrayValue(o, a);
    if (values) copy.emplace(values->begin(), values->end());
    return values.has_value();
  });
  return copy;
}

// The caller must size the buffer beforehand, for example with TarqGetIntArrayLength. The incoming
// value of count is not read as a capacity; it is purely an output.
bool TarqGetIntArrayAttribute(TarqSystem* libSys, int object, int attribute, int& count, int* values) {
  TARQ_replay_write(libSys, "\n  //in TarqGetIntArrayAttribute: checking if attribute is ok to get\n");
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetIntArrayValue(o, a);
    // A null buffer is accepted for an empty array alone, where there is nothing to copy: count
    // becomes 0 and the call succeeds. On refusal count is left unchanged.
    if (!stored || (values == nullptr && !stored->empty())) return false;
    count = static_cast<int>(stored->size());
    std::ranges::copy(*stored, values);
    return true;
  });
}

// Same contract as the int form: an empty optional for a refused read, an empty vector for an
// array without elements.
std::optional<std::vector<double>> TarqGetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute) {
  TARQ_replay_write(libSys, "\n  //in TarqGetDoubleArrayAttribute: checking if attribute is ok to get\n");
  std::optional<std::vector<double>> copy;
  run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto values = libSys->GetDoubleArrayValue(o, a);
    if (values) copy.emplace(values->begin(), values->end());
    return values.has_value();
  });
  return copy;
}

// As with the int buffer form, count is output only and the buffer must already have room for the
// whole array, as told by TarqGetDoubleArrayLength.
bool TarqGetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute, int& count, double* values) {
  TARQ_replay_write(libSys, "\n  //in TarqGetDoubleArrayAttribute: checking if attribute is ok to get\n");
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto stored = libSys->GetDoubleArrayValue(o, a);
    if (!stored || (values == nullptr && !stored->empty())) return false;
    count = static_cast<int>(stored->size());
    std::ranges::copy(*stored, values);
    return true;
  });
}

namespace {

// Whether a getter gets past its first tests; some replay lines are written
// only then.
bool getter_accepts(const tarq_lib_system* lib, int object, int attribute) {
  // The null test has to come first, as the last term reads the handle. An empty slot in the
  // attribute table is not noticed here, so a call may be recorded that run_getter then refuses.
  return lib != nullptr && object >= 0 && attribute >= 0 &&
         static_cast<size_t>(attribute) < lib->attribute_types.size();
}

}  // namespace

std::optional<std::vector<std::string>> TarqGetStringArrayAttribute(TarqSystem* libSys, int object, int attribute) {
  TARQ_replay_write(libSys, "\n  //in TarqGetStringArrayAttribute: checking if attribute is ok to get\n");
  if (getter_accepts(libSys, object, attribute)) {
    TARQ_replay_write(libSys, "  TarqGetStringArrayAttribute(libSys, {:d}, {:d});\n\n", object, attribute);
    TARQ_replay_next_variable(libSys);
  }
  // Stays empty when the read is refused, and holds a vector, perhaps an empty one, when the array
  // was found.
  std::optional<std::vector<std::string>> copy;
  run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    const auto values = libSys->GetStringArrayValue(o, a);
    if (values) copy.emplace(values->begin(), values->end());
    return values.has_value();
  });
  return copy;
}

namespace {

// Copies every string into the caller's buffers; with `element_size`, each
// buffer holds that many bytes and a string that does not fit refuses the
// whole call with the size needed (a null array only asks for that size).
bool get_string_array(tarq_lib_system* lib, int object, int attribute, int n, char** values, int* element_size) {
  TARQ_replay_write(lib,
                    "\n  //in TarqGetStringArrayAttribute: checking if attribute is ok to get and getting array "
                    "length\n");
  // The comment line above is written either way; the declarations and the call follow only for
  // indices that pass the first tests.
  if (getter_accepts(lib, object, attribute)) {
    const int k = TARQ_replay_variable(lib);
    // The form without a size has none to record, so its replay uses 128 bytes per string. The
    // lower limit of 1 matters for a size query, where the caller may well pass 0.
    const int size = std::max(element_size != nullptr ? *element_size : 128, 1);
    TARQ_replay_write(lib, "  int nAttributeValues{:d} = {:d};\n", k, n);
    TARQ_replay_write(lib, "  int elementSize{:d} = {:d};\n", k, size);
    // A negative n is recorded as it was given in the count variable but must not reach the
    // vector, whose unsigned size would turn it into a huge number.
    TARQ_replay_write(lib, "  std::vector<char*> attributeValues{:d}({:d});\n", k, std::max(n, 0));
    // The doubled braces are fmt's escape for a single brace in the output.
    TARQ_replay_write(lib, "  for (int i = 0; i < {:d}; i++) {{ \n", std::max(n, 0));
    TARQ_replay_write(lib, "    attributeValues{:d}[i] = new char[{:d}];\n", k, size);
    TARQ_replay_write(lib, "  }} \n");
    // Both overloads are recorded as the form with an element size, so the replayed call has a
    // limit to test against.
    TARQ_replay_write(lib,
                      "  TarqGetStringArrayAttribute(libSys, {:d}, {:d}, nAttributeValues{:d}, "
                      "attributeValues{:d}.data(), elementSize{:d});\n\n",
                      object, attribute, k, k, k);
    TARQ_replay_next_variable(lib);
  }
  return run_getter(lib, object, attribute, [&](size_t o, size_t a) {
    const auto stored = lib->GetStringArrayValue(o, a);
    if (!stored) return false;
    // The size query: with a null array, n is ignored and the longest string's size is handed
    // back, 5 for "ab" and "abcd". It must stand before the next test, which refuses a null array
    // when there are strings to copy.
    if (element_size != nullptr && values == nullptr) {
      *element_size = longest_size(*stored);
      return true;
    }
    // Here n is a capacity: more room than strings is accepted, less is refused, and a negative n
    // counts as 0. The number of strings copied is not reported, so a caller who needs it asks
    // TarqGetStringArrayLength.
    if (stored->size() > static_cast<size_t>(std::max(n, 0)) || (values == nullptr && !stored->empty())) return false;
    if (element_size != nullptr) {
      // The longest string is measured before the first copy, so a refusal leaves the buffers
      // untouched. With "ab" and "abcd" and an element size of 4, the call returns false and sets
      // the size to 5 for a second attempt.
      const int needed = longest_size(*stored);
      if (needed > *element_size) {
        *element_size = needed;
        return false;
      }
    }
    // The first stored->size() entries must point to buffers of the caller's; later entries are
    // not touched. With an element size the lengths have been tested by now, without one the
    // caller answers for them.
    for (size_t i = 0; i < stored->size(); ++i) copy_unbounded((*stored)[i], values[i]);
    return true;
  });
}

}  // namespace

bool TarqGetStringArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, char** values) {
  // The null size switches off both the size query and the test for fit.
  return get_string_array(libSys, object, attribute, n, values, nullptr);
}

bool TarqGetStringArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, char** values,
                                 int& element_size) {
  // Passing the address lets the shared function write the needed size back into the caller's
  // variable.
  return get_string_array(libSys, object, attribute, n, values, &element_size);
}

// ---- Curves and tables ----

bool TarqGetXyAttributeNPoints(TarqSystem* libSys, int object, int attribute, int& nPoints) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int nPoints{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetXyAttributeNPoints(libSys, {:d}, {:d}, nPoints{:d});\n\n", object, attribute, n);
  TARQ_replay_next_variable(libSys);
  nPoints = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    // The accessor demands the flag, but the returned pointer alone decides here whether there is
    // a curve.
    const XY* curve = libSys->GetXyValue(o, a, found);
    if (curve == nullptr) return false;
    nPoints = curve->point_count();
    return true;
  });
}

namespace {

// A point count asked of another query without recording it.
template <typename Query>
int unrecorded_count(tarq_lib_system* lib, Query query) {
  // Without this the count query would add its own declaration and call to the replay, and would
  // use up a variable number.
  ReplaySuspend suspend(lib);
  // The query's own result is dropped. A refused query leaves the count at 0, which the callers
  // turn into arrays of length 1.
  int count = 0;
  query(count);
  return count;
}

}  // namespace

bool TarqGetXyAttribute(TarqSystem* libSys, int object, int attribute, double& refValue, int capacity, double* x,
                        double* y) {
  // The count is needed for the replay text alone, so the extra read is made only while recording.
  // The null test is needed because this runs before run_getter checks the handle.
  if (libSys != nullptr && libSys->recording) {
    const int points = unrecorded_count(
        libSys, [&](int& count) { TarqGetXyAttributeNPoints(libSys, object, attribute, count); });
    const int n = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  double refValue{:d};\n", n);
    // C++ has no arrays of length 0, so an empty curve still declares one element. The recorded
    // capacity remains the true count: 0 points give x3[1] and a capacity of 0.
    TARQ_replay_write(libSys, "  double x{:d}[{:d}];\n", n, std::max(points, 1));
    TARQ_replay_write(libSys, "  double y{:d}[{:d}];\n", n, std::max(points, 1));
    TARQ_replay_write(libSys, "  TarqGetXyAttribute(libSys, {:d}, {:d}, refValue{:d}, {:d}, x{:d}, y{:d});\n\n", object,
                      attribute, n, points, n, n);
    TARQ_replay_next_variable(libSys);
  }
  refValue = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XY* curve = libSys->GetXyValue(o, a, found);
    // Too little room refuses the call without saying how much is needed, and refValue stays 0.
    // TarqGetXyAttributeNPoints gives the count to allocate.
    if (curve == nullptr || curve->point_count() > capacity) return false;
    // Null buffers are accepted for a curve without points, where the copies below have nothing to
    // move.
    if (curve->point_count() > 0 && (x == nullptr || y == nullptr)) return false;
    // Assigned only after all tests have passed, so a refused call does not hand out half a curve.
    refValue = curve->reference_value();
    std::ranges::copy(curve->x(), x);
    std::ranges::copy(curve->y(), y);
    return true;
  });
}

bool TarqGetSyAttributeNPoints(TarqSystem* libSys, int object, int attribute, int& nPoints) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int nPoints{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetSyAttributeNPoints(libSys, {:d}, {:d}, nPoints{:d});\n\n", object, attribute, n);
  TARQ_replay_next_variable(libSys);
  nPoints = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const SY* table = libSys->GetSyValue(o, a, found);
    // nPoints is already 0 here, so the return value tells a missing table from one without
    // entries.
    if (table == nullptr) return false;
    nPoints = table->size();
    return true;
  });
}

namespace {

// Serves both buffer forms of the table getter. A null key_size means the form without a key size,
// which has neither a size query nor a test of key lengths. n goes in as the capacity and comes
// out as the number of entries.
bool get_sy(tarq_lib_system* lib, int object, int attribute, int& n, char** keys, double* values, int* key_size) {
  TARQ_replay_write(lib,
                    "\n  //in TarqGetSyAttribute: checking if attribute is ok to get and getting array length\n");
  // getter_accepts comes first because it tests the handle for null before its recording flag is
  // read.
  if (getter_accepts(lib, object, attribute) && lib->recording) {
    const int points =
        unrecorded_count(lib, [&](int& count) { TarqGetSyAttributeNPoints(lib, object, attribute, count); });
    const int k = TARQ_replay_variable(lib);
    TARQ_replay_write(lib, "  int nPoints{:d} = {:d};\n", k, points);
    // The replay uses 128 bytes per key whatever size the caller passed, and this variable has to
    // agree with the allocation written two lines below.
    TARQ_replay_write(lib, "  int keySize{:d} = 128;\n", k);
    TARQ_replay_write(lib, "  std::vector<char*> s{:d}({:d});\n", k, std::max(points, 1));
    TARQ_replay_write(lib, "  for (auto& key : s{:d}) key = new char[128];\n", k);
    TARQ_replay_write(lib, "  std::vector<double> y{:d}({:d});\n", k, std::max(points, 1));
    TARQ_replay_write(lib,
                      "  TarqGetSyAttribute(libSys, {:d}, {:d}, nPoints{:d}, s{:d}.data(), y{:d}.data(), "
                      "keySize{:d});\n\n",
                      object, attribute, k, k, k, k);
    TARQ_replay_next_variable(lib);
  }
  return run_getter(lib, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const SY* table = lib->GetSyValue(o, a, found);
    if (table == nullptr) return false;
    // The size query: a null key array asks for the longest key's size, NUL included. Neither n
    // nor values is looked at, and n is not changed, so the entry count has to come from
    // TarqGetSyAttributeNPoints.
    if (key_size != nullptr && keys == nullptr) {
      *key_size = longest_size(table->keys());
      return true;
    }
    // Compared while n still holds the caller's capacity. A table without entries passes with null
    // buffers.
    if (table->size() > n || (table->size() > 0 && (keys == nullptr || values == nullptr))) return false;
    if (key_size != nullptr) {
      // Measured over all keys before any is copied, so a refusal leaves keys, values and n as
      // they were and reports the size to retry with.
      const int needed = longest_size(table->keys());
      if (needed > *key_size) {
        *key_size = needed;
        return false;
      }
    }
    // From here n is the number of entries and bounds the loop. A capacity of 10 with a table of 3
    // leaves n at 3, and the remaining buffers are not written.
    n = table->size();
    for (int i = 0; i < n; ++i) {
      copy_unbounded(table->keys()[static_cast<size_t>(i)], keys[i]);
      values[i] = table->values()[static_cast<size_t>(i)];
    }
    return true;
  });
}

}  // namespace

bool TarqGetSyAttribute(TarqSystem* libSys, int object, int attribute, int& n, char** keys, double* values) {
  // With no key size to test, each key buffer must be large enough for its key and the NUL.
  return get_sy(libSys, object, attribute, n, keys, values, nullptr);
}

bool TarqGetSyAttribute(TarqSystem* libSys, int object, int attribute, int& n, char** keys, double* values,
                        int& key_size) {
  return get_sy(libSys, object, attribute, n, keys, values, &key_size);
}

// The container form needs no size from the caller. It writes no replay lines, so reads made
// through it leave no trace in a recording.
bool TarqGetSyAttribute(TarqSystem* libSys, int object, int attribute,
                        std::vector<std::pair<std::string, double>>& entries) {
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const SY* table = libSys->GetSyValue(o, a, found);
    if (table == nullptr) return false;
    for (int i = 0; i < table->size(); ++i) {
      // Entries are appended and the vector is not cleared first, so a caller who reuses one gets
      // the new pairs after the old.
      entries.emplace_back(table->keys()[static_cast<size_t>(i)], table->values()[static_cast<size_t>(i)]);
    }
    return true;
  });
}

bool TarqGetXyArrayDimensions(TarqSystem* libSys, int object, int attribute, int& arrayLength, int& maxPoints) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int arrayLength{:d};\n", n);
  TARQ_replay_write(libSys, "  int maxPoints{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetXyArrayDimensions(libSys, {:d}, {:d}, arrayLength{:d}, maxPoints{:d});\n\n",
                    object, attribute, n, n);
  TARQ_replay_next_variable(libSys);
  arrayLength = 0;
  maxPoints = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYN* list = libSys->GetXyArrayValue(o, a, found);
    if (list == nullptr) return false;
    arrayLength = list->size();
    // The longest curve sets the size for all rows: curves of 2, 5 and 3 points give an
    // arrayLength of 3 and a maxPoints of 5, so a block of 3 by 5 holds any of them.
    for (int i = 0; i < list->size(); ++i) maxPoints = std::max(maxPoints, list->curve(i).point_count());
    return true;
  });
}

bool TarqGetXyArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, double* refValues, int* nPoints,
                             double** x, double** y) {
  if (libSys != nullptr && libSys->recording) {
    int length = 0;
    // The dimensions query has two outputs. The longest curve is used for the row size, while the
    // number of rows recorded below comes from n, as the caller passed it.
    const int longest = unrecorded_count(
        libSys, [&](int& count) { TarqGetXyArrayDimensions(libSys, object, attribute, length, count); });
    const int k = TARQ_replay_variable(libSys);
    const int rows = std::max(n, 1);
    TARQ_replay_write(libSys, "\n  double refValue{:d}[{:d}];\n", k, rows);
    TARQ_replay_write(libSys, "  int nPoints{:d}[{:d}];\n", k, rows);
    TARQ_replay_write(libSys, "  double* x{:d}[{:d}];\n", k, rows);
    TARQ_replay_write(libSys, "  double* y{:d}[{:d}];\n", k, rows);
    TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n  {{\n", rows);
    // Rows are all allocated for the longest curve, because the recorded call carries no capacity
    // per row.
    TARQ_replay_write(libSys, "    x{:d}[i] = new double[{:d}];\n", k, std::max(longest, 1));
    TARQ_replay_write(libSys, "    y{:d}[i] = new double[{:d}];\n  }}\n", k, std::max(longest, 1));
    TARQ_replay_write(libSys,
                      "  TarqGetXyArrayAttribute(libSys, {:d}, {:d}, {:d}, refValue{:d}, nPoints{:d}, x{:d}, y{:d});\n",
                      object, attribute, n, k, k, k, k);
    // The replayed program frees its rows after the call, over the same number of rows as it
    // allocated.
    TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n  {{\n", rows);
    TARQ_replay_write(libSys, "    delete[] x{:d}[i];\n    delete[] y{:d}[i];\n  }}\n\n", k, k);
    TARQ_replay_next_variable(libSys);
  }
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYN* list = libSys->GetXyArrayValue(o, a, found);
    // n must match the number of curves exactly. This is stricter than the string array getter,
    // which takes n as a capacity and accepts a larger one.
    if (list == nullptr || list->size() != n) return false;
    if (n > 0 && (refValues == nullptr || nPoints == nullptr || x == nullptr || y == nullptr)) return false;
    // Every curve's buffers are checked before the first is written.
    for (int i = 0; i < n; ++i) {
      // A curve without points may have null rows. Row lengths cannot be tested, as the caller
      // passes none; maxPoints from TarqGetXyArrayDimensions is enough for every row.
      if (list->curve(i).point_count() > 0 && (x[i] == nullptr || y[i] == nullptr)) return false;
    }
    for (int i = 0; i < n; ++i) {
      const XY& curve = list->curve(i);
      refValues[i] = curve.reference_value();
      // The rows may be longer than their curves, so this count tells the caller where the valid
      // points of row i end.
      nPoints[i] = curve.point_count();
      std::ranges::copy(curve.x(), x[i]);
      std::ranges::copy(curve.y(), y[i]);
    }
    return true;
  });
}

// ---- Time-dependent curves ----

bool TarqGetXytNTimes(TarqSystem* libSys, int object, int attribute, int& nTimes) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int nTimes{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetXytNTimes(libSys, {:d}, {:d}, nTimes{:d});\n\n", object, attribute, n);
  TARQ_replay_next_variable(libSys);
  nTimes = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYT* curves = libSys->GetXytValue(o, a, found);
    if (curves == nullptr) return false;
    // The number of curves, one for each time held. The two getters of the times below require
    // exactly this number as their n.
    nTimes = curves->size();
    return true;
  });
}

bool TarqGetXytTimesIntArray(TarqSystem* libSys, int object, int attribute, int n, int* times) {
  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int xytTimes{:d}[{:d}];\n", k, std::max(n, 1));
  TARQ_replay_write(libSys, "  TarqGetXytTimesIntArray(libSys, {:d}, {:d}, {:d}, xytTimes{:d});\n\n", object,
                    attribute, n, k);
  TARQ_replay_next_variable(libSys);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYT* curves = libSys->GetXytValue(o, a, found);
    // n must equal the number of curves, so a caller whose count is out of date is refused rather
    // than given part of the times.
    if (curves == nullptr || curves->size() != n || (n > 0 && times == nullptr)) return false;
    // The position i and the time index are different things. The curve getters below look a curve
    // up by its time index, not by its position in this list.
    for (int i = 0; i < n; ++i) times[i] = curves->time_index_at(i);
    return true;
  });
}

bool TarqGetXytTimesStringArray(TarqSystem* libSys, int object, int attribute, int n, char** times) {
  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  char* xytTimes{:d}[{:d}];\n", k, std::max(n, 1));
  // The 18 bytes match what the getter writes per text: up to 17 characters and the NUL.
  for (int i = 0; i < n; ++i) TARQ_replay_write(libSys, "  xytTimes{:d}[{:d}] = new char[18];\n", k, i);
  TARQ_replay_write(libSys, "  TarqGetXytTimesStringArray(libSys, {:d}, {:d}, {:d}, xytTimes{:d});\n\n", object,
                    attribute, n, k);
  for (int i = 0; i < n; ++i) TARQ_replay_write(libSys, "  delete[] xytTimes{:d}[{:d}];\n", k, i);
  TARQ_replay_next_variable(libSys);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYT* curves = libSys->GetXytValue(o, a, found);
    if (curves == nullptr || curves->size() != n || (n > 0 && times == nullptr)) return false;
    // The precision cuts the text at 17 characters and the size of 18 leaves room for the NUL, so
    // each buffer must have at least 18 bytes. A shorter text is still terminated.
    for (int i = 0; i < n; ++i) std::snprintf(times[i], 18, "%.17s", curves->time_text_at(i).c_str());
    return true;
  });
}

bool TarqGetXytAttributeNPoints(TarqSystem* libSys, int object, int attribute, int& nPoints, int timeIndex) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int nPoints{:d};\n", n);
  TARQ_replay_write(libSys, "  TarqGetXytAttributeNPoints(libSys, {:d}, {:d}, nPoints{:d}, {:d});\n\n", object,
                    attribute, n, timeIndex);
  TARQ_replay_next_variable(libSys);
  nPoints = 0;
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYT* curves = libSys->GetXytValue(o, a, found);
    // Two cases end in a null curve: the attribute holds no curves at all, or it holds none for
    // this time index. The caller sees false and 0 points for both.
    const XY* curve = curves == nullptr ? nullptr : curves->find_time_index(timeIndex);
    if (curve == nullptr) return false;
    nPoints = curve->point_count();
    return true;
  });
}

namespace {

// Serves both forms of the curve getter. capacity is null for the form without one, and then x and
// y must already have room for all points of the curve, as told by TarqGetXytAttributeNPoints.
bool get_xyt_curve(tarq_lib_system* lib, int object, int attribute, double& refValue, int& nPoints, double* x,
                   double* y, int timeIndex, const int* capacity) {
  if (lib != nullptr && lib->recording) {
    const int points = unrecorded_count(
        lib, [&](int& count) { TarqGetXytAttributeNPoints(lib, object, attribute, count, timeIndex); });
    const int k = TARQ_replay_variable(lib);
    // Used for the array lengths and for the recorded capacity alike, so the two cannot disagree.
    // A curve without points gives 1 for both.
    const int room = std::max(points, 1);
    TARQ_replay_write(lib, "\n  double refValue{:d};\n", k);
    TARQ_replay_write(lib, "  int nPoints{:d};\n", k);
    TARQ_replay_write(lib, "  double x{:d}[{:d}];\n", k, room);
    TARQ_replay_write(lib, "  double y{:d}[{:d}];\n", k, room);
    TARQ_replay_write(lib,
                      "  TarqGetXytAttribute(libSys, {:d}, {:d}, refValue{:d}, nPoints{:d}, x{:d}, y{:d}, {:d}, "
                      "{:d});\n\n",
                      object, attribute, k, k, k, k, timeIndex, room);
    TARQ_replay_next_variable(lib);
  }
  // Cleared before the tests, so a false result with nPoints still 0 means something other than a
  // lack of room.
  refValue = 0;
  nPoints = 0;
  return run_getter(lib, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const XYT* curves = lib->GetXytValue(o, a, found);
    const XY* curve = curves == nullptr ? nullptr : curves->find_time_index(timeIndex);
    if (curve == nullptr) return false;
    // A shortage is reported through nPoints: 5 points against a capacity of 3 give false and
    // nPoints = 5. Since this stands before the null test, a capacity of 0 with null buffers can
    // be used to ask for the count.
    if (capacity != nullptr && curve->point_count() > *capacity) {
      nPoints = curve->point_count();
      return false;
    }
    if (curve->point_count() > 0 && (x == nullptr || y == nullptr)) return false;
    // The outputs are filled only after the tests, and nPoints then tells how much of x and y is
    // valid.
    refValue = curve->reference_value();
    nPoints = curve->point_count();
    std::ranges::copy(curve->x(), x);
    std::ranges::copy(curve->y(), y);
    return true;
  });
}

}  // namespace

bool TarqGetXytAttribute(TarqSystem* libSys, int object, int attribute, double& refValue, int& nPoints, double* x,
                         double* y, int timeIndex) {
  // The null capacity skips the test for room.
  return get_xyt_curve(libSys, object, attribute, refValue, nPoints, x, y, timeIndex, nullptr);
}

bool TarqGetXytAttribute(TarqSystem* libSys, int object, int attribute, double& refValue, int& nPoints, double* x,
                         double* y, int timeIndex, int capacity) {
  // capacity is this function's own copy, so the count needed comes back in nPoints and not in the
  // capacity.
  return get_xyt_curve(libSys, object, attribute, refValue, nPoints, x, y, timeIndex, &capacity);
}

// ---- Time series ----

namespace {

// Seconds in one time unit, by its code; 0 for a unit without a fixed
// length (a series may count in months).
double unit_seconds(int code) { return is_fixed_time_unit(code) ? seconds_per_time_unit(code) : 0.0; }

// True when the series' last point lies at or after the end of the model's
// horizon. Such a point starts no step: a series fitted to the horizon ends
// with it to close its last step, and it carries no value of its own. A
// series of results holds one point per step and has none.
bool ends_with_closing_point(const tarq_lib_system& lib, const TimeSeries& series) {
  // The horizon lives in the core, which may not be there yet. Without it no point can be judged
  // to close it, and the answer is false.
  const TimeResolution* axis = lib.core ? lib.core->time_resolution.get() : nullptr;
  // The test for points also protects the subtraction below, which would otherwise ask for the
  // offset at -1.
  if (axis == nullptr || series.point_count() == 0) return false;
  const auto series_start = TarqTimeDetail::parse_tarq_timeformat_opt(series.start_text());
  const auto axis_start = TarqTimeDetail::parse_tarq_timeformat_opt(axis->start_time);
  // A start time that cannot be parsed gives false, so the last point is then counted like any
  // other.
  if (!series_start || !axis_start) return false;
  // Signed: a series that starts before the horizon gives a negative number, which shifts its last
  // point back accordingly.
  const double start_seconds = std::chrono::duration<double>(*series_start - *axis_start).count();
  // Both sides are brought to seconds because the series and the horizon may count in different
  // units. A series in hours that starts 2 hours into the horizon and has a last offset of 22
  // gives 7200 + 79200 = 86400.
  const double last = start_seconds + series.offset(series.point_count() - 1) * unit_seconds(series.time_unit);
  // For a horizon of 24 hours the limit is 86400, so the last point of the example above closes
  // it. With a last offset of 21 the sum is 82800, and the point starts a step and counts.
  return last >= axis->total_length * unit_seconds(axis->time_unit);
}

}  // namespace

bool TarqGetTxyAttributeDimensions(TarqSystem* libSys, int object, int attribute, char* startTime, int& nPoints,
                                   int& nScen) {
  const int n = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int nPoints{:d};\n  int nScen{:d};\n  char startTime{:d}[18];\n", n, n, n);
  TARQ_replay_write(libSys,
                    "  TarqGetTxyAttributeDimensions(libSys, {:d}, {:d}, startTime{:d}, nPoints{:d}, nScen{:d});\n\n",
                    object, attribute, n, n, n);
  TARQ_replay_next_variable(libSys);
  // All outputs are cleared before the tests, so a refused call leaves zeros and an empty start
  // time.
  nPoints = 0;
  nScen = 0;
  if (startTime != nullptr) startTime[0] = '\0';
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const TimeSeries* series = libSys->GetTxyValue(o, a, found);
    if (series == nullptr) return false;
    // startTime may be null when the caller does not want it; otherwise it must have 18 bytes, for
    // 17 characters and the NUL.
    if (startTime != nullptr) std::snprintf(startTime, 18, "%.17s", series->start_text());
    nScen = series->scenario_count();
    // The points that carry values, history included: every point of an
    // end-state series (the state at the start and at the end of every
    // step), every point of any other but one that closes the horizon.
    const int closing = !libSys->IsEndStateAttribute(a) && ends_with_closing_point(*libSys, *series) ? 1 : 0;
    // With 3 history entries and 25 points of which the last closes the horizon, this gives 27;
    // for an end-state attribute the same series gives 28.
    nPoints = series->history_size() + series->point_count() - closing;
    return true;
  });
}

bool TarqGetTxyAttribute(TarqSystem* libSys, int object, int attribute, int nPoints, int nScen, int* times,
                         double** values) {
  const int k = TARQ_replay_variable(libSys);
  // Arrays in the replayed program need at least one element, while the recorded call still passes
  // nPoints and nScen as they were given.
  const int points = std::max(nPoints, 1);
  const int rows = std::max(nScen, 1);
  TARQ_replay_write(libSys, "\n  int t{:d}[{:d}];\n  double* y{:d}[{:d}];\n", k, points, k, rows);
  TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n  {{\n    y{:d}[i] = new double[{:d}];\n  }}\n", rows,
                    k, points);
  TARQ_replay_write(libSys, "  TarqGetTxyAttribute(libSys, {:d}, {:d}, {:d}, {:d}, t{:d}, y{:d});\n", object,
                    attribute, nPoints, nScen, k, k);
  TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n  {{\n    delete[] y{:d}[i];\n  }}\n\n", rows, k);
  TARQ_replay_next_variable(libSys);
  return run_getter(libSys, object, attribute, [&](size_t o, size_t a) {
    bool found = false;
    const TimeSeries* series = libSys->GetTxyValue(o, a, found);
    // Negative counts are refused before the comparisons below, which test upper limits alone.
    if (series == nullptr || nPoints < 0 || nScen < 0) return false;
    const int history = series->history_size();
    // The limits are upper bounds, so a caller may ask for fewer points or scenarios and gets the
    // first ones. The points counted here include one that closes the horizon, so it can be read
    // although TarqGetTxyAttributeDimensions leaves it out.
    if (nPoints > history + series->point_count() || nScen > series->scenario_count()) return false;
    // times is needed as soon as a point is asked for, values only when a scenario is asked for as
    // well. With nScen = 0 the call can fetch the times alone.
    if ((nPoints > 0 && times == nullptr) || (nPoints > 0 && nScen > 0 && values == nullptr)) return false;
    // History times are kept in minutes; a model counted in hours reads them in hours.
    const int divisor = libSys->time_unit == "hour" ? 60 : 1;
    for (int j = 0; j < nPoints; ++j) {
      // History comes first and the series follows. With 3 history entries, j = 2 is the last of
      // them and j = 3 reads offset(0).
      times[j] = j < history ? series->history_time(j) / divisor : series->offset(j - history);
    }
    for (int s = 0; s < nScen; ++s) {
      for (int j = 0; j < nPoints; ++j) {
        // History is kept once and not per scenario, so all rows begin with the same history
        // values. Row s must have room for nPoints numbers.
        values[s][j] = j < history ? series->history_value(j) : series->get_value(j - history, s);
      }
    }
    return true;
  });
}

// Reads the series directly, without run_getter and without a replay line. Both indices are cast
// as they come, so the caller must pass ones that are not negative.
std::string TarqGetTxyAttributeTimeUnit(TarqSystem* libSys, int object, int attribute) {
  TARQ_check_handle(libSys);
  bool found = false;
  const TimeSeries* series =
      libSys->GetTxyValue(static_cast<size_t>(object), static_cast<size_t>(attribute), found);
  // No series gives an empty text, which a caller can tell apart from the unit names below.
  if (series == nullptr) return "";
  switch (series->time_unit) {
    case 4:
      return "hour";
    case 3:
      return "minute";
    case 2:
      return "second";
    default:
      // A unit other than these three has no name to return, so the call throws instead of
      // answering with a text that could be mistaken for a missing series.
      throw TarqCoreException("Unknown time unit {:d} for TXY attribute {:d} on object {:d}", series->time_unit,
                              attribute, object);
  }
}

// ---- State queries ----

bool TarqAttributeIsDefault(TarqSystem* libSys, int object, int attribute) {
  TARQ_replay_write(libSys, "  TarqAttributeIsDefault(libSys, {:d}, {:d});\n", object, attribute);
  TARQ_check_handle(libSys);
  // Negative indices are answered with true. An index past the end goes on to IsDefaultValue,
  // which answers false for it.
  if (object < 0 || attribute < 0) return true;
  return libSys->IsDefaultValue(static_cast<size_t>(object), static_cast<size_t>(attribute));
}

bool TarqAttributeExists(TarqSystem* libSys, int object, int attribute) {
  TARQ_replay_write(libSys, "  TarqAttributeExists(libSys, {:d}, {:d});\n", object, attribute);
  TARQ_check_handle(libSys);
  // The attribute index is tested against the table here because the code below uses it to index
  // attribute_types directly.
  if (object < 0 || attribute < 0 || static_cast<size_t>(attribute) >= libSys->attribute_types.size()) return false;
  // An index that names no object holds no value.
  if (static_cast<size_t>(object) >= libSys->objects.size() || libSys->objects[static_cast<size_t>(object)] == nullptr) {
    return false;
  }
  const auto o = static_cast<size_t>(object);
  const auto a = static_cast<size_t>(attribute);
  // A number has a value as soon as its object exists, so these types are present even when the
  // value equals the default. TarqAttributeIsDefault is the call that tells those apart.
  if (libSys->AttributeHasDataType(a, "int") || libSys->AttributeHasDataType(a, "double")) return true;
  const AttributeDescriptor* descriptor = libSys->attribute_types[a].get();
  if (descriptor == nullptr) return false;
  bool found = false;
  // Without an accessor the value is not reached through GetAttributeStorage. Series and curve
  // lists are then looked up by their own getters, and any other type is taken as present.
  if (!descriptor->value_accessor) {
    if (libSys->AttributeHasDataType(a, "txy")) return libSys->GetSpecialTxyValue(o, a, found) != nullptr;
    if (libSys->AttributeHasDataType(a, "xy_array")) return libSys->GetGateCurveList(o, a, found) != nullptr;
    return true;
  }
  const AttributeStorage storage = libSys->GetAttributeStorage(o, a);
  // monostate is the storage variant's empty state: there is no place in the object to look at.
  if (std::holds_alternative<std::monostate>(storage)) return false;
  // A text counts as present even when it is empty, in contrast to the std::string getter above,
  // which returns false for an empty one.
  if (libSys->AttributeHasDataType(a, "string")) return true;
  // Arrays count as present once they have owned storage.
  if (const auto* ints = storage_as<std::vector<int>>(storage)) return ints->capacity() > 0;
  // The capacity is tested and not the size: a vector that was filled and then cleared keeps its
  // capacity and still exists. IsDefaultValue goes by emptiness, so such an array exists and is
  // default at the same time.
  if (const auto* doubles = storage_as<std::vector<double>>(storage)) return doubles->capacity() > 0;
  if (const auto* texts = storage_as<std::vector<std::string>>(storage)) return texts->capacity() > 0;
  return std::visit(
      [](const auto& slot) -> bool {
        using Slot = std::decay_t<decltype(slot)>;
        // A series slot is a pointer to a raw pointer, which has no get(), so it needs a branch of
        // its own ahead of the one for owning pointers.
        if constexpr (std::is_same_v<Slot, TimeSeries**>) {
          return *slot != nullptr;
        } else if constexpr (std::is_pointer_v<Slot> && requires { slot->get(); }) {
          // Taken for slots that point to an owner with a get(), such as a smart pointer: the
          // value exists once the owner holds something.
          return *slot != nullptr;
        } else {
          // Kinds of storage that match neither form hold nothing this test can look into, and are
          // reported as absent.
          return false;
        }
      },
      storage);
}
