#include "results/waterways/river_results.h"

#include <cmath>
#include <functional>
#include <memory>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/river/river_hydraulics.h"
#include "objects/river/river_topology.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

constexpr int kUp = 1;
constexpr int kDown = 0;

bool has_curves(const std::unique_ptr<XYN>& family) { return family != nullptr && !family->empty(); }

// The gate that passes the solved flow: followed from the flow at the
// upstream level mixed over the step when the gate is optimised, set by the
// schedule when it holds a value, else the river bottom and position 0.
void gate_results(tarq_sys& system, tarq_river& river, int t, int s, double flow) {
  double level = river.upstream_elevation;
  double position = 0.0;
  if (river_gate_is_optimizable(river, t, s)) {
    double above = 0.0;
    if (river.upstream_reservoir != nullptr) {
      const TimeSeries* head = river.upstream_reservoir->head.get();
      above = (1.0 - river.implicit_factor) * result_value(head, t, s) +
              river.implicit_factor * result_value(head, t + 1, s);
    }
    level = river_gate_level_for_flow(river, above, flow);
    position = river_gate_position(river, level);
  } else if (river.gate_opening_schedule != nullptr) {
    position = river.gate_opening_schedule->get_value(t, s);
    level = river_gate_level(river, position);
  }
  set_result(system, river.gate_height, t, s, level);
  set_result(system, river.gate_position, t, s, position);
}

// Penalty costs of one step: cost x value of the river's columns, left
// unwritten where a column is missing.
void penalty_results(tarq_sys& system, const SolutionReader& read, tarq_river& river, int t, int s) {
  const int r = river.index;
  const auto put = [&](std::unique_ptr<TimeSeries>& slot, std::optional<double> value) {
    if (value) set_result(system, slot, t, s, *value);
  };
  put(river.min_flow_penalty, read.cost_value_if(lp_col::kRiverMinFlowPenalty, t, s, r));
  put(river.max_flow_penalty, read.cost_value_if(lp_col::kRiverMaxFlowPenalty, t, s, r));
  put(river.ramping_up_penalty, read.cost_value_if(lp_col::kRiverRampUpPenalty, t, s, r));
  put(river.ramping_down_penalty, read.cost_value_if(lp_col::kRiverRampDownPenalty, t, s, r));
  set_result(system, river.gate_ramping_penalty, t, s,
             read.cost_value(lp_col::kRiverGateRampingPenalty, t, s, kUp, r) +
                 read.cost_value(lp_col::kRiverGateRampingPenalty, t, s, kDown, r));
  put(river.gate_adjustment_penalty, read.cost_value_if(lp_col::kRiverGateAdjustment, t, s, r));
  set_result(system, river.peak_flow_penalty, t, s, 0.0);
  double flow_cost = 0.0;
  if (river.flow_cost_curve != nullptr) {
    flow_cost = read.sum_cost_values(lp_col::kRiverAbsFlowSeg, t, s, r, kLpAny);
  } else if (river.flow_cost != nullptr || river.flow_cost_const > 0.0) {
    flow_cost = read.cost_value(lp_col::kRiverAbsFlow, t, s, r);
  }
  set_result(system, river.flow_penalty, t, s, flow_cost);
  set_result(system, river.flow_schedule_penalty, t, s,
             read.sum_cost_values(lp_col::kRiverFlowSchedulePenalty, t, s, kLpAny, r));
}

// Simpson's rule over a step for a flow of the levels at its start, middle
// and end.
double simpson(const std::function<double(double, double)>& flow, double a0, double a1, double b0, double b1) {
  return (flow(a0, b0) + 4.0 * flow(0.5 * (a0 + a1), 0.5 * (b0 + b1)) + flow(a1, b1)) / 6.0;
}

// The flow the river's own description gives from the levels over step t;
// `flow` where it has none.
double physical_flow(const tarq_river& river, int t, int s, double flow) {
  const tarq_reservoir* above = river.upstream_reservoir;
  if (above == nullptr) return flow;
  const double a0 = result_value(above->head, t, s);
  const double a1 = result_value(above->head, t + 1, s);
  const tarq_reservoir* below = river.downstream_reservoir;
  // For flows that depend on the level below too (a reservoir below given).
  const auto over_both_levels = [&](const std::function<double(double, double)>& flow_of) {
    return simpson(flow_of, a0, a1, result_value(below->head, t, s), result_value(below->head, t + 1, s));
  };
  if (below != nullptr &&
      (has_curves(river.delta_head_ref_up_flow_curve) || has_curves(river.delta_head_ref_down_flow_curve))) {
    return over_both_levels([&river](double up, double down) { return river_delta_head_flow(river, up, down); });
  }
  if (has_curves(river.up_head_flow_curve)) {
    const double position = result_value(river.gate_position, t, s);
    return simpson([&river, position](double up, double) { return river_up_head_flow(river, up, position); }, a0, a1,
                   0.0, 0.0);
  }
  if (river.width_depth_curve != nullptr && !river.width_depth_curve->empty()) {
    const double crest = result_value(river.gate_height, t, s);
    // A submerged weir's flow depends on the level below too and runs back
    // when that level is the higher one; the free crest's would not.
    if (below != nullptr && river.submerged_weir != 0) {
      return over_both_levels(
          [&river, crest](double up, double down) { return river_submerged_weir_flow(river, up, down, crest); });
    }
    return simpson([&river, crest](double up, double) { return river_flow_from_levels(river, up, crest); }, a0, a1,
                   0.0, 0.0);
  }
  return flow;
}

void river_results(tarq_sys& system, const SolutionReader& read, tarq_river& river, int s) {
  const int r = river.index;
  const int steps = read.lp().step_count();
  int peak_step = -1;
  double peak = -1.0;
  for (int t = 0; t < steps; ++t) {
    const double flow = read.value(lp_col::kRiverUpstreamFlow, t, s, r);
    set_result(system, river.flow, t, s, flow);
    set_result(system, river.downstream_flow, t, s, read.value(lp_col::kRiverDownstreamFlow, t, s, r));
    gate_results(system, river, t, s, flow);
    const std::optional<double> solver_height = read.value_if(lp_col::kRiverApproximateGateHeight, t, s, r);
    set_result(system, river.solver_gate_height, t, s,
               solver_height ? *solver_height : result_value(river.gate_height, t, s));
    penalty_results(system, read, river, t, s);
    if (std::fabs(flow) >= peak) {
      peak = std::fabs(flow);
      peak_step = t;
    }
  }
  if (peak_step >= 0 && read.column(lp_col::kRiverPeakFlow, s, r) >= 0) {
    set_result(system, river.peak_flow_penalty, peak_step, s, read.sum_cost_values(lp_col::kRiverPeakFlowSeg, s, r, kLpAny));
  }
  for (int t = 0; t < steps; ++t) {
    set_result(system, river.physical_flow, t, s, physical_flow(river, t, s, result_value(river.flow, t, s)));
  }
  river.delayed_water_vol =
      read.value(lp_col::kRiverDelayedWater, s, r) + river.delayed_water_vol_from_historic_flow;
}

}  // namespace

void TARQ_river_results(tarq_sys* system, const double* x, int s) {
  const SolutionReader read(*system, x);
  for (const auto& river : system->rivers) river_results(*system, read, *river, s);
}
