// The simulator replays an optimised plan: driven by the optimised
// discharges it keeps the planned storage, driven by the optimised
// productions it produces them, and its objective sells what they produce.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace simulated_plan_test {

// U above P1 above L above P2 above the sea; U also drains through a river
// delayed by 1.5 hours into L. One market, a day in hours.
const char* kCascadeWithRiver = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-02 00:00:00"
  timeunit: hour
model:
  reservoir:
    U: {max_vol: 12, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 12], y: [90, 100]}, start_head: 95, energy_value_input: 30,
        inflow: {"2024-01-01 00:00:00": 20}}
    L: {max_vol: 8, lrl: 40, hrl: 50, vol_head: {ref: 0, x: [0, 8], y: [40, 50]}, start_head: 45, energy_value_input: 30}
  river:
    R: {upstream_elevation: 95, time_delay_const: 1.5}
  plant:
    P1: {outlet_line: 50, main_loss: [0.0002], penstock_loss: [0.0001]}
    P2: {outlet_line: 10, main_loss: [0.0002], penstock_loss: [0.0001]}
  generator:
    G1: {penstock: 1, p_min: 10, p_max: 60, p_nom: 60, gen_eff_curve: {ref: 0, x: [0, 60], y: [95, 98]},
         turb_eff_curves: [{ref: 45, x: [10, 40, 70], y: [80, 93, 88]}]}
    G2: {penstock: 1, p_min: 10, p_max: 60, p_nom: 60, gen_eff_curve: {ref: 0, x: [0, 60], y: [95, 98]},
         turb_eff_curves: [{ref: 35, x: [10, 40, 70], y: [80, 93, 88]}]}
  market:
    Spot:
      sale_price: {"2024-01-01 00:00:00": 40, "2024-01-01 08:00:00": 55, "2024-01-01 20:00:00": 35}
      buy_price: {"2024-01-01 00:00:00": 1000}
connections:
  - {from: U, to: P1}
  - {from: P1, to: G1}
  - {from: P1, to: L}
  - {from: L, to: P2}
  - {from: P2, to: G2}
  - {from: U, to: R}
  - {from: R, to: L}
)";

class SimulatedPlan : public testing::Test {
 protected:
  SimulatedPlan() : lib(TarqInit(true, true)) {
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromString(lib, kCascadeWithRiver, true);
  }
  ~SimulatedPlan() override { TarqFree(lib); }

  tarq_sys& sys() { return *lib->core; }
  tarq_reservoir& reservoir(const char* name) {
    return *static_cast<tarq_reservoir*>(TARQ_find_object(&sys(), name, HKW_RESERVOIR)->object);
  }
  tarq_generator& generator(const char* plant) {
    return *static_cast<tarq_plant*>(TARQ_find_object(&sys(), plant, HKW_PLANT)->object)->generators.at(0);
  }
  // Both series hold `points` points, each within `tolerance` of the other.
  static void expect_same(const std::unique_ptr<TimeSeries>& planned, const std::unique_ptr<TimeSeries>& simulated,
                          int points, double tolerance, const char* what) {
    ASSERT_TRUE(planned && simulated) << what;
    ASSERT_GE(planned->point_count(), points) << what;
    ASSERT_GE(simulated->point_count(), points) << what;
    for (int t = 0; t < points; ++t) {
      EXPECT_NEAR(simulated->get_value(t, 0), planned->get_value(t, 0), tolerance) << what << " at " << t;
    }
  }

  TarqSystem* lib;
};

TEST_F(SimulatedPlan, TheOptimisedDischargesKeepThePlannedStorage) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "start sim 1"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "start tarqsim /gen_m3s_result"));
  for (const char* name : {"U", "L"}) expect_same(reservoir(name).storage, reservoir(name).sim_storage, 25, 1e-6, name);
  for (const char* plant : {"P1", "P2"}) {
    expect_same(generator(plant).discharge, generator(plant).sim_discharge, 24, 1e-9, plant);
  }
  tarq_river& river = *TARQ_river_find(&sys(), "R");
  expect_same(river.flow, river.sim_flow, 24, 1e-9, "R");
}

TEST_F(SimulatedPlan, TheOptimisedProductionsAreProduced) {
  ASSERT_TRUE(TarqExecuteCommand(lib, "start sim 1"));
  ASSERT_TRUE(TarqExecuteCommand(lib, "start tarqsim /gen_mw_result"));
  // Where the plan runs a turbine at the end of its curve (70 m3/s) the
  // simulator runs it no further and gives what that gives at the
  // simulated head, at most a little less than the plan's estimate;
  // elsewhere it produces the plan.
  for (const char* plant : {"P1", "P2"}) {
    const tarq_generator& unit = generator(plant);
    for (int t = 0; t < 24; ++t) {
      const double planned = unit.production->get_value(t, 0);
      const double simulated = unit.sim_production->get_value(t, 0);
      if (unit.discharge->get_value(t, 0) > 70.0 - 1e-6) {
        EXPECT_LE(unit.sim_discharge->get_value(t, 0), 70.0 + 1e-9) << plant << " at " << t;
        EXPECT_LE(simulated, planned + 0.01) << plant << " at " << t;
        EXPECT_GT(simulated, planned - 0.1) << plant << " at " << t;
      } else {
        EXPECT_NEAR(simulated, planned, 0.01) << plant << " at " << t;
      }
    }
  }
  // The simulated objective sells the units' simulated production at the
  // market's price: 40 until 08:00, 55 until 20:00, then 35; the sale has
  // the sign of the plan's (negative).
  const TARQ_MULTI_MARKET& spot = *sys().markets.at(0);
  ASSERT_TRUE(spot.sim_sale);
  double value = 0.0;
  for (int t = 0; t < 24; ++t) {
    const double produced = generator("P1").sim_production->get_value(t, 0) + generator("P2").sim_production->get_value(t, 0);
    EXPECT_NEAR(spot.sim_sale->get_value(t, 0), -produced, 1e-6) << t;
    value -= (t < 8 ? 40.0 : t < 20 ? 55.0 : 35.0) * produced;
  }
  EXPECT_LT(value, -1000.0);
  const TARQ_OBJECTIVE& objective = *sys().scenario_objectives.at(0);
  EXPECT_NEAR(objective.component_values[TARQ_objective_component_index("sim_market_sale_buy")], value, 1e-6 * -value);
}

// A Pelton unit of two needle combinations on a lake held at 100 m: N1 (2
// to 20 m3/s, 80 to 86 %) and N2 (5 to 40 m3/s, 88 to 92 %), the better one
// wherever both run. Its schedule asks 3 MW (below N2's reach: N1 runs),
// 10 and 25 MW (N2 runs inside N1's range) and 30 MW. Replayed, each
// step's planned water gives the planned power, and the planned power
// takes the planned water.
const char* kPelton = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 04:00:00"
  timeunit: hour
model:
  reservoir:
    R: {max_vol: 1000000, lrl: 99, hrl: 101, vol_head: {ref: 0, x: [0, 1000000], y: [99, 101]}, start_vol: 500000,
        energy_value_input: 30}
  plant:
    P: {outlet_line: 0, main_loss: [0], penstock_loss: [0]}
  generator:
    G: {type: 8, penstock: 1, gen_eff_curve: {ref: 0, x: [0, 40], y: [98, 98]},
        production_schedule: {"2024-01-01 00:00:00": 3, "2024-01-01 01:00:00": 10, "2024-01-01 02:00:00": 25,
                              "2024-01-01 03:00:00": 30}}
  needle_combination:
    N1: {p_min: 1, p_max: 15, p_nom: 15, turb_eff_curves: [{ref: 100, x: [2, 20], y: [80, 86]}]}
    N2: {p_min: 4, p_max: 35, p_nom: 35, turb_eff_curves: [{ref: 100, x: [5, 40], y: [88, 92]}]}
  market:
    Spot: {sale_price: {"2024-01-01 00:00:00": 40}, buy_price: {"2024-01-01 00:00:00": 40.1}}
connections:
  - {from: R, to: P}
  - {from: P, to: G}
  - {from: G, to: N1}
  - {from: G, to: N2}
)";

TEST(SimulatedPelton, APeltonPlanIsReplayedWithItsWaterAndPower) {
  for (const char* mode : {"start tarqsim /gen_m3s_result", "start tarqsim /gen_mw_result"}) {
    SCOPED_TRACE(mode);
    TarqSystem* lib = TarqInit(true, true);
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromString(lib, kPelton, true);
    tarq_sys& sys = *lib->core;
    ASSERT_TRUE(TarqExecuteCommand(lib, "start sim 3"));
    ASSERT_TRUE(TarqExecuteCommand(lib, mode));
    const tarq_generator& g = *static_cast<tarq_plant*>(TARQ_find_object(&sys, "P", HKW_PLANT)->object)->generators.at(0);
    const std::vector<double> asked = {3, 10, 25, 30};
    for (int t = 0; t < 4; ++t) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(g.production->get_value(t, 0), asked[static_cast<std::size_t>(t)], 1e-4);
      EXPECT_NEAR(g.sim_production->get_value(t, 0), g.production->get_value(t, 0), 1e-4);
      EXPECT_NEAR(g.sim_discharge->get_value(t, 0), g.discharge->get_value(t, 0), 1e-4);
    }
    // The needle combination each step runs: N1 for 3 MW only.
    EXPECT_EQ(g.committed_out->get_value(0, 0), 1.0);
    EXPECT_EQ(g.committed_out->get_value(1, 0), 2.0);
    TarqFree(lib);
  }
}

}  // namespace simulated_plan_test
