// The program terms of wind and solar units; see renewable_lp.h. The two
// kinds differ only in their LP kinds.
#include "objects/power_system/renewable_lp.h"

#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/power_system/busbar_lp.h"
#include "records/power_system/busbar.h"
#include "records/power_system/solar.h"
#include "records/power_system/wind.h"

namespace {

// The LP kinds that tell wind from solar, so that one template builds both.
struct RenewableKinds {
  LpRowKind<3> forecast;
  LpColumnKind<3> power;
  LpColumnKind<3> curtailment;
};

constexpr RenewableKinds kWindKinds{lp_row::kWindPower, lp_col::kWindPower, lp_col::kWindPowerCurtailment};
constexpr RenewableKinds kSolarKinds{lp_row::kSolarPower, lp_col::kSolarPower, lp_col::kSolarPowerCurtailment};

// Power + curtailment = forecast F, both in [0, F]; only the power reaches
// the busbar.
template <typename Unit>
void unit_step(LpBuilder& lp, const Unit& unit, const RenewableKinds& kinds, int t, int s) {
  // A missing forecast reads 0, which holds both columns at 0.
  const double forecast = lp_value_or(unit.power_forecast.get(), t, s, 0.0);
  // The cost is scaled by the step length: at 8 per MWh, a quarter-hour step charges 2 per MW
  // curtailed.
  const double cost = lp.step_hours(t) * lp_value_or(unit.curtailment_cost.get(), t, s, 0.0);
  const int row = lp.find_or_add(kinds.forecast, t, s, unit.index);
  lp.set_sense(row, 'E');
  // With a forecast of 30, delivering 22 forces a curtailment of 8.
  lp.set_rhs(row, forecast);
  const int power = lp.find_or_add(kinds.power, t, s, unit.index);
  lp.set_column(power, 0.0, forecast, 0.0);
  lp.add_element(row, power, 1.0);
  const int curtailment = lp.find_or_add(kinds.curtailment, t, s, unit.index);
  lp.set_column(curtailment, cost, forecast, 0.0);
  lp.add_element(row, curtailment, 1.0);
  // The row lookup throws when the balance was not built, so the busbar stage has to run first. A
  // unit without a busbar enters balance 0.
  lp.add_element(TARQ_busbar_balance_row(lp, unit.busbar, unit, t, s), power, 1.0);
}

// Builds all steps of one unit before the next. The steps are independent of each other, as no
// term refers to an earlier one.
template <typename List>
void build_units(tarq_sys& system, const List& units, const RenewableKinds& kinds, int s) {
  LpBuilder lp(system);
  const int steps = lp.step_count();
  for (const auto& unit : units) {
    for (int t = 0; t < steps; ++t) unit_step(lp, *unit, kinds, t, s);
  }
}

}  // namespace

void TARQ_wind_build_lp(tarq_sys& system, int s) { build_units(system, system.wind_units, kWindKinds, s); }

void TARQ_solar_build_lp(tarq_sys& system, int s) { build_units(system, system.solar_units, kSolarKinds, s); }

// Covers every step in one call and uses only the scenario of the call, not its step.
int wind_build_lp_call(const LpBuildCall& call) {
  TARQ_wind_build_lp(*call.system, call.scenario);
  return 0;
}

int solar_build_lp_call(const LpBuildCall& call) {
  TARQ_solar_build_lp(*call.system, call.scenario);
  return 0;
}
