// ObjectTypeDescriptor: one registered object type of the interface handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ObjectTypeDescriptor {
  size_t id = 0;                  // position in the handle's object-type list
  std::string name;               // "needle_combination"
  int32_t legacy_kind_code = 0;   // HKW_HYDCO kind code, 0 for the newer types
  bool is_input = true;           // false for the types the system makes itself
  std::string_view description;   // view of a text that lives as long as the program
  std::string_view version_added;  // the same
};
