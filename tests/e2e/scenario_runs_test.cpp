// Runs of three scenarios of one plant (tests/fixtures/e2e/scenario_bids.yaml)
// as a trader makes them: scenarios free in the bid steps plan for their own
// prices and the bids offer nothing below the plant's marginal cost;
// scenarios that share their decisions there are named on the console; and
// scenarios that share one plan but differ in their inflow are solved, the
// difference carried by the reservoir penalties, not refused as infeasible.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "lp/lp_kind_names.h"
#include "objects/market/bid_groups.h"
#include "records/market/bid_group.h"
#include "tests/e2e/example_run.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"

namespace scenario_runs_test {

constexpr int kHours = 24;
constexpr int kScenarios = 3;
constexpr double kPrices[kScenarios] = {25, 35, 60};

// The fixture's lines that free every scenario in every step.
constexpr const char* kOwnCommonScenarios[] = {
    "      common_scenario: {\"2024-03-04 00:00:00\": 1}\n",
    "      common_scenario: {\"2024-03-04 00:00:00\": 2}\n",
    "      common_scenario: {\"2024-03-04 00:00:00\": 3}\n",
};
constexpr const char* kInflow = "      inflow: {\"2024-03-04 00:00:00\": 30}\n";

void cut_out(std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  ASSERT_NE(at, std::string::npos) << part;
  text.erase(at, part.size());
}

// The default coupling: no scenario names a common scenario of its own.
void share_one_plan(std::string& model) {
  for (const char* line : kOwnCommonScenarios) cut_out(model, line);
}

class ScenarioRuns : public e2e::ExampleRun {
 protected:
  // The fixture, changed by `edit`, loaded from the test's folder.
  void load_model(const std::function<void(std::string&)>& edit) {
    std::string model = tarq_test::read_file(std::string(TARQ_FIXTURE_DIR) + "/e2e/scenario_bids.yaml");
    edit(model);
    tarq_test::write_file("scenario_bids.yaml", model);
    load_path("scenario_bids.yaml");
  }
  double production(int t, int s) const {
    return object<tarq_plant>("plant", "Plant").production->get_value(t, s);
  }
  std::vector<std::string> printed(int number) const { return TARQ_mess_find_type(&sys(), number)->printed_texts; }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
};

// The water's value where the plan of scenario s leaves the lake at step t,
// in NOK per MWh of the plant's production there: what producing costs.
double marginal_cost(const tarq_reservoir& lake, const tarq_plant& plant, int t, int s) {
  const XY& values = lake.water_value_input->curve(0);
  const double volume = lake.storage->get_value(t, s);
  const double nok_per_mm3 = values.y_at(false, volume);
  return nok_per_mm3 * e2e::kMm3PerHour * plant.discharge->get_value(t, s) / plant.production->get_value(t, s);
}

// Each scenario plans for its own price: nothing at 25 and 35, below the
// cost of the water, the most the plant gives at 60. The bid curve places
// those plans at the three prices, so it rises and offers no volume at a
// price below the plant's marginal cost.
TEST_F(ScenarioRuns, FreeBidStepsGiveEachScenarioItsPlanAndBidsAboveTheMarginalCost) {
  load_model([](std::string&) {});
  record_messages();
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  EXPECT_TRUE(printed(3336).empty()) << printed(3336).front();
  const auto& plant = object<tarq_plant>("plant", "Plant");
  const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
  const auto& bids = object<tarq_bid_group>("bid_group", "Bids");
  ASSERT_EQ(bids.bid_start_interval, 0);
  ASSERT_EQ(bids.point_rows.size(), static_cast<std::size_t>(kHours));
  for (int t = 0; t < kHours; ++t) {
    SCOPED_TRACE("step " + std::to_string(t));
    EXPECT_NEAR(production(t, 0), 0.0, 1e-6);
    EXPECT_NEAR(production(t, 1), 0.0, 1e-6);
    EXPECT_GT(production(t, 2), 60.0);
    const double cost = marginal_cost(lake, plant, t, 2);
    EXPECT_GT(cost, kPrices[1]);
    EXPECT_LT(cost, kPrices[2]);
    const std::vector<BidPoint>& row = bids.point_rows[static_cast<std::size_t>(t)];
    ASSERT_EQ(row.size(), static_cast<std::size_t>(kScenarios));
    for (int k = 0; k < kScenarios; ++k) {
      const BidPoint& point = row[static_cast<std::size_t>(k)];
      EXPECT_EQ(point.price, kPrices[k]);
      EXPECT_NEAR(point.volume, TARQ_plant_bid_volume(plant, t, k), 1e-6);
      if (point.price < cost) {
        EXPECT_NEAR(point.volume, 0.0, 1e-6) << "at " << point.price;
      }
      if (k > 0) {
        EXPECT_GE(point.volume, row[static_cast<std::size_t>(k) - 1].volume);
      }
    }
  }
  // The bids go out as a file.
  ASSERT_TRUE(command("print bid_matrix"));
  const std::string written = tarq_test::read_file("unreduced_group_Bids_bid_matrix.txt");
  EXPECT_EQ(written.rfind("t\\p\t25.000000\t35.000000\t60.000000\t\n0\t0.000000\t0.000000\t", 0), 0u) << written;
}

// With the default coupling every scenario shares the first one's plan, and
// the bids would offer one volume at every price: the console says so,
// naming the group and its steps, once for the run's iterations.
TEST_F(ScenarioRuns, SharedBidStepsAreNamedOnTheConsole) {
  TarqFree(lib);
  lib = TarqInit(false, false);
  load_model(share_one_plan);
  {
    const tarq_test::ScopedStreamRedirect out(stdout, "out.txt", "w");
    const tarq_test::ScopedStreamRedirect console(stderr, "console.txt", "w");
    ASSERT_TRUE(command("start sim 2"));
  }
  const std::string line =
      "Bid group Bids: the scenarios share their decisions at bid time steps 0-23 (common_scenario or the common "
      "decision period), so the bids there offer one volume at every price. A scenario bids its own plan at the "
      "steps where its common_scenario is its own number.\n";
  EXPECT_EQ(printed(3336), std::vector<std::string>{line});
  const std::string console = tarq_test::read_file("console.txt");
  EXPECT_NE(console.find("DIAGNOSIS WARNING: 3336\n" + line), std::string::npos) << console;
  EXPECT_NE(tarq_test::read_file("tarq.log").find(line), std::string::npos);
  for (int t = 0; t < kHours; ++t) {
    EXPECT_NEAR(production(t, 1), production(t, 0), 1e-6) << "step " << t;
    EXPECT_NEAR(production(t, 2), production(t, 0), 1e-6) << "step " << t;
  }
}

// Scenarios sharing one plan whose inflows differ, by a series of several
// points or of one: model testing of every scenario aligns the inflow of
// scenarios 2 and 3 with their common scenario 1 at every step it shares
// with it (one diagnosis warning per value), so the shared plan keeps every
// scenario's water balance without penalty water. The run used to test
// scenario 1 alone and rested on penalties of millions.
TEST_F(ScenarioRuns, ScenariosDifferingOnlyInInflowAreAlignedWithTheirCommonScenario) {
  struct Case {
    const char* name;
    const char* inflow;
    bool repaired;
  };
  const Case cases[] = {
      {"several points", "      inflow:\n        \"         Scenario #\": \"   1   2   3\"\n"
                         "        \"2024-03-04 00:00:00\": \"  30  10  60\"\n"
                         "        \"2024-03-04 12:00:00\": \"  30  10  60\"\n", true},
      {"one point", "      inflow:\n        \"         Scenario #\": \"   1   2   3\"\n"
                    "        \"2024-03-04 00:00:00\": \"  30  10  60\"\n", true},
      {"equal", "      inflow:\n        \"         Scenario #\": \"   1   2   3\"\n"
                "        \"2024-03-04 00:00:00\": \"  30  30  30\"\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TarqFree(lib);
    lib = TarqInit(true, true);
    load_model([&](std::string& model) {
      share_one_plan(model);
      const std::size_t at = model.find(kInflow);
      ASSERT_NE(at, std::string::npos);
      model.replace(at, std::string(kInflow).size(), c.inflow);
    });
    record_messages();
    ASSERT_TRUE(command("start sim 1"));
    ASSERT_TRUE(sys().last_run_ok);
    std::vector<std::string> repairs;
    for (const std::string& text : printed(3336)) {
      if (text.starts_with("TXY-values")) repairs.push_back(text);
    }
    // One message for the series: every step of scenarios 2 and 3 (the
    // series' last point is the horizon's end, which no step reads).
    EXPECT_EQ(repairs.size(), c.repaired ? 1u : 0u);
    if (c.repaired) {
      EXPECT_EQ(repairs.front(), fmt::format("TXY-values not equal to common scenario for reservoir Lake, attribute "
                                             "inflow: {} values set to the common scenario's, the first for time step "
                                             "1, scenario 2.\n\n",
                                             2 * kHours));
    }
    double penalty = 0.0;
    for (int t = 0; t < kHours; ++t) {
      for (int s = 0; s < kScenarios; ++s) {
        EXPECT_NEAR(production(t, s), production(t, 0), 1e-6) << "step " << t << " scenario " << s + 1;
        for (const int direction : {0, 1}) {
          penalty += column_value(lp_col::kReservoirPenalty.number, {t, s, 0, direction});
        }
      }
    }
    EXPECT_NEAR(penalty, 0.0, 1e-6);
  }
}

// The later scenarios of a run are tested for what differs by scenario: a
// finding in what they share with the first (a generator curve reaching
// beyond the generator's maximum) is told once, not once per scenario.
TEST_F(ScenarioRuns, AFindingTheScenariosShareIsToldOnce) {
  load_model([](std::string& model) {
    const std::string curve = "gen_eff_curve: {ref: 0, x: [0, 20], y: [97, 98]}";
    const std::size_t at = model.find(curve);
    ASSERT_NE(at, std::string::npos);
    model.replace(at, curve.size(), "gen_eff_curve: {ref: 0, x: [0, 60], y: [97, 98]}");
  });
  record_messages();
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_EQ(printed(3221).size(), 1u);
  EXPECT_EQ(printed(1206), std::vector<std::string>{"Model testing gave 1 warnings.\n"});
}

// A price not given in a later scenario is refused by model testing, which
// tests every scenario, as in the first: the message names the market, the
// step and the scenario, and nothing is solved. It used to reach the solver
// as a cost of 1e40 on a column and fail there.
TEST_F(ScenarioRuns, APriceNotGivenInALaterScenarioIsRefusedBeforeTheSolve) {
  struct Case {
    const char* row;  // the sale prices of scenarios 1, 2 and 3 at 05:00
    const char* text;
  };
  const Case cases[] = {
      {"   nan    35    60", "market Spot: the attribute sale_price is not given at 4/3 05:00 in scenario S1; a price is "
                            "needed at every step of the run.\n"},
      {"    25    35   nan", "market Spot: the attribute sale_price is not given at 4/3 05:00 in scenario S3; a price is "
                            "needed at every step of the run.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TarqFree(lib);
    lib = TarqInit(true, true);
    load_model([&](std::string& model) {
      const std::string first = "        \"2024-03-04 00:00:00\": \"    25    35    60\"\n";
      const std::size_t at = model.find(first);
      ASSERT_NE(at, std::string::npos);
      model.insert(at + first.size(), "        \"2024-03-04 05:00:00\": \"" + std::string(c.row) + "\"\n" +
                                          "        \"2024-03-04 06:00:00\": \"    25    35    60\"\n");
    });
    record_messages();
    EXPECT_FALSE(command("start sim 1"));
    EXPECT_FALSE(sys().last_run_ok);
    EXPECT_EQ(printed(3535), std::vector<std::string>{c.text});
    EXPECT_EQ(sys().lp_problem == nullptr ? 0 : sys().lp_problem->column_count, 0) << "nothing solved";
  }
}

}  // namespace scenario_runs_test
