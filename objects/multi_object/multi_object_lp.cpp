// The entry of the multi-object rows, the period and per-step rows, and the
// penalty columns all three classes share.
#include "objects/multi_object/multi_object_lp.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/description_mode.h"
#include "lp/lp_kinds.h"
#include "lp/multi_object_restriction_rows.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/multi_object/multi_object_members.h"
#include "records/gate/gate.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"

using namespace multi_object;

namespace {

// The penalty at the place, or nothing: not given, or a value that
// truncates to -1 or -2 (no penalty).
bool penalty_cost(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                  const MultiObjectPenaltyPlace& place, double& cost) {
  // Filled in by the value lookup with the unit the penalty was given in; the conversion below
  // needs it as its source unit.
  int unit = 0;
  const double p = TARQ_multi_object_value_for_row(sys, place.row_kind, object_flag, penalty, place.price_step,
                                                   place.s, place.direction, unit);
  const double whole = std::trunc(p);
  // The test is on the truncated value, so -1.4 counts as no penalty just as -1 does. A penalty of
  // 0 is a real one: the function returns true and a column is made.
  if (p >= kValueNotGiven || whole == -1.0 || whole == kNoPenalty) return false;
  const int price_unit = TARQ_price_unit_code(lp_index_row_kind_unit(sys, place.row_kind));
  cost = TARQ_convert_unit_value(unit, price_unit, place.length, place.time_unit, p);
  return true;
}

// The column runs from 0 to `upper`. In a row "sum <= 100" the up column enters with -1, so a sum
// of 110 is feasible once the column is 10, at 10 times the cost. The down column enters with +1
// and fills a shortfall in the same way.
void enter_penalty(LpBuilder& lp, int column, const MultiObjectPenaltyPlace& place, double cost, double upper) {
  lp.set_column(column, cost, upper, 0.0);
  lp.add_element(place.row, column, place.direction == kLpUp ? -1.0 : 1.0);
}

// The member's ObjectRecord list of the restriction; empty without a list.
const std::vector<ObjectRecord*>& members_of(tarq_sys* sys, const MultiObjectRestriction* item) {
  // The function returns a reference, so the empty case needs a vector that outlives the call.
  static const std::vector<ObjectRecord*> kNone;
  const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, item);
  return list != nullptr ? list->members : kNone;
}

// The scheduled flow of a gate member for a column kind in the row's unit
// over step t; 0 for other members or where nothing is scheduled.
double scheduled_flow_in_row_unit(tarq_sys* sys, const ObjectRecord* member, int column_kind, int t, int s,
                                  int row_unit) {
  if (member->kind != HKW_GATE || member->object == nullptr) return 0.0;
  int unit = 0;
  const double g = TARQ_gate_scheduled_flow(*static_cast<const tarq_gate*>(member->object), column_kind, t, s, unit);
  // Both "not given" and zero end here, before the conversion, because the unit can still be 0 in
  // those cases.
  if (g >= kValueNotGiven || g == 0.0) return 0.0;
  return convert_over_step(sys, unit, row_unit, t, g);
}

// The number printed is the 0-based index plus one. The message's status is merged into the
// caller's, so an earlier, worse status is kept.
void warn_equal_ramping(tarq_sys* sys, const MultiObjectRestriction& item, int& status) {
  const std::string text = "Multi object restriction of name " + item.name + " (restriction number " +
                           std::to_string(item.index + 1) +
                           "): a ramping restriction of sense E is not built; only L and G ramping restrictions are.";
  status = TARQ_worst_status(status, TARQ_mess_print_mess(sys, kMessageDiagnosisWarningText, text.c_str()));
  TARQ_mess_flush(sys);
}

}  // namespace

// Row numbers start again at each call, that is for each scenario. A failure in one restriction
// doesn't stop the others; only the worst status is returned.
int multi_object_build_lp(tarq_sys* sys, const MultiObjectRampControl& control, int s) {
  if (sys->multi_object_restrictions.empty()) return 0;
  TARQ_multi_object_reset_row_counts(sys);
  int status = 0;
  for (const auto& owned : sys->multi_object_restrictions) {
    MultiObjectRestriction* item = owned.get();
    // Skipped before any row function runs, so a restriction that is left out takes no row number.
    if (item->left_out) continue;
    // Reserve kinds (3 and 4) and unknown codes, whose class is 0, reach the default branch and
    // get no rows from here.
    switch (TARQ_multi_object_kind_class(item->kind)) {
      case kClassTimeStep: status = TARQ_worst_status(status, TARQ_multi_object_step_rows(sys, item, s)); break;
      case kClassPeriod: status = TARQ_worst_status(status, TARQ_multi_object_period_rows(sys, item, s)); break;
      case kClassRamping:
        // The warning is limited to scenario 0 and the first iteration so that it isn't repeated
        // for every scenario and iteration.
        if (item->sense == 'E') {
          // Its up and down penalty columns would share one tuple.
          if (s == 0 && control.iteration <= 1) warn_equal_ramping(sys, *item, status);
        } else if (TARQ_multi_object_ramping_applies(sys, item, control, s)) {
          status = TARQ_worst_status(status, TARQ_multi_object_ramping_rows(sys, item, s));
        }
        break;
      default: break;
    }
  }
  return status;
}

int multi_object_build_lp(const LpBuildCall& call) {
  MultiObjectRampControl control;
  control.iteration = call.iteration;
  control.full_mode = TARQ_is_full_mode(call.system);
  // Without settings the code is 1, which means that ramping rows are always built.
  control.ramp_code = call.system->settings ? call.system->settings->ramp_code : 1;
  return multi_object_build_lp(call.system, control, call.scenario);
}

bool TARQ_multi_object_ramping_applies(tarq_sys* sys, MultiObjectRestriction* item,
                                       const MultiObjectRampControl& control, int s) {
  if (control.ramp_code == -1) return false;
  if (control.ramp_code != 0) return true;
  if (control.full_mode && control.iteration <= 1) return false;
  // Reached only with code 0. The earlier build is tested first: once built in the run, a
  // restriction stays in even if the last solution keeps to it. Otherwise the last solution is
  // checked, without printing a breach.
  return item->built_in_run || TARQ_multi_object_ramping_violated(sys, item, false, s);
}

// Builds one row per interval: the weighted member columns of all its steps on the left, and the
// limit less everything already fixed on the right. An interval list that exists but is empty
// returns before a row number is taken.
int TARQ_multi_object_period_rows(tarq_sys* sys, MultiObjectRestriction* item, int s) {
  if (item->intervals && item->intervals->count() == 0) return 0;
  LpBuilder lp(*sys);
  const int k = item->kind;
  const int u = lp_index_row_kind_unit(sys, k);
  // Taken once per restriction, so all its interval rows share the number and are told apart by
  // the interval index.
  const int n = TARQ_multi_object_next_row_number(sys, k);
  const auto& members = members_of(sys, item);
  for (int i = 0; i < interval_count(item); ++i) {
    IntervalSteps steps;
    int message = 0;
    if (!interval_steps(sys, item, i, steps, message)) return message;
    int unit = 0;
    const double v = TARQ_multi_object_value_at(&item->value, steps.first, s, -1, unit);
    // The limit is read at the interval's first step only. If it isn't given there, the function
    // ends, and rows of earlier intervals stay in the problem.
    if (v >= kValueNotGiven) return 0;
    double rhs = TARQ_convert_unit_value(unit, u, steps.length, steps.time_unit, v);
    // Only the first interval is reduced by what had accumulated beforehand: a limit of 100 with
    // 30 already accumulated, both in the row's unit, leaves 70.
    if (i == 0 && item->initial_accumulated && item->initial_accumulated->type != kMultiObjectNoValue) {
      const double a = TARQ_multi_object_value_at(item->initial_accumulated.get(), steps.first, s, -1, unit);
      if (a < kValueNotGiven) rhs -= TARQ_convert_unit_value(unit, u, steps.length, steps.time_unit, a);
    }
    const int row = restriction_row(lp, item, k, i, s, n);
    double scheduled = 0.0;
    for (int t = steps.first; t < steps.end; ++t) {
      for (const ObjectRecord* member : members) {
        for (const int c : member_column_kinds(k, member->kind)) {
          // Two factors: the step's weight in the period and the conversion from the column's unit
          // to the row's unit.
          const double a = TARQ_multi_object_period_coefficient(c, step_length(sys, t), steps.length) *
                           column_in_row_unit(sys, c, u, t);
          for (const int x : member_columns(lp, c, t, s, member_index(member))) {
            if (a != 0.0) lp.add_element(row, x, a);
            // The column's offset is a fixed part of the member's quantity that the column itself
            // doesn't carry. It moves to the right side with the opposite sign and must use the
            // same factor as the column.
            rhs -= a * column_offset(lp, c, x);
          }
          // Scheduled gate flow is already in the row's unit, so it takes the period weight but
          // not the column's unit factor. It is summed over the interval and subtracted once
          // below.
          scheduled += TARQ_multi_object_period_coefficient(c, step_length(sys, t), steps.length) *
                       scheduled_flow_in_row_unit(sys, member, c, t, s, u);
        }
      }
    }
    lp.set_rhs(row, rhs - scheduled);
    if (members.empty()) lp.allow_empty_row(row);
    // Both directions are tried whatever the sense; a direction without a penalty simply gets no
    // column. The place carries the interval index as its time but prices at the first step:
    // interval 2 starting at step 48 has t = 2 and price_step = 48.
    for (const int direction : {kLpUp, kLpDown}) {
      MultiObjectPenaltyPlace place{row, k, n, direction, i, s, steps.first, static_cast<double>(steps.length),
                                    steps.time_unit};
      TARQ_multi_object_period_penalty_column(sys, item->penalty.get(), item->object_flag, place);
    }
  }
  return 0;
}

// Uses only interval 0, as the range of steps to cover, and builds one row for each step in it
// that has a limit.
int TARQ_multi_object_step_rows(tarq_sys* sys, MultiObjectRestriction* item, int s) {
  LpBuilder lp(*sys);
  IntervalSteps steps;
  int message = 0;
  if (!interval_steps(sys, item, 0, steps, message)) return message;
  const int k = item->kind;
  const int u = lp_index_row_kind_unit(sys, k);
  const int n = TARQ_multi_object_next_row_number(sys, k);
  const auto& members = members_of(sys, item);
  bool up_made = false;
  bool down_made = false;
  for (int t = steps.first; t < steps.end; ++t) {
    int unit = 0;
    const double v = TARQ_multi_object_value_at(&item->value, t, s, -1, unit);
    // A step without a limit gets no row, and the loop goes on, so the rows of one restriction may
    // have gaps in time.
    if (v >= kValueNotGiven) continue;
    double rhs = convert_over_step(sys, unit, u, t, v);
    const int row = restriction_row(lp, item, k, t, s, n);
    bool has_columns = false;
    for (const ObjectRecord* member : members) {
      for (const int c : member_column_kinds(k, member->kind)) {
        const double a = column_in_row_unit(sys, c, u, t);
        for (const int x : member_columns(lp, c, t, s, member_index(member))) {
          lp.add_element(row, x, a);
          rhs -= a * column_offset(lp, c, x);
          has_columns = true;
        }
        rhs -= scheduled_flow_in_row_unit(sys, member, c, t, s, u);
      }
    }
    lp.set_rhs(row, rhs);
    // A step where no member has a column, for example where the flow is all scheduled, still gets
    // its row, so the row must be marked as allowed to be empty.
    if (!has_columns) lp.allow_empty_row(row);
    const double length = step_length(sys, t);
    const auto column = [&](int direction) {
      MultiObjectPenaltyPlace place{row, k, n, direction, t, s, t, length, time_unit(sys)};
      return TARQ_multi_object_step_penalty_column(sys, item->penalty.get(), item->object_flag, place) >= 0;
    };
    // The call has to stand to the left of the "or". With the flag first, short-circuiting would
    // skip the call after the first success, and later steps would get no penalty column. Sense
    // 'L' gets only up columns, 'G' only down columns and any other sense both.
    if (item->sense != 'G') up_made = column(kLpUp) || up_made;
    if (item->sense != 'L') down_made = column(kLpDown) || down_made;
  }
  // Runs after the loop because one column at any step is enough to need the result series for
  // that direction.
  TARQ_multi_object_penalty_result_series(sys, item, up_made, down_made, s);
  return 0;
}

int TARQ_multi_object_period_penalty_column(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                                            const MultiObjectPenaltyPlace& place) {
  double cost = 0.0;
  if (!penalty_cost(sys, penalty, object_flag, place, cost)) return -1;
  LpBuilder lp(*sys);
  // The key holds the restriction's row number and the direction, so the up and down columns of
  // one interval stay apart.
  const int column =
      lp.add(lp_col::kTimePeriodSumPenalty, place.row_kind, place.t, place.s, place.restriction_row, place.direction);
  enter_penalty(lp, column, place, cost, kLpInfinity);
  return column;
}

int TARQ_multi_object_step_penalty_column(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                                          const MultiObjectPenaltyPlace& place) {
  double cost = 0.0;
  if (!penalty_cost(sys, penalty, object_flag, place, cost)) return -1;
  LpBuilder lp(*sys);
  // Same key layout as the period column, but under its own column kind and with a step rather
  // than an interval index as the time.
  const int column =
      lp.add(lp_col::kTimeStepSumPenalty, place.row_kind, place.t, place.s, place.restriction_row, place.direction);
  enter_penalty(lp, column, place, cost, kLpInfinity);
  return column;
}

// Differs from the other two penalty columns in its upper bound: the slack may be limited by a
// capacity, read at the same price step and direction as the penalty.
int TARQ_multi_object_ramping_penalty_column(tarq_sys* sys, const MultiObjectPenalty* penalty, int object_flag,
                                             const MultiObjectPenaltyPlace& place) {
  double cost = 0.0;
  if (!penalty_cost(sys, penalty, object_flag, place, cost)) return -1;
  int unit = 0;
  const double capacity = TARQ_multi_object_ramping_limit(sys, place.row_kind, object_flag, penalty, place.price_step,
                                                          place.s, place.direction, unit);
  const int row_unit = lp_index_row_kind_unit(sys, place.row_kind);
  double upper = kLpInfinity;
  // A capacity equal to the no-penalty mark leaves the column unbounded. Otherwise a level in
  // metres on a volume row is scaled by the storage: 0.5 metres at 10 Mm3 per metre gives an upper
  // bound of 5. The caller must therefore fill in volume_per_metre for such rows, as its default
  // of 0 would hold the slack at 0.
  if (capacity != kNoPenalty) {
    upper = unit == unit::METER && row_unit == unit::MM3
                ? capacity * place.volume_per_metre
                : TARQ_convert_unit_value(unit, row_unit, place.length, place.time_unit, capacity);
  }
  LpBuilder lp(*sys);
  // The direction isn't part of this key, so a restriction can have only one ramping penalty
  // column per step and scenario.
  const int column = lp.add(lp_col::kGroupRampingPenalty, place.row_kind, place.t, place.s, place.restriction_row);
  enter_penalty(lp, column, place, cost, upper);
  return column;
}

double TARQ_gate_scheduled_flow(const tarq_gate& gate, int column_kind, int t, int s, int& unit) {
  unit = 0;
  const bool scheduled_kind = (column_kind == kGateDischarge && gate.special_type == 0) ||
                              (column_kind == kBypassDischarge && gate.special_type == 2);
  // The two empty results differ: 0 means this column kind never carries the gate's schedule,
  // while the not-given value means it could but there is no schedule, or its flag is off. Callers
  // must test for the latter before using the result as a number.
  if (!scheduled_kind) return 0.0;
  const GateFunctionSet* set = gate.function_set.get();
  const TimeSeries* schedule = set != nullptr ? set->schedule.get() : nullptr;
  if (schedule == nullptr) return kValueNotGiven;
  unit = schedule->y_unit;
  const TimeSeries* flags = set->schedule_flag.get();
  if (!series_flag_on(nullptr, flags, t, s)) return kValueNotGiven;
  return series_value(schedule, t, s, kValueNotGiven);
}

// Shares make a power row an average over the period. With a period of 24 and steps of 6, each
// step weighs 0.25, so a constant 40 in all four steps adds up to 40. The cast matters: integer
// division would give 0.
double TARQ_multi_object_period_coefficient(int column_kind, int step_length, int period_length) {
  if (column_kind != kGeneratorProduction && column_kind != kContract) return 1.0;
  return period_length < 1 ? 0.0 : static_cast<double>(step_length) / period_length;
}

void TARQ_multi_object_penalty_result_series(tarq_sys* sys, MultiObjectRestriction* item, bool up_made,
                                             bool down_made, int s) {
  const auto keep = [&](std::unique_ptr<TimeSeries>& series, bool made) {
    if (!made) {
      // Only scenario 0 may drop the series. A later scenario without columns must leave it alone,
      // since earlier scenarios may have made it.
      if (s == 0) series.reset();
      return;
    }
    // One series holds all scenarios, so a later scenario reuses the existing one. Scenario 0
    // always replaces it, which clears results from an earlier build.
    if (series && s != 0) return;
    const TimeResolution* axis = sys->time_resolution.get();
    series = std::make_unique<TimeSeries>(std::max(sys->n_scenarios, 1), 0, 0, axis->start_time.c_str(),
                                          axis->time_unit, 0, 0, lp_index_row_kind_unit(sys, item->kind), 0, true);
    series->zero_on_time_grid(sys);
  };
  keep(item->penalty_up_result, up_made);
  keep(item->penalty_down_result, down_made);
}
