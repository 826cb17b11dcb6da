// The scenarios example run by its command file as a user runs it: three
// price and inflow scenarios share one plan on the first day and plan their
// own second day; each scenario's plan keeps its water balance, limits and
// market balance, and the side-by-side table shows what the scenarios hold.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/console_run.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace {

using e2e::kMm3PerHour;
using e2e::kSteps;

constexpr int kScenarios = 3;
constexpr int kFirstDaySteps = 24;
constexpr double kProbabilities[kScenarios] = {0.3, 0.4, 0.3};
constexpr double kSecondDayInflow[kScenarios] = {10, 30, 60};  // m3/s: dry, expected, wet
constexpr double kPlantMax = 18 + 45;                           // both generators at p_max
constexpr double kExpectedObjective = -275216.10;               // NOK, the probability-weighted grand total
constexpr double kWorthOfForesight = 335.0;                     // NOK gained with every scenario free

class ScenariosExample : public e2e::ExampleRun {
 protected:
  void SetUp() override {
    TarqFree(lib);
    lib = TarqInit(false, false);
  }
  // The command file run on `model`: nothing but information on the
  // console.
  void run_example(const std::string& model) {
    load_path(model);
    const e2e::ConsoleRun run = e2e::run_on_console(lib, TARQ_EXAMPLES_DIR "/scenarios.cmd");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.flagged, std::vector<std::string>{});
    ASSERT_TRUE(sys().last_run_ok);
  }
  static double at(const std::unique_ptr<TimeSeries>& series, int t, int s) { return series->get_value(t, s); }
  static double input(const std::unique_ptr<TimeSeries>& series, int t, int s) {
    return lp_value_or(series.get(), t, s, 0.0);
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
};

// The last row of the first block of the scenario table: the end storages.
std::vector<double> table_end_storages(const std::string& table) {
  std::istringstream lines(table);
  std::string line;
  std::vector<double> values;
  while (std::getline(lines, line) && !line.empty()) {
    std::istringstream row(line);
    int step = -1;
    if (!(row >> step) || step != kSteps) continue;
    double value = 0.0;
    while (row >> value) values.push_back(value);
  }
  return values;
}

TEST_F(ScenariosExample, TheFirstDayIsSharedAndEachScenarioPlansItsOwnSecondDay) {
  run_example(TARQ_EXAMPLES_DIR "/scenarios.yaml");
  ASSERT_EQ(sys().n_scenarios, kScenarios);
  const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
  const auto& plant = object<tarq_plant>("plant", "Plant");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");

  // Every scenario's plan: the lake's balance and limits, every unit off or
  // within its limits, the market taking the production recomputed at the
  // real heads within the largest unbalance the run prints (0.05 MW).
  for (int s = 0; s < kScenarios; ++s) {
    SCOPED_TRACE("scenario " + std::to_string(s + 1));
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      const double moved = (input(lake.inflow, t, s) - at(plant.discharge, t, s)) * kMm3PerHour;
      EXPECT_NEAR(at(lake.storage, t + 1, s), at(lake.storage, t, s) + moved, 1e-6);
      EXPECT_GE(at(lake.storage, t + 1, s), 0.0);
      EXPECT_LE(at(lake.storage, t + 1, s), lake.max_vol);
      double produced = 0.0;
      for (const tarq_generator* g : plant.generators) {
        expect_off_or_within(at(g->production, t, s), g->p_min, g->p_max, g->name);
        produced += at(g->production, t, s);
      }
      EXPECT_NEAR(at(plant.production, t, s), produced, 1e-6);
      EXPECT_NEAR(produced + at(spot.sale, t, s) + at(spot.buy, t, s), 0.0, 0.06);
    }
  }

  // The first day is one plan for all three; the second day is each one's.
  for (int t = 0; t < kFirstDaySteps; ++t) {
    SCOPED_TRACE(t);
    for (int s = 1; s < kScenarios; ++s) {
      EXPECT_NEAR(at(plant.production, t, s), at(plant.production, t, 0), 1e-6) << "scenario " << s + 1;
      EXPECT_NEAR(at(lake.storage, t + 1, s), at(lake.storage, t + 1, 0), 1e-6) << "scenario " << s + 1;
    }
  }
  const double shared_storage = at(lake.storage, kFirstDaySteps, 0);
  for (int t = kFirstDaySteps; t < kSteps; ++t) {
    SCOPED_TRACE(t);
    // Dry and cheap (22 NOK/MWh, below the water's cost): nothing runs.
    EXPECT_NEAR(at(plant.production, t, 0), 0.0, 1e-6);
    // Wet and dear (56 NOK/MWh or more): both units at their largest.
    EXPECT_NEAR(at(plant.production, t, 2), kPlantMax, 1e-2);
  }
  // So the dry scenario ends where the first day left the lake plus its
  // second day's inflow, and the wet one lower than the expected one.
  const double second_day = kSecondDayInflow[0] * (kSteps - kFirstDaySteps) * kMm3PerHour;
  EXPECT_NEAR(at(lake.storage, kSteps, 0), shared_storage + second_day, 1e-6);
  EXPECT_LT(at(lake.storage, kSteps, 2), at(lake.storage, kSteps, 1));
  for (int s = 0; s < kScenarios; ++s) {
    EXPECT_NEAR(input(lake.inflow, kFirstDaySteps, s), kSecondDayInflow[s], 1e-9);
  }

  // The average objective weighs each scenario's by its probability.
  ASSERT_EQ(sys().scenario_objectives.size(), static_cast<std::size_t>(kScenarios));
  double weighted = 0.0;
  for (int s = 0; s < kScenarios; ++s) {
    weighted += kProbabilities[s] * sys().scenario_objectives[static_cast<std::size_t>(s)]->grand_total;
  }
  EXPECT_NEAR(sys().average_objective->grand_total, weighted, 1e-4);
  EXPECT_NEAR(sys().average_objective->grand_total, kExpectedObjective, 0.01);
  EXPECT_NEAR(sys().average_objective->sum_penalties, 0.0, 1e-6);

  // The files the command file names: the table holds every scenario's end
  // storage side by side, the YAML document the results.
  const std::string table = tarq_test::read_file("scenarios_table.txt");
  EXPECT_EQ(table.rfind("Reservoir storage Mm3 Lake \nTime        Scenario1        Scenario2        Scenario3 \n", 0),
            0u)
      << table.substr(0, 200);
  const std::vector<double> ends = table_end_storages(table);
  ASSERT_EQ(ends.size(), static_cast<std::size_t>(kScenarios));
  for (int s = 0; s < kScenarios; ++s) {
    EXPECT_NEAR(ends[static_cast<std::size_t>(s)], at(lake.storage, kSteps, s), 1e-6);
  }
  EXPECT_NE(tarq_test::read_file("scenarios_results.yaml").find("Lake:"), std::string::npos);
}

// Freed from the common first day (each scenario its own common scenario
// throughout), each scenario plans the first day for its own second day:
// the dry and cheap one sells more water early than the wet and dear one,
// and the expected objective gains what foresight is worth.
TEST_F(ScenariosExample, FreeScenariosPlanTheFirstDayApartAndGainTheWorthOfForesight) {
  std::string model = tarq_test::read_file(TARQ_EXAMPLES_DIR "/scenarios.yaml");
  for (const char* own : {"2", "3"}) {
    const std::string shared = std::string("{\"2024-03-04 00:00:00\": 1, \"2024-03-05 00:00:00\": ") + own + "}";
    const std::size_t at = model.find(shared);
    ASSERT_NE(at, std::string::npos) << shared;
    model.replace(at, shared.size(), std::string("{\"2024-03-04 00:00:00\": ") + own + "}");
  }
  tarq_test::write_file("free.yaml", model);
  run_example("free.yaml");
  const auto& plant = object<tarq_plant>("plant", "Plant");
  double dry = 0.0;
  double wet = 0.0;
  for (int t = 0; t < kFirstDaySteps; ++t) {
    dry += at(plant.production, t, 0);
    wet += at(plant.production, t, 2);
  }
  EXPECT_GT(dry, wet + 100.0);
  EXPECT_NEAR(sys().average_objective->grand_total, kExpectedObjective - kWorthOfForesight, 5.0);
}

}  // namespace
