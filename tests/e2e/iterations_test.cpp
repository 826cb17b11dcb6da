// The iterations of a run as the user sees them: full iterations, then
// incremental ones counted anew from 1, each announced by its description,
// and after every solve its results written back and its figures printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/example_run.h"

namespace {

using e2e::kSteps;

class Iterations : public e2e::ExampleRun {
 protected:
  // The texts among `messages` that start with `prefix`.
  std::vector<std::string> texts_starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& text : messages) {
      if (text.rfind(prefix, 0) == 0) found.push_back(text);
    }
    return found;
  }
};

TEST_F(Iterations, FullThenIncrementalAreNumberedAndReportedAfterEverySolve) {
  load("one_plant.yaml");
  const auto& plant = object<tarq_plant>("plant", "Plant");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
  // When the figures of a solve are printed its plan is already written
  // back: the lake's storage is that solve's storage column, step by step.
  int figures_printed = 0;
  on_message = [&](const std::string& text) {
    if (text.rfind("Maximum unbalance", 0) != 0) return;
    ++figures_printed;
    for (int t = 0; t < kSteps; ++t) {
      EXPECT_EQ(at(lake.storage, t + 1), column_value(lp_col::kReservoirStorage.number, {t, 0, lake.reservoir_index}))
          << "solve " << figures_printed << " step " << t;
    }
  };
  record_messages();
  ASSERT_TRUE(command("set code /full"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);

  const std::vector<std::string> full = texts_starting("Full description");
  const std::vector<std::string> incremental = texts_starting("Incremental description");
  EXPECT_EQ(full, std::vector<std::string>(2, "Full description. No curve fitting.\n"));
  EXPECT_EQ(incremental, std::vector<std::string>(2, "Incremental description.\n"));
  EXPECT_EQ(texts_starting("Parameter settings"),
            (std::vector<std::string>{"Parameter settings: (1. iteration).\n", "Parameter settings: (2. iteration).\n",
                                      "Parameter settings: (1. iteration).\n", "Parameter settings: (2. iteration).\n"}));
  // Every full description is announced before the first incremental one.
  std::vector<std::string> order;
  for (const std::string& text : messages) {
    if (text.rfind("Full description", 0) == 0 || text.rfind("Incremental description", 0) == 0) order.push_back(text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{full[0], full[1], incremental[0], incremental[1]}));
  EXPECT_EQ(texts_starting("Objective (including penalties) = ").size(), 4u);
  EXPECT_EQ(figures_printed, 4);
  // The incremental plan keeps the balances the full one kept.
  expect_reservoir(lake, [&](int t) { return -at(plant.discharge, t); });
  expect_plant_and_market(plant, spot, true);
}

}  // namespace
