// The registries that describe what a model may hold: the two fixed
// vocabularies (the data types in which attribute values travel and the
// object types of which a model is made), the attribute types and, per
// object type, its attributes with a default. The interface handle holds
// them; both vocabularies are filled first of all when a handle is
// constructed, then the attribute catalogue. Positions are the ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "attributes/attribute_descriptor.h"
#include "attributes/object_type_descriptor.h"

struct TypeRegistries {
  // The id of the object type of that name (byte for byte); does not throw
  // or print.
  std::optional<size_t> FindObjectTypeIndex(std::string_view type_name) const;

  std::vector<std::unique_ptr<ObjectTypeDescriptor>> object_types;
  std::vector<std::string> data_types;
  std::vector<std::unique_ptr<AttributeDescriptor>> attribute_types;
  // For each object type, its attributes with a default text, in registration order.
  std::unordered_map<std::string, std::vector<size_t>> default_attributes;
};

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
void TARQ_lib_add_data_type(TypeRegistries* lib, std::string_view name);
// Appends the 12 data types in their fixed order.
void TARQ_lib_init_data_types(TypeRegistries* lib);

// Appends a new object type (no duplicate test). A description byte of 0x80 or
// above throws std::runtime_error and registers nothing. The description and
// version texts must live as long as the program.
void TARQ_lib_add_object_type(TypeRegistries* lib, std::string_view name, int32_t legacy_kind_code,
                              bool is_input, std::string_view version_added,
                              std::string_view description);
// Registers the 40 object types in their fixed order.
void TARQ_lib_init_object_types(TypeRegistries* lib);
