// A handle with a one-day hourly time axis for the YAML tests, and the text
// of a thrown exception.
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
