// Water values and prices of a step that scenarios share: the coupled
// program makes their decisions one there, and the solver may put the
// whole marginal value on any one scenario's balance row. Every scenario
// of the group reports the group's value, in the result series and in the
// scenario result table (tests/fixtures/e2e/shared_step_water_values.yaml).
#include <gtest/gtest.h>

#include <string>

#include "core/values/time_series.h"
#include "records/power_system/busbar.h"
#include "records/reservoir/reservoir.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace shared_step_values_test {

constexpr double kProbabilities[] = {0.3, 0.7};
constexpr double kEndValue = 1000.0;  // NOK per Mm3 left in the lake
constexpr double kPrice = 50.0;       // NOK per MWh, the first scenario's second hour
constexpr double kLevel = 99.99 + 0.02 * 0.01 / 1000.0;  // m, the lake's level at 0.01 Mm3
// MWh that 1 Mm3 makes in an hour: 9.81 x 0.9 x level / 1000 MW per m3/s,
// 1e6 / 3600 m3/s for the hour.
constexpr double kEnergyPerMm3 = 9.81 * 0.9 * kLevel / 1000.0 * 1e6 / 3600.0;
// The unit's segment cost in the second (last) of two hours: 0.001 + 1e-4
// per m3/s and hour.
constexpr double kSegmentCostPerMm3 = 0.0011 * 1e6 / 3600.0;

class SharedStepValues : public e2e::ExampleRun {
 protected:
  const TimeSeries& water_values() const {
    return *object<tarq_reservoir>("reservoir", "Lake").water_value_global_result;
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
};

// The second hour, free: the first scenario sells the lake's last water at
// 50 (50 x 245.2 MWh per Mm3, less the unit's segment cost), the second
// keeps it at its end value. The first hour, shared: water kept there is
// worth the probability-weighted values of the second, 0.3 x 12261.0 +
// 0.7 x 1000 = 4378.3 in both scenarios (duals are negative values). Were
// the shared hour's dual read per scenario, the whole of it could land on
// one scenario (4378.3 / 0.3) and the other read 0.
TEST_F(SharedStepValues, EachScenarioOfTheGroupReportsTheGroupsWaterValue) {
  load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/shared_step_water_values.yaml");
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  const double selling = kPrice * kEnergyPerMm3 - kSegmentCostPerMm3;
  const double second_hour[] = {-selling, -kEndValue};
  const double shared = kProbabilities[0] * second_hour[0] + kProbabilities[1] * second_hour[1];
  const TimeSeries& values = water_values();
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(values.get_value(1, s), second_hour[s], 1e-3);
    EXPECT_NEAR(values.get_value(0, s), shared, 1e-3);
  }
  EXPECT_NEAR(shared, -4378.3, 0.05);

  ASSERT_TRUE(command("return scenario_result_table values_table"));
  const std::string table = tarq_test::read_file("values_table.txt");
  EXPECT_NE(table.find("Reservoir MarginalCost NOK/MM3 Lake \n"
                       "Time        Scenario1        Scenario2 \n"
                       "   1    -4378.2904657    -4378.2904657 \n"),
            std::string::npos)
      << table;
}

// A busbar's price at the shared hour is the group's too. With the
// fixture's units and market on a busbar and both scenarios selling at 10
// in the first hour, the plant stays off there (its water is worth 4378.3
// per Mm3, 17.9 per MWh), so a MWh more at the busbar is worth the price,
// 10, in both scenarios; read per scenario, the shared dual could show 0
// in one and 10 / 0.7 in the other.
TEST_F(SharedStepValues, EachScenarioOfTheGroupReportsTheGroupsBusbarPrice) {
  std::string model = tarq_test::read_file(std::string(TARQ_FIXTURE_DIR) + "/e2e/shared_step_water_values.yaml");
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = model.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    model.replace(at, from.size(), to);
  };
  replace("\"2024-01-01 00:00:00\": \"0 0\"", "\"2024-01-01 00:00:00\": \"10 10\"");
  replace("  market:\n", "  busbar:\n    Bus: {}\n  market:\n");
  replace("connections:\n", "connections:\n  - {from: Spot, to: Bus}\n  - {from: Station_G1, to: Bus}\n");
  tarq_test::write_file("on_a_busbar.yaml", model);
  load_path("on_a_busbar.yaml");
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  const TimeSeries& prices = *object<tarq_busbar>("busbar", "Bus").energy_price;
  const double second_hour[] = {kPrice, 0.0};
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(prices.get_value(0, s), 10.0, 1e-6);
    EXPECT_NEAR(prices.get_value(1, s), second_hour[s], 1e-6);
  }
}

}  // namespace shared_step_values_test
