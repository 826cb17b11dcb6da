// AttributeDescriptor: one registered attribute of one object type, as the
// interface handle knows it (names, data type, units, kind, default, texts)
// with the two accessors that reach its storage, and its companion flag
// series, inside any object of its class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "attributes/attribute_storage.h"

class CoreObject;

// Gives the storage of the attribute inside the object it is applied to.
using AttributeValueAccessor = std::function<AttributeStorage(CoreObject&)>;
// Gives the slot of the attribute's companion flag series inside the object.
using AttributeFlagAccessor = std::function<std::unique_ptr<TimeSeries>*(CoreObject&)>;

// I/O kinds of an attribute.
enum AttributeIoKind : int32_t {
  ATTRIBUTE_INTERNAL = 0,
  ATTRIBUTE_INPUT = 1,
  ATTRIBUTE_OUTPUT = 2,
  ATTRIBUTE_INPUT_OUTPUT = 3,
};

struct AttributeDescriptor {
  int32_t legacy_kind_code = 0;    // HKW_HYDCO kind code passed at registration
  size_t attribute_index = 0;      // position in the handle's attribute list
  size_t object_type_index = 0;    // id of the attribute's object type
  size_t data_type_index = 0;      // position of its data-type name
  std::string name;                // "max_vol"
  std::string data_func_name;      // second name or a marker ("internal", "output", ...)
  std::string full_name;           // readable name, empty when none
  int32_t x_unit = -1;             // unit code of x values, -1 none
  int32_t y_unit = -1;             // unit code of y values, -1 none
  bool required = false;           // must be given before a run
  int32_t io_kind = ATTRIBUTE_INTERNAL;
  // The texts below are views of texts that live as long as the program (the
  // catalogue's literals); only the three names above are copies.
  std::string_view default_value;
  std::string_view description;
  std::string_view documentation_url;
  std::string_view example;
  std::string_view version_added;
  AttributeValueAccessor value_accessor;
  AttributeFlagAccessor flag_accessor;  // empty when there is no flag series

  bool is_input() const { return io_kind == ATTRIBUTE_INPUT || io_kind == ATTRIBUTE_INPUT_OUTPUT; }
  bool is_output() const { return io_kind == ATTRIBUTE_OUTPUT || io_kind == ATTRIBUTE_INPUT_OUTPUT; }
  bool is_internal() const { return io_kind == ATTRIBUTE_INTERNAL; }

  // The attribute's storage inside the object; std::monostate without accessor.
  AttributeStorage storage(CoreObject& object) const {
    return value_accessor ? value_accessor(object) : AttributeStorage{};
  }
  // The slot of the companion flag series inside the object, or null.
  std::unique_ptr<TimeSeries>* flag_storage(CoreObject& object) const {
    return flag_accessor ? flag_accessor(object) : nullptr;
  }
};
