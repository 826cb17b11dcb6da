// What a host may ask about a handle without knowing it beforehand: its
// objects, its object types and every field of its attribute types. The
// queries only read the registries and the object list. Indices are range
// checked everywhere: an index that names nothing answers null, an empty
// text, -1 or false.
#include <fmt/core.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/settings/keywords.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "include/tarq_lib_interface.h"

namespace {

// Size of each text buffer in TarqGetAttributeInfo, NUL included, so at most 255 characters
// arrive. Hosts learn the number from TarqGetAttributeInfoMaxLength, and the replay lines of
// TarqGetAttributeInfo spell the same 256 as a literal, so the three have to change together.
constexpr int kAttributeInfoMaxLength = 256;
// Room for the longest unit name and its NUL.
constexpr int kUnitNameSize = 32;

// Lets a null name from the host go through the lookups and replay_literal as an empty text.
const char* text_or_empty(const char* text) { return text == nullptr ? "" : text; }

// This and the next two lookups carry the range checks for most queries below. With three objects,
// 0 to 2 give an entry, while -1 and 3 give null. The null handle is tested first because the size
// is read from it in the same condition.
const ObjectEntry* object_at(const tarq_lib_system* lib, int object) {
  if (lib == nullptr || object < 0 || static_cast<size_t>(object) >= lib->objects.size()) return nullptr;
  return lib->objects[static_cast<size_t>(object)].get();
}

// Callers see one null for a null handle, an index out of range and an empty slot, and answer all
// three alike.
const ObjectTypeDescriptor* type_at(const tarq_lib_system* lib, int type) {
  if (lib == nullptr || type < 0 || static_cast<size_t>(type) >= lib->object_types.size()) return nullptr;
  return lib->object_types[static_cast<size_t>(type)].get();
}

// A non-null result also proves that lib is not null, which callers rely on when they go on to
// read other members of the handle.
const AttributeDescriptor* attribute_at(const tarq_lib_system* lib, int attribute) {
  if (lib == nullptr || attribute < 0 || static_cast<size_t>(attribute) >= lib->attribute_types.size()) {
    return nullptr;
  }
  return lib->attribute_types[static_cast<size_t>(attribute)].get();
}

// Texts of the registries are kept as views of program-long literals or as
// owned strings; both end in a NUL where they are handed out as C texts.
const char* view_text(std::string_view text) { return text.empty() ? "" : text.data(); }

// The buffer starts zeroed and is copied into the returned string up to its first NUL, so no
// pointer to the local array leaves the function.
std::string unit_name(int unit) {
  char buffer[kUnitNameSize] = {};
  TARQ_unit_name(unit, buffer);
  return buffer;
}

// Copies at most size - 1 characters and the NUL.
void copy_text(char* buffer, int size, std::string_view text) {
  // A null buffer is skipped, so a host may pass null for a text it does not want.
  if (buffer == nullptr || size <= 0) return;
  // The precision carries the length, so the view needs no NUL of its own. snprintf cuts and
  // terminates: a text of 300 characters in a buffer of 256 leaves 255 and the NUL.
  std::snprintf(buffer, static_cast<size_t>(size), "%.*s", static_cast<int>(text.size()), text.data());
}

}  // namespace

// ---- Objects ----

int TarqGetObjectCount(const TarqSystem* libSys) {
  // The replay writer takes a mutable handle, hence the cast in the const queries. The text
  // written is the call itself as a line of source code.
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectCount(libSys);\n");
  TARQ_check_handle(libSys);
  return static_cast<int>(libSys->objects.size());
}

// Linear search by the host's id, in list order, so the first of several entries with the same id
// wins. A hit also stores the index in last_object_index; a miss leaves that member as it was and
// answers -1.
int TarqGetObjectIndex(TarqSystem* libSys, int id) {
  TARQ_replay_write(libSys, "  TarqGetObjectIndex(libSys, {:d});\n", id);
  TARQ_check_handle(libSys);
  for (const auto& entry : libSys->objects) {
    if (entry->id != id) continue;
    libSys->last_object_index = entry->index;
    return static_cast<int>(entry->index);
  }
  return -1;
}

int TarqGetObjectId(const TarqSystem* libSys, int object) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectId(libSys, {:d});\n", object);
  const ObjectEntry* entry = object_at(libSys, object);
  return entry == nullptr ? -1 : entry->id;
}

// The pointer leads into the entry's own string, so it holds only as long as the entry lives and
// its name is unchanged.
const char* TarqGetObjectName(const TarqSystem* libSys, int object) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectName(libSys, {:d});\n", object);
  const ObjectEntry* entry = object_at(libSys, object);
  return entry == nullptr ? nullptr : entry->name.c_str();
}

// Goes from the object to its entry, and from the entry's object_type to the descriptor that holds
// the name. Null comes back when either step finds nothing.
const char* TarqGetObjectType(const TarqSystem* libSys, int object) {
  if (libSys == nullptr) return nullptr;
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectType(libSys, {:d});\n", object);
  const ObjectEntry* entry = object_at(libSys, object);
  if (entry == nullptr) return nullptr;
  const ObjectTypeDescriptor* type = type_at(libSys, static_cast<int>(entry->object_type));
  return type == nullptr ? nullptr : type->name.c_str();
}

// A null type name is looked up as an empty text. An unknown name answers -1 here, whereas
// TarqGetAttributeIndex throws for it.
int TarqGetObjectTypeIndex(const TarqSystem* libSys, const char* typeName) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectTypeIndex(libSys, {:s});\n",
                    replay_literal(text_or_empty(typeName)));
  TARQ_check_handle(libSys);
  const auto type = libSys->FindObjectTypeIndex(text_or_empty(typeName));
  return type ? static_cast<int>(*type) : -1;
}

// ---- Object types ----

int TarqGetObjectTypeCount(const TarqSystem* libSys) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectTypeCount(libSys);\n");
  TARQ_check_handle(libSys);
  return static_cast<int>(libSys->object_types.size());
}

// Answers an empty text for a bad index, unlike TarqGetObjectName and TarqGetObjectType, which
// answer null.
const char* TarqGetObjectTypeName(const TarqSystem* libSys, int type) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectTypeName(libSys, {:d});\n", type);
  const ObjectTypeDescriptor* descriptor = type_at(libSys, type);
  return descriptor == nullptr ? "" : descriptor->name.c_str();
}

bool TarqGetObjectTypeIsInput(const TarqSystem* libSys, int type) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectTypeIsInput(libSys, {:d});\n", type);
  const ObjectTypeDescriptor* descriptor = type_at(libSys, type);
  return descriptor != nullptr && descriptor->is_input;
}

// Not the plain negation of TarqGetObjectTypeIsInput: for an index that names no type both answer
// false.
bool TarqGetObjectTypeIsOutput(const TarqSystem* libSys, int type) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetObjectTypeIsOutput(libSys, {:d});\n", type);
  const ObjectTypeDescriptor* descriptor = type_at(libSys, type);
  return descriptor != nullptr && !descriptor->is_input;
}

namespace {

// The form by type id ends its call line with one newline, the form by type
// name with an empty line as well.
void replay_attribute_index_list(tarq_lib_system* lib, int n, const std::string& type_argument,
                                 std::string_view line_end) {
  // The number k makes the names of the written variables unique, for example nAttributes4 and
  // attributeIndexList4. It is advanced only after the last line that uses it; without that step
  // the next call would declare the same names again.
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  int nAttributes{:d} = {:d};\n", k, n);
  // The written array has room for every attribute type of the handle, whatever n is. The lower
  // bound of 1 keeps an empty registry from yielding an array of size zero, which standard C++
  // does not allow.
  TARQ_replay_write(lib, "  int attributeIndexList{:d}[{:d}];\n", k, std::max<size_t>(lib->attribute_types.size(), 1));
  TARQ_replay_write(lib,
                    "  TarqGetObjectTypeAttributeIndices(libSys, {:s}, nAttributes{:d}, attributeIndexList{:d});{:s}",
                    type_argument, k, k, line_end);
  TARQ_replay_next_variable(lib);
}

// n is the capacity on entry (or ignored without a buffer) and the count on
// return; a capacity below the count yields the first n indices.
bool attribute_indices_of_type(const tarq_lib_system* lib, int type, int& n, int* indices) {
  // A negative capacity is no capacity: nothing is written.
  if (indices != nullptr && n < 0) return false;
  // Capacity 0 succeeds with n still 0, before the type is looked at, so the answer is true even
  // for a type that does not exist.
  if (indices != nullptr && n == 0) return true;
  // On failure n keeps the value the caller gave.
  if (type_at(lib, type) == nullptr) return false;
  int taken = 0;
  for (const auto& attribute : lib->attribute_types) {
    // Empty slots and attributes of other types are passed over, so the indices come out in
    // registry order.
    if (attribute == nullptr || attribute->object_type_index != static_cast<size_t>(type)) continue;
    // Internal attributes are left out of both the count and the list, so the two agree.
    if (attribute->is_internal()) continue;
    if (indices != nullptr) {
      // With five matching attributes and n = 3, three indices are written and n stays 3. Without
      // a buffer this test is not reached and n becomes 5, so a host can ask for the count first
      // and call again with a buffer of that size.
      if (taken >= n) break;
      indices[taken] = static_cast<int>(attribute->attribute_index);
    }
    ++taken;
  }
  n = taken;
  return true;
}

}  // namespace

// The handle check comes before the replay lines because the replay helper reads the size of
// attribute_types. The replay must also precede the query, since it records n as the caller gave
// it and the query overwrites n.
bool TarqGetObjectTypeAttributeIndices(TarqSystem* libSys, int type, int& n, int* indices) {
  TARQ_check_handle(libSys);
  replay_attribute_index_list(libSys, n, std::to_string(type), "\n");
  return attribute_indices_of_type(libSys, type, n, indices);
}

// Resolves the name to an index and then shares the work with the form by type id. An unknown name
// returns false and leaves n alone, but the call is already in the replay.
bool TarqGetObjectTypeAttributeIndices(TarqSystem* libSys, const char* typeName, int& n, int* indices) {
  TARQ_check_handle(libSys);
  replay_attribute_index_list(libSys, n, replay_literal(text_or_empty(typeName)), "\n\n");
  const auto type = libSys->FindObjectTypeIndex(text_or_empty(typeName));
  if (!type) return false;
  return attribute_indices_of_type(libSys, static_cast<int>(*type), n, indices);
}

// ---- Attribute types ----

int TarqGetAttributeCount(const TarqSystem* libSys) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetAttributeCount(libSys);\n");
  TARQ_check_handle(libSys);
  return static_cast<int>(libSys->attribute_types.size());
}

const char* TarqGetAttributeName(const TarqSystem* libSys, int attribute) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetAttributeName(libSys, {:d});\n", attribute);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? nullptr : descriptor->name.c_str();
}

const char* TarqGetAttributeFullName(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqGetAttributeFullName(libSys, {:d});\n", attribute);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? nullptr : descriptor->full_name.c_str();
}

const char* TarqGetAttributeDataFuncName(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqGetAttributeDataFuncName(libSys, {:d});\n", attribute);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? nullptr : descriptor->data_func_name.c_str();
}

const char* TarqGetAttributeDatatype(const TarqSystem* libSys, int attribute) {
  TARQ_replay_write(const_cast<TarqSystem*>(libSys), "  TarqGetAttributeDatatype(libSys, {:d});\n", attribute);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  // libSys can be read here because a descriptor was found through it. The data type index is
  // checked as well, so a descriptor without a valid one answers an empty text.
  if (descriptor == nullptr || descriptor->data_type_index >= libSys->data_types.size()) return "";
  return libSys->data_types[descriptor->data_type_index].c_str();
}

namespace {

// Unit names are at most 16 characters, well within the 100 bytes hosts give.
void write_unit(tarq_lib_system* lib, int attribute, char* unit, bool x_axis, const char* function,
                const char* stem) {
  // The stem and k form the name of the written buffer: stem xUnit with k = 3 gives xUnit3. The
  // number is advanced once both lines are out.
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  char {:s}{:d}[100];\n", stem, k);
  TARQ_replay_write(lib, "  {:s}(libSys, {:d}, {:s}{:d});\n\n", function, attribute, stem, k);
  TARQ_replay_next_variable(lib);
  const AttributeDescriptor* descriptor = attribute_at(lib, attribute);
  // A null buffer ends the call here, after it was recorded and before anything is written through
  // the pointer.
  if (unit == nullptr) return;
  // An index that names no attribute has no unit: the empty text.
  if (descriptor == nullptr) {
    unit[0] = '\0';
    return;
  }
  const std::string name = unit_name(x_axis ? descriptor->x_unit : descriptor->y_unit);
  // Copies the name with its NUL. The buffer's size is not passed in, so the host must provide
  // room for the longest unit name.
  std::memcpy(unit, name.c_str(), name.size() + 1);
}

}  // namespace

void TarqGetAttributeXunit(TarqSystem* libSys, int attribute, char* unit) {
  write_unit(libSys, attribute, unit, true, "TarqGetAttributeXunit", "xUnit");
}

void TarqGetAttributeYunit(TarqSystem* libSys, int attribute, char* unit) {
  write_unit(libSys, attribute, unit, false, "TarqGetAttributeYunit", "yUnit");
}

bool TarqAttributeIsInput(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqAttributeIsInput(libSys, {:d});\n", attribute);
  TARQ_check_handle(libSys);
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
  return attribute >= 0 && libSys->IsInputAttribute(static_cast<size_t>(attribute));
}

bool TarqAttributeIsOutput(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqAttributeIsOutput(libSys, {:d});\n", attribute);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  // Compares with the output kind rather than negating the input test, so an index that names
  // nothing is not reported as output.
  return descriptor != nullptr && descriptor->io_kind == ATTRIBUTE_OUTPUT;
}

bool TarqAttributeIsRequired(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqAttributeIsRequired(libSys, {:d});\n", attribute);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor != nullptr && descriptor->required;
}

// Same answer as TarqAttributeIsRequired, but the call leaves no line in the replay.
bool TarqGetAttributeIsRequired(TarqSystem* libSys, int attribute) {
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor != nullptr && descriptor->required;
}

// Like the three text queries after it, this writes nothing to the replay. view_text turns an
// empty view into a real empty text, since the data pointer of an empty view may be null.
const char* TarqGetAttributeTypeDescription(TarqSystem* libSys, int attribute) {
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? "" : view_text(descriptor->description);
}

const char* TarqGetAttributeTypeDocumentationUrl(TarqSystem* libSys, int attribute) {
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? "" : view_text(descriptor->documentation_url);
}

const char* TarqGetAttributeTypeExample(TarqSystem* libSys, int attribute) {
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? "" : view_text(descriptor->example);
}

const char* TarqGetAttributeTypeVersionAdded(TarqSystem* libSys, int attribute) {
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  return descriptor == nullptr ? "" : view_text(descriptor->version_added);
}

const char* TarqGetAttributeTypeExampleUrlPrefix(TarqSystem* libSys) {
  TARQ_check_handle(libSys);
  return libSys->example_url_prefix.c_str();
}

const char* TarqGetAttributeDefaultValue(TarqSystem* libSys, int attribute) {
  TARQ_check_handle(libSys);
  // A negative index is answered before the cast to the unsigned index that
  // GetAttributeDefaultText takes.
  if (attribute < 0) return "";
  return view_text(libSys->GetAttributeDefaultText(static_cast<size_t>(attribute)));
}

// The attribute is recorded in the replay but has no influence on the answer, which is the same
// for every index.
int TarqGetAttributeInfoMaxLength(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqGetAttributeInfoMaxLength(libSys, {:d});\n", attribute);
  return kAttributeInfoMaxLength;
}

void TarqGetAttributeInfo(TarqSystem* libSys, int attribute, char* objectType, bool& isObjectParam,
                          char* attributeName, char* dataFuncName, char* datatype, char* xUnit, char* yUnit,
                          bool& isInput, bool& isOutput) {
  // One number serves all the variables written for this call, so it is advanced only after the
  // whole call has been written.
  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  bool isObjectParam{:d};\n", k);
  for (const char* stem : {"objectType", "attributeName", "attributeDataFuncName", "attributeDatatype", "xUnit",
                           "yUnit"}) {
    TARQ_replay_write(libSys, "  char {:s}{:d}[256];\n", stem, k);
  }
  TARQ_replay_write(libSys, "  bool isInput{0:d};\n  bool isOutput{0:d};\n", k);
  // The numbered fields let k, argument 0, be repeated in every variable name while the attribute,
  // argument 1, appears once.
  TARQ_replay_write(libSys,
                    "  TarqGetAttributeInfo(libSys, {1:d}, objectType{0:d}, isObjectParam{0:d}, attributeName{0:d}, "
                    "attributeDataFuncName{0:d}, attributeDatatype{0:d}, xUnit{0:d}, yUnit{0:d}, isInput{0:d}, "
                    "isOutput{0:d});\n\n",
                    k, attribute);
  TARQ_replay_next_variable(libSys);
  const AttributeDescriptor* descriptor = attribute_at(libSys, attribute);
  if (descriptor == nullptr) {
    // An index that names no attribute: every text empty, every flag false.
    for (char* text : {objectType, attributeName, dataFuncName, datatype, xUnit, yUnit}) copy_text(text, kAttributeInfoMaxLength, "");
    isObjectParam = isInput = isOutput = false;
    return;
  }
  // The type is range checked too; if it names nothing, objectType becomes an empty text and the
  // rest is still filled in.
  const ObjectTypeDescriptor* type = type_at(libSys, static_cast<int>(descriptor->object_type_index));
  copy_text(objectType, kAttributeInfoMaxLength, type == nullptr ? "" : type->name);
  // False for every attribute, found or not.
  isObjectParam = false;
  copy_text(attributeName, kAttributeInfoMaxLength, descriptor->name);
  copy_text(dataFuncName, kAttributeInfoMaxLength, descriptor->data_func_name);
  const auto data_type = libSys->GetAttributeDataTypeName(static_cast<size_t>(attribute));
  copy_text(datatype, kAttributeInfoMaxLength, data_type.value_or(""));
  copy_text(xUnit, kAttributeInfoMaxLength, unit_name(descriptor->x_unit));
  copy_text(yUnit, kAttributeInfoMaxLength, unit_name(descriptor->y_unit));
  // Two separate comparisons, so an attribute of neither kind leaves both flags false.
  isInput = descriptor->io_kind == ATTRIBUTE_INPUT;
  isOutput = descriptor->io_kind == ATTRIBUTE_OUTPUT;
}

// ---- Attribute lookup by name ----

int TarqGetAttributeIndex(TarqSystem* libSys, const char* typeName, const char* attributeName) {
  // This form writes no replay line. A name that is not found throws instead of answering -1.
  TARQ_check_handle(libSys);
  const std::string type_name = text_or_empty(typeName);
  const std::string name = text_or_empty(attributeName);
  const auto type = libSys->FindObjectTypeIndex(type_name);
  if (!type) {
    // The lookups use the host's bytes unchanged; the names are converted from ISO 8859-1 to UTF-8
    // only for the message.
    throw TarqCoreException("Unknown object type: \"{:s}\" (attribute \"{:s}\")", ISO8859_1toUTF8(type_name),
                            ISO8859_1toUTF8(name));
  }
  const auto index = libSys->FindAttributeTypeIndex(*type, name);
  if (!index) {
    throw TarqCoreException("Unknown attribute: \"{:s}\" for object type \"{:s}\"", ISO8859_1toUTF8(name),
                            type_name);
  }
  return static_cast<int>(*index);
}

// Takes the type from the object's entry instead of from a name, then looks the attribute up
// within that type. A bad object index and an unknown attribute both throw.
int TarqGetAttributeIndex(TarqSystem* libSys, int object, const char* attributeName) {
  TARQ_replay_write(libSys, "  TarqGetAttributeIndex(libSys, {:d}, {:s});\n", object,
                    replay_literal(text_or_empty(attributeName)));
  TARQ_check_handle(libSys);
  const std::string name = text_or_empty(attributeName);
  const ObjectEntry* entry = object_at(libSys, object);
  if (entry == nullptr) throw TarqCoreException("There are no objects with the index: \"{:d}\"", object);
  const auto index = libSys->FindAttributeTypeIndex(entry->object_type, name);
  if (!index) {
    throw TarqCoreException("Unknown attribute: \"{:s}\" for {:s} object (object index={:d})", ISO8859_1toUTF8(name),
                            libSys->object_types[entry->object_type]->name, object);
  }
  return static_cast<int>(*index);
}
