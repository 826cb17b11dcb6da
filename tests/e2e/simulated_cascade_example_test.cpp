// The simulator example run by its command file as a user runs it: the
// cascade optimised, its units' discharges handed to "start tarqsim" and
// replayed. The units follow the plan exactly; the spill over Top's crest
// follows its physics, which only moves water between Top and Mid, so the
// two together and Bottom keep the planned storage in every hour; the
// simulated objective's parts add up; and the schedule file the command
// file writes replays the same plan in a later simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "records/gate/gate.h"
#include "tests/e2e/console_run.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace {

using e2e::kSteps;

class SimulatedCascadeExample : public e2e::ExampleRun {
 protected:
  void SetUp() override {
    TarqFree(lib);
    lib = TarqInit(false, false);
    load("cascade.yaml");
    const e2e::ConsoleRun run = e2e::run_on_console(lib, TARQ_EXAMPLES_DIR "/cascade_simulated.cmd");
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(sys().last_run_ok);
    // No warning on the console: each unit's limits lie within what its
    // turbine gives, and the simulation adds none.
    EXPECT_EQ(run.flagged, std::vector<std::string>{});
  }
  static double sim(const std::unique_ptr<TimeSeries>& series, int t) { return series->get_value(t, 0); }
  const tarq_reservoir& reservoir(const char* name) const { return object<tarq_reservoir>("reservoir", name); }
  std::vector<double> simulated_storages(const tarq_reservoir& r) const {
    std::vector<double> values;
    for (int t = 0; t <= kSteps; ++t) values.push_back(sim(r.sim_storage, t));
    return values;
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
};

TEST_F(SimulatedCascadeExample, TheReplayFollowsThePlanWherePhysicsAllows) {
  const auto& top = reservoir("Top");
  const auto& mid = reservoir("Mid");
  const auto& bottom = reservoir("Bottom");
  const auto& spill = object<tarq_gate>("gate", "Top_spill");
  const auto& upper = object<tarq_plant>("plant", "Upper_plant");
  const auto& lower = object<tarq_plant>("plant", "Lower_plant");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  bool spills_alike = true;  // until the simulated spill first departs from the planned one
  int followed = 0;
  double sold = 0.0;  // NOK for the simulated production at the sale prices
  for (int t = 0; t < kSteps; ++t) {
    SCOPED_TRACE(t);
    // Each unit lets through the planned water and produces, at the
    // simulated head, within its limits.
    for (const tarq_plant* plant : {&upper, &lower}) {
      for (const tarq_generator* g : plant->generators) {
        EXPECT_NEAR(sim(g->sim_discharge, t), at(g->discharge, t), 1e-9) << g->name;
        expect_off_or_within(sim(g->sim_production, t), g->p_min, g->p_max, g->name);
        sold += input(spot.sale_price, t) * sim(g->sim_production, t);
      }
    }
    // Bottom takes only the lower plant's planned water; Top and Mid
    // together lose and gain what the plan says, however the crest shares
    // it out between them.
    EXPECT_NEAR(sim(bottom.sim_storage, t + 1), at(bottom.storage, t + 1), 1e-6);
    EXPECT_NEAR(sim(top.sim_storage, t + 1) + sim(mid.sim_storage, t + 1),
                at(top.storage, t + 1) + at(mid.storage, t + 1), 1e-6);
    spills_alike = spills_alike && std::abs(sim(spill.sim_discharge, t) - at(spill.discharge, t)) < 1e-6;
    if (spills_alike) {
      EXPECT_NEAR(sim(top.sim_storage, t + 1), at(top.storage, t + 1), 1e-6);
      EXPECT_NEAR(sim(mid.sim_storage, t + 1), at(mid.storage, t + 1), 1e-6);
      ++followed;
    }
    // The crest spills only in hours that end with Top above it (6 Mm3 at
    // 300 m).
    if (sim(spill.sim_discharge, t) > 1e-6) {
      EXPECT_GT(sim(top.sim_storage, t + 1), top.max_vol);
    }
  }
  int first_planned_spill = 0;
  while (first_planned_spill < kSteps && at(spill.discharge, first_planned_spill) < 1e-6) ++first_planned_spill;
  EXPECT_GT(first_planned_spill, 0);
  EXPECT_GE(followed, first_planned_spill) << "the plan is followed until the flood reaches the crest";
  // The flood settles at the crest: Top and Mid end where the plan ends.
  EXPECT_NEAR(sim(top.sim_storage, kSteps), at(top.storage, kSteps), 1e-4);
  EXPECT_NEAR(sim(mid.sim_storage, kSteps), at(mid.storage, kSteps), 1e-4);

  // The simulated objective: the trade at the simulated production, the
  // end storages valued as the plan values them (the steps of each
  // reservoir's water-value curve), the starts. The replay ends where the
  // plan ends, so its end value is the plan's.
  const auto& objective = *sys().average_objective;
  EXPECT_NEAR(objective_part("sim_market_sale_buy"), -sold, 1e-3);
  double end_value = 0.0;
  for (const tarq_reservoir* r : {&top, &mid, &bottom}) {
    end_value -= area_under_water_values(*r, sim(r->sim_storage, kSteps));
  }
  EXPECT_NEAR(objective_part("sim_rsv_end_value"), end_value, 1e-3);
  EXPECT_NEAR(objective_part("sim_rsv_end_value"), objective_part("rsv_end_value"), 5.0);
  EXPECT_NEAR(objective_part("sim_grand_total"),
              objective_part("sim_market_sale_buy") + objective_part("sim_rsv_end_value") +
                  objective_part("sim_startup_costs") + objective_part("sim_rsv_penalty"),
              1e-6);
  EXPECT_NEAR(objective_part("sim_rsv_penalty"), 0.0, 1e-9);
  EXPECT_NEAR(objective.grand_total, -248216.32, 1.0);
}

TEST_F(SimulatedCascadeExample, TheFilesHoldBothPathsAndTheScheduleReplaysThePlan) {
  for (const char* file : {"cascade_simulated_optimised.ser", "cascade_simulated_simulated.ser",
                           "cascade_simulated_simulated.result"}) {
    EXPECT_FALSE(tarq_test::read_file(file).empty()) << file;
  }
  const std::string yaml = tarq_test::read_file("cascade_simulated_results.yaml");
  const std::size_t top = yaml.find("    Top:\n      storage:\n");
  ASSERT_NE(top, std::string::npos);
  EXPECT_NE(yaml.find("      sim_storage:\n", top), std::string::npos);
  const std::string plan = tarq_test::read_file("cascade_simulated_plan.ascii");
  EXPECT_NE(plan.find("GENERATOR\tdischarge_schedule\tUpper_plant\t1"), std::string::npos) << plan.substr(0, 300);

  // A later simulation from the schedule file alone gives the same paths.
  const char* const names[] = {"Top", "Mid", "Bottom"};
  std::vector<std::vector<double>> replayed;
  for (const char* name : names) replayed.push_back(simulated_storages(reservoir(name)));
  ASSERT_TRUE(command("read model cascade_simulated_plan.ascii"));
  for (const char* unit : {"Upper_plant_G1", "Lower_plant_G1"}) {
    const auto& g = object<tarq_generator>("generator", unit);
    ASSERT_NE(g.discharge_schedule, nullptr) << unit;
    for (int t = 0; t < kSteps; ++t) EXPECT_NEAR(input(g.discharge_schedule, t), at(g.discharge, t), 1e-9) << unit;
  }
  ASSERT_TRUE(command("start tarqsim /gen_m3s_schedule"));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    const std::vector<double> again = simulated_storages(reservoir(names[i]));
    for (std::size_t t = 0; t < again.size(); ++t) EXPECT_NEAR(again[t], replayed[i][t], 1e-6) << t;
  }
}

}  // namespace
