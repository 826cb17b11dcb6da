// A discharge group's average-discharge limit given without a cost is hard
// in every iteration: a run never turns what a solve paid into the cost of
// the next one.
#include <gtest/gtest.h>

#include <string>

#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "tests/e2e/example_run.h"

namespace {

constexpr int kLimitHours = 4;
constexpr double kMostAverage = 15.0;  // m3/s over the four hours

using AverageDischargeLimit = e2e::ExampleRun;

// Worked by hand: the plant earns 60 per MWh in the last two hours and
// would run them at 50 m3/s; the limit leaves 60 m3/s-hours, which the
// efficiency's peak at 30 m3/s splits evenly. So every iteration, full and
// incremental, plans 0, 0, 30, 30 and pays no penalty, and the group's
// costs stay not given.
TEST_F(AverageDischargeLimit, HoldsInEveryIterationAndKeepsTheCostsAsGiven) {
  load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/average_discharge_limit.yaml");
  const auto& generator = object<tarq_generator>("generator", "Plant_G1");
  const auto& group = object<tarq_discharge_group>("discharge_group", "Limit");
  int solve = 0;
  record_messages();
  on_message = [&](const std::string& text) {
    if (text.rfind("Maximum unbalance", 0) != 0) return;
    SCOPED_TRACE("solve " + std::to_string(++solve));
    const double expected[kLimitHours] = {0.0, 0.0, 30.0, 30.0};
    double sum = 0.0;
    for (int t = 0; t < kLimitHours; ++t) {
      EXPECT_NEAR(at(generator.discharge, t), expected[t], 1e-3) << t;
      sum += at(generator.discharge, t);
    }
    EXPECT_LE(sum / kLimitHours, kMostAverage + 1e-6);
    EXPECT_EQ(group.max_average_discharge_penalty, 0.0);
    EXPECT_EQ(group.max_average_discharge_penalty_cost, 1e40);
    EXPECT_EQ(group.min_average_discharge_penalty_cost, 1e40);
  };
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  EXPECT_EQ(solve, 5);
}

// With a cost the limit is soft: the penalty paid is the group's output,
// cost x volume beyond the limit, and the cost stays as given.
TEST_F(AverageDischargeLimit, APricedLimitReportsThePenaltyPaid) {
  load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/average_discharge_limit.yaml");
  auto& group = object<tarq_discharge_group>("discharge_group", "Limit");
  ASSERT_TRUE(TarqSetDoubleAttribute(lib, TarqGetObjectIndex(lib, "discharge_group", "Limit"),
                                     TarqGetAttributeIndex(lib, "discharge_group", "max_average_discharge_penalty_cost"),
                                     1.0));
  const auto& generator = object<tarq_generator>("generator", "Plant_G1");
  for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
    ASSERT_TRUE(command(line)) << line;
    double beyond = 0.0;  // m3/s-hours above the limit
    for (int t = 0; t < kLimitHours; ++t) beyond += at(generator.discharge, t);
    beyond -= kMostAverage * kLimitHours;
    EXPECT_GT(beyond, 1.0) << "at a cost of 1 per hour and m3/s the limit is worth breaking";
    EXPECT_NEAR(group.max_average_discharge_penalty, beyond, 1e-6) << line;
    EXPECT_NEAR(objective_part("discharge_group_average_discharge_penalty"), beyond, 1e-6) << line;
    EXPECT_EQ(group.max_average_discharge_penalty_cost, 1.0) << line;
  }
}

}  // namespace
