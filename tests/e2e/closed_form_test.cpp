// A plan whose optimum is known in closed form: one generator of constant
// efficiency on a reservoir too large for its level to move, no losses, and a
// water value worth 39.94 per MWh. The best plan runs at full load in exactly
// the hours priced above that, and the balance closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/example_run.h"

namespace {

constexpr int kHours = 24;
constexpr double kFullLoad = 50.0;  // MW
// The discharge at full load: 50 MW at 100 m, 90 % turbine and 98 %
// generator efficiency.
constexpr double kFullLoadDischarge = kFullLoad * 1e6 / (1000.0 * 9.81 * 100.0 * 0.90 * 0.98);

using ClosedForm = e2e::ExampleRun;

TEST_F(ClosedForm, RunsAtFullLoadExactlyInTheHoursPricedAboveTheWaterValue) {
  load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/closed_form.yaml");
  record_messages();
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(sys().last_run_ok);
  const auto& generator = object<tarq_generator>("generator", "Plant_G1");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  constexpr double kWaterValuePerMwh = 39.94;
  for (int t = 0; t < kHours; ++t) {
    SCOPED_TRACE(t);
    const bool above = input(spot.sale_price, t) > kWaterValuePerMwh;
    EXPECT_NEAR(at(generator.production, t), above ? kFullLoad : 0.0, 1e-6);
    EXPECT_NEAR(at(generator.discharge, t), above ? kFullLoadDischarge : 0.0, 0.01);
    EXPECT_NEAR(at(spot.sale, t), above ? -kFullLoad : 0.0, 1e-6);
  }
  std::vector<std::string> unbalances;
  for (const std::string& text : messages) {
    if (text.rfind("Maximum unbalance", 0) == 0) unbalances.push_back(text);
  }
  EXPECT_EQ(unbalances, std::vector<std::string>(3, "Maximum unbalance       0.00 MW.\n"));
}

}  // namespace
