/*
 * Reads and writes attribute values through the typed storage variant, treating its paired forms
 * alike: owning and plain series slots, int and enumeration members. A storage of another kind
 * gives null, 0 or false rather than an error.
 */
#include "attributes/attribute_storage.h"

TimeSeries* stored_series(const AttributeStorage& storage) {
  if (auto* owned = storage_as<std::unique_ptr<TimeSeries>>(storage)) return owned->get();
  if (auto* plain = storage_as<TimeSeries*>(storage)) return *plain;
  return nullptr;
}

bool storage_holds_int(const AttributeStorage& storage) {
  return std::holds_alternative<int*>(storage) || std::holds_alternative<EnumIntRef>(storage);
}

int read_int_storage(const AttributeStorage& storage) {
  if (const int* value = storage_as<int>(storage)) return *value;
  if (const auto* enum_ref = std::get_if<EnumIntRef>(&storage)) return enum_ref->get();
  return 0;
}

bool write_int_storage(const AttributeStorage& storage, int value) {
  if (int* target = storage_as<int>(storage)) {
    *target = value;
    return true;
  }
  // The storage is const, but the reference inside it points at the object's member, so set
  // changes the object itself.
  if (const auto* enum_ref = std::get_if<EnumIntRef>(&storage)) {
    enum_ref->set(value);
    return true;
  }
  return false;
}
