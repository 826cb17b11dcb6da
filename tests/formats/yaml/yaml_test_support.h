// What the YAML tests share: a handle with a one-day hourly time axis, the
// keys and the content of a node whatever its style, and the objects one
// object feeds. The text of a thrown exception comes with the handle fixture.
#pragma once

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "tests/api/handle_fixture.h"

class YamlHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TarqSetTimeResolution(lib, "2024010100", "2024010200", "hour")); }
  void TearDown() override { TarqFree(lib); }

  int attribute(const char* type, const char* name) { return TarqGetAttributeIndex(lib, type, name); }

  TarqSystem* lib = TarqInit(true, true);
};

// The keys of a map node, in document order.
inline std::vector<std::string> keys_of(const YAML::Node& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first.as<std::string>());
  return keys;
}

// The names of the objects the object feeds by relations of one type, in
// the order the relations were made.
inline std::vector<std::string> output_names(TarqSystem* lib, const char* type, const char* name,
                                             const char* relation) {
  std::vector<int> indices(static_cast<size_t>(TarqGetObjectCount(lib)) + 2);
  int count = 0;
  TarqGetOutputRelations(lib, TarqGetObjectIndex(lib, type, name), relation, count, indices.data(),
                         static_cast<int>(indices.size()));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(TarqGetObjectName(lib, indices[static_cast<size_t>(i)]));
  return names;
}

// The content of a node whatever its block or flow style: scalars as their
// text, lists as "[a,b,]", maps as "{k:v,}".
inline std::string yaml_content(const YAML::Node& node) {
  std::string text;
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      return node.Scalar();
    case YAML::NodeType::Sequence:
      for (const auto& element : node) text += yaml_content(element) + ",";
      return "[" + text + "]";
    case YAML::NodeType::Map:
      for (const auto& entry : node) text += entry.first.Scalar() + ":" + yaml_content(entry.second) + ",";
      return "{" + text + "}";
    default:
      return "~";
  }
}
