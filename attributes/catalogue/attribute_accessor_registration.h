// The accessor variant of the attribute registration: the same registration
// as the template TARQ_lib_add_attribute_type, for values that are not plain
// members of their object class, with the two accessors given ready-made.
#pragma once

#include <cstdint>
#include <string_view>

#include "attributes/attribute_descriptor.h"

struct TypeRegistries;

// Registers one attribute whose value `value_accessor` reaches (empty: the
// typed storage access routes the value itself) and whose companion flag
// series `flag_accessor` reaches (empty for none). Checks and failures as
// for the template: a description byte of 0x80 or above throws
// std::runtime_error, an unknown object type or data type TarqCoreException,
// and a refused registration leaves the registry as it was.
void TARQ_lib_add_attribute_accessor(TypeRegistries* lib, const char* object_type, int32_t legacy_kind_code,
                                     const char* data_type, const char* name, const char* data_func_name,
                                     const char* full_name, AttributeValueAccessor value_accessor, int32_t x_unit,
                                     int32_t y_unit, int32_t io_kind, std::string_view version_added,
                                     const char* description, const char* default_value, bool required,
                                     AttributeFlagAccessor flag_accessor);
