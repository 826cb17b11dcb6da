// The column and row forms every unit builder shares.
#include "objects/generator/unit_lp_rows.h"

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/plant_mip.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr double kBaseSegmentCost = 0.001;
constexpr double kTimeCostSpan = 1e-4;  // later use of the same water slightly dearer

}  // namespace

// On the on-off column the limit scales with commitment: with a right-hand side of 0, a limit of
// 50 compares the quantity with 50 at on = 1 and with 0 at on = 0.
void unit_limit_row(LpBuilder& lp, const UnitLimitRow& kind, const UnitStep& u, int on_column, double limit) {
  const int row = lp.find_or_add(kind.row, u.t, u.s, u.p, u.g);
  lp.set_sense(row, kind.sense);
  const int quantity = lp.find(kind.quantity, u.t, u.s, u.p, u.g);
  if (quantity >= 0) lp.add_element(row, quantity, 1.0);
  if (on_column >= 0) {
    lp.add_element(row, on_column, -limit);
  } else {
    lp.set_rhs(row, limit);
  }
  // With neither column the row has no elements, so it must be declared as allowed to be empty.
  if (quantity < 0 && on_column < 0) lp.allow_empty_row(row);
}

void unit_committed_row(LpBuilder& lp, LpRowKind<4> row_kind, const UnitStep& u, int on_column) {
  if (on_column < 0) return;
  const int row = lp.find_or_add(row_kind, u.t, u.s, u.p, u.g);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 1.0);
  lp.add_element(row, on_column, 1.0);
}

int unit_on_off_column(LpBuilder& lp, LpColumnKind<4> kind, const tarq_plant& plant, const UnitStep& u, bool fixed) {
  const TimeResolution* periods = plant.own_time_resolution.get();
  tarq_sys& system = lp.system();
  // Inside a period the column is only looked up, so the period's first step must be built before
  // its later ones; otherwise the result is -1. With a period over steps 4 to 6, steps 5 and 6
  // return the column of step 4, and `fixed` has no effect on them.
  if (periods != nullptr && !TARQ_plant_period_boundary(&system, periods, u.t, 1)) {
    const int start = TARQ_plant_period_start_step(&system, periods, step_offset(&system, u.t));
    return start < 0 ? -1 : lp.find(kind, start, u.s, u.p, u.g);
  }
  const int on = lp.find_or_add(kind, u.t, u.s, u.p, u.g);
  if (fixed) {
    lp.set_bounds(on, 1.0, 1.0);
  } else {
    lp.set_bounds(on, 0.0, 1.0);
    // Without binary commitment the column stays continuous, so a unit may be partly on. A fixed
    // column needs no binary mark, as its bounds leave only 1.
    if (TARQ_plant_mip_active(&system, &plant, u.t, u.s)) lp.set_binary(on);
  }
  return on;
}

int unit_previous_on_column(LpBuilder& lp, LpColumnKind<4> kind, const tarq_plant& plant, const UnitStep& u) {
  // At t = 0 this asks for step -1; unit_change_row takes a negative result as no previous column.
  return lp_index_find_plant_var(&lp.system(), kind.number, &plant, u.g, u.t - 1, u.s);
}

// For a start the row reads change >= sum of (current - previous): going from 0 to 1 forces the
// change column to at least 1, while 1 to 0 leaves it free to be 0. A sign of -1 turns this round
// for stops. Several pairs share one change column, so one switching on and another off cancel
// out.
int unit_change_row(LpBuilder& lp, const ChangeRowForm& form, const UnitStep& u, std::span<const OnOffPair> pairs,
                    double cost) {
  const int row = lp.find_or_add(form.row, u.t, u.s, u.p, u.g);
  lp.set_sense(row, 'G');
  lp.set_rhs(row, 0.0);
  if (form.empty_when_shared && pairs.size() == 1 && pairs[0].previous >= 0 &&
      pairs[0].previous == pairs[0].current) {
    lp.allow_empty_row(row);
    return row;
  }
  for (const OnOffPair& pair : pairs) {
    // One column on both sides would get +1 and -1, which cancel, so the pair is left out.
    if (pair.previous >= 0 && pair.previous == pair.current) continue;
    // Without a previous column a start row reads change >= current, so the state before the
    // horizon is not in it.
    if (pair.previous >= 0) lp.add_element(row, pair.previous, form.sign);
    if (pair.current >= 0) lp.add_element(row, pair.current, -form.sign);
  }
  const int change = lp.find_or_add(form.column, u.t, u.s, u.p, u.g);
  lp.set_column(change, cost, form.column_upper, 0.0);
  lp.add_element(row, change, 1.0);
  return row;
}

void unit_busbar_term(LpBuilder& lp, LpColumnKind<4> kind, const UnitStep& u, int busbar, double coefficient) {
  // Both indices are looked up, not created, so the balance row and the unit's column must exist
  // before this call for the term to be added.
  const int row = lp.find(lp_row::kBusbarPowerBalance, u.t, u.s, busbar);
  const int column = lp.find(kind, u.t, u.s, u.p, u.g);
  if (row >= 0 && column >= 0) lp.add_element(row, column, coefficient);
}

UnitStateBefore unit_state_before_horizon(const TimeSeries* history, int initial_state) {
  // History outranks the initial state: a last value of 0 gives kOff even when initial_state is 1.
  if (history != nullptr && history->has_history()) {
    return history->history_values().back() > 0.0 ? UnitStateBefore::kRunning : UnitStateBefore::kOff;
  }
  if (initial_state == 1) return UnitStateBefore::kRunning;
  if (initial_state == 0) return UnitStateBefore::kOff;
  return UnitStateBefore::kUnknown;
}

UnitStateBefore generator_state_before(const tarq_generator& generator) {
  return unit_state_before_horizon(generator.historical_production.get(), generator.initial_state);
}

UnitStateBefore pump_state_before(const tarq_pump& pump) {
  return unit_state_before_horizon(pump.historical_consumption.get(), pump.initial_state);
}

double unit_time_cost(const LpBuilder& lp, int t) {
  const int steps = lp.step_count();
  // The short-horizon case avoids dividing by zero. With 25 steps the cost is 0.001 at t = 0,
  // 0.00105 at t = 12 and 0.0011 at t = 24.
  return steps < 2 ? kBaseSegmentCost : kBaseSegmentCost + t * kTimeCostSpan / (steps - 1);
}

double plant_fee_at(const std::unique_ptr<TimeSeries>& fee, const std::unique_ptr<TimeSeries>& flag,
                    const std::unique_ptr<TimeSeries>& fallback, const std::unique_ptr<TimeSeries>& fallback_flag,
                    int t, int s, int* which) {
  // A step a fee series leaves without a value falls to the next one, as
  // the accounting of the fees does.
  *which = 0;
  // The test is whether a value is present, not its size: a fee present as 0 is returned with
  // *which = 1 and the fallback is not read.
  if (const std::optional<double> value = lp_given_value(fee.get(), t, s, flag.get())) {
    *which = 1;
    return *value;
  }
  if (const std::optional<double> value = lp_given_value(fallback.get(), t, s, fallback_flag.get())) {
    *which = 2;
    return *value;
  }
  return 0.0;
}
