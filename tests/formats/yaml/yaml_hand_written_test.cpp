// YAML model documents as a user writes them by hand (short connection form,
// flow-style values, quoted time keys): loaded into a fresh handle, checked
// through the interface, and written back.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/formats/yaml/yaml_test_support.h"

namespace {

// A one-plant model of one day in hours: a reservoir, a plant with one
// generator, and a market; the commands a user would run after it.
constexpr const char* kExample = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-02 00:00:00"
  timeunit: hour
model:
  reservoir:
    Upper:
      max_vol: 12
      lrl: 90
      hrl: 100
      vol_head: {ref: 0, x: [0, 12, 14], y: [90, 100, 101]}
      start_head: 95
      energy_value_input: 30
      inflow: {"2024-01-01 00:00:00": 20}
  plant:
    Station:
      outlet_line: 10
      main_loss: [0.0002]
      penstock_loss: [0.0001]
  generator:
    Station_G1:
      penstock: 1
      p_min: 10
      p_max: 60
      p_nom: 60
      startcost_const: 500
      gen_eff_curve: {ref: 0, x: [0, 60], y: [95, 98]}
      turb_eff_curves:
        - {ref: 85, x: [10, 40, 70], y: [80, 93, 88]}
  market:
    Spot:
      sale_price:
        "2024-01-01 00:00:00": 40
        "2024-01-01 08:00:00": 55
        "2024-01-01 20:00:00": 35
      buy_price: {"2024-01-01 00:00:00": 40.01}
connections:
  - {from: Upper, to: Station}
  - {from: Station, to: Station_G1}
commands:
  - set timelimit 60
  - set code /full
  - start sim 3
  - set code /incremental
  - start sim 3
)";

// A second scenario, and the inflow as a table of one column per scenario.
constexpr const char* kSecondScenario = R"(model:
  scenario: {S2: {scenario_id: 2}}
  reservoir:
    Upper:
      inflow:
        "         Scenario #": "1 2"
        "2024-01-01 00:00:00": "20 30"
)";

class YamlHandWrittenTest : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  // The document the handle writes, every series point and connection key
  // kept, or in the short forms.
  YAML::Node written(bool compress = false) const {
    return YAML::Load(TarqYaml::EmitToString(lib, false, false, compress, compress, false));
  }
  int index(const char* type, const char* name) const { return TarqGetObjectIndex(lib, type, name); }
  std::vector<std::string> outputs(const char* type, const char* name) const {
    return output_names(lib, type, name, "connection_standard");
  }
  // Scenario s of the series at every point the handle holds.
  std::vector<double> series(const char* type, const char* name, const char* attribute, int scenario) const {
    const int object = index(type, name);
    const int at = TarqGetAttributeIndex(lib, type, attribute);
    char start[18] = "";
    int n = 0;
    int m = 0;
    EXPECT_TRUE(TarqGetTxyAttributeDimensions(lib, object, at, start, n, m));
    std::vector<int> offsets(static_cast<size_t>(n));
    std::vector<std::vector<double>> rows(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n)));
    std::vector<double*> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    EXPECT_TRUE(TarqGetTxyAttribute(lib, object, at, n, m, offsets.data(), pointers.data()));
    return scenario < m ? rows[static_cast<size_t>(scenario)] : std::vector<double>{};
  }

  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(YamlHandWrittenTest, ExampleModelLoadsAndEveryValueIsWrittenBackAsGiven) {
  TarqYaml::LoadFromString(lib, kExample, true);

  char start[18] = "";
  char end[18] = "";
  char unit[18] = "";
  ASSERT_TRUE(TarqGetTimeResolution(lib, start, end, unit));
  EXPECT_STREQ(start, "20240101000000000");
  EXPECT_STREQ(end, "20240102000000000");
  EXPECT_STREQ(unit, "hour");

  // Every value of the hand-written model stands in the written document as
  // the user wrote it: numbers in their shortest form, curves with ref, x
  // and y, series with their change points only.
  const YAML::Node given = YAML::Load(kExample)["model"];
  const YAML::Node model = written(true)["model"];
  for (const auto& type : given) {
    for (const auto& object : type.second) {
      for (const auto& attribute : object.second) {
        const std::string where = type.first.Scalar() + " " + object.first.Scalar() + " " + attribute.first.Scalar();
        const YAML::Node value = model[type.first.Scalar()][object.first.Scalar()][attribute.first.Scalar()];
        ASSERT_TRUE(value.IsDefined()) << where << " is not written";
        EXPECT_EQ(yaml_content(value), yaml_content(attribute.second)) << where;
      }
    }
  }
  EXPECT_TRUE(YAML::Load(kExample)["commands"].IsSequence());
  EXPECT_FALSE(written()["commands"].IsDefined()) << "commands skipped";

  EXPECT_EQ(outputs("reservoir", "Upper"), std::vector<std::string>{"Station"});
  EXPECT_EQ(outputs("plant", "Station"), std::vector<std::string>{"Station_G1"});
}

TEST_F(YamlHandWrittenTest, ASeriesValueHoldsUntilItsNextPoint) {
  TarqYaml::LoadFromString(lib, kExample, true);
  const std::vector<double> inflow = series("reservoir", "Upper", "inflow", 0);
  const std::vector<double> price = series("market", "Spot", "sale_price", 0);
  ASSERT_GE(inflow.size(), 24u);
  ASSERT_GE(price.size(), 24u);
  for (size_t hour = 0; hour < 24; ++hour) {
    EXPECT_EQ(inflow[hour], 20.0) << hour;
    EXPECT_EQ(price[hour], hour < 8 ? 40.0 : hour < 20 ? 55.0 : 35.0) << hour;
  }
}

TEST_F(YamlHandWrittenTest, ASecondScenarioGivesTheTableItsColumns) {
  TarqYaml::LoadFromString(lib, kExample, true);
  TarqYaml::LoadFromString(lib, kSecondScenario, true);
  EXPECT_GE(index("scenario", "S2"), 0);
  EXPECT_EQ(series("reservoir", "Upper", "inflow", 0).front(), 20.0);
  EXPECT_EQ(series("reservoir", "Upper", "inflow", 1).front(), 30.0);

  const YAML::Node model = written(true)["model"];
  EXPECT_EQ(model["scenario"].size(), 2u) << "S1 is written once there are two scenarios";
  EXPECT_EQ(model["scenario"]["S2"]["scenario_id"].as<int>(), 2);
  const YAML::Node inflow = model["reservoir"]["Upper"]["inflow"];
  EXPECT_EQ(yaml_content(inflow), "{         Scenario #:  1  2,2024-01-01 00:00:00: 20 30,}");
  // The one-column series of the market still reads as written.
  EXPECT_EQ(series("market", "Spot", "sale_price", 0).front(), 40.0);
}

TEST_F(YamlHandWrittenTest, ALoadWithoutTimeSectionKeepsTheTimeAxis) {
  TarqYaml::LoadFromString(lib, kExample, true);
  TarqYaml::LoadFromString(lib, "model: {reservoir: {Lower: {max_vol: 3}}}\n", true);
  char start[18] = "";
  char end[18] = "";
  char unit[18] = "";
  ASSERT_TRUE(TarqGetTimeResolution(lib, start, end, unit));
  EXPECT_STREQ(end, "20240102000000000");
  EXPECT_GE(index("reservoir", "Lower"), 0);
}

}  // namespace
