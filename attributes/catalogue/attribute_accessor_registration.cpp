/*
 * Packs a flat argument list into one AttributeRegistration and files it together with ready-made
 * accessors, for values that a plain member pointer cannot describe.
 */
#include "attributes/catalogue/attribute_accessor_registration.h"

#include <utility>

#include "attributes/attribute_registration.h"

void TARQ_lib_add_attribute_accessor(TypeRegistries* lib, const char* object_type, int32_t legacy_kind_code,
                                     const char* data_type, const char* name, const char* data_func_name,
                                     const char* full_name, AttributeValueAccessor value_accessor, int32_t x_unit,
                                     int32_t y_unit, int32_t io_kind, std::string_view version_added,
                                     const char* description, const char* default_value, bool required,
                                     AttributeFlagAccessor flag_accessor) {
  // Filled by position, with several neighbouring texts and integers of the same type, so two
  // swapped arguments would still compile. The order must follow the fields of
  // AttributeRegistration, not the parameter list, where value_accessor stands between full_name
  // and x_unit.
  const AttributeRegistration registration{object_type, legacy_kind_code, data_type,     name,
                                           data_func_name, full_name,    x_unit,        y_unit,
                                           io_kind,      version_added, description, default_value,
                                           required};
  // Both accessors were taken by value, so they can be moved on; either may be empty.
  TARQ_lib_file_attribute(lib, registration, std::move(value_accessor), std::move(flag_accessor));
}
