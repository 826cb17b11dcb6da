// Registration of attributes into an interface handle: the template
// TARQ_lib_add_attribute_type, which turns a pointer to a data member of an
// object class into an attribute descriptor, and the filing step that it
// shares with registrations made from ready-made accessors.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "attributes/attribute_descriptor.h"
#include "core/core_object.h"

struct TypeRegistries;

// What a registration says about one attribute, besides its accessors. All
// texts are non-null; an empty text stands for none. The description, default
// value and version texts must live as long as the program (the descriptor
// keeps views of them).
struct AttributeRegistration {
  const char* object_type;
  int32_t legacy_kind_code;
  const char* data_type;
  const char* name;
  const char* data_func_name;
  const char* full_name;
  int32_t x_unit;
  int32_t y_unit;
  int32_t io_kind;
  std::string_view version_added;
  const char* description;
  const char* default_value;
  bool required;
};

// Checks the registration and files a new descriptor with the given accessors
// (the flag accessor may be empty) at the end of the handle's attribute list.
// Throws std::runtime_error for a description byte of 0x80 or above and
// TarqCoreException for an unknown object type or data type; a refused
// registration leaves the handle's registries as they were.
void TARQ_lib_file_attribute(TypeRegistries* lib, const AttributeRegistration& registration,
                             AttributeValueAccessor value_accessor,
                             AttributeFlagAccessor flag_accessor);

// The accessor that gives the typed address of `member` inside an object of
// ObjectClass. Enumeration members are reached as integers.
template <typename ObjectClass, typename Field>
AttributeValueAccessor TARQ_member_value_accessor(Field ObjectClass::*member) {
  static_assert(std::is_base_of_v<CoreObject, ObjectClass>, "attributes belong to CoreObject classes");
  return [member](CoreObject& object) -> AttributeStorage {
    Field& field = static_cast<ObjectClass&>(object).*member;
    if constexpr (std::is_enum_v<Field>) {
      return EnumIntRef::of(&field);
    } else {
      return &field;
    }
  };
}

// The accessor of a companion flag series member; empty for the null member.
template <typename ObjectClass>
AttributeFlagAccessor TARQ_member_flag_accessor(std::unique_ptr<TimeSeries> ObjectClass::*member) {
  if (member == nullptr) return {};
  return [member](CoreObject& object) -> std::unique_ptr<TimeSeries>* {
    return &(static_cast<ObjectClass&>(object).*member);
  };
}

// Registers one attribute of ObjectClass whose storage is `member` (of type
// Field). `flag_member` names the member holding the attribute's companion
// flag series, or is the null member pointer.
template <typename ObjectClass, typename Field>
void TARQ_lib_add_attribute_type(TypeRegistries* lib, const char* object_type, int32_t legacy_kind_code,
                                 const char* data_type, const char* name, const char* data_func_name,
                                 const char* full_name, Field ObjectClass::*member, int32_t x_unit,
                                 int32_t y_unit, int32_t io_kind, std::string_view version_added,
                                 const char* description, const char* default_value, bool required,
                                 std::type_identity_t<std::unique_ptr<TimeSeries> ObjectClass::*> flag_member) {
  const AttributeRegistration registration{object_type, legacy_kind_code, data_type, name,
                                           data_func_name, full_name, x_unit, y_unit,
                                           io_kind, version_added, description, default_value,
                                           required};
  TARQ_lib_file_attribute(lib, registration, TARQ_member_value_accessor(member),
                          TARQ_member_flag_accessor<ObjectClass>(flag_member));
}
