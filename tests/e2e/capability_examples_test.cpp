// The capability examples run as their command files run them, each checked
// against the figures worked out by hand in its model file's comment; no
// run prints a warning or an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/market/contract.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/reserve/reserve_group.h"
#include "tests/e2e/example_run.h"

namespace {

class CapabilityExample : public e2e::ExampleRun {
 protected:
  // Loads the example and keeps every warning and error printed from then
  // on.
  void load_example(const char* file) {
    TarqRegisterPythonCallback(
        lib,
        [this](const std::string& text, const std::string& level, const std::string&) {
          if (level != "INFO") slips.push_back(level + ": " + text);
        },
        "");
    load(file);
  }
  void expect_quiet() const {
    for (const std::string& slip : slips) ADD_FAILURE() << slip;
  }
  // A series' values at the steps of a four-hour example.
  static void expect_hours(const std::unique_ptr<TimeSeries>& series, const std::vector<double>& values,
                           const char* what) {
    for (int t = 0; t < static_cast<int>(values.size()); ++t) {
      EXPECT_NEAR(at(series, t), values[static_cast<std::size_t>(t)], 1e-6) << what << " at " << t;
    }
  }
  std::vector<std::string> slips;
};

// Two busbars, an AC line losing 2 % and a DC line losing 4 % of their flow
// (half at each end), Spot and wind in the north; the load, a battery, a gas
// unit with a start cost and a purchase contract in the south.
TEST_F(CapabilityExample, PowerSystem) {
  load_example("power_system.yaml");
  ASSERT_TRUE(command("start sim 1"));
  ASSERT_TRUE(sys().last_run_ok);
  // 264 MWh at 20, 20 MWh of contract at 25, 40 MWh of gas at 30 and one
  // start for 100.
  EXPECT_NEAR(sys().average_objective->grand_total, 7080.0, 1e-6);
  EXPECT_NEAR(objective_part("market_sale_buy"), 5280.0, 1e-6);
  EXPECT_NEAR(objective_part("contract_value"), 500.0, 1e-6);
  EXPECT_NEAR(objective_part("thermal_cost"), 1300.0, 1e-6);
  // The AC line runs full all day, the DC line only in the two dear hours;
  // each loses its factor times its flow.
  const auto& ac = object<tarq_ac_line>("ac_line", "Ac");
  const auto& dc = object<tarq_dc_line>("dc_line", "Dc");
  expect_hours(ac.flow, {50, 50, 50, 50}, "AC flow");
  expect_hours(ac.forward_loss, {1, 1, 1, 1}, "AC loss");
  expect_hours(dc.flow, {0, 0, 50, 50}, "DC flow");
  expect_hours(dc.forward_loss, {0, 0, 2, 2}, "DC loss");
  // North: the wind's 10 MW and Spot's purchases send both lines' flows
  // and half their losses.
  expect_hours(object<tarq_wind>("wind", "Breeze").power_delivered, {10, 10, 10, 10}, "wind");
  expect_hours(object<TARQ_MULTI_MARKET>("market", "Spot").buy, {40.5, 40.5, 91.5, 91.5}, "Spot buy");
  // South: what the lines deliver, the battery, the contract and the gas
  // unit meet the load of 39.5 and 138.5 MW.
  const auto& store = object<tarq_battery>("battery", "Store");
  expect_hours(store.power_charge, {10, 10, 0, 0}, "charge");
  expect_hours(store.power_discharge, {0, 0, 10, 10}, "discharge");
  expect_hours(store.energy, {0, 10, 20, 10, 0}, "stored");
  expect_hours(object<tarq_contract>("contract", "Deal").trade, {0, 0, 10, 10}, "contract");
  expect_hours(object<tarq_thermal_unit>("thermal", "Gas").production, {0, 0, 20, 20}, "gas");
  // Prices: Spot's in the north; in the south a MW more over the AC line
  // in the cheap hours, the gas unit's fuel cost in the dear ones.
  expect_hours(object<tarq_busbar>("busbar", "North").energy_price, {20, 20, 20, 20}, "North price");
  expect_hours(object<tarq_busbar>("busbar", "South").energy_price, {20.0 * 1.01 / 0.99, 20.0 * 1.01 / 0.99, 30, 30},
               "South price");
  expect_hours(object<tarq_busbar>("busbar", "South").power_deficit, {0, 0, 0, 0}, "South deficit");
  expect_quiet();
}

// The power system has no reservoir: "save case" writes it all the same,
// and the case read back in a fresh handle runs to the same plan.
TEST_F(CapabilityExample, PowerSystemSavedAsACaseRunsAgain) {
  load_example("power_system.yaml");
  ASSERT_TRUE(command("save case power_system_case"));
  TarqFree(lib);
  lib = TarqInit(true, true);
  use_plugin_folder();
  ASSERT_TRUE(command("read model power_system_case.dat"));
  ASSERT_TRUE(command("start sim 1"));
  EXPECT_NEAR(sys().average_objective->grand_total, 7080.0, 1e-6);
  expect_hours(object<tarq_thermal_unit>("thermal", "Gas").production, {0, 0, 20, 20}, "gas");
  expect_hours(object<tarq_battery>("battery", "Store").energy, {0, 10, 20, 10, 0}, "stored");
}

// One generator of 10 to 40 MW serves Grid's 10 MW of FRR up and 5 MW of
// FCR-N up, of which it may give 3 MW: it holds 13 MW of head-room and
// sells the rest at 100; FCR-N falls 2 MW short every hour and is paid for
// at 500 per MWh.
TEST_F(CapabilityExample, Reserves) {
  load_example("reserves.yaml");
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  const auto& unit = object<tarq_generator>("generator", "Plant_G1");
  const auto& grid = object<tarq_reserve_group>("reserve_group", "Grid");
  const auto& lake = object<tarq_reservoir>("reservoir", "Lake");
  const auto& plant = object<tarq_plant>("plant", "Plant");
  const auto& spot = object<TARQ_MULTI_MARKET>("market", "Spot");
  expect_hours(unit.frr_up_delivery, {10, 10, 10, 10}, "FRR up");
  expect_hours(unit.fcr_n_up_delivery, {3, 3, 3, 3}, "FCR-N up");
  expect_hours(grid.frr_up_violation, {0, 0, 0, 0}, "FRR up shortfall");
  expect_hours(grid.fcr_n_up_violation, {2, 2, 2, 2}, "FCR-N up shortfall");
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    // 40 - 10 - 3 MW, less the last 1e-4 MW that the generator's largest
    // point loses to the conversion of its maximum at the head.
    EXPECT_NEAR(at(unit.solver_production, t), 27.0, 1e-3);
    EXPECT_LE(at(unit.solver_production, t) + at(unit.frr_up_delivery, t) + at(unit.fcr_n_up_delivery, t),
              unit.p_max + 1e-9);
    EXPECT_NEAR(at(spot.sale, t), -at(plant.solver_production, t), 1e-6);
    EXPECT_NEAR(at(lake.storage, t + 1),
                at(lake.storage, t) + (input(lake.inflow, t) - at(plant.discharge, t)) * e2e::kMm3PerHour, 1e-6);
  }
  // 2 MW short for 4 hours at 500; 27 MW sold for 4 hours at 100; the water
  // left is worth 10000 per Mm3, and the discharge segments' small cost is
  // the rest of the objective.
  const auto& objective = *sys().average_objective;
  EXPECT_NEAR(objective.sum_penalties, 4000.0, 1e-6);
  EXPECT_NEAR(objective_part("reserve_violation_penalty"), 4000.0, 1e-6);
  EXPECT_NEAR(objective_part("market_sale_buy"), -10800.0, 0.05);
  EXPECT_NEAR(objective_part("rsv_end_value"), -10000.0 * at(lake.storage, 4), 1e-3);
  EXPECT_LT(objective_part("production_cost"), 1.0);
  EXPECT_NEAR(objective.total,
              objective_part("market_sale_buy") + objective_part("rsv_end_value") + objective_part("production_cost"),
              1e-6);
  EXPECT_NEAR(objective.grand_total, objective.total + objective.sum_penalties, 1e-6);
  expect_quiet();
}

}  // namespace
