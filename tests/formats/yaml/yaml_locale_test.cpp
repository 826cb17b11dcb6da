// YAML documents are the same whatever locale the host has chosen: under a
// locale with a decimal comma and digit grouping, numbers are still read and
// written with a decimal point and without grouping. The host's locale is
// set in a child process, so this process keeps its own.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <fmt/core.h>

#include <string>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/support/locale_child.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kDocument = R"(time:
  starttime: 2024-01-01 00:00:00
  endtime: 2024-01-02 00:00:00
  timeunit: hour
model:
  reservoir:
    Upper:
      max_vol: 2.5
      vol_head: {ref: 0, x: [0, 12.5], y: [90, 100.25]}
  generator:
    G1:
      penstock: 1234
)";

// What a model loaded from the document and written again holds, as texts
// that do not depend on the locale: the value read, then the texts written
// to a string and to a file.
std::string load_and_write(const std::string& file) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromString(lib, kDocument, true);
  double max_vol = 0;
  TarqGetDoubleAttribute(lib, TarqGetObjectIndex(lib, "reservoir", "Upper"),
                         TarqGetAttributeIndex(lib, "reservoir", "max_vol"), max_vol);
  const YAML::Node text = YAML::Load(TarqYaml::EmitToString(lib, false, false, false, false, false))["model"];
  TarqYaml::EmitToFile(lib, file.c_str(), false, false, false, false);
  TarqFree(lib);
  const YAML::Node written = YAML::LoadFile(file)["model"];
  return fmt::format("{} {} {} {} | {} {} {}", max_vol, text["reservoir"]["Upper"]["max_vol"].Scalar(),
                     text["reservoir"]["Upper"]["vol_head"]["y"][1].Scalar(),
                     text["generator"]["G1"]["penstock"].Scalar(), written["reservoir"]["Upper"]["max_vol"].Scalar(),
                     written["reservoir"]["Upper"]["vol_head"]["x"][1].Scalar(),
                     written["generator"]["G1"]["penstock"].Scalar());
}

TEST(YamlUnderDecimalCommaLocale, NumbersKeepTheirPointAndNoGrouping) {
  const tarq_test::TempDir folder;
  const std::string file = folder.file("model.yaml");
  const tarq_test::ChildOutcome outcome = tarq_test::run_in_decimal_comma_locale([&] { return load_and_write(file); });
  ASSERT_TRUE(outcome.locale_set) << outcome.text;
  ASSERT_TRUE(outcome.finished) << outcome.text;
  EXPECT_EQ(outcome.text, "2.5 2.5 100.25 1234 | 2.5 12.5 1234");
}

}  // namespace
