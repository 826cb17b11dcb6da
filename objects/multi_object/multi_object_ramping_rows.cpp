// The ramping rows of the multi-object restrictions (class 4): the change of
// the first member's production, discharge or storage between a step and
// its reference step, against a limit per hour or per step.
#include <vector>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/lp_kinds.h"
#include "lp/multi_object_restriction_rows.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/multi_object/multi_object_lp.h"
#include "objects/multi_object/multi_object_members.h"
#include "objects/multi_object/multi_object_stepwise.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/reservoir/reservoir.h"

using namespace multi_object;

namespace {

// One interval of one pass.
struct RampingPass {
  MultiObjectRestriction* item;
  ObjectRecord* member;
  int s;
  int k;   // row kind
  int u;   // its unit
  int n;   // restriction row number of the pass
  bool first_pass;
  IntervalSteps steps;
};

// Mm3 per metre of level of a storage ramping row's reservoir at its
// storage result at j (0 for a flat curve or another member).
double volume_per_metre(const RampingPass& pass, int j) {
  if (pass.k != kStorageRampingKind || pass.member->kind != HKW_RESERVOIR) return 0.0;
  const auto& reservoir = *static_cast<const tarq_reservoir*>(pass.member->object);
  const double slope = reservoir_level_slope(reservoir, series_value(reservoir.storage.get(), j, pass.s));
  return slope == 0.0 ? 0.0 : 1.0 / slope;
}

// The limit of step j in the row's unit, negated for 'G': a limit in METER
// on a storage is a volume through the slope of the reservoir's level at
// its storage result at j. Not given: 1e40; a curve's limit is carried by
// its stepwise terms (0 here).
double row_limit(tarq_sys* sys, const RampingPass& pass, int j, int reference, int& value_unit) {
  const MultiObjectRestriction& item = *pass.item;
  value_unit = 0;
  double v = 0.0;
  if (item.value.type != kMultiObjectCurveValue) {
    v = ramping_value(sys, item, j, reference, pass.s, value_unit);
    if (v >= kValueNotGiven) return kValueNotGiven;
  }
  if (item.sense == 'G') v = -v;
  if (pass.u == unit::MM3 && value_unit == unit::METER) v *= volume_per_metre(pass, j);
  return v;
}

// The member's columns at step t with coefficient `sign` x (1 in the row's
// unit); the right-hand side change their reference values make. `entered`
// tells whether any column was found.
double enter_member(tarq_sys* sys, LpBuilder& lp, const RampingPass& pass, int row, int t, double sign,
                    bool& entered) {
  double rhs = 0.0;
  for (const int c : member_column_kinds(pass.k, pass.member->kind)) {
    const double a = column_in_row_unit(sys, c, pass.u, t);
    for (const int x : member_columns(lp, c, t, pass.s, member_index(pass.member))) {
      lp.add_element(row, x, sign * a);
      rhs -= sign * a * column_offset(lp, c, x);
      entered = true;
    }
  }
  return rhs;
}

// The gate's scheduled flow at t where given, 0 elsewhere.
double gate_schedule_at(const tarq_gate& gate, int t, int s) {
  const GateFunctionSet* set = gate.function_set.get();
  if (set == nullptr || set->schedule == nullptr || t < 0) return 0.0;
  if (!series_flag_on(nullptr, set->schedule_flag.get(), t, s)) return 0.0;
  const double g = series_value(set->schedule.get(), t, s, kValueNotGiven);
  return g < kValueNotGiven ? g : 0.0;
}

// A scheduled gate's fixed flow takes part in the change as its columns do.
void gate_schedule_terms(LpBuilder& lp, const RampingPass& pass, int row, int j, int value_unit) {
  if (pass.member->kind != HKW_GATE) return;
  const auto& gate = *static_cast<const tarq_gate*>(pass.member->object);
  const TimeSeries* schedule = gate.function_set ? gate.function_set->schedule.get() : nullptr;
  if (schedule == nullptr || schedule->y_unit != value_unit) return;
  lp.add_to_rhs(row, -gate_schedule_at(gate, j, pass.s));
  if (j >= 1) lp.add_to_rhs(row, gate_schedule_at(gate, j - 1, pass.s));
}

// Builds the rows of one interval in one pass; which directions got a
// penalty column.
void build_pass(tarq_sys* sys, const RampingPass& pass, bool& up_made, bool& down_made) {
  LpBuilder lp(*sys);
  MultiObjectRestriction* item = pass.item;
  ObjectRecord* member = pass.member;
  const tarq_plant* plant = plant_if_any(member);
  const bool curve = item->value.type == kMultiObjectCurveValue;
  for (const auto& [j, reference] : ramping_steps(*item, pass.steps)) {
    int initial_unit = 0;
    const double initial = value_before_start(member, pass.s, initial_unit);
    if (reference == -1 && initial >= kValueNotGiven && pass.k != kStorageRampingKind) continue;
    if (curve && (j == 0 || (plant != nullptr && !stepwise_step_applies(sys, *plant, j, pass.s, item->sense)))) {
      continue;
    }
    int value_unit = 0;
    const double v = row_limit(sys, pass, j, reference, value_unit);
    if (v >= kValueNotGiven) continue;
    const int row = restriction_row(lp, item, pass.k, j, pass.s, pass.n);
    item->built_in_run = true;
    bool entered = false;
    double rhs = v + enter_member(sys, lp, pass, row, j, 1.0, entered);
    if (reference == -1) {
      if (initial < kValueNotGiven) rhs += convert_over_step(sys, initial_unit, pass.u, j, initial);
    } else {
      rhs += enter_member(sys, lp, pass, row, reference, -1.0, entered);
    }
    lp.set_rhs(row, rhs);
    // A member without columns (a contract) leaves the row to its penalty.
    if (!entered) lp.allow_empty_row(row);
    MultiObjectPenaltyPlace place{row,        pass.k, pass.n, item->sense == 'L' ? kLpUp : kLpDown,
                                  j,          pass.s, j,      static_cast<double>(step_length(sys, j)),
                                  time_unit(sys), volume_per_metre(pass, j)};
    if (TARQ_multi_object_ramping_penalty_column(sys, item->penalty.get(), item->object_flag, place) >= 0) {
      (place.direction == kLpUp ? up_made : down_made) = true;
    }
    if (plant != nullptr && curve) {
      const bool sequential = reference == j - 1;
      stepwise_terms(sys, lp, *plant, {item, row, j, pass.s, pass.first_pass, sequential});
    }
    gate_schedule_terms(lp, pass, row, j, value_unit);
  }
}

}  // namespace

int TARQ_multi_object_ramping_rows(tarq_sys* sys, MultiObjectRestriction* item, int s) {
  const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, item);
  if (list == nullptr || list->members.empty()) return 0;
  RampingPass pass{item, list->members.front(), s, item->kind, lp_index_row_kind_unit(sys, item->kind), 0, true, {}};
  const bool twice = pass.member->kind == HKW_PLANT && item->value.type == kMultiObjectCurveValue;
  bool up_made = false;
  bool down_made = false;
  for (int i = 0; i < interval_count(item); ++i) {
    int message = 0;
    if (!interval_steps(sys, item, i, pass.steps, message)) return message;
    pass.n = TARQ_multi_object_next_row_number(sys, pass.k);
    build_pass(sys, pass, up_made, down_made);
    // The second pass compares with the area chosen at the step itself; it
    // is made for the first interval only.
    if (pass.first_pass && twice) {
      pass.first_pass = false;
      pass.n = TARQ_multi_object_next_row_number(sys, pass.k);
      build_pass(sys, pass, up_made, down_made);
    }
    TARQ_multi_object_penalty_result_series(sys, item, up_made, down_made, s);
  }
  return 0;
}
