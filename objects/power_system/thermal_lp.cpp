// The LP terms of thermal units; see thermal_lp.h.
#include "objects/power_system/thermal_lp.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "records/power_system/busbar.h"
#include "records/power_system/segment_count.h"
#include "records/power_system/thermal.h"

namespace {

// The big number of the timer reset where the model time unit is neither
// minutes nor hours.
constexpr double kTimerBigNumber = 1e6;

// One unit at one step, with its production limits there.
struct UnitStep {
  LpBuilder& lp;
  tarq_thermal_unit& unit;
  int t;
  int s;
  int u;
  double min;
  double max;
  double fuel_linear;     // the fuel cost values at (t, s)
  double fuel_quadratic;
  bool committed;         // thermal_unit_committed
};

// Where the segments start: a running committed unit produces min below
// them; a unit without commitment can stop, so its segments start at 0.
double segments_start(const UnitStep& at) { return at.committed ? at.min : 0.0; }

double value_at(const UnitStep& at, const TimeSeries* series) { return lp_value_or(series, at.t, at.s, 0.0); }

// A column of the unit made at an earlier step, which a row of this step
// refers to.
int earlier_column(const UnitStep& at, LpColumnKind<3> kind, std::string_view what) {
  const int column = at.lp.find(kind, at.t - 1, at.s, at.u);
  if (column < 0) {
    throw TarqCoreException("The {:s} column of thermal unit {:s} at step {:d} is missing: the steps are built in order.",
                            what, at.unit.name, at.t - 1);
  }
  return column;
}

int balance_row(const UnitStep& at) {
  const int b = at.unit.busbar != nullptr ? at.unit.busbar->index : 0;
  const int row = at.lp.find(lp_row::kBusbarPowerBalance, at.t, at.s, b);
  if (row < 0) {
    throw TarqCoreException("Thermal unit {:s} has no busbar power balance (busbar {:d}) at step {:d} to produce into.",
                            at.unit.name, b, at.t);
  }
  return row;
}

// 0 (not given) is one segment; the unit's own value stays as given.
int segment_count(const tarq_thermal_unit& unit) {
  const int n = unit.n_segments == 0 ? 1 : unit.n_segments;
  if (n < 0 || n > kMaxLinearSegments) {
    throw TarqCoreException("Thermal unit {:s}: n_segments {:d} is outside 1 to {:d}.", unit.name, n,
                            kMaxLinearSegments);
  }
  return n;
}

// The segments, their sum and the production into the balance; returns the
// sum row. The segments split [start, max] evenly, each priced at the secant
// slope of linear x p + quadratic x p^2 over its own range, so the cost is
// exact at every segment end and reaches max with all of them full.
int production_terms(const UnitStep& at, int production) {
  LpBuilder& lp = at.lp;
  const int n = segment_count(at.unit);
  const int sum = lp.find_or_add(lp_row::kThermalSumProd, at.t, at.s, at.u);
  lp.set_sense(sum, 'E');
  lp.set_rhs(sum, 0.0);
  const double hours = lp.step_hours(at.t);
  const double start = segments_start(at);
  const double width = (at.max - start) / n;
  for (int k = 0; k < n; ++k) {
    const int segment = lp.find_or_add(lp_col::kThermalSegmentProduction, at.t, at.s, at.u, k);
    const double from = start + k * width;
    lp.set_cost(segment, hours * (at.fuel_linear + at.fuel_quadratic * (2.0 * from + width)));
    // One bound at a time: a max below min is kept and makes the program
    // infeasible rather than being refused here.
    lp.set_lb(segment, 0.0);
    lp.set_ub(segment, width);
    lp.add_element(sum, segment, 1.0);
  }
  lp.set_cost(production, 0.0);
  lp.set_lb(production, 0.0);
  lp.set_ub(production, at.max);
  lp.add_element(sum, production, -1.0);
  lp.add_element(balance_row(at), production, 1.0);
  return sum;
}

struct Commitment {
  int on;
  int start;
  int stop;
};

int decision_column(LpBuilder& lp, LpColumnKind<3> kind, const UnitStep& at, double cost) {
  const int column = lp.find_or_add(kind, at.t, at.s, at.u);
  lp.set_column(column, cost, 1.0, 0.0);
  return column;
}

// "Thermal startup" (sign +1) and "Thermal stop" (sign -1):
// decision - sign x (ON(t) - ON(t-1)) >= 0, the initial state I on the
// right-hand side at step 0.
void change_row(const UnitStep& at, LpRowKind<3> kind, int decision, int on, double sign) {
  LpBuilder& lp = at.lp;
  const int row = lp.find_or_add(kind, at.t, at.s, at.u);
  lp.set_sense(row, 'G');
  lp.add_element(row, decision, 1.0);
  lp.add_element(row, on, -sign);
  if (at.t > 0) {
    lp.add_element(row, earlier_column(at, lp_col::kThermalOnOff, "on/off"), sign);
    lp.set_rhs(row, 0.0);
  } else {
    const double initial = at.unit.initial_production_mw > 0.0 ? 1.0 : 0.0;
    lp.set_rhs(row, -sign * initial);
  }
}

void limit_row(const UnitStep& at, LpRowKind<3> kind, char sense, int production, int on, double limit) {
  LpBuilder& lp = at.lp;
  const int row = lp.find_or_add(kind, at.t, at.s, at.u);
  lp.set_sense(row, sense);
  lp.set_rhs(row, 0.0);
  lp.add_element(row, production, 1.0);
  lp.add_element(row, on, -limit);
}

// "Thermal max ramp up" (sense 'L', limit up) and "Thermal max ramp down"
// (sense 'G', limit -down) bound the change of production, for a committed
// unit less the jump by min at a start or a stop: P(t) - P(t-1) - min x
// (ON(t) - ON(t-1)). The state change is taken from the on/off columns, not
// from the start and stop columns: those are only bounded from below, and a
// start or stop column set without a change of state would widen the limit
// by min. A unit without commitment (no on/off column, on = -1) has the
// plain change P(t) - P(t-1). At step 0 the production (and state) before
// the horizon are on the right-hand side. A limit not given (infinite)
// makes no row.
void ramp_row(const UnitStep& at, LpRowKind<3> kind, char sense, int production, int on, double limit) {
  if (!std::isfinite(limit) || std::abs(limit) >= kThermalNoRampLimit) return;
  LpBuilder& lp = at.lp;
  const int row = lp.find_or_add(kind, at.t, at.s, at.u);
  lp.set_sense(row, sense);
  lp.add_element(row, production, 1.0);
  if (on >= 0) lp.add_element(row, on, -at.min);
  double rhs = limit;
  if (at.t > 0) {
    lp.add_element(row, earlier_column(at, lp_col::kThermalProduction, "production"), -1.0);
    if (on >= 0) lp.add_element(row, earlier_column(at, lp_col::kThermalOnOff, "on/off"), at.min);
  } else {
    const bool was_on = at.unit.initial_production_mw > 0.0;
    rhs += at.unit.initial_production_mw - (was_on && on >= 0 ? at.min : 0.0);
  }
  lp.set_rhs(row, rhs);
}

void ramp_rows(const UnitStep& at, int production, int on) {
  ramp_row(at, lp_row::kThermalMaxRampUp, 'L', production, on, at.unit.max_ramping_up_mw);
  ramp_row(at, lp_row::kThermalMaxRampDown, 'G', production, on, -at.unit.max_ramping_down_mw);
}

// ---- Minimum up and down times ----

// One side of the minimum times, as data: the up time is counted from the
// last start and bounds a stop, the down time from the last stop and bounds
// a start.
struct TimerSide {
  LpColumnKind<3> timer;
  LpRowKind<3> timing;
  LpRowKind<3> reset;
  LpRowKind<4> minimum;
  int tarq_thermal_unit::*minutes_since;
  int tarq_thermal_unit::*minimum_minutes;
  int Commitment::*resetting;  // the decision that sets the timer to 0
  int Commitment::*guarded;    // the decision the minimum bounds
};

constexpr TimerSide kTimerSides[] = {
    {lp_col::kThermalStartupTiming, lp_row::kThermalStartupTiming, lp_row::kThermalStartupRegister,
     lp_row::kThermalMinUptime, &tarq_thermal_unit::minutes_since_startup, &tarq_thermal_unit::min_uptime_minutes,
     &Commitment::start, &Commitment::stop},
    {lp_col::kThermalStopTiming, lp_row::kThermalStopTiming, lp_row::kThermalStopRegister,
     lp_row::kThermalMinDowntime, &tarq_thermal_unit::minutes_since_stop, &tarq_thermal_unit::min_downtime_minutes,
     &Commitment::stop, &Commitment::start},
};

// Larger than any value a timer can reach: the horizon in minutes (a fixed
// big number for other time units) plus the minutes before it.
double timer_big_number(const UnitStep& at, double minutes_before) {
  const TimeResolution* axis = at.lp.system().time_resolution.get();
  const bool in_minutes = axis != nullptr && (axis->time_unit == unit::MINUTE || axis->time_unit == unit::HOUR);
  const double horizon = in_minutes ? 1.0 + TARQ_time_units_to_minutes(axis->total_length, axis->time_unit)
                                    : kTimerBigNumber;
  return horizon + std::max(minutes_before, 0.0) + 1.0;
}

void timer_rows(const UnitStep& at, const TimerSide& side, const Commitment& c) {
  LpBuilder& lp = at.lp;
  const double minimum = at.unit.*side.minimum_minutes;
  const double minutes_before = at.unit.*side.minutes_since;
  const int timer = lp.find_or_add(side.timer, at.t, at.s, at.u);
  lp.set_column(timer, 0.0, kLpInfinity, 0.0);

  const int timing = lp.find_or_add(side.timing, at.t, at.s, at.u);
  lp.set_sense(timing, 'L');
  lp.add_element(timing, timer, 1.0);
  if (at.t > 0) {
    lp.add_element(timing, earlier_column(at, side.timer, "timer"), -1.0);
    lp.set_rhs(timing, 60.0 * lp.step_hours(at.t - 1));
  } else {
    lp.set_rhs(timing, minutes_before + 1.0);
  }

  const double big = timer_big_number(at, minutes_before);
  const int reset = lp.find_or_add(side.reset, at.t, at.s, at.u);
  lp.set_sense(reset, 'L');
  lp.set_rhs(reset, big);
  lp.add_element(reset, timer, 1.0);
  lp.add_element(reset, c.*side.resetting, big);

  const int bound = lp.find_or_add(side.minimum, at.t, at.s, at.u, 0);
  lp.set_sense(bound, 'L');
  lp.set_rhs(bound, 0.0);
  lp.add_element(bound, c.*side.guarded, minimum);
  lp.add_element(bound, timer, -1.0);
}

// The fuel of the min a running unit produces below its segments, carried
// by the on/off column: without it the first min MW of a running unit would
// cost nothing and a unit would run at min whatever its fuel cost.
double min_block_cost(const UnitStep& at) {
  return at.lp.step_hours(at.t) * (at.fuel_linear * at.min + at.fuel_quadratic * at.min * at.min);
}

void commitment_terms(const UnitStep& at, int sum, int production) {
  LpBuilder& lp = at.lp;
  const tarq_thermal_unit& unit = at.unit;
  Commitment c{};
  c.on = decision_column(lp, lp_col::kThermalOnOff, at, min_block_cost(at));
  lp.set_binary(c.on);
  c.start = decision_column(lp, lp_col::kThermalStartup, at, value_at(at, unit.startcost.get()));
  c.stop = decision_column(lp, lp_col::kThermalStop, at, value_at(at, unit.stopcost.get()));
  // A running unit produces min below its segments.
  lp.add_element(sum, c.on, at.min);
  change_row(at, lp_row::kThermalStartup, c.start, c.on, 1.0);
  change_row(at, lp_row::kThermalStop, c.stop, c.on, -1.0);
  limit_row(at, lp_row::kThermalMaxProd, 'L', production, c.on, at.max);
  limit_row(at, lp_row::kThermalMinProd, 'G', production, c.on, at.min);
  ramp_rows(at, production, c.on);
  for (const TimerSide& side : kTimerSides) {
    if (unit.*side.minimum_minutes > 0) timer_rows(at, side, c);
  }
}

// Whether a series holds a value above 0 at some step of some scenario.
bool above_zero_somewhere(const tarq_sys& system, const TimeSeries* series) {
  if (series == nullptr || system.time_resolution == nullptr) return false;
  const int scenarios = std::max(system.n_scenarios, 1);
  for (int s = 0; s < scenarios; ++s) {
    for (int t = 0; t < system.time_resolution->step_count; ++t) {
      if (lp_value_or(series, t, s, 0.0) > 0.0) return true;
    }
  }
  return false;
}

}  // namespace

bool thermal_unit_committed(const tarq_sys& system, const tarq_thermal_unit& unit) {
  return unit.startcost != nullptr || unit.stopcost != nullptr || unit.min_uptime_minutes > 0 ||
         unit.min_downtime_minutes > 0 || above_zero_somewhere(system, unit.min_prod.get());
}

void thermal_unit_build_lp(tarq_sys* system, tarq_thermal_unit& unit, int t, int s) {
  LpBuilder lp(*system);
  const int u = unit.index;
  UnitStep at{lp,
              unit,
              t,
              s,
              u,
              lp_value_or(unit.min_prod.get(), t, s, 0.0),
              lp_value_or(unit.max_prod.get(), t, s, 0.0),
              lp_value_or(unit.fuel_cost.get(), t, s, 0.0),
              lp_value_or(unit.quadratic_fuel_cost.get(), t, s, 0.0),
              thermal_unit_committed(*system, unit)};
  const int production = lp.find_or_add(lp_col::kThermalProduction, t, s, u);
  const int sum = production_terms(at, production);
  if (at.committed) {
    commitment_terms(at, sum, production);
  } else {
    ramp_rows(at, production, -1);
  }
}

void TARQ_thermal_build_lp(tarq_sys* system, int t, int s) {
  for (const auto& unit : system->thermal_units) thermal_unit_build_lp(system, *unit, t, s);
}

int thermal_build_lp_call(const LpBuildCall& call) {
  TARQ_thermal_build_lp(call.system, call.step, call.scenario);
  return 0;
}
