// Malformed power systems, one fault per row in the clean model with a
// busbar "B": thermal units, lines, batteries, wind units and reserve groups
// whose values the program would take wrongly without a word, each told by
// its message with the status and counts of the model test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/market/markets.h"
#include "objects/power_system/thermal_units.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/market/market.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;
using tarq_test::MalformedRow;
using tarq_test::expect_each_fault_told;

tarq_busbar& busbar(MalformedModel& m) {
  if (m.sys.busbars.empty()) m.sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
  return *m.sys.busbars.front();
}

// Thermal unit U on busbar B, min 10 and max 50, fuel cost 20.
tarq_thermal_unit& thermal(MalformedModel& m) {
  tarq_thermal_unit& unit = *TARQ_thermal_create(&m.sys, "U");
  unit.busbar = &busbar(m);
  unit.min_prod = MalformedModel::constant(10.0);
  unit.max_prod = MalformedModel::constant(50.0);
  unit.fuel_cost = MalformedModel::constant(20.0);
  return unit;
}

tarq_battery& battery(MalformedModel& m) {
  m.sys.batteries.push_back(std::make_unique<tarq_battery>("Bat"));
  m.sys.batteries.back()->busbar = &busbar(m);
  return *m.sys.batteries.back();
}

// A constant series with no number at step 3.
std::unique_ptr<TimeSeries> not_given_at_3(double value) {
  auto series = MalformedModel::constant(value);
  series->set_value(3, 0, 1e40);
  return series;
}

const std::string kTypes = "FCR_N_UP, FCR_N_DOWN, FCR_D_UP, FCR_D_DOWN, FRR_UP, FRR_DOWN, RR_UP, RR_DOWN";
const std::string kAtStep3 = " is not given at 1/1 03:00; a value is needed at every step of the run.\n";

MalformedRow error_row(const char* tn, std::function<void(MalformedModel&)> fault, std::string text) {
  return {tn, std::move(fault), 3535, {std::move(text)}, {3535}, 4, 1, 0};
}

MalformedRow warning_row(const char* tn, std::function<void(MalformedModel&)> fault, std::string text) {
  return {tn, std::move(fault), 3338, {std::move(text)}, {3338}, 3, 0, 1};
}

std::vector<MalformedRow> power_system_rows() {
  return {
      {"a clean thermal unit and battery, no ramping limit given",
       [](MalformedModel& m) {
         thermal(m).n_segments = 3;
         battery(m).charge_efficiency = 0.9;
       },
       3535, {}, {}, 0, 0, 0},
      // Without it the unit would burn fuel for nothing at that step.
      error_row("thermal fuel cost NaN at step 3",
                [](MalformedModel& m) { thermal(m).fuel_cost = not_given_at_3(20.0); },
                "thermal unit U: the attribute fuel_cost" + kAtStep3),
      error_row("thermal max_prod NaN at step 3",
                [](MalformedModel& m) { thermal(m).max_prod = not_given_at_3(50.0); },
                "thermal unit U: the attribute max_prod" + kAtStep3),
      error_row("thermal n_segments -1", [](MalformedModel& m) { thermal(m).n_segments = -1; },
                "thermal unit U: the attribute n_segments is -1; it must lie between 0 and 1000.\n"),
      error_row("thermal n_segments 100000", [](MalformedModel& m) { thermal(m).n_segments = 100000; },
                "thermal unit U: the attribute n_segments is 100000; it must lie between 0 and 1000.\n"),
      error_row("thermal ramping up -5", [](MalformedModel& m) { thermal(m).max_ramping_up_mw = -5.0; },
                "thermal unit U: the attribute max_ramping_up_mw is -5; a ramping limit must be 0 or more (leave "
                "it out for no limit).\n"),
      error_row("thermal ramping down NaN", [](MalformedModel& m) { thermal(m).max_ramping_down_mw = std::nan(""); },
                "thermal unit U: the attribute max_ramping_down_mw is nan; a ramping limit must be 0 or more "
                "(leave it out for no limit).\n"),
      warning_row("thermal unit without a busbar", [](MalformedModel& m) { thermal(m).busbar = nullptr; },
                  "thermal unit U is connected to no busbar: it feeds the balance of the first busbar.\n"),
      error_row("ac line of 100000 loss segments",
                [](MalformedModel& m) {
                  m.sys.ac_lines.push_back(std::make_unique<tarq_ac_line>("L"));
                  m.sys.ac_lines.back()->n_loss_segments = 100000;
                },
                "ac_line L: the attribute n_loss_segments is 100000; it must lie between 0 and 1000.\n"),
      error_row("dc line limit NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.dc_lines.push_back(std::make_unique<tarq_dc_line>("D"));
                  m.sys.dc_lines.back()->max_forward_flow = not_given_at_3(100.0);
                },
                "dc_line D: the attribute max_forward_flow" + kAtStep3),
      // Above 1 a cycle of charge and discharge would create energy.
      error_row("battery charge efficiency 1.2", [](MalformedModel& m) { battery(m).charge_efficiency = 1.2; },
                "battery Bat: the attribute charge_efficiency is 1.2; an efficiency must lie above 0 and at most 1 "
                "(above 1 the battery would create energy).\n"),
      error_row("battery discharge efficiency 0", [](MalformedModel& m) { battery(m).discharge_efficiency = 0.0; },
                "battery Bat: the attribute discharge_efficiency is 0; an efficiency must lie above 0 and at most 1 "
                "(above 1 the battery would create energy).\n"),
      warning_row("battery without a busbar", [](MalformedModel& m) { battery(m).busbar = nullptr; },
                  "battery Bat is connected to no busbar: it feeds the balance of the first busbar.\n"),
      warning_row("wind unit without a busbar",
                  [](MalformedModel& m) { m.sys.wind_units.push_back(std::make_unique<tarq_wind>("W")); },
                  "wind W is connected to no busbar: it feeds the balance of the first busbar.\n"),
      error_row("reserve obligation NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
                  m.sys.reserve_groups.back()->frr_down_obligation = not_given_at_3(0.0);
                },
                "reserve_group G: the attribute frr_down_obligation" + kAtStep3),
      error_row("reserve penalty NaN at step 3",
                [](MalformedModel& m) {
                  m.sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
                  m.sys.reserve_groups.back()->fcr_d_penalty_cost = not_given_at_3(500.0);
                },
                "reserve_group G: the attribute fcr_d_penalty_cost" + kAtStep3),
      // Taken as an energy market, it would trade energy at the reserve price.
      error_row("market of an unknown type",
                [](MalformedModel& m) { TARQ_market_create(&m.sys, "M")->market_type = "FCR_X"; },
                "market M: the attribute market_type is 'FCR_X', which names no market type (ENERGY, " + kTypes +
                    ").\n"),
      error_row("reserve capability of an unknown type",
                [](MalformedModel& m) {
                  m.sys.gen_reserve_capabilities.push_back(std::make_unique<tarq_gen_reserve_capability>("C"));
                  m.sys.gen_reserve_capabilities.back()->reserve_type_name = "fcr_z";
                },
                "gen_reserve_capability C: the attribute reserve_type_name is 'fcr_z', which names no reserve type (" +
                    kTypes + ").\n"),
  };
}

TEST(MalformedPowerSystemModels, EachFaultIsToldByItsMessage) { expect_each_fault_told(power_system_rows()); }

}  // namespace
