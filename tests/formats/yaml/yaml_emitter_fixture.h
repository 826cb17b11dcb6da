// A handle with a one-day hourly horizon, and the YAML document it writes
// parsed back, for the tests of the YAML model writer.
#pragma once

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/api/handle_fixture.h"
#include "tests/formats/yaml/yaml_test_support.h"

// Gives the writer's tests a handle with an hourly axis and a short way from model to parsed
// document. A test fills the handle through the small helpers, then asks for the text or the
// parsed node, and both pass the flags on to EmitToString. Every flag defaults to false, so a test
// names just those it changes.
struct DumpFlags {
  bool input_only = false;
  bool output_only = false;
  bool compress_txy = false;
  bool compress_connection = false;
  bool escape_non_ascii = false;
};

class YamlEmitterTest : public HandleTest {
 protected:
  void SetUp() override { ASSERT_TRUE(TarqSetTimeResolution(lib, "20240101", "20240102", "hour")); }

  std::string text(const DumpFlags& f = {}) const {
    return TarqYaml::EmitToString(lib, f.input_only, f.output_only, f.compress_txy, f.compress_connection,
                                  f.escape_non_ascii);
  }
  YAML::Node dump(const DumpFlags& f = {}) const { return YAML::Load(text(f)); }

  int add(const char* type, const char* name) { return TarqAddObject(lib, type, name); }
  int attribute(const char* type, const char* name) { return TarqGetAttributeIndex(lib, type, name); }
  void set_double(int object, const char* type, const char* name, double value) {
    ASSERT_TRUE(TarqSetDoubleAttribute(lib, object, attribute(type, name), value));
  }
  // A failed assertion here ends just this helper; the calling test runs on with the failure
  // recorded.
  void relate(int from, const char* relation, int to) { ASSERT_EQ(TarqAddRelation(lib, from, relation, to), 1); }
};
