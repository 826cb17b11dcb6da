// The start-reservoir, after-treatment and economic files, the water-value
// differences they rest on, and the largest production unbalance.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/settings/global_settings.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "reports/result_files.h"
#include "reports/system_totals.h"
#include "reports/water_value_differences.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {

using tarq_test::series;

// Reads the whole file in one go. A file that cannot be opened gives an empty string, so a
// comparison with "" holds both for an empty file and for one that was never made.
std::string contents(const std::string& name) {
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A curve set of a single point: the tests get the same water value whatever the reservoir holds.
std::unique_ptr<XYN> water_value(double value) {
  auto curves = std::make_unique<XYN>();
  curves->add(std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{value}, 101, 132));
  return curves;
}

class ResultFiles : public tarq_test::ModelTesting {
 protected:
  // Builds the chain Upper, Station, Lower. The water values 25 and 10 are chosen so that Upper's
  // difference, 15, is neither of the two inputs.
  ResultFiles() {
    upper_ = reservoir("Upper");
    lower_ = reservoir("Lower");
    station_ = plant("Station");
    TARQ_link_objects(upper_, station_);
    TARQ_link_objects(station_, lower_);
    auto curves = std::make_unique<XYN>();
    curves->add(std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{80, 90, 85}, 108, 103, 50.0));
    generator(station_, "Station_G1").turb_eff_curves = std::move(curves);
    reservoir_of(upper_).water_value_input = water_value(25.0);
    reservoir_of(lower_).water_value_input = water_value(10.0);
  }
  // The cast is unchecked, so only the record of a reservoir may be passed.
  static tarq_reservoir& reservoir_of(ObjectRecord* record) { return *static_cast<tarq_reservoir*>(record->object); }

  ObjectRecord* upper_ = nullptr;
  ObjectRecord* lower_ = nullptr;
  ObjectRecord* station_ = nullptr;
};

// Water below the plant is worth the lower reservoir's value; the lower
// reservoir leads nowhere and keeps its own.
TEST_F(ResultFiles, WaterValueDifferencesFollowTheWaterDown) {
  // Upper gives 25 - 10 = 15. The values come in the order in which the reservoirs were created.
  EXPECT_EQ(TARQ_reservoir_water_value_differences(&sys, 0), (std::vector<double>{15.0, 10.0}));
}

// A reservoir that lets its water go by a river only is valued against the
// reservoir the river ends in; one whose river ends nowhere keeps its own
// value. The files that rest on the differences are written whole.
TEST_F(ResultFiles, WaterValueDifferencesFollowARiverToTheReservoirItEndsIn) {
  ObjectRecord* top = reservoir("Top");
  reservoir_of(top).water_value_input = water_value(40.0);
  tarq_river& river = *TARQ_river_create(&sys, "Brook");
  reservoir_of(top).outgoing_rivers.push_back(&river);
  // Only Brook gets an end reservoir. Lost is left without one, which makes Lone the case that
  // keeps its 7.
  river.downstream_reservoir = &reservoir_of(upper_);
  ObjectRecord* lone = reservoir("Lone");
  reservoir_of(lone).water_value_input = water_value(7.0);
  tarq_river& lost = *TARQ_river_create(&sys, "Lost");
  reservoir_of(lone).outgoing_rivers.push_back(&lost);
  // Top gives 40 - 25 = 15: Upper's own water value is taken off, not Upper's difference of 15,
  // which would leave 25.
  EXPECT_EQ(TARQ_reservoir_water_value_differences(&sys, 0), (std::vector<double>{15.0, 10.0, 15.0, 7.0}));
  const std::vector<double> none(3, 0.0);
  EXPECT_EQ(TARQ_write_economic_file(&sys, "river.", {none, none, none, none}, " ", 0), 0);
  EXPECT_NE(contents("river.eco").find("\n             Top "), std::string::npos) << contents("river.eco");
}

TEST_F(ResultFiles, TheStartReservoirFileHoldsTheLastScenarioWritten) {
  TARQ_get_scenario(&sys, 2);
  reservoir_of(upper_).storage = tarq_test::scenario_series({{1, 2, 3, 4}, {5, 6, 7, 8}}, 101);
  reservoir_of(lower_).storage = tarq_test::scenario_series({{1, 2, 3, 4}, {0.5, 0.25, 1.75, 9}}, 101);
  // Both scenarios go to the same name, so the second call must replace the file of the first.
  // Scenario 1 gives 7.00 and 1.75, the third of its four storages; scenario 0 would have given
  // 3.00 twice.
  for (int s = 0; s < 2; ++s) EXPECT_EQ(TARQ_write_startres_file(&sys, "2ndLast_rsv_res_Mm3", s), 0);
  EXPECT_EQ(contents("2ndLast_rsv_res_Mm3"), "STARTRES  2 Mm3\nUpper 7.00\nLower 1.75\n");
}

TEST_F(ResultFiles, FilesThatCannotBeOpenedAreReported) {
  // Opening fails because the folder "missing" does not exist. Messages add up over the test, so
  // the three failing calls leave three records of 3460.
  EXPECT_EQ(TARQ_write_startres_file(&sys, "missing/startres", 0), 4);
  EXPECT_EQ(printed(3460), (std::vector<std::string>{"File missing/startres is locked for read and write file access.\n"}));
  const std::vector<double> none(3, 0.0);
  EXPECT_EQ(TARQ_write_economic_file(&sys, "missing/result.", {none, none, none, none}, " ", 0), 4);
  EXPECT_EQ(TARQ_write_dp_file(&sys, "missing/result.", "000000001", 0), 4);
  EXPECT_EQ(printed(3460).size(), 3u);
}

TEST_F(ResultFiles, TheAfterTreatmentFileCountsTheFirstOutputsGenerators) {
  // The last character of the flag string asks for the file: with 0 the call still succeeds but
  // leaves no text.
  EXPECT_EQ(TARQ_write_dp_file(&sys, "result.", "000000000", 0), 0);
  EXPECT_EQ(contents("result.dp"), "");  // not asked for
  EXPECT_EQ(TARQ_write_dp_file(&sys, "result.", "000000001", 0), 0);
  const std::string text = contents("result.dp");
  // The title lines take exactly 75 characters. The 39 after them run from the start time to the
  // end of the plant's name.
  EXPECT_EQ(text.substr(0, 75),
            "# Data for after-treatment of productionplans\n# with dynamic programming.\n\n");
  EXPECT_EQ(text.substr(75, 39), "20260301000000000,\n   3,\n   1,\n\nStation");
}

TEST_F(ResultFiles, TheEconomicFileValuesTheExchangeAndTheWaterUsed) {
  plant_of(station_).discharge = series({100, 0, 0});
  const std::vector<double> buy{-5, 0, 0};
  const std::vector<double> sale{-10, 0, 0};
  const std::vector<double> load{20, 0, 0};
  const std::vector<double> price{30, 30, 30};
  // The trade of -5 and -10 is shown with its sign turned, as 15. Sold at 30 it gives 450, and the
  // load adds 20 * 30 = 600 to make 1050.
  EXPECT_EQ(TARQ_write_economic_file(&sys, "result.", {buy, sale, load, price}, " ", 0), 0);
  const std::string text = contents("result.eco");
  EXPECT_EQ(text.rfind("This file contains economic results based on endpoint conditions\nand information of "
                       "marketprice. When a market is present all power\nis said to sold/bought to market price.\n\n"
                       "  Time            Load        Exchange     Income sale          Income  Operation cost \n",
                       0),
            0u)
      << text;
  // 100 m3/s for an hour is 0.36 Mm3, at a difference of 15 per Mm3.
  EXPECT_NE(text.find("    0          20.00          15.00         450.00        1050.00           5.40 \n"),
            std::string::npos)
      << text;

  // Steps without trade: an exchange of zero prints as zero, never "-0.00".
  EXPECT_NE(text.find("    1           0.00           0.00           0.00           0.00           0.00 \n"),
            std::string::npos)
      << text;
  // Turning the sign of a zero trade gives a negative zero, which printf would show as "-0.00".
  // The whole text is searched, so no column may have it.
  EXPECT_EQ(text.find("-0.00"), std::string::npos) << text;

  // With this setting on, the water value differences come before the heading, numbered from 0 in
  // the order of the reservoirs.
  sys.settings->run_test = 1;
  EXPECT_EQ(TARQ_write_economic_file(&sys, "result.", {buy, sale, load, price}, " ", 0), 0);
  EXPECT_EQ(contents("result.eco")
                .rfind("Watervalue reservoir 0          15.00\nWatervalue reservoir 1          10.00\n", 0),
            0u);
}

TEST_F(ResultFiles, TheLargestUnbalanceOfAnyPlantIsReported) {
  plant_of(station_).prod_unbalance = series({1.0, -7.5, 2.0});
  ObjectRecord* other = plant("Other");
  plant_of(other).prod_unbalance = series({3.0, 0.0, 4.0});
  // The size counts, not the sign: -7.5 is reported as 7.50. It belongs to the first plant, so the
  // smaller 4.0 of the later one must not replace it.
  EXPECT_EQ(TARQ_report_max_unbalance(&sys, 0), 0);
  EXPECT_EQ(printed(1031), (std::vector<std::string>{"Maximum unbalance       7.50 MW.\n"}));
}

}  // namespace
