// Contracts, thermal units, busbars, lines, batteries (with their reserve
// deliveries) and wind and solar units in one scenario's solution. Each object is found in the program by
// its position in its list, the index its LP construction uses.
#include <cstddef>
#include <string>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/power_system/battery_reserve_series.h"
#include "records/market/contract.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "results/power_system_parts.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

// Powers up to this are solver noise (a MIP solution that keeps the battery
// idle may hold 1e-12 MW in both columns), not charging and discharging.
constexpr double kPowerNoise = 1e-6;

// Passes the position as an int because the column and row keys take it in that form. Objects go
// to visit by reference, so it can write their result series. The pointers are dereferenced
// unchecked, so a list must hold no null entry; an empty list means no calls.
template <typename List, typename Visit>
void for_each_in(const List& list, Visit visit) {
  for (std::size_t i = 0; i < list.size(); ++i) visit(*list[i], static_cast<int>(i));
}

// Flow forward less flow backward (each 0 when absent) and the loss of each
// direction, for DC and AC lines alike.
template <typename Line>
void line_results(ResultPass& pass, Line& line, int l, LpColumnKind<4> flow, LpColumnKind<4> loss) {
  const int s = pass.s;
  for (int t = 0; t < pass.n; ++t) {
    // Subtraction needs two numbers, hence value_or_zero: 50 up and 20 down give 30, and a lone
    // down column of 20 gives -20.
    TARQ_result_set(line.flow.get(), t, s,
                    pass.value_or_zero(flow, t, s, l, kLpUp) - pass.value_or_zero(flow, t, s, l, kLpDown));
    // The losses use value, so a missing column is passed on as an empty optional and not turned
    // into 0 as in the flow above.
    TARQ_result_set(line.forward_loss, t, s, pass.value(loss, t, s, l, kLpUp));
    TARQ_result_set(line.backward_loss, t, s, pass.value(loss, t, s, l, kLpDown));
  }
}

// Wind and solar units share this because both have the two series it writes. The column kinds
// must match the unit's type: both pairs have type LpColumnKind<3>, so a mix-up would still
// compile.
template <typename Unit>
void renewable_results(ResultPass& pass, Unit& unit, int u, LpColumnKind<3> power, LpColumnKind<3> curtailed) {
  for (int t = 0; t < pass.n; ++t) {
    TARQ_result_set(unit.power_delivered, t, pass.s, pass.value(power, t, pass.s, u));
    TARQ_result_set(unit.power_curtailed, t, pass.s, pass.value(curtailed, t, pass.s, u));
  }
}

void battery_step(ResultPass& pass, tarq_battery& battery, int b, int t) {
  const int s = pass.s;
  const auto energy = pass.value(lp_col::kBatteryEnergy, t, s, b);
  const auto charge = pass.value(lp_col::kBatteryChargePower, t, s, b);
  const auto discharge = pass.value(lp_col::kBatteryDischargePower, t, s, b);
  TARQ_result_set(battery.power_charge, t, s, charge);
  TARQ_result_set(battery.power_discharge, t, s, discharge);
  // Net power needs both columns. With 5 MW charging and no discharging it is -5; with 8 MW
  // discharging alone it is 8.
  if (charge && discharge) {
    TARQ_result_set(battery.net_power_discharge.get(), t, s, *discharge - *charge);
    // Both powers must exceed the noise limit to warn: 3 MW in and 2 MW out warns, 3 MW and 1e-12
    // MW does not. The net power is stored either way.
    if (*charge > kPowerNoise && *discharge > kPowerNoise) {
      const std::string text = fmt::format(
          "Simultaneous charging and discharging for battery {:s} at timestep {:d}. Charging {:.3f} MW and "
          "discharging {:.3f} MW.",
          battery.name, t, *charge, *discharge);
      pass.note(TARQ_mess_print_mess(&pass.system, kMessageWarningText, text.c_str()));
    }
  }
  // The energy series has one point more than there are steps. Point 0 is the given starting
  // energy, and the column of step t is the energy at its end, stored at t + 1: with 24 steps the
  // last one, t = 23, fills point 24.
  if (t == 0) TARQ_result_set(battery.energy.get(), 0, s, battery.initial_energy);
  TARQ_result_set(battery.energy, t + 1, s, energy);
  // The value has the opposite sign of the row's dual: a dual of -35 is stored as 35. Without a
  // dual the series is not touched here.
  if (const auto dual = pass.scenario_dual(lp_row::kBatteryEnergyBalance, t, b)) {
    // 0 - x rather than -x: a dual of 0 gives an energy value of 0, not -0.
    TARQ_result_set(battery.energy_value.get(), t, s, 0.0 - *dual);
  }
}

}  // namespace

void TARQ_contract_results(ResultPass& pass) {
  for_each_in(pass.system.contracts, [&](tarq_contract& contract, int c) {
    for (int t = 0; t < pass.n; ++t) {
      TARQ_result_set(contract.trade, t, pass.s, pass.value(lp_col::kContractSumTrade, t, pass.s, c));
      // Both penalties come from one column kind, told apart by the last key. They are stored as
      // weighted costs, whereas the trade is the column's own value.
      TARQ_result_set(contract.ramping_up_penalty, t, pass.s,
                      pass.weighted_cost(lp_col::kContractRampingPenalty, t, pass.s, c, kLpUp));
      TARQ_result_set(contract.ramping_down_penalty, t, pass.s,
                      pass.weighted_cost(lp_col::kContractRampingPenalty, t, pass.s, c, kLpDown));
    }
  });
}

void TARQ_thermal_results(ResultPass& pass) {
  for_each_in(pass.system.thermal_units, [&](tarq_thermal_unit& unit, int u) {
    for (int t = 0; t < pass.n; ++t) {
      TARQ_result_set(unit.production, t, pass.s, pass.value(lp_col::kThermalProduction, t, pass.s, u));
    }
  });
}

void TARQ_busbar_results(ResultPass& pass) {
  for_each_in(pass.system.busbars, [&](tarq_busbar& busbar, int /*position*/) {
    // Rows and columns are keyed by the busbar's own index here, so the position is ignored.
    const int b = busbar.index;
    for (int t = 0; t < pass.n; ++t) {
      // The raw dual is not yet a price: TARQ_price_from_dual converts it for the step. Without a
      // dual no price is set.
      if (const auto dual = pass.scenario_dual(lp_row::kBusbarPowerBalance, t, b)) {
        TARQ_result_set(busbar.energy_price.get(), t, pass.s, TARQ_price_from_dual(pass, t, *dual));
      }
      // The down column is the excess and the up column the deficit; swapping the two keys would
      // compile and exchange the results.
      TARQ_result_set(busbar.power_excess, t, pass.s, pass.value(lp_col::kBusbarPenalty, t, pass.s, b, kLpDown));
      TARQ_result_set(busbar.power_deficit, t, pass.s, pass.value(lp_col::kBusbarPenalty, t, pass.s, b, kLpUp));
    }
  });
}

void TARQ_line_results(ResultPass& pass) {
  for_each_in(pass.system.dc_lines, [&](tarq_dc_line& line, int l) {
    line_results(pass, line, l, lp_col::kDcLineSumFlow, lp_col::kDcLineSumLoss);
  });
  for_each_in(pass.system.ac_lines, [&](tarq_ac_line& line, int l) {
    line_results(pass, line, l, lp_col::kAcLineSumFlow, lp_col::kAcLineSumLoss);
  });
}

void TARQ_battery_results(ResultPass& pass) {
  for_each_in(pass.system.batteries, [&](tarq_battery& battery, int b) {
    for (int t = 0; t < pass.n; ++t) battery_step(pass, battery, b, t);
  });
}

void TARQ_renewable_results(ResultPass& pass) {
  for_each_in(pass.system.wind_units, [&](tarq_wind& unit, int u) {
    renewable_results(pass, unit, u, lp_col::kWindPower, lp_col::kWindPowerCurtailment);
  });
  for_each_in(pass.system.solar_units, [&](tarq_solar& unit, int u) {
    renewable_results(pass, unit, u, lp_col::kSolarPower, lp_col::kSolarPowerCurtailment);
  });
}

int battery_store_results(ResultPass& pass) {
  for (int t = 0; t < pass.n; ++t) {
    for (const auto& battery : pass.system.batteries) {
      // k picks both the delivery series and the last key of the column, so the order of
      // kBatteryReserveDeliveries must follow the reserve type numbers of the program.
      for (int k = 0; k < kReserveTypeCount; ++k) {
        // A type without a column at the step delivers nothing there.
        TimeSeries* delivery = ((*battery).*kBatteryReserveDeliveries[static_cast<std::size_t>(k)]).get();
        TARQ_result_set(delivery, t, pass.s,
                        pass.value_or_zero(lp_col::kBatteryReserveDelivery, t, pass.s, battery->index, k));
      }
    }
  }
  return 0;
}
