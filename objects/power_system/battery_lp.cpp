// The program terms of batteries; see battery_lp.h.
#include "objects/power_system/battery_lp.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/power_system/battery_reserve_series.h"
#include "objects/power_system/busbar_lp.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// One battery at one step: where it is in the program and its power limits.
struct BatteryStep {
  const tarq_battery& battery;
  int t;
  int s;
  int b;
  double hours;
  double charge_limit;     // Pc
  double discharge_limit;  // Pd
  int charge = -1;
  int discharge = -1;
};

// A schedule or switch value at a step, when it is set: given (a point not
// given reads 1e40), a number (NaN counts as not set) and not 0.
std::optional<double> set_value(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  const std::optional<double> value = lp_given_value(series.get(), t, s);
  if (!value || std::isnan(*value) || *value == 0.0) return std::nullopt;
  return value;
}

// A non-positive efficiency makes the energy balance's coefficients zero or
// infinite: the battery would store or deliver energy from nothing.
void check_efficiencies(const tarq_battery& battery) {
  const std::pair<std::string_view, double> efficiencies[] = {
      {"charge_efficiency", battery.charge_efficiency},
      {"discharge_efficiency", battery.discharge_efficiency},
  };
  for (const auto& [attribute, value] : efficiencies) {
    if (!(value > 0.0)) {
      throw TarqCoreException("Battery {:s}: the {:s} {:g} is not above 0", battery.name, attribute, value);
    }
  }
}

void energy_column(LpBuilder& lp, const BatteryStep& u) {
  const tarq_battery& battery = u.battery;
  const int energy = lp.find_or_add(lp_col::kBatteryEnergy, u.t, u.s, u.b);
  lp.set_column(energy, 0.0, lp_value_or(battery.max_energy_constraint.get(), u.t, u.s, battery.max_energy),
                lp_value_or(battery.min_energy_constraint.get(), u.t, u.s, 0.0));
}

void power_columns(LpBuilder& lp, BatteryStep& u) {
  u.charge = lp.find_or_add(lp_col::kBatteryChargePower, u.t, u.s, u.b);
  lp.set_column(u.charge, u.hours * u.battery.charge_cost, u.charge_limit, 0.0);
  u.discharge = lp.find_or_add(lp_col::kBatteryDischargePower, u.t, u.s, u.b);
  lp.set_column(u.discharge, u.hours * u.battery.discharge_cost, u.discharge_limit, 0.0);
}

void schedule_row(LpBuilder& lp, const BatteryStep& u, LpRowKind<3> kind, int column, std::optional<double> own,
                  std::optional<double> from_net) {
  if (!own && !from_net) return;
  const int row = lp.find_or_add(kind, u.t, u.s, u.b);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, own ? *own : *from_net);
  lp.add_element(row, column, 1.0);
}

// A net discharge schedule n fixes charging to max(-n, 0) and discharging
// to max(n, 0) where the battery's own schedule does not say otherwise.
void schedules(LpBuilder& lp, const BatteryStep& u) {
  const tarq_battery& battery = u.battery;
  const std::optional<double> net = set_value(battery.net_discharge_schedule, u.t, u.s);
  const auto part = [&](double sign) { return net ? std::optional(std::max(sign * *net, 0.0)) : std::nullopt; };
  schedule_row(lp, u, lp_row::kBatteryChargeSchedule, u.charge, set_value(battery.charge_schedule, u.t, u.s),
               part(-1.0));
  schedule_row(lp, u, lp_row::kBatteryDischargeSchedule, u.discharge,
               set_value(battery.discharge_schedule, u.t, u.s), part(1.0));
}

// M = 1 allows only discharging, M = 0 only charging.
void mode_binary(LpBuilder& lp, const BatteryStep& u) {
  if (!set_value(u.battery.charge_discharge_mip, u.t, u.s)) return;
  const int mode = lp.find_or_add(lp_col::kBatteryChargeDischargeMip, u.t, u.s, u.b);
  lp.set_column(mode, 0.0, 1.0, 0.0);
  lp.set_binary(mode);
  const int charging = lp.find_or_add(lp_row::kBatteryChargeDischargeMip, u.t, u.s, u.b, 1);
  lp.set_sense(charging, 'L');
  lp.set_rhs(charging, u.charge_limit);
  lp.add_element(charging, u.charge, 1.0);
  lp.add_element(charging, mode, u.charge_limit);
  const int discharging = lp.find_or_add(lp_row::kBatteryChargeDischargeMip, u.t, u.s, u.b, 0);
  lp.set_sense(discharging, 'L');
  lp.set_rhs(discharging, 0.0);
  lp.add_element(discharging, u.discharge, 1.0);
  lp.add_element(discharging, mode, -u.discharge_limit);
}

// energy(t) = energy(t - 1) + h x eta_c x charge - h x discharge / eta_d,
// with energy(-1) the initial energy.
void energy_balance(LpBuilder& lp, const BatteryStep& u) {
  const tarq_battery& battery = u.battery;
  const int row = lp.find_or_add(lp_row::kBatteryEnergyBalance, u.t, u.s, u.b);
  lp.set_sense(row, 'E');
  lp.add_element(row, lp.find(lp_col::kBatteryEnergy, u.t, u.s, u.b), 1.0);
  lp.add_element(row, u.charge, -u.hours * battery.charge_efficiency);
  lp.add_element(row, u.discharge, u.hours / battery.discharge_efficiency);
  if (u.t == 0) {
    lp.set_rhs(row, battery.initial_energy);
  } else {
    lp.add_element(row, lp.find(lp_col::kBatteryEnergy, u.t - 1, u.s, u.b), -1.0);
    lp.set_rhs(row, 0.0);
  }
}

void busbar_terms(LpBuilder& lp, const BatteryStep& u) {
  const int row = TARQ_busbar_balance_row(lp, u.battery.busbar, u.battery, u.t, u.s);
  lp.add_element(row, u.discharge, 1.0);
  lp.add_element(row, u.charge, -1.0);
}

// The headroom row of one direction, made with the first delivery of that
// direction: up deliveries and the net discharge stay within the step's
// discharge limit, down deliveries and the net charge within its charge
// limit (a battery that may not discharge at a step holds no up-reserve
// there beyond what it stops charging).
int headroom_row(LpBuilder& lp, const BatteryStep& u, bool up) {
  const int direction = up ? kLpUp : kLpDown;
  if (const int row = lp.find(lp_row::kReserveBattery, u.t, u.s, u.b, direction); row >= 0) return row;
  const int row = lp.add(lp_row::kReserveBattery, u.t, u.s, u.b, direction);
  const double sign = up ? 1.0 : -1.0;
  lp.set_sense(row, 'L');
  lp.set_rhs(row, up ? u.discharge_limit : u.charge_limit);
  lp.add_element(row, u.discharge, sign);
  lp.add_element(row, u.charge, -sign);
  return row;
}

bool serves_type(const std::vector<tarq_reserve_group*>& groups, int k, int t, int s) {
  return std::any_of(groups.begin(), groups.end(),
                     [&](const tarq_reserve_group* group) { return group->has_obligation(k, t, s); });
}

// One delivery column per reserve type that one of the battery's groups of
// that type asks for at the step, within the step's charge and discharge
// limits together.
void reserve_deliveries(LpBuilder& lp, const BatteryStep& u) {
  const tarq_battery& battery = u.battery;
  const double capacity = u.charge_limit + u.discharge_limit;
  for (const auto& [k, groups] : battery.reserve_groups) {
    if (!reserve_type_valid(k) || !serves_type(groups, k, u.t, u.s)) continue;
    const int delivery = lp.find_or_add(lp_col::kBatteryReserveDelivery, u.t, u.s, u.b, k);
    const double cost = lp_value_or((battery.*kBatteryReserveCosts[static_cast<std::size_t>(k)]).get(), u.t, u.s, 0.0);
    lp.set_column(delivery, u.hours * cost, capacity, 0.0);
    lp.add_element(headroom_row(lp, u, reserve_type_is_up(k)), delivery, 1.0);
  }
}

void fcr_n_equality(LpBuilder& lp, const BatteryStep& u) {
  if (lp.system().settings->fcr_n_equality_flag == 0) return;
  const int up = lp.find(lp_col::kBatteryReserveDelivery, u.t, u.s, u.b, kFcrNUp);
  const int down = lp.find(lp_col::kBatteryReserveDelivery, u.t, u.s, u.b, kFcrNDown);
  if (up < 0 || down < 0) return;
  const int row = lp.find_or_add(lp_row::kBatteryFcrNEquality, u.t, u.s, u.b);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  lp.add_element(row, up, 1.0);
  lp.add_element(row, down, -1.0);
}

void battery_step(LpBuilder& lp, const tarq_battery& battery, int t, int s) {
  BatteryStep u{battery,
                t,
                s,
                battery.index,
                lp.step_hours(t),
                lp_value_or(battery.max_charge_power_constraint.get(), t, s, battery.max_charge_power),
                lp_value_or(battery.max_discharge_power_constraint.get(), t, s, battery.max_discharge_power)};
  energy_column(lp, u);
  power_columns(lp, u);
  schedules(lp, u);
  mode_binary(lp, u);
  energy_balance(lp, u);
  busbar_terms(lp, u);
  reserve_deliveries(lp, u);
  fcr_n_equality(lp, u);
}

}  // namespace

void battery_build_lp(tarq_sys& system, int s) {
  LpBuilder lp(system);
  const int steps = lp.step_count();
  for (const auto& battery : system.batteries) {
    check_efficiencies(*battery);
    for (int t = 0; t < steps; ++t) battery_step(lp, *battery, t, s);
  }
}

int battery_build_lp_call(const LpBuildCall& call) {
  battery_build_lp(*call.system, call.scenario);
  return 0;
}
