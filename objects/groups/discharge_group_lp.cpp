/*
 * Adds the rows and columns that steer a discharge group's combined water release in one scenario.
 * The build function walks the steps in rising order: it first ties one volume column per step to
 * the members' flows, then builds the accumulated deviation with its bands, the minimum and
 * maximum, and the ramping on that column. The average rows follow once every step has its column.
 * These later rows look the column up by key, and add_if silently leaves out a column that is not
 * found, so this order has to stay.
 */
#include "objects/groups/discharge_group_lp.h"

#include <memory>
#include <optional>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "objects/gate/gate_fixed_flow.h"
#include "objects/gate/gate_lp_common.h"
#include "records/gate/gate.h"
#include "records/groups/discharge_group.h"
#include "records/plant/plant.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"

namespace {

constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;
constexpr double kTargetVolumePerHour = 0.0036;  // Mm3 of 1 m3/s over an hour
constexpr double kSecondsPerHour = 3600.0;

double default_cost(const tarq_sys& system) { return system.settings->discharge_group_penalty_cost; }

// The minimum and maximum discharge per step, each with its penalty column.
struct GroupLimit {
  std::unique_ptr<TimeSeries> tarq_discharge_group::*limit;
  std::unique_ptr<TimeSeries> tarq_discharge_group::*flag;
  std::unique_ptr<TimeSeries> tarq_discharge_group::*cost;
  LpColumnKind<3> penalty;
  LpRowKind<3> row;
  char sense;
};

const GroupLimit kGroupLimits[] = {
    {&tarq_discharge_group::min_discharge_m3s, &tarq_discharge_group::min_discharge_m3s_flag,
     &tarq_discharge_group::min_discharge_penalty_cost, lp_col::kDischargeGroupMinDischargePenalty,
     lp_row::kDischargeGroupMinDischarge, 'G'},
    {&tarq_discharge_group::max_discharge_m3s, &tarq_discharge_group::max_discharge_m3s_flag,
     &tarq_discharge_group::max_discharge_penalty_cost, lp_col::kDischargeGroupMaxDischargePenalty,
     lp_row::kDischargeGroupMaxDischarge, 'L'},
};

// Whether a limit holds at (t, s): the series is on there and gives a value;
// a step it leaves without a value has no limit.
bool flagged(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flags, int t, int s) {
  // The null test has to come first, since the series is dereferenced at the end; a step that is
  // flagged on but has no value gives false.
  return series != nullptr && series_flag_on(nullptr, flags.get(), t, s) && is_given(series->get_value(t, s));
}

double value(const std::unique_ptr<TimeSeries>& series, int t, int s) { return lp_value_or(series.get(), t, s, 0.0); }

// The cost of a penalty column: the group's cost series where it gives a
// value at the step (divided by `scale`), else the setting unchanged.
double penalty_cost(const tarq_sys& system, const std::unique_ptr<TimeSeries>& series, int t, int s,
                    double scale = 1.0) {
  const std::optional<double> own = lp_given_value(series.get(), t, s);
  return own ? *own / scale : default_cost(system);
}

int penalty_column(LpBuilder& lp, int column, double cost) {
  // The bounds are 0 to infinity: a violation can grow as far as needed but cannot go negative,
  // which would tighten the limit instead of relaxing it.
  lp.set_column(column, cost, kLpInfinity, 0.0);
  return column;
}

int actual(const LpBuilder& lp, const tarq_discharge_group& group, int t, int s) {
  return lp.find(lp_col::kDischargeGroupActualDischarge, t, s, group.index);
}

void add_if(LpBuilder& lp, int row, int column, double coefficient) {
  if (column >= 0) lp.add_element(row, column, coefficient);
}

void add_all(LpBuilder& lp, int row, const LpQueryView& found, double coefficient) {
  for (const auto entry : found) lp.add_element(row, entry.number, coefficient);
}

void plant_terms(LpBuilder& lp, int row, const tarq_plant& plant, int t, int s) {
  const int p = plant.record != nullptr ? plant.record->index : -1;
  if (p < 0) return;
  // Generator and pump columns are flows in m3/s while the sum row is in Mm3, so each is scaled by
  // the step's volume per unit of flow. The row reads A - members = gate points, hence generators
  // enter with minus and pumps, which take water back up, with plus.
  const double unit = lp.flow_to_volume(t, 1.0);
  add_all(lp, row, lp.query(lp_col::kGeneratorSumDischarge, t, s, p, kLpAny), -unit);
  add_all(lp, row, lp.query(lp_col::kPumpSumDischarge, t, s, p, kLpAny), unit);
}

// A gate's volume is its point plus its discharge columns: the point goes
// on the right-hand side.
void gate_terms(tarq_sys& system, LpBuilder& lp, int row, const ObjectRecord* record, int t, int s) {
  const tarq_gate& gate = *TARQ_gate_of(record);
  const tarq_reservoir* above = gate_reservoir_above(gate);
  const double level = above != nullptr ? gate_level(*above, t, s) : 0.0;
  const GateFixedFlow fixed = TARQ_gate_record_fixed_flow(system, record, t, s, level);
  // A fixed flow that is found wins even when it is 0; only without one does the gate's own
  // discharge count.
  const double point = fixed.found ? fixed.flow : gate_discharge(gate, t, s);
  lp.add_to_rhs(row, lp.flow_to_volume(t, point));
  const int g = record->index;
  if (gate.special_type == kSpillGate) {
    // Gate columns are volumes already, so they take -1 without the flow conversion used for
    // plants.
    add_if(lp, row, lp.find(lp_col::kGateSpillDischarge, t, s, g), -1.0);
  } else {
    const auto kind = gate.special_type == kBypassGate ? lp_col::kBypassDischarge : lp_col::kGateDischarge;
    add_all(lp, row, lp.query(kind, t, s, g, kLpAny), -1.0);
  }
}

// The historical discharge before step 0 over its length, when the group
// has one.
std::optional<double> history_before_start(const tarq_discharge_group& group, double hours) {
  // History is addressed in minutes relative to the start: a first step of 2 hours asks for the
  // window from -120 to 0.
  const HistoryValue history = TARQ_discharge_group_historical_discharge(group, -60.0 * hours, 0.0);
  if (!history.found) return std::nullopt;
  return history.value;
}

// One ramping direction: `up` limits the rise (row 'L'), else the fall.
void ramping_row(tarq_sys& system, LpBuilder& lp, const tarq_discharge_group& group, int t, int s, bool up,
                 double hours, std::optional<double> before) {
  const int g = group.index;
  const int d = up ? kLpUp : kLpDown;
  const auto& limit = up ? group.ramping_up_m3s : group.ramping_down_m3s;
  const auto& cost = up ? group.ramping_up_penalty_cost : group.ramping_down_penalty_cost;
  // The change allowed over the interval, in m3/s: a limit of 10 with 2 hours and a scale factor
  // of 1 permits 20.
  const double change = value(limit, t, s) * hours * system.settings->ramp_scale_factor;
  const int penalty = penalty_column(lp, lp.find_or_add(lp_col::kDischargeGroupRampingPenalty, t, s, g, d),
                                     penalty_cost(system, cost, t, s) * hours);
  const int row = lp.add(lp_row::kDischargeGroupRamping, t, s, g, d);
  lp.set_sense(row, up ? 'L' : 'G');
  // The row compares flows, not volumes: each volume is converted with the length of its own step,
  // so steps of unequal length stay comparable.
  add_if(lp, row, actual(lp, group, t, s), lp.volume_to_flow(t, 1.0));
  lp.add_element(row, penalty, up ? -1.0 : 1.0);
  if (t > 0) {
    add_if(lp, row, actual(lp, group, t - 1, s), -lp.volume_to_flow(t - 1, 1.0));
    lp.set_rhs(row, up ? change : -change);
  } else {
    // The known earlier flow moves to the right-hand side. With 30 before and a change of 20, the
    // flow may rise to 50 or fall to 10 without penalty. The value must be present here; the
    // caller returns early at step 0 when there is no history.
    lp.set_rhs(row, up ? change + *before : *before - change);
  }
}

// The rows of one average-discharge curve set: maximum (d = 1) or minimum.
void average_rows(tarq_sys& system, LpBuilder& lp, const tarq_discharge_group& group, const XYT& curves, double cost,
                  bool maximum, int s) {
  const int g = group.index;
  const int d = maximum ? kLpUp : kLpDown;
  const double hours_per_unit = step_hours(system.time_resolution->time_unit, 1);
  for (int i = 0; i < curves.size(); ++i) {
    const int c = curves.time_index_at(i);
    const double start_minutes = 60.0 * hours_per_unit * step_offset(&system, c);
    const XY& curve = curves.curve_at(i);
    for (int j = 0; j < curve.point_count(); ++j) {
      const double minutes = curve.x()[j];
      TimeStepSpan span;
      TARQ_find_time_step(&span, &system, (start_minutes + minutes) / 60.0);
      // The period ends x minutes after the start of step c, converted to hours for the lookup. A
      // negative index makes the sum run through the last step; otherwise the step found is itself
      // left out, so only steps c to end - 1 count.
      const int end = span.index < 0 ? lp.step_count() : span.index;
      const int whole = static_cast<int>(minutes);
      const int row = lp.add(lp_row::kDischargeGroupAverageDischarge, j, s, whole, c, g, d);
      lp.set_sense(row, maximum ? 'L' : 'G');
      // Average flow times duration, as a volume: 120 minutes at 50 m3/s is 120 * 50 * 60 / 1e6 =
      // 0.36 Mm3.
      lp.set_rhs(row, minutes * curve.y()[j] * 60.0 / 1e6);
      for (int step = c; step < end; ++step) add_if(lp, row, actual(lp, group, step, s), 1.0);
      // A period within the step it starts in sums no step.
      if (end <= c) lp.allow_empty_row(row);
      // Without a given cost the row gets no penalty column and binds as a hard limit.
      if (!is_given(cost)) continue;
      const int penalty = lp.find_or_add(lp_col::kDischargeGroupAverageDischargePenalty, j, s, whole, c, g, d);
      // Turns a cost per m3/s held for one hour into a cost per Mm3, the unit of the row: a cost
      // of 0.36 becomes 1e6 * 0.36 / 3600 = 100.
      penalty_column(lp, penalty, 1e6 * cost / kSecondsPerHour);
      lp.add_element(row, penalty, maximum ? -1.0 : 1.0);
    }
  }
}

}  // namespace

// The group's own series wins outright, and member histories are then not read. Otherwise found
// turns true with the first member that has a history, so a sum of 0 from real data stays distinct
// from having no history, a difference that ramping at step 0 depends on.
HistoryValue TARQ_discharge_group_historical_discharge(const tarq_discharge_group& group, double from, double to) {
  if (group.historical_discharge != nullptr) {
    return {true, group.historical_discharge->history_average(from, to)};
  }
  HistoryValue sum;
  for (const tarq_plant* plant : group.plants) {
    const HistoryValue part = TARQ_plant_historical_discharge_average(*plant, from, to);
    if (!part.found) continue;
    sum.found = true;
    sum.value += part.value;
  }
  for (const tarq_river* river : group.rivers) {
    if (river->past_upstream_flow == nullptr) continue;
    sum.found = true;
    sum.value += river->past_upstream_flow->history_average(from, to);
  }
  return sum;
}

void TARQ_discharge_group_actual_discharge_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s) {
  LpBuilder lp(system);
  const int column = lp.find_or_add(lp_col::kDischargeGroupActualDischarge, t, s, group.index);
  // The net discharge is free in sign, because pumps can move more water up than the other members
  // release.
  lp.set_column(column, 0.0, kLpInfinity, -kLpInfinity);
  const int row = lp.add(lp_row::kDischargeGroupDischargeSum, t, s, group.index);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  lp.add_element(row, column, 1.0);
  for (const tarq_plant* plant : group.plants) plant_terms(lp, row, *plant, t, s);
  for (const ObjectRecord* gate : group.gates) gate_terms(system, lp, row, gate, t, s);
  const double unit = lp.flow_to_volume(t, 1.0);
  for (const tarq_river* river : group.rivers) add_if(lp, row, lp.find(lp_col::kRiverDownstreamFlow, t, s, river->index), -unit);
  for (const tarq_tunnel* tunnel : group.tunnels) {
    if (tunnel->record != nullptr) add_if(lp, row, lp.find(lp_col::kTunnelFlow, t, s, tunnel->record->index), -unit);
  }
}

void TARQ_discharge_group_deviation_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s) {
  LpBuilder lp(system);
  const int g = group.index;
  const int deviation = lp.find_or_add(lp_col::kDischargeGroupAccumulatedDeviation, t, s, g);
  lp.set_column(deviation, 0.0, kLpInfinity, -kLpInfinity);
  const int row = lp.add(lp_row::kDischargeGroupAccumulatedDeviation, t, s, g);
  lp.set_sense(row, 'E');
  // The row reads D_t - D_(t-1) - A_t = -target volume. A target of 100 m3/s over 2 hours gives
  // 0.0036 * 2 * 100 = 0.72 Mm3, so a release of 0.5 lowers the deviation by 0.22.
  double rhs = -kTargetVolumePerHour * lp.step_hours(t) * value(group.weighted_discharge_m3s, t, s);
  lp.add_element(row, deviation, 1.0);
  if (t > 0) {
    add_if(lp, row, lp.find(lp_col::kDischargeGroupAccumulatedDeviation, t - 1, s, g), -1.0);
  } else {
    rhs += group.initial_deviation_mm3;
  }
  add_if(lp, row, actual(lp, group, t, s), -1.0);
  lp.set_rhs(row, rhs);
}

void TARQ_discharge_group_upper_band_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s) {
  LpBuilder lp(system);
  const int g = group.index;
  const int row = lp.add(lp_row::kDischargeGroupUpperMaxAccumulatedDeviation, t, s, g);
  // As an equality the row reads D + slack - penalty = band. With a band of 2, a deviation of 1.5
  // leaves a slack of 0.5 at no cost, and one of 2.6 needs a penalty of 0.6.
  lp.set_sense(row, 'E');
  lp.set_rhs(row, value(group.max_accumulated_deviation_mm3_up, t, s));
  add_if(lp, row, lp.find(lp_col::kDischargeGroupAccumulatedDeviation, t, s, g), 1.0);
  lp.add_element(row, penalty_column(lp, lp.find_or_add(lp_col::kDischargeGroupSlack, t, s, g, kLpUp), 0.0), 1.0);
  const double cost = penalty_cost(system, group.penalty_cost_up_per_mm3, t, s);
  lp.add_element(row, penalty_column(lp, lp.find_or_add(lp_col::kDischargeGroupPenalty, t, s, g, kLpUp), cost), -1.0);
}

void TARQ_discharge_group_lower_band_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s) {
  LpBuilder lp(system);
  const int g = group.index;
  const int row = lp.add(lp_row::kDischargeGroupLowerMaxAccumulatedDeviation, t, s, g);
  // The mirror of the upper band: D - slack + penalty = -band. With a band of 2, a deviation of 0
  // has a slack of 2, and one of -2.6 needs a penalty of 0.6.
  lp.set_sense(row, 'E');
  lp.set_rhs(row, -value(group.max_accumulated_deviation_mm3_down, t, s));
  add_if(lp, row, lp.find(lp_col::kDischargeGroupAccumulatedDeviation, t, s, g), 1.0);
  lp.add_element(row, penalty_column(lp, lp.find_or_add(lp_col::kDischargeGroupSlack, t, s, g, kLpDown), 0.0), -1.0);
  const double cost = penalty_cost(system, group.penalty_cost_down_per_mm3, t, s);
  lp.add_element(row, penalty_column(lp, lp.find_or_add(lp_col::kDischargeGroupPenalty, t, s, g, kLpDown), cost), 1.0);
}

void TARQ_discharge_group_min_max_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s) {
  LpBuilder lp(system);
  const int g = group.index;
  const double unit = lp.flow_to_volume(t, 1.0);
  for (const GroupLimit& limit : kGroupLimits) {
    if (!flagged(group.*limit.limit, group.*limit.flag, t, s)) continue;
    // Dividing by the step's volume per m3/s turns a series cost per m3/s into one per Mm3, the
    // unit of the penalty column; in a one-hour step a cost of 36 becomes 36 / 0.0036 = 10000.
    const double cost = penalty_cost(system, group.*limit.cost, t, s, unit);
    const int penalty = penalty_column(lp, lp.find_or_add(limit.penalty, t, s, g), cost);
    const int row = lp.add(limit.row, t, s, g);
    lp.set_sense(row, limit.sense);
    lp.set_rhs(row, lp.flow_to_volume(t, value(group.*limit.limit, t, s)));
    add_if(lp, row, actual(lp, group, t, s), 1.0);
    lp.add_element(row, penalty, limit.sense == 'G' ? 1.0 : -1.0);
  }
}

void TARQ_discharge_group_ramping_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s) {
  LpBuilder lp(system);
  // The change from step t - 1 to t is measured over the length of the earlier step; step 0 uses
  // its own length, for the history window as well.
  const double hours = lp.step_hours(t > 0 ? t - 1 : 0);
  std::optional<double> before;
  if (t == 0) {
    before = history_before_start(group, hours);
    if (!before) return;
  }
  if (flagged(group.ramping_up_m3s, group.ramping_up_m3s_flag, t, s)) {
    ramping_row(system, lp, group, t, s, true, hours, before);
  }
  if (flagged(group.ramping_down_m3s, group.ramping_down_m3s_flag, t, s)) {
    ramping_row(system, lp, group, t, s, false, hours, before);
  }
}

void TARQ_discharge_group_average_lp(tarq_sys& system, const tarq_discharge_group& group, int s) {
  LpBuilder lp(system);
  if (group.max_average_discharge != nullptr && !group.max_average_discharge->empty()) {
    average_rows(system, lp, group, *group.max_average_discharge, group.max_average_discharge_penalty_cost, true, s);
  }
  if (group.min_average_discharge != nullptr && !group.min_average_discharge->empty()) {
    average_rows(system, lp, group, *group.min_average_discharge, group.min_average_discharge_penalty_cost, false, s);
  }
}

void TARQ_discharge_group_build_lp(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const auto& owned : system.discharge_groups) {
    const tarq_discharge_group& group = *owned;
    // Without members the sum row would fix the discharge at 0, and a positive minimum could then
    // be met only by paying its penalty.
    if (!TARQ_discharge_group_has_members(group)) continue;
    const bool bands = group.max_accumulated_deviation_mm3_up != nullptr ||
                       group.max_accumulated_deviation_mm3_down != nullptr;
    for (int t = 0; t < lp.step_count(); ++t) {
      TARQ_discharge_group_actual_discharge_lp(system, group, t, s);
      if (bands) {
        // The deviation row is made at every step, even where both band flags are off, because
        // each deviation builds on the one before. After a gap the next row would lose the balance
        // carried so far.
        TARQ_discharge_group_deviation_lp(system, group, t, s);
        if (flagged(group.max_accumulated_deviation_mm3_up, group.max_accumulated_deviation_mm3_up_flag, t, s)) {
          TARQ_discharge_group_upper_band_lp(system, group, t, s);
        }
        if (flagged(group.max_accumulated_deviation_mm3_down, group.max_accumulated_deviation_mm3_down_flag, t, s)) {
          TARQ_discharge_group_lower_band_lp(system, group, t, s);
        }
      }
      if (group.min_discharge_m3s != nullptr || group.max_discharge_m3s != nullptr) {
        TARQ_discharge_group_min_max_lp(system, group, t, s);
      }
      if (group.ramping_up_m3s != nullptr || group.ramping_down_m3s != nullptr) {
        TARQ_discharge_group_ramping_lp(system, group, t, s);
      }
    }
    TARQ_discharge_group_average_lp(system, group, s);
  }
}
