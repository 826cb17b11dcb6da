// A handle with its whole attribute catalogue and system objects, and lookups
// of attribute descriptors and objects by name, for the catalogue tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "attributes/attribute_descriptor.h"
#include "attributes/attribute_storage.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "include/tarq_lib_interface.h"

template <typename T>
inline bool holds(const AttributeStorage& storage) {
  return storage_as<T>(storage) != nullptr;
}

// Whether the storage is a non-null place of the member type of the data type.
inline bool storage_fits(std::string_view data_type, const AttributeStorage& storage) {
  if (data_type == "int") return holds<int>(storage) || std::holds_alternative<EnumIntRef>(storage);
  if (data_type == "double") return holds<double>(storage);
  if (data_type == "string") return holds<std::string>(storage);
  if (data_type == "int_array") return holds<std::vector<int>>(storage);
  if (data_type == "double_array") return holds<std::vector<double>>(storage);
  if (data_type == "string_array") return holds<std::vector<std::string>>(storage);
  if (data_type == "xy") return holds<std::unique_ptr<XY>>(storage);
  if (data_type == "xy_array") return holds<std::unique_ptr<XYN>>(storage);
  if (data_type == "sy") return holds<std::unique_ptr<SY>>(storage);
  if (data_type == "xyt") return holds<std::unique_ptr<XYT>>(storage);
  if (data_type == "txy") return holds<std::unique_ptr<TimeSeries>>(storage);
  return false;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  size_t type_id(std::string_view type) const {
    const auto id = lib->FindObjectTypeIndex(type);
    EXPECT_TRUE(id.has_value()) << type;
    return id.value_or(0);
  }

  // The attributes of one object type, in index order.
  std::vector<const AttributeDescriptor*> block(std::string_view type) const {
    std::vector<const AttributeDescriptor*> attributes;
    const size_t id = type_id(type);
    for (const auto& attribute : lib->attribute_types) {
      if (attribute->object_type_index == id) attributes.push_back(attribute.get());
    }
    return attributes;
  }

  // The attribute found by name or second name; fails the test when none is.
  const AttributeDescriptor& attribute(std::string_view type, std::string_view name) const {
    const auto index = lib->FindAttributeTypeIndex(type_id(type), name);
    if (!index) {
      ADD_FAILURE() << type << " has no attribute " << name;
      return *lib->attribute_types.front();
    }
    return *lib->attribute_types[*index];
  }

  // The object of that type and name filed with the handle.
  CoreObject& object(std::string_view type, std::string_view name) {
    const auto index = lib->FindObjectIndex(type_id(type), name);
    EXPECT_TRUE(index.has_value()) << type << " " << name;
    return *lib->objects[index.value_or(0)]->object;
  }

  // A new object of the type through the object factory.
  CoreObject& add(const char* type, const char* name) {
    EXPECT_GE(TarqAddObject(lib, type, name), 0) << type;
    return object(type, name);
  }

  TarqSystem* lib = TarqInit(true, true);
};
