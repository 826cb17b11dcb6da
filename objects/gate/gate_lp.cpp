/*
 * Adds the discharge of a gate below a reservoir to the linear program, one step and scenario at a
 * time. TARQ_gate_build_lp finds the rows the water leaves and reaches, then takes one branch:
 * deltameter, linear relation, fixed flow or free gate. Columns hold changes from a point, the
 * gate's stored discharge, while the point itself goes on the right-hand sides, so both must use
 * the same value. A branch that moves the point stores it on the gate, where the merge row reads
 * it back. Steps must be built in rising order, because merging looks up the columns of the step
 * before.
 */
#include "objects/gate/gate_lp.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "objects/gate/gate_capacity.h"
#include "objects/gate/gate_fixed_flow.h"
#include "objects/gate/gate_lp_common.h"
#include "objects/gate/gate_ramping_rows.h"
#include "objects/gate/gate_special_lp.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr int kMinimum = 1;
constexpr int kMaximum = 2;
constexpr int kRegularGate = 0;
constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;
constexpr int kLevelFlowLimit = 3;
constexpr double kCapacityNotGiven = 100000.0;  // the default `max_discharge`
// Added per segment so that the program fills the segments in order; at equal cost it could use
// them in any order.
constexpr double kSegmentCostStep = 0.001;
constexpr double kWeirVolumeStep = 0.0001;  // Mm3, over which the weir limit takes level slopes
// Lies below any range of discharges, which is at least 0, so a missing tolerance cannot merge
// steps.
constexpr double kToleranceNotGiven = -1.0;

int gate_index(const tarq_gate& gate) { return gate.record->index; }

// The two penalised limits: the maximum row takes water above the limit
// from its penalty column, the minimum row adds what is missing.
struct GatePenalty {
  int kind;
  LpRowKind<3> row;
  char sense;
  int direction;
  double coefficient;
  // Pointers to members, so that one loop can read either limit's series from the gate at hand.
  std::unique_ptr<TimeSeries> tarq_gate::*cost;
  std::unique_ptr<TimeSeries> tarq_gate::*cost_flag;
};

const GatePenalty kGatePenalties[] = {
    {kMaximum, lp_row::kGateMaximumDischarge, 'L', kLpUp, -1.0, &tarq_gate::max_q_penalty_cost,
     &tarq_gate::max_q_penalty_cost_flag},
    {kMinimum, lp_row::kGateMinimumDischarge, 'G', kLpDown, 1.0, &tarq_gate::min_q_penalty_cost,
     &tarq_gate::min_q_penalty_cost_flag},
};

// The discharge columns of the gate at (t, s): kind 32 for a regular gate,
// 39 for a bypass gate.
LpColumnKind<4> discharge_kind(const tarq_gate& gate) {
  return gate.special_type == kBypassGate ? lp_col::kBypassDischarge : lp_col::kGateDischarge;
}

std::string step_text(const tarq_sys& system, int t) {
  return format_date(step_time_string(&system, t).c_str(), "%D/%M %2.2h:%2.2m");
}

// A fixed flow outside a hard limit is reported; the build goes on with it.
void report_fixed_flow_limits(tarq_sys& system, const tarq_gate& gate, double flow, int t, int s) {
  const std::optional<double> max_flow = gate_value(gate.max_flow, gate.max_flow_flag, t, s);
  if (max_flow && !gate_penalty_active(system, gate, kMaximum, t, s) && flow > *max_flow) {
    TARQ_mess_print_mess(&system, kMessageGateSettingAboveMaxFlow, gate.name.c_str(), step_text(system, t).c_str(),
                         flow, *max_flow);
  }
  const std::optional<double> min_flow = gate_value(gate.min_flow, gate.min_flow_flag, t, s);
  if (min_flow && !gate_penalty_active(system, gate, kMinimum, t, s) && flow < *min_flow) {
    TARQ_mess_print_mess(&system, kMessageGateSettingBelowMinFlow, gate.name.c_str(), step_text(system, t).c_str(),
                         flow, *min_flow);
  }
}

// The right-hand sides of the penalty rows that exist: the limits measured
// from the point p.
void penalty_row_limits(LpBuilder& lp, const tarq_gate& gate, int t, int s, double point) {
  const int g = gate_index(gate);
  const int max_row = lp.find(lp_row::kGateMaximumDischarge, t, s, g);
  // The segments sum to discharge less point, so the limit is reduced by the point too: with a
  // maximum volume of 30 and a point of 25, the segments less the penalty column may reach 5.
  if (max_row >= 0) lp.set_rhs(max_row, lp.flow_to_volume(t, lp_value_or(gate.max_flow.get(), t, s, 0.0)) - point);
  const int min_row = lp.find(lp_row::kGateMinimumDischarge, t, s, g);
  if (min_row >= 0) lp.set_rhs(min_row, lp.flow_to_volume(t, lp_value_or(gate.min_flow.get(), t, s, 0.0)) - point);
}

void penalty_row_terms(LpBuilder& lp, const tarq_gate& gate, int t, int s, int column) {
  const int g = gate_index(gate);
  for (const int row : {lp.find(lp_row::kGateMinimumDischarge, t, s, g), lp.find(lp_row::kGateMaximumDischarge, t, s, g)}) {
    if (row >= 0) lp.add_element(row, column, 1.0);
  }
}

// The ramping rows when a change of discharge costs (the setting
// "gate_ramp_cost") or is limited at the step.
void ramping(tarq_sys& system, const tarq_gate& gate, const ObjectRecord* record, int t, int s) {
  const bool ramping = system.settings->gate_ramp_cost > 0.0 ||
                       gate_value(gate.ramping_up, gate.ramping_up_flag, t, s).has_value() ||
                       gate_value(gate.ramping_down, gate.ramping_down_flag, t, s).has_value();
  if (ramping) TARQ_gate_ramping_rows(system, record, t, s);
}

// What every builder of a gate below a reservoir starts from.
struct GateStep {
  tarq_sys& system;
  tarq_gate& gate;
  const tarq_reservoir& above;
  int t;
  int s;
  // Found once per step and used for columns and point alike, so that both reach the same rows
  // with the same shares.
  GateArrivals arrivals;
};

// Schedule flag 3: the upstream level keeps the upstream level above the
// downstream one. The weir limit makes that a row on both storages.
void weir_discharge_limit(LpBuilder& lp, const GateStep& step) {
  const tarq_reservoir* below = gate_reservoir_below(step.gate);
  if (below == nullptr || below->record == nullptr || below->record->n_inputs != 1) return;
  const double v1 = gate_storage(step.above, step.t, step.s);
  const double v2 = gate_storage(*below, step.t, step.s);
  const double h1 = reservoir_level_from_volume(step.above, v1);
  const double h2 = reservoir_level_from_volume(*below, v2);
  if (h1 - h2 <= 0.0) return;
  // Slopes in level per Mm3 by a forward difference at the current storages; the row is accurate
  // only near them.
  const double s1 = (reservoir_level_from_volume(step.above, v1 + kWeirVolumeStep) - h1) / kWeirVolumeStep;
  const double s2 = (reservoir_level_from_volume(*below, v2 + kWeirVolumeStep) - h2) / kWeirVolumeStep;
  const int row = lp.add(lp_row::kWeirDischargeLimit, step.t, step.s, gate_index(step.gate));
  lp.set_sense(row, 'G');
  // Comes from h1 + s1 (V1 - v1) >= h2 + s2 (V2 - v2) with the constants moved right. With v1 10,
  // h1 100, s1 0.5, v2 4, h2 98 and s2 1 it is 5 - 2 - 4 = -1; the point gives 5 - 4 = 1, a slack
  // equal to the level difference of 2.
  lp.set_rhs(row, v1 * s1 - (h1 - h2) - v2 * s2);
  lp.add_element(row, reservoir_storage_column(lp, step.above, step.t, step.s), s1);
  lp.add_element(row, reservoir_storage_column(lp, *below, step.t, step.s), -s2);
}

// The free gate: segments from the point down to the minimum and up to the
// capacity, filled in order of cost.
void free_gate(LpBuilder& lp, GateStep& step, double level) {
  tarq_gate& gate = step.gate;
  const int t = step.t;
  const int s = step.s;
  double point_flow = gate_discharge(gate, t, s);
  double capacity = TARQ_gate_max_capacity(step.system, gate);
  bool penalties_built = false;
  if (const std::optional<double> max_flow = gate_value(gate.max_flow, gate.max_flow_flag, t, s)) {
    if (gate_penalty_active(step.system, gate, kMaximum, t, s)) {
      // The penalty row prices flow above the maximum, so the columns need room beyond it. Only a
      // `max_discharge` left at its default widens the capacity.
      if (gate.max_discharge == kCapacityNotGiven) capacity *= 10.0;
      TARQ_gate_q_penalty_rows(step.system, gate, t, s);
      penalties_built = true;
    } else if (*max_flow < gate.max_discharge) {
      capacity = *max_flow;
    }
  }
  double minimum = 0.0;
  const std::optional<double> min_flow = gate_value(gate.min_flow, gate.min_flow_flag, t, s);
  if (min_flow && !gate_penalty_active(step.system, gate, kMinimum, t, s)) {
    minimum = *min_flow;
    // A point below a hard minimum would lie outside the range of the columns. It is raised and
    // stored, so that the merge row later reads the same point.
    if (minimum > point_flow) {
      point_flow = minimum;
      gate_store_discharge(step.system, gate, t, s, minimum);
    }
  } else if (!penalties_built && gate_penalty_applies(step.system, gate, kMinimum, t, s)) {
    // One call builds both penalty rows, so it is skipped when the maximum has already asked for
    // them.
    TARQ_gate_q_penalty_rows(step.system, gate, t, s);
  }
  const bool level_limited = gate_schedule_flag(gate, t, s) == kLevelFlowLimit;
  double proportional = 0.0;
  if (level_limited) {
    const GateFixedFlow limit =
        TARQ_gate_level_flow(step.system, gate, t, s, step.above, level, gate_level_below(gate, t, s));
    capacity = std::min(capacity, limit.flow);
    proportional = limit.proportional;
  }
  const int count = TARQ_gate_type_segments(step.system, gate.special_type);
  const double point = lp.flow_to_volume(t, point_flow);
  const double min_volume = lp.flow_to_volume(t, minimum);
  const double length = count > 0 ? (lp.flow_to_volume(t, capacity) - min_volume) / count : 0.0;
  double room = minimum > 0.0 ? point - min_volume : point;
  gate_point_terms(lp, step.arrivals, point);
  penalty_row_limits(lp, gate, t, s, point);
  const double base_cost = TARQ_gate_type_cost(step.system, gate.special_type) + gate_fee(gate, t, s);
  const bool bypass = gate.special_type == kBypassGate;
  // `room` is how far the discharge may still fall below the point, and the cheapest segments use
  // it first. With minimum 0, capacity 30, three segments and point 15, the bounds are -10 to 0,
  // -5 to 5 and 0 to 10, together a discharge of 0 to 30.
  for (int k = 0; k < count; ++k) {
    const int column = lp.add(discharge_kind(gate), t, s, gate_index(gate), k);
    if (k == 0) lp.set_ref_value(column, point);
    gate_column_terms(lp, step.arrivals, column);
    penalty_row_terms(lp, gate, t, s, column);
    // The last bypass segment takes all the room left, unless that is three lengths or more. With
    // capacity 30, three segments and point 35, the first two use 20 and the last runs from -15 to
    // -5, so the discharge again spans 0 to 30.
    const bool below_point = length <= room && !(bypass && k == count - 1 && 3.0 * length > room);
    if (below_point) {
      lp.set_column(column, base_cost + kSegmentCostStep * k, 0.0, -length);
      room -= length;
    } else {
      lp.set_column(column, base_cost + kSegmentCostStep * k, length - room, -room);
      room = 0.0;
    }
  }
  if (level_limited && proportional == 0.0) weir_discharge_limit(lp, step);
}

// The level flow of a gate's first program: the proportional coefficient
// between the flows at the extreme levels instead of the point's.
void first_program_flow_row(LpBuilder& lp, const GateStep& step, int row, int storage) {
  const tarq_reservoir* below = gate_reservoir_below(step.gate);
  // The highest upstream level is paired with the lowest downstream one and the reverse, which
  // spans the widest range of level differences.
  const double below_low = below != nullptr ? reservoir_lrl(*below) : 0.0;
  const double below_high = below != nullptr ? reservoir_hrl(*below) : 0.0;
  const double high = TARQ_gate_level_flow(step.system, step.gate, step.t, step.s, step.above,
                                           reservoir_hrl(step.above), below_low).flow;
  const double low = TARQ_gate_level_flow(step.system, step.gate, step.t, step.s, step.above,
                                          reservoir_lrl(step.above), below_high).flow;
  const double unit = lp.flow_to_volume(step.t, 1.0);
  // A straight line in storage from `low` at 0 to `high` at `max_vol`: volumes of 10 and 50 over a
  // `max_vol` of 200 give 0.2. A `max_vol` of 0 gives a flat line.
  const double slope = step.above.max_vol != 0.0 ? (high - low) * unit / step.above.max_vol : 0.0;
  lp.add_element(row, storage, -slope);
  lp.set_rhs(row, low * unit);
}

// Enters a flow that is already decided. Without a storage coefficient it gets no column and is a
// constant on the right-hand sides; with one, a single unbounded column follows the upstream
// storage through an equality row.
void fixed_flow_gate(LpBuilder& lp, GateStep& step, const GateFixedFlow& fixed) {
  tarq_gate& gate = step.gate;
  const int t = step.t;
  const int s = step.s;
  if (fixed.proportional > 0.0) {
    const int column = lp.add(lp_col::kGateDischarge, t, s, gate_index(gate), 0);
    lp.set_column(column, 0.0, kLpInfinity, -kLpInfinity);
    lp.set_ref_value(column, fixed.flow);
    gate_column_terms(lp, step.arrivals, column);
    const int row = lp.add(lp_row::kGateFlow, t, s, gate_index(gate));
    lp.set_sense(row, 'E');
    lp.add_element(row, column, 1.0);
    const int storage = reservoir_storage_column(lp, step.above, t, s);
    if (step.system.test_model != 0) {
      first_program_flow_row(lp, step, row, storage);
    } else {
      // Gives column = a (V - V0), V0 being the storage at the point, so the column is 0 there.
      // With a 0.02, V0 50 and V 60 it is 0.2 Mm3.
      lp.add_element(row, storage, -fixed.proportional);
      lp.set_rhs(row, -fixed.proportional * gate_storage(step.above, t, s));
    }
  }
  report_fixed_flow_limits(step.system, gate, fixed.flow, t, s);
  gate_store_discharge(step.system, gate, t, s, fixed.flow);
  gate_point_terms(lp, step.arrivals, lp.flow_to_volume(t, fixed.flow));
}

// The gate's volume follows the upstream volume: gate volume =
// `lin_rel_a` x upstream volume + `lin_rel_b`.
void linear_relation_gate(LpBuilder& lp, GateStep& step) {
  tarq_gate& gate = step.gate;
  const int t = step.t;
  const int s = step.s;
  const double point = lp.flow_to_volume(t, gate_discharge(gate, t, s));
  const std::optional<double> min_flow = gate_value(gate.min_flow, gate.min_flow_flag, t, s);
  const std::optional<double> max_flow = gate_value(gate.max_flow, gate.max_flow_flag, t, s);
  double upper = lp.flow_to_volume(t, TARQ_gate_max_capacity(step.system, gate));
  if (max_flow) upper = std::min(upper, lp.flow_to_volume(t, *max_flow));
  // Bounds are changes from the point; without a minimum the gate can close, which is a change of
  // -point.
  const double lower = min_flow ? lp.flow_to_volume(t, *min_flow) - point : -point;
  const int column = lp.add(discharge_kind(gate), t, s, gate_index(gate), 0);
  lp.set_column(column, TARQ_gate_type_cost(step.system, gate.special_type) + gate_fee(gate, t, s), upper - point,
                lower);
  lp.set_ref_value(column, point);
  const int row = lp.add(lp_row::kGateFlow, t, s, gate_index(gate));
  lp.set_sense(row, 'E');
  lp.add_element(row, column, -1.0);
  lp.add_element(row, reservoir_storage_column(lp, step.above, t, s), gate.lin_rel_a);
  // Since the gate's volume is point + column, the relation becomes a V - column = point - b. With
  // a 0.1, b 2, V 50 and point 5, the side is 3 and the column 2, a volume of 7.
  lp.set_rhs(row, point - gate.lin_rel_b);
  gate_column_terms(lp, step.arrivals, column);
  gate_point_terms(lp, step.arrivals, point);
}

}  // namespace

void TARQ_gate_build_lp(tarq_sys& system, const ObjectRecord* above_record, const ObjectRecord* gate_record, int t,
                        int s) {
  tarq_gate& gate = gate_of_record(gate_record);
  if (gate.special_type == kSpillGate) return;
  const tarq_reservoir& above = reservoir_of_record(above_record);
  LpBuilder lp(system);
  // Water a fee takes the value of, and the water of bypass gates, is not
  // kept past the horizon.
  const bool kept = gate.special_type == kRegularGate && !gate_value(gate.discharge_fee, gate.discharge_fee_flag, t, s);
  const GateLateWater late = kept ? GateLateWater::kDelayRow : GateLateWater::kDropped;
  GateStep step{system, gate, above, t, s, gate_arrivals(system, gate, above, t, s, late, true)};
  if (TARQ_gate_is_deltameter(gate_record)) {
    TARQ_gate_deltameter_discharge_lp(system, gate, step.arrivals, t, s);
    ramping(system, gate, gate_record, t, s);
    return;
  }
  const double level = gate_level(above, t, s);
  const GateFixedFlow fixed = TARQ_gate_fixed_flow(system, gate, t, s, above, level);
  // The linear relation goes before a schedule or setting. A setting in force is enough for the
  // fixed branch, even when `fixed.found` is false.
  if (is_given(gate.lin_rel_a)) {
    linear_relation_gate(lp, step);
  } else if (fixed.found || gate_value(gate.setting, gate.setting_flag, t, s)) {
    fixed_flow_gate(lp, step, fixed);
  } else {
    free_gate(lp, step, level);
  }
  ramping(system, gate, gate_record, t, s);
  // Comes last because it reads the discharge the branch may have stored and looks up the columns
  // it added.
  if (system.settings->merge_blocks > 0 && t > 0) TARQ_gate_merge_row(system, gate, t, s);
}

void TARQ_gate_q_penalty_rows(tarq_sys& system, const tarq_gate& gate, int t, int s) {
  LpBuilder lp(system);
  const int g = gate_index(gate);
  for (const GatePenalty& penalty : kGatePenalties) {
    if (!gate_penalty_applies(system, gate, penalty.kind, t, s)) continue;
    const int row = lp.find_or_add(penalty.row, t, s, g);
    lp.set_sense(row, penalty.sense);
    const int column = lp.find_or_add(lp_col::kGateDischargePenalty, t, s, g, penalty.direction);
    const double cost = gate_value(gate.*penalty.cost, gate.*penalty.cost_flag, t, s)
                            .value_or(system.settings->plant_soft_q_penalty);
    // A negative cost on a column without an upper bound would let the program gain without limit,
    // so it is cut at 0.
    lp.set_column(column, std::max(0.0, cost), kLpInfinity, 0.0);
    lp.add_element(row, column, penalty.coefficient);
  }
}

// Decides whether step t joins the block before it and, if so, ties the two discharges. The
// block's range is kept on the gate, not per scenario, and restarts at t = 1, so one scenario must
// run through its steps before the next begins.
void TARQ_gate_merge_row(tarq_sys& system, tarq_gate& gate, int t, int s) {
  const int mode = system.settings->merge_blocks;
  if (mode <= 0 || t <= 0) return;
  const double now = gate_discharge(gate, t, s);
  const double before = gate_discharge(gate, t - 1, s);
  if (t == 1) {
    gate.merged_discharge_min_value = gate.merged_discharge_max_value = now;
  } else {
    gate.merged_discharge_min_value = std::min(gate.merged_discharge_min_value, now);
    gate.merged_discharge_max_value = std::max(gate.merged_discharge_max_value, now);
  }
  // A tolerance not given counts as -1 here only: the gate's series keeps
  // what the host gave.
  const double tolerance = lp_value_or(gate.block_merge_tolerance.get(), t, s, kToleranceNotGiven);
  bool merge = now == before && mode == 2;
  // With mode 1, a tolerance of 2 and discharges 10, 11.5 and 12.5 from step 1, the range is 1.5
  // at step 2, which merges, and 2.5 at step 3, which starts a new block at 12.5 without a row.
  if (tolerance >= gate.merged_discharge_max_value - gate.merged_discharge_min_value) {
    merge = merge || (gate.block_merge_tolerance != nullptr && mode == 1);
  } else {
    gate.merged_discharge_min_value = gate.merged_discharge_max_value = now;
  }
  if (!merge) return;
  LpBuilder lp(system);
  const int g = gate_index(gate);
  const int row = lp.add(lp_row::kGateMerge, t, s, g);
  lp.set_sense(row, 'E');
  // The columns are changes from the points, so equal discharges need x(t) - x(t - 1) = before -
  // now: with 12 now and 10 before, -2.
  lp.set_rhs(row, -(now - before));
  for (const auto kind : {lp_col::kGateDischarge, lp_col::kBypassDischarge}) {
    // All segments count, turned from volume into flow, because steps of different length hold
    // different volumes at the same discharge.
    for (const auto entry : lp.query(kind, t, s, g, kLpAny)) lp.add_element(row, entry.number, lp.volume_to_flow(t, 1.0));
    for (const auto entry : lp.query(kind, t - 1, s, g, kLpAny)) {
      lp.add_element(row, entry.number, -lp.volume_to_flow(t - 1, 1.0));
    }
  }
}
