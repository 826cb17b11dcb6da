// The iterations of a run as the user sees them: full iterations, then
// incremental ones counted anew from 1, each announced by its description,
// and after every solve its results written back and its figures printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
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

// The largest unbalance ends no run: within any "accuracy" a run makes every
// iteration it was asked for.
TEST_F(Iterations, RunsEveryIterationAskedForWhateverTheUnbalance) {
  load("one_plant.yaml");
  sys().settings->accuracy = 1e9;
  record_messages();
  ASSERT_TRUE(command("start sim 3"));
  EXPECT_EQ(texts_starting("Maximum unbalance").size(), 3u);
}

// "Head optimization on." or "off." tells whether the program holds the
// head-optimisation terms, whichever switch was used.
TEST_F(Iterations, HeadOptimizationMessageSaysWhatTheProgramHolds) {
  struct Case {
    const char* command;
    const char* message;
    bool terms;
  };
  for (const Case& c : {Case{"set code /head /off", "Head optimization on.\n", true},
                        Case{"set power_head_optimization /off", "Head optimization off.\n", false}}) {
    SCOPED_TRACE(c.command);
    TarqFree(lib);
    lib = TarqInit(true, true);
    messages.clear();
    load("one_plant.yaml");
    record_messages();
    ASSERT_TRUE(command(c.command));
    bool held = false;
    on_message = [&](const std::string& text) {
      if (text.rfind("Maximum unbalance", 0) != 0) return;
      for (int column = 0; column < sys().lp_catalogue.column_count(); ++column) {
        const LpEntryInfo* entry = sys().lp_catalogue.recorded(true, column);
        held = held || (entry != nullptr && entry->kind == lp_col::kHeadOptimizationGenProd.number);
      }
    };
    ASSERT_TRUE(command("start sim 2"));
    on_message = nullptr;
    EXPECT_EQ(texts_starting("Head optimization"), std::vector<std::string>(2, c.message));
    EXPECT_EQ(held, c.terms);
  }
}

// The one-plant example's sale and buy prices, hour 0 given the price of
// hour 47 and so on, set through the exported interface.
void reverse_prices(TarqSystem* lib, const TARQ_MULTI_MARKET& spot) {
  const int market = TarqGetObjectIndex(lib, "market", "Spot");
  for (const char* name : {"sale_price", "buy_price"}) {
    const std::unique_ptr<TimeSeries>& series = std::string(name) == "sale_price" ? spot.sale_price : spot.buy_price;
    std::vector<int> offsets(kSteps);
    std::vector<double> prices(kSteps);
    for (int t = 0; t < kSteps; ++t) {
      offsets[static_cast<std::size_t>(t)] = t;
      prices[static_cast<std::size_t>(t)] = lp_value_or(series.get(), kSteps - 1 - t, 0, 0.0);
    }
    const double* rows[] = {prices.data()};
    ASSERT_TRUE(TarqSetTxyAttribute(lib, market, TarqGetAttributeIndex(lib, "market", name), "20240304",
                                    kSteps, 1, offsets.data(), rows));
  }
}

struct PlanFigures {
  double objective = 0.0;
  std::vector<double> production;  // each generator's, step by step
};

class BackToFull : public e2e::ExampleRun, public testing::WithParamInterface<const char*> {
 protected:
  PlanFigures figures() const {
    PlanFigures result{sys().lp_problem->objective_value, {}};
    for (const char* name : {"Plant_G1", "Plant_G2"}) {
      const auto& generator = object<tarq_generator>("generator", name);
      for (int t = 0; t < kSteps; ++t) result.production.push_back(at(generator.production, t));
    }
    return result;
  }
};

// After incremental iterations, new prices and a return to the full
// description give the plan of a fresh model with those prices: the
// commitment the incremental iterations were given is not kept.
TEST_P(BackToFull, PlansAsAFreshModelDoes) {
  const std::string mip = std::string("set universal_mip ") + GetParam();
  load("one_plant.yaml");
  ASSERT_TRUE(command(mip.c_str()));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 1"));
  reverse_prices(lib, object<TARQ_MULTI_MARKET>("market", "Spot"));
  ASSERT_TRUE(command("set code /full"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  const PlanFigures returned = figures();

  TarqFree(lib);
  lib = TarqInit(true, true);
  load("one_plant.yaml");
  ASSERT_TRUE(command(mip.c_str()));
  reverse_prices(lib, object<TARQ_MULTI_MARKET>("market", "Spot"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  const PlanFigures fresh = figures();

  // The heads the iterations start from differ a little (the fresh model
  // starts from its start levels), and without binary commitment the
  // program has optima of equal value that share water between the units
  // differently: the objectives agree within the head optimisation's
  // correction, and every unit runs in the same hours.
  EXPECT_NEAR(returned.objective, fresh.objective, 1e-5 * std::abs(fresh.objective));
  ASSERT_EQ(returned.production.size(), fresh.production.size());
  for (std::size_t i = 0; i < fresh.production.size(); ++i) {
    SCOPED_TRACE("generator " + std::to_string(i / kSteps) + " step " + std::to_string(i % kSteps));
    EXPECT_EQ(returned.production[i] > 1e-3, fresh.production[i] > 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(MipAndLp, BackToFull, testing::Values("/on", "/off"));

}  // namespace
