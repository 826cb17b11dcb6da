// Typed access to attribute values by object index and attribute index: the
// one road by which the interface, the model readers and writers and the run
// driver reach a value inside an object. Each operation checks the data type
// first, then finds the storage through the attribute's value accessor.
#include <fmt/core.h>

#include <algorithm>

#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/messages/progress_ring.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/unfit_numbers.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"

namespace {

// Storage faults go to the progress ring as warnings; the caller answers
// false or null and does not tell the host why.
void push_storage_warning(tarq_sys* sys, const std::string& text) {
  // Without a core there is no ring to write to, so the warning is dropped; the lookup that raised
  // it still fails through its own return value.
  if (sys == nullptr) return;
  progress_push(sys, 0, text.size(), text.c_str(), 0, 3);
}

// A value holding NaN or an infinity is refused whole, before anything is
// stored (the value held before stays), with a numbered error naming the
// object, the attribute and the point. True when refused. Every road into
// a model value passes here: the interface's setters, the YAML loader through
// them, and the ASCII reader.
template <typename Value>
bool refuses_unfit(tarq_lib_system& lib, size_t object_index, size_t attribute_index, const Value& value) {
  // An object the handle does not hold is refused by the storage lookup.
  if (object_index >= lib.objects.size() || lib.objects[object_index] == nullptr) return false;
  // One call serves each value type taken here: a single double, a span of doubles, and the curve
  // and series classes. An empty result means that each number is finite and the setter may go on.
  const std::optional<UnfitNumber> unfit = first_unfit_number(value);
  if (!unfit) return false;
  const ObjectEntry& entry = *lib.objects[object_index];
  // The point is named only when the value has one. A lone double has no position worth telling,
  // so with an empty point the text runs straight from the number to "; the value is not set."
  const std::string text = fmt::format(
      "{:s} {:s}: the attribute {:s} can not take the value {}{:s}; the value is not set.",
      lib.GetObjectTypeName(entry.object_type).value_or(""), entry.name, lib.GetAttributeName(attribute_index),
      unfit->value, unfit->point.empty() ? "" : " at " + unfit->point);
  // The text is kept on the handle as well as printed, so the reason can still be read after the
  // setter has answered no more than false.
  lib.last_refusal = text;
  TARQ_mess_print_mess(lib.core.get(), kMessageDiagnosisErrorText, text.c_str());
  return true;
}

// Overload for values handed over by pointer. A null pointer holds no numbers and is let through,
// which allows the setters built on take_into to empty a slot by passing null.
template <typename Value>
bool refuses_unfit(tarq_lib_system& lib, size_t object_index, size_t attribute_index,
                   const std::unique_ptr<Value>& value) {
  return value != nullptr && refuses_unfit(lib, object_index, attribute_index, *value);
}

// Replaces an owned value by the caller's, taking it over.
template <typename T>
bool take_into(std::unique_ptr<T>* slot, std::unique_ptr<T>& value) {
  // On a missing slot the caller's pointer is left untouched, so the caller still owns the value
  // after a false answer. On success the caller's pointer ends up null and the value held before
  // is destroyed.
  if (slot == nullptr) return false;
  *slot = std::move(value);
  return true;
}

// Records that a scalar was set explicitly, which its value alone can not show. The bits are
// indexed by attribute index and grow on demand: with an empty vector and index 7 it is resized to
// 8, bits 0 to 6 stay false and bit 7 becomes true.
void mark_scalar_given(ObjectEntry& entry, size_t attribute_index) {
  if (entry.scalars_given.size() <= attribute_index) entry.scalars_given.resize(attribute_index + 1, false);
  entry.scalars_given[attribute_index] = true;
}

}  // namespace

// Decides whether the pair of indices may be used together. An index outside its table is answered
// false silently; an empty table entry, an object entry without its object, or a type mismatch
// also leaves a warning in the progress ring.
bool tarq_lib_system::ObjectTakesAttribute(size_t object_index, size_t attribute_index) {
  if (object_index >= objects.size() || attribute_index >= attribute_types.size()) return false;
  const ObjectEntry* entry = objects[object_index].get();
  if (entry == nullptr || entry->object == nullptr) {
    push_storage_warning(core.get(), fmt::format("Object index {:d} returned an invalid object.", object_index));
    return false;
  }
  const AttributeDescriptor* attribute = attribute_types[attribute_index].get();
  if (attribute == nullptr) {
    push_storage_warning(core.get(),
                         fmt::format("Attribute index {:d} returned an invalid attribute type.", attribute_index));
    return false;
  }
  // Attribute indices run over the attributes of all object types, so a valid index can still
  // belong to another type. This check must come before the accessor is run, because the accessor
  // is applied to this very object.
  if (attribute->object_type_index != entry->object_type) {
    push_storage_warning(core.get(),
                         "The provided attribute index refers to an attribute which does not belong to the object "
                         "type of the provided object index.");
    return false;
  }
  return true;
}

// The common lookup behind the setters and getters. The check before it has ruled out bad indices,
// empty entries and a missing object, so the dereferences need no tests of their own. The storage
// refers into the object: writing through it changes the model.
AttributeStorage tarq_lib_system::GetAttributeStorage(size_t object_index, size_t attribute_index) {
  if (!ObjectTakesAttribute(object_index, attribute_index)) return {};
  return attribute_types[attribute_index]->storage(*objects[object_index]->object);
}

// Compares by name, exactly and with case, through the attribute's index into data_types. An
// unknown attribute or a type index past the table answers false without a warning, so the typed
// operations fail quietly on a wrong type.
bool tarq_lib_system::AttributeHasDataType(size_t attribute_index, std::string_view data_type) const {
  if (attribute_index >= attribute_types.size() || attribute_types[attribute_index] == nullptr) return false;
  const size_t type = attribute_types[attribute_index]->data_type_index;
  return type < data_types.size() && data_types[type] == data_type;
}

// The x unit comes first in the pair and the y unit second. No object is needed, since units
// belong to the attribute and not to a single object's value.
std::optional<std::pair<int32_t, int32_t>> tarq_lib_system::GetAttributeUnits(size_t attribute_index) const {
  if (attribute_index >= attribute_types.size() || attribute_types[attribute_index] == nullptr) return std::nullopt;
  const AttributeDescriptor& attribute = *attribute_types[attribute_index];
  return std::pair{attribute.x_unit, attribute.y_unit};
}

std::optional<size_t> tarq_lib_system::GetObjectTypeIndexOfObject(size_t object_index) const {
  if (object_index >= objects.size() || objects[object_index] == nullptr) return std::nullopt;
  return objects[object_index]->object_type;
}

// ---- Setters ----

bool tarq_lib_system::SetIntValue(size_t object_index, size_t attribute_index, int value) {
  if (!AttributeHasDataType(attribute_index, "int")) return false;
  // The mark below is set only after the write has worked, so a failed call does not make the
  // attribute count as given.
  if (!write_int_storage(GetAttributeStorage(object_index, attribute_index), value)) return false;
  mark_scalar_given(*objects[object_index], attribute_index);
  return true;
}

bool tarq_lib_system::SetDoubleValue(size_t object_index, size_t attribute_index, double value) {
  if (!AttributeHasDataType(attribute_index, "double")) return false;
  double* target = storage_as<double>(GetAttributeStorage(object_index, attribute_index));
  // The storage is tested first, so a pair without a double behind it fails without the numbered
  // error. The unfit check must precede the assignment, since it promises that the old value
  // stays.
  if (target == nullptr || refuses_unfit(*this, object_index, attribute_index, value)) return false;
  *target = value;
  mark_scalar_given(*objects[object_index], attribute_index);
  return true;
}

// Raises the change flag on the core. The setters here do not do it in their own bodies, so code
// that changes values and needs the flag has to call this as well.
void tarq_lib_system::MarkModelChanged() {
  if (core != nullptr) core->model_changed = 1;
}

// The bit vector is only as long as the highest index marked so far, so an index past its end
// means not given. With 8 bits held, asking for index 12 answers false.
bool tarq_lib_system::IsScalarGiven(size_t object_index, size_t attribute_index) const {
  if (object_index >= objects.size() || objects[object_index] == nullptr) return false;
  const std::vector<bool>& given = objects[object_index]->scalars_given;
  return attribute_index < given.size() && given[attribute_index];
}

bool tarq_lib_system::SetStringValue(size_t object_index, size_t attribute_index, std::string_view value) {
  if (!AttributeHasDataType(attribute_index, "string")) return false;
  std::string* target = storage_as<std::string>(GetAttributeStorage(object_index, attribute_index));
  if (target == nullptr) return false;
  // The text is copied, so the caller's view has to stay valid only for the length of this call.
  target->assign(value);
  return true;
}

namespace {

// Replaces the whole vector by a copy of n elements. A null array is accepted only with n of 0,
// which empties the vector; n of 3 with a null array answers false and keeps the old contents. The
// source must not lie inside the target vector itself, as std::vector::assign forbids that.
template <typename T>
bool assign_array(std::vector<T>* target, size_t n, const T* values) {
  if (target == nullptr || (n > 0 && values == nullptr)) return false;
  target->assign(values, values + n);
  return true;
}

}  // namespace

bool tarq_lib_system::SetIntArrayValue(size_t object_index, size_t attribute_index, size_t n, const int* values) {
  if (!AttributeHasDataType(attribute_index, "int_array")) return false;
  return assign_array(storage_as<std::vector<int>>(GetAttributeStorage(object_index, attribute_index)), n, values);
}

bool tarq_lib_system::SetDoubleArrayValue(size_t object_index, size_t attribute_index, size_t n,
                                          const double* values) {
  if (!AttributeHasDataType(attribute_index, "double_array")) return false;
  // A null array is kept away from the check because a span of n elements over it could not be
  // read. It goes on to assign_array, which accepts it for n of 0 and refuses it otherwise.
  if (values != nullptr && refuses_unfit(*this, object_index, attribute_index, std::span<const double>(values, n))) {
    return false;
  }
  return assign_array(storage_as<std::vector<double>>(GetAttributeStorage(object_index, attribute_index)), n,
                      values);
}

bool tarq_lib_system::SetStringArrayValue(size_t object_index, size_t attribute_index, size_t n,
                                          const std::string* values) {
  if (!AttributeHasDataType(attribute_index, "string_array")) return false;
  return assign_array(storage_as<std::vector<std::string>>(GetAttributeStorage(object_index, attribute_index)), n,
                      values);
}

bool tarq_lib_system::SetXyValue(size_t object_index, size_t attribute_index, std::unique_ptr<XY>& value) {
  if (!AttributeHasDataType(attribute_index, "xy")) return false;
  // The check runs before the value is moved, so after a refusal the caller still owns the curve
  // and the slot keeps its old one.
  if (refuses_unfit(*this, object_index, attribute_index, value)) return false;
  return take_into(storage_as<std::unique_ptr<XY>>(GetAttributeStorage(object_index, attribute_index)), value);
}

bool tarq_lib_system::SetXyArrayValue(size_t object_index, size_t attribute_index, std::unique_ptr<XYN>& value) {
  if (!AttributeHasDataType(attribute_index, "xy_array")) return false;
  if (refuses_unfit(*this, object_index, attribute_index, value)) return false;
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  // An empty storage means the accessor offers no slot for this attribute, so the value is passed
  // to the gate curve list instead. The getter and AddXyToXyArray branch on the same condition;
  // the three must stay in step for a list to be read back from where it was written.
  if (std::holds_alternative<std::monostate>(storage)) return SetGateCurveList(object_index, attribute_index, value);
  return take_into(storage_as<std::unique_ptr<XYN>>(storage), value);
}

bool tarq_lib_system::AddXyToXyArray(size_t object_index, size_t attribute_index, std::unique_ptr<XY>& curve) {
  if (!AttributeHasDataType(attribute_index, "xy_array")) return false;
  if (refuses_unfit(*this, object_index, attribute_index, curve)) return false;
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  if (std::holds_alternative<std::monostate>(storage)) {
    return AddXyToGateCurveList(object_index, attribute_index, curve, false);
  }
  auto* list = storage_as<std::unique_ptr<XYN>>(storage);
  if (list == nullptr) return false;
  // A slot may exist without a list in it. The first curve added creates the list, so callers need
  // not set an empty one beforehand.
  if (*list == nullptr) *list = std::make_unique<XYN>(5);
  (*list)->add(std::move(curve));
  return true;
}

bool tarq_lib_system::SetSyValue(size_t object_index, size_t attribute_index, std::unique_ptr<SY>& value) {
  if (!AttributeHasDataType(attribute_index, "sy")) return false;
  if (refuses_unfit(*this, object_index, attribute_index, value)) return false;
  return take_into(storage_as<std::unique_ptr<SY>>(GetAttributeStorage(object_index, attribute_index)), value);
}

bool tarq_lib_system::SetTxyValue(size_t object_index, size_t attribute_index, std::unique_ptr<TimeSeries>& value) {
  if (!AttributeHasDataType(attribute_index, "txy")) return false;
  if (refuses_unfit(*this, object_index, attribute_index, value)) return false;
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  if (std::holds_alternative<std::monostate>(storage)) return SetSpecialTxyValue(object_index, attribute_index, value);
  // A plain series pointer belongs to its object's own bookkeeping; only
  // owned slots take a series from the interface.
  auto* slot = storage_as<std::unique_ptr<TimeSeries>>(storage);
  // Unlike the setters built on take_into, null is refused here and the old series stays, because
  // the stored series is dereferenced right after the move.
  if (slot == nullptr || value == nullptr) return false;
  *slot = std::move(value);
  // The move has left the caller's pointer null, so from here on the series must be read through
  // the slot.
  const TimeSeries& stored = **slot;
  // Flags are derived only when the attribute has a flag accessor and the series holds at least
  // one unset value; otherwise the call is complete with the series stored.
  if (!attribute_types[attribute_index]->flag_accessor || !stored.has_unset_value()) return true;
  std::unique_ptr<TimeSeries>* flags = GetFlagSeriesStorage(object_index, attribute_index);
  // The new series is already in its slot at this point, so false here means that the flags had no
  // place to go, not that the series was refused.
  if (flags == nullptr) return false;
  *flags = stored.make_flag_series();
  return true;
}

bool tarq_lib_system::SetXytValue(size_t object_index, size_t attribute_index, std::unique_ptr<XYT>& value) {
  if (!AttributeHasDataType(attribute_index, "xyt")) return false;
  if (refuses_unfit(*this, object_index, attribute_index, value)) return false;
  return take_into(storage_as<std::unique_ptr<XYT>>(GetAttributeStorage(object_index, attribute_index)), value);
}

// ---- Getters ----

std::optional<int> tarq_lib_system::GetIntValue(size_t object_index, size_t attribute_index) {
  if (!AttributeHasDataType(attribute_index, "int")) return std::nullopt;
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  // Testing the storage before reading it keeps a missing value apart from a stored 0.
  if (!storage_holds_int(storage)) return std::nullopt;
  return read_int_storage(storage);
}

std::optional<double> tarq_lib_system::GetDoubleValue(size_t object_index, size_t attribute_index) {
  if (!AttributeHasDataType(attribute_index, "double")) return std::nullopt;
  const double* value = storage_as<double>(GetAttributeStorage(object_index, attribute_index));
  if (value == nullptr) return std::nullopt;
  return *value;
}

// The view points into the stored string and is not a copy. Setting the attribute again or
// removing the object can leave it dangling, so copy the text if it has to outlive that.
std::optional<std::string_view> tarq_lib_system::GetStringValue(size_t object_index, size_t attribute_index) {
  if (!AttributeHasDataType(attribute_index, "string")) return std::nullopt;
  const std::string* value = storage_as<std::string>(GetAttributeStorage(object_index, attribute_index));
  if (value == nullptr) return std::nullopt;
  return std::string_view(*value);
}

// The span looks straight into the stored vector, and a later set of the same attribute may move
// the elements away. An empty array gives a span of length 0, whereas no value at all means that
// the lookup failed.
std::optional<std::span<const int>> tarq_lib_system::GetIntArrayValue(size_t object_index, size_t attribute_index) {
  if (!AttributeHasDataType(attribute_index, "int_array")) return std::nullopt;
  const auto* values = storage_as<std::vector<int>>(GetAttributeStorage(object_index, attribute_index));
  if (values == nullptr) return std::nullopt;
  return std::span<const int>(*values);
}

std::optional<std::span<const double>> tarq_lib_system::GetDoubleArrayValue(size_t object_index,
                                                                             size_t attribute_index) {
  if (!AttributeHasDataType(attribute_index, "double_array")) return std::nullopt;
  const auto* values = storage_as<std::vector<double>>(GetAttributeStorage(object_index, attribute_index));
  if (values == nullptr) return std::nullopt;
  return std::span<const double>(*values);
}

std::optional<std::span<const std::string>> tarq_lib_system::GetStringArrayValue(size_t object_index,
                                                                                  size_t attribute_index) {
  if (!AttributeHasDataType(attribute_index, "string_array")) return std::nullopt;
  const auto* values = storage_as<std::vector<std::string>>(GetAttributeStorage(object_index, attribute_index));
  if (values == nullptr) return std::nullopt;
  return std::span<const std::string>(*values);
}

namespace {

// Separates two kinds of null. Without a matching slot it answers null and leaves found as it was,
// so callers must clear found first; with a slot that is empty it answers null and sets found. The
// object keeps ownership, and the pointer dies when the slot is replaced.
template <typename T>
T* held_value(const AttributeStorage& storage, bool& found) {
  auto* slot = storage_as<std::unique_ptr<T>>(storage);
  if (slot == nullptr) return nullptr;
  found = true;
  return slot->get();
}

}  // namespace

XY* tarq_lib_system::GetXyValue(size_t object_index, size_t attribute_index, bool& found) {
  // Cleared before the type check, so an early return can not leave the caller's old true
  // standing.
  found = false;
  if (!AttributeHasDataType(attribute_index, "xy")) return nullptr;
  return held_value<XY>(GetAttributeStorage(object_index, attribute_index), found);
}

XYN* tarq_lib_system::GetXyArrayValue(size_t object_index, size_t attribute_index, bool& found) {
  found = false;
  if (!AttributeHasDataType(attribute_index, "xy_array")) return nullptr;
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  if (std::holds_alternative<std::monostate>(storage)) return GetGateCurveList(object_index, attribute_index, found);
  return held_value<XYN>(storage, found);
}

SY* tarq_lib_system::GetSyValue(size_t object_index, size_t attribute_index, bool& found) {
  found = false;
  if (!AttributeHasDataType(attribute_index, "sy")) return nullptr;
  return held_value<SY>(GetAttributeStorage(object_index, attribute_index), found);
}

TimeSeries* tarq_lib_system::GetTxyValue(size_t object_index, size_t attribute_index, bool& found) {
  found = false;
  if (!AttributeHasDataType(attribute_index, "txy")) return nullptr;
  const AttributeStorage storage = GetAttributeStorage(object_index, attribute_index);
  if (std::holds_alternative<std::monostate>(storage)) return GetSpecialTxyValue(object_index, attribute_index, found);
  // held_value would miss a plain series pointer, which the setter refuses but which can still be
  // read. So found is set for any storage that is not empty, and the pointer returned may still be
  // null.
  found = true;
  return stored_series(storage);
}

XYT* tarq_lib_system::GetXytValue(size_t object_index, size_t attribute_index, bool& found) {
  found = false;
  if (!AttributeHasDataType(attribute_index, "xyt")) return nullptr;
  return held_value<XYT>(GetAttributeStorage(object_index, attribute_index), found);
}
