// The handle's two fixed vocabularies: the data types in which attribute
// values travel and the object types of which a model is made. Both are
// filled first of all when a handle is constructed; positions are the ids.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class tarq_lib_system;

// One row of the object-type table.
struct ObjectTypeRow {
  std::string_view name;
  int32_t legacy_kind_code;
  bool is_input;
  std::string_view version_added;
  std::string_view description;
};

// The 12 data-type names and the 40 object types, in registration order.
std::span<const std::string_view> TARQ_data_type_table();
std::span<const ObjectTypeRow> TARQ_object_type_table();

// Appends a copy of the name to the handle's data-type list (no duplicate test).
void TARQ_lib_add_data_type(tarq_lib_system* lib, std::string_view name);
// Appends the 12 data types in their fixed order.
void TARQ_lib_init_data_types(tarq_lib_system* lib);

// Appends a new object type (no duplicate test). A description byte of 0x80 or
// above throws std::runtime_error and registers nothing. The description and
// version texts must live as long as the program.
void TARQ_lib_add_object_type(tarq_lib_system* lib, std::string_view name, int32_t legacy_kind_code,
                              bool is_input, std::string_view version_added,
                              std::string_view description);
// Registers the 40 object types in their fixed order.
void TARQ_lib_init_object_types(tarq_lib_system* lib);
