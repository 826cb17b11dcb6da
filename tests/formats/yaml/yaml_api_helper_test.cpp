// Time units, increments between time texts and input relations as the YAML
// format reads them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/time/time_detail.h"
#include "formats/yaml/yaml_api_helper.h"
#include "tests/formats/yaml/yaml_test_support.h"

using YamlApiHelper = YamlHandleTest;

// The handle is made and freed by the test itself, because it must be one whose time axis was
// never set. The two getters then fall back to 1 second and an empty unit text, while asking for
// the start time throws.
TEST(YamlApiHelperNoAxis, AHandleWithoutTimeAxisCountsInSeconds) {
  TarqSystem* lib = TarqInit(true, true);
  EXPECT_EQ(TarqYamlApiHelper::GetTimeIncrementSeconds(lib), 1);
  EXPECT_EQ(TarqYaml::ModelTimeUnitText(lib), "");
  EXPECT_THROW(TarqYaml::ModelStartTime17(lib), TarqTimeDetail::ParseTimeException);
  TarqFree(lib);
}

// The two times lie 1.5 hours apart, 5400 seconds. In hours that is 1.5, cut to 1; in minutes 90;
// in seconds 5400. Swapping the times must give the same count with a minus sign.
TEST_F(YamlApiHelper, ModelUnitGivesTheIncrementAndIncrementsBetweenTruncateTowardZero) {
  const std::string start = "20240101000000000";
  const std::string later = "20240101013000000";
  struct Case {
    const char* unit;
    std::int64_t seconds;
    int forward;
  };
  for (const Case& c : {Case{"hour", 3600, 1}, Case{"minute", 60, 90}, Case{"second", 1, 5400}}) {
    // The same handle gets a new axis each round, so a failed call must stop the test: the checks
    // below would otherwise measure in the previous unit.
    ASSERT_TRUE(TarqSetTimeResolution(lib, "2024010100", "2024010200", c.unit));
    EXPECT_EQ(TarqYamlApiHelper::GetTimeIncrementSeconds(lib), c.seconds) << c.unit;
    EXPECT_EQ(TarqYaml::ModelTimeUnitText(lib), c.unit);
    EXPECT_EQ(TarqYaml::IncrementsBetween(lib, start, later), c.forward) << c.unit;
    EXPECT_EQ(TarqYaml::IncrementsBetween(lib, later, start), -c.forward) << c.unit;
  }
  EXPECT_EQ(TarqYaml::ModelStartTime17(lib), start);
}

// Ninety seconds are 1.5 minutes. Forward gives 1 and backward -1; rounding down would give -2
// backward.
TEST_F(YamlApiHelper, PartialUnitsAreTruncatedTowardZeroInBothDirections) {
  ASSERT_TRUE(TarqSetTimeResolution(lib, "2024010100", "2024010200", "minute"));
  const std::string start = "20240101000000000";
  const std::string ninety_seconds = "20240101000130000";
  EXPECT_EQ(TarqYaml::IncrementsBetween(lib, start, ninety_seconds), 1);
  EXPECT_EQ(TarqYaml::IncrementsBetween(lib, ninety_seconds, start), -1);
}

// From 1950 to 2024 are 27,028 days, or 2,335,219,200 seconds, above the 2,147,483,647 a 32-bit
// int holds.
TEST_F(YamlApiHelper, IncrementsOutsideTheIntegerRangeAreAnOverflowError) {
  ASSERT_TRUE(TarqSetTimeResolution(lib, "2024010100", "2024010200", "second"));
  EXPECT_EQ(thrown_text([&] { TarqYaml::IncrementsBetween(lib, "19500101000000000", "20240101000000000"); }),
            "Integer overflow when measuring the difference between times 19500101000000000 and "
            "20240101000000000.");
  // A text that is no time fails in parsing, with another exception than the overflow.
  EXPECT_THROW(TarqYaml::IncrementsBetween(lib, "x", "20240101000000000"), TarqTimeDetail::ParseTimeException);
}

TEST_F(YamlApiHelper, SeriesIncrementFollowsTheSeriesTimeUnit) {
  const int reservoir = TarqAddObject(lib, "reservoir", "Upper");
  const int inflow = attribute("reservoir", "inflow");
  EXPECT_EQ(TarqYamlApiHelper::GetTxyTimeIncrementSeconds(lib, reservoir, inflow), 1);  // no series yet
  const int offsets[] = {0};
  const double values[] = {20};
  const double* rows[] = {values};
  // One point at offset 0 and one scenario, so a single row holding a single value.
  ASSERT_TRUE(TarqSetTxyAttribute(lib, reservoir, inflow, "20240101000000000", 1, 1, offsets, rows));
  EXPECT_EQ(TarqYamlApiHelper::GetTxyTimeIncrementSeconds(lib, reservoir, inflow), 3600);
}

TEST_F(YamlApiHelper, ConnectedFromObjectsListsTheInputsOfOneRelationType) {
  const int reservoir = TarqAddObject(lib, "reservoir", "Upper");
  const int gate = TarqAddObject(lib, "gate", "Spill");
  EXPECT_TRUE(TarqYamlApiHelper::GetConnectedFromObjects(lib, gate, "connection_standard").empty());
  ASSERT_EQ(TarqAddRelation(lib, reservoir, "connection_standard", gate), 1);
  using Triple = std::tuple<std::string, std::string, int>;
  // Each tuple holds name, type and object index, in that order.
  EXPECT_EQ(TarqYamlApiHelper::GetConnectedFromObjects(lib, gate, "connection_standard"),
            (std::vector<Triple>{{"Upper", "reservoir", reservoir}}));
  // The gate does have an input, but under another relation type, so the list stays empty.
  EXPECT_TRUE(TarqYamlApiHelper::GetConnectedFromObjects(lib, gate, "connection_spill").empty());
}
