/*
 * Turns a registration record and its two accessors into a descriptor owned by the handle's
 * attribute list. The description, object type and data type are checked while the descriptor is
 * still local, so a refusal frees it and leaves the registries alone. Only then are the index of
 * defaults and the list extended, in that order.
 */
#include "attributes/attribute_registration.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>

#include "attributes/ascii_text.h"
#include "attributes/documentation_address.h"
#include "attributes/type_registries.h"
#include "core/tarq_core_exception.h"

namespace {

// Linear search by exact name; the first match wins, and its position is what the descriptor
// stores as data_type_index.
std::optional<size_t> find_data_type(const TypeRegistries& lib, std::string_view data_type) {
  for (size_t index = 0; index < lib.data_types.size(); ++index) {
    if (lib.data_types[index] == data_type) return index;
  }
  return std::nullopt;
}

}  // namespace

void TARQ_lib_file_attribute(TypeRegistries* lib, const AttributeRegistration& registration,
                             AttributeValueAccessor value_accessor,
                             AttributeFlagAccessor flag_accessor) {
  if (!is_plain_ascii(registration.description)) {
    throw std::runtime_error(fmt::format("Got ASCII code-point over 0x7F in description for {:s} attribute '{:s}'",
                                         registration.data_type, registration.name));
  }
  auto descriptor = std::make_unique<AttributeDescriptor>();

  const auto object_type = lib->FindObjectTypeIndex(registration.object_type);
  if (!object_type) {
    throw TarqCoreException("Unknown object type {:s} for attribute type {:s}", registration.object_type,
                            registration.name);
  }
  descriptor->object_type_index = *object_type;
  descriptor->legacy_kind_code = registration.legacy_kind_code;
  descriptor->required = registration.required;
  descriptor->name = registration.name;
  descriptor->data_func_name = registration.data_func_name;
  descriptor->full_name = registration.full_name;

  const auto data_type = find_data_type(*lib, registration.data_type);
  if (!data_type) {
    throw TarqCoreException("Unable to find datatype {:s} for attribute {:s} on object type {:s}",
                            registration.data_type, registration.name, registration.object_type);
  }
  descriptor->data_type_index = *data_type;
  descriptor->x_unit = registration.x_unit;
  descriptor->y_unit = registration.y_unit;
  descriptor->io_kind = registration.io_kind;
  // Stored as a view, as are the version and default texts below, so the caller's characters must
  // outlive the descriptor; the names above are copied.
  descriptor->description = registration.description;
  descriptor->documentation_url = TARQ_ATTRIBUTE_DOCUMENTATION_URL;
  descriptor->example = std::string_view();
  descriptor->version_added = registration.version_added;
  descriptor->default_value = registration.default_value;
  // The list size before the append is the new element's position: with 5 attributes filed, this
  // one gets index 5. Nothing may be appended between here and the push_back at the end.
  descriptor->attribute_index = lib->attribute_types.size();
  descriptor->value_accessor = std::move(value_accessor);
  descriptor->flag_accessor = std::move(flag_accessor);

  // Room first, so that the index of defaults and the list change together.
  lib->attribute_types.reserve(lib->attribute_types.size() + 1);
  // An empty default means none, so only attributes with a default text are indexed under their
  // object type's name.
  if (!descriptor->default_value.empty()) {
    lib->default_attributes[registration.object_type].push_back(descriptor->attribute_index);
  }
  // With the room already reserved, this append cannot fail and leave an index of defaults
  // pointing past the list. The move empties descriptor, so its fields must be read before it.
  lib->attribute_types.push_back(std::move(descriptor));
}
