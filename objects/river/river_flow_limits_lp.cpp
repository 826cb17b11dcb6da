// Limits on a river's upstream flow: minimum and maximum, ramping, the flow
// schedule and the merging of steps into blocks.
#include <cmath>
#include <memory>
#include <optional>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/river/river_families_lp.h"
#include "objects/river/river_lp.h"
#include "objects/river/river_topology.h"
#include "records/river/river.h"

namespace {

constexpr double kMinutesPerHour = 60.0;

// The river's cost series at (t, s), or the setting where the river has no
// series or the series gives no value at the step.
double cost_or_setting(const std::unique_ptr<TimeSeries>& series, int t, int s, double setting) {
  return lp_value_or(series.get(), t, s, setting);
}

// A row of `sense` with u(t) and a penalty column that relaxes it: + for a
// lower limit ('G'), - for an upper one ('L').
int penalised_row(LpBuilder& lp, LpRowKind<3> row_kind, LpColumnKind<3> penalty_kind, char sense, double rhs,
                  double cost, const tarq_river& river, int t, int s) {
  const int row = lp.add(row_kind, t, s, river.index);
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs);
  lp.add_element(row, river_upstream_column(lp, river, t, s), 1.0);
  const int penalty = lp.add(penalty_kind, t, s, river.index);
  lp.set_column(penalty, cost, kLpInfinity, 0.0);
  lp.add_element(row, penalty, sense == 'G' ? 1.0 : -1.0);
  return row;
}

// One ramping direction: the rise is bounded from above ('L'), the fall
// from below ('G').
struct RampingDirection {
  std::unique_ptr<TimeSeries> tarq_river::*limit;
  std::unique_ptr<TimeSeries> tarq_river::*flag;
  std::unique_ptr<TimeSeries> tarq_river::*cost;
  LpColumnKind<3> penalty;
  LpRowKind<3> row;
  char sense;
};

const RampingDirection kRampingDirections[] = {
    {&tarq_river::ramping_up, &tarq_river::ramping_up_flag, &tarq_river::ramping_up_penalty_cost,
     lp_col::kRiverRampUpPenalty, lp_row::kRiverRampingUp, 'L'},
    {&tarq_river::ramping_down, &tarq_river::ramping_down_flag, &tarq_river::ramping_down_penalty_cost,
     lp_col::kRiverRampDownPenalty, lp_row::kRiverRampingDown, 'G'},
};

// The ramping row of one direction at step t, when its limit is given
// there. At step 0 the flow before the start is the past flow's mean over
// the step's length.
void ramping_row(tarq_sys& system, LpBuilder& lp, const tarq_river& river, const RampingDirection& direction, int t,
                 int s) {
  const std::optional<double> limit =
      lp_given_value((river.*direction.limit).get(), t, s, (river.*direction.flag).get());
  if (!limit) return;
  const double sign = direction.sense == 'L' ? 1.0 : -1.0;
  const double hours = lp.step_hours(t > 0 ? t - 1 : 0);
  const double change = sign * hours * system.settings->ramp_scale_factor * *limit;
  const double cost = cost_or_setting(river.*direction.cost, t, s, system.settings->gate_ramp_penalty_cost);
  if (t == 0) {
    const double before = river.past_upstream_flow->history_average(-kMinutesPerHour * hours, 0.0);
    penalised_row(lp, direction.row, direction.penalty, direction.sense, before + change, cost, river, t, s);
    return;
  }
  const int row = penalised_row(lp, direction.row, direction.penalty, direction.sense, change, cost, river, t, s);
  lp.add_element(row, river_upstream_column(lp, river, t - 1, s), -1.0);
}

}  // namespace

void river_min_max_flow_rows(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const double setting = system.settings->river_flow_penalty_cost;
  for (int t = 0; t < lp.step_count(); ++t) {
    const double hours = lp.step_hours(t);
    if (const std::optional<double> minimum = lp_given_value(river.min_flow.get(), t, s, river.min_flow_flag.get())) {
      penalised_row(lp, lp_row::kRiverMinFlow, lp_col::kRiverMinFlowPenalty, 'G', *minimum,
                    cost_or_setting(river.min_flow_penalty_cost, t, s, setting) * hours, river, t, s);
    }
    double maximum = kValueNotGiven;
    if (river_max_flow_at(river, t, s, maximum) && is_given(maximum)) {
      penalised_row(lp, lp_row::kRiverMaxFlow, lp_col::kRiverMaxFlowPenalty, 'L', maximum,
                    cost_or_setting(river.max_flow_penalty_cost, t, s, setting) * hours, river, t, s);
    }
  }
}

void river_ramping_rows(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const int first = river.past_upstream_flow != nullptr ? 0 : 1;
  for (int t = first; t < lp.step_count(); ++t) {
    for (const RampingDirection& direction : kRampingDirections) ramping_row(system, lp, river, direction, t, s);
  }
}

void river_flow_schedule_rows(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const double setting = system.settings->river_flow_schedule_penalty_cost;
  for (int t = 0; t < lp.step_count(); ++t) {
    const std::optional<double> schedule = lp_given_value(river.flow_schedule.get(), t, s);
    if (!schedule) continue;
    const int row = lp.add(lp_row::kRiverFlowSchedule, t, s, river.index);
    lp.set_sense(row, 'E');
    lp.set_rhs(row, *schedule);
    lp.add_element(row, river_upstream_column(lp, river, t, s), 1.0);
    const double cost = cost_or_setting(river.flow_schedule_penalty_cost, t, s, setting) * lp.step_hours(t);
    for (const int j : {kLpUp, kLpDown}) {  // shortfall, excess
      const int deviation = lp.add(lp_col::kRiverFlowSchedulePenalty, t, s, j, river.index);
      lp.set_column(deviation, cost, kLpInfinity, 0.0);
      lp.add_element(row, deviation, j == kLpUp ? 1.0 : -1.0);
    }
  }
}

void river_flow_merge_rows(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  double block_flow = river_last_flow(river, 0, s);  // the last solved flow of the block's first step
  for (int t = 1; t < lp.step_count(); ++t) {
    const std::optional<double> tolerance = lp_given_value(river.flow_block_merge_tolerance.get(), t, s);
    if (!tolerance) continue;
    const double flow = river_last_flow(river, t, s);
    if (std::fabs(flow - block_flow) > *tolerance) {
      block_flow = flow;
      continue;
    }
    const int row = lp.add(lp_row::kRiverFlowMerge, t, s, river.index);
    lp.set_sense(row, 'E');
    lp.set_rhs(row, 0.0);
    lp.add_element(row, river_upstream_column(lp, river, t, s), 1.0);
    lp.add_element(row, river_upstream_column(lp, river, t - 1, s), -1.0);
  }
}
