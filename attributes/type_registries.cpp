/*
 * Fills a handle's two vocabularies from their fixed tables, row by row, and finds object types by
 * name. Entries are only appended here, so table order decides the ids.
 */
#include "attributes/type_registries.h"

#include <memory>
#include <stdexcept>

#include <fmt/core.h>

#include "attributes/ascii_text.h"

std::optional<size_t> TypeRegistries::FindObjectTypeIndex(std::string_view type_name) const {
  for (const auto& type : object_types) {
    // Scans in id order, so of two types with one name the first registered is found.
    if (type->name == type_name) return type->id;
  }
  return std::nullopt;
}

void TARQ_lib_add_data_type(TypeRegistries* lib, std::string_view name) {
  lib->data_types.emplace_back(name);
}

void TARQ_lib_init_data_types(TypeRegistries* lib) {
  for (const std::string_view name : TARQ_data_type_table()) TARQ_lib_add_data_type(lib, name);
}

void TARQ_lib_add_object_type(TypeRegistries* lib, std::string_view name, int32_t legacy_kind_code,
                              bool is_input, std::string_view version_added,
                              std::string_view description) {
  // When a table row is refused here, the rows registered before it stay in the list.
  if (!is_plain_ascii(description)) {
    throw std::runtime_error(
        fmt::format("Got ASCII code-point over 0x7F in description for object type '{:s}'", name));
  }
  auto type = std::make_unique<ObjectTypeDescriptor>();
  // Read before the append, so it equals the new position: 0 in an empty list, 39 after 39 types.
  type->id = lib->object_types.size();
  type->name = name;
  type->legacy_kind_code = legacy_kind_code;
  type->is_input = is_input;
  type->description = description;
  type->version_added = version_added;
  lib->object_types.push_back(std::move(type));
}

void TARQ_lib_init_object_types(TypeRegistries* lib) {
  for (const ObjectTypeRow& row : TARQ_object_type_table()) {
    TARQ_lib_add_object_type(lib, row.name, row.legacy_kind_code, row.is_input, row.version_added,
                             row.description);
  }
}
