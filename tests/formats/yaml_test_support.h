// A handle with a one-day hourly time axis for the YAML tests, the text of a
// thrown exception, and the content of a node whatever its style.
#pragma once

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <functional>
#include <string>

#include "include/tarq_lib_interface.h"
#include "tests/support/thrown_text.h"

class YamlHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TarqSetTimeResolution(lib, "2024010100", "2024010200", "hour")); }
  void TearDown() override { TarqFree(lib); }

  int attribute(const char* type, const char* name) { return TarqGetAttributeIndex(lib, type, name); }

  TarqSystem* lib = TarqInit(true, true);
};

inline std::string thrown_text(const std::function<void()>& call) {
  return tarq_test::thrown_text<std::exception>(call);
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
