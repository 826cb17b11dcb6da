// A tunnel's gate in the program: its opening column, the opening of the
// chosen state, the adjustment against the step before (split into paid up
// and down parts) and the deviation from the latest solution's opening.
#include <vector>

#include "core/tarq_sys.h"
#include "core/size_index.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "objects/tunnel/tunnel_lp_step.h"
#include "objects/tunnel/tunnel_network_lp.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// A curve of at least two points: the gate has positions to move between.
bool has_positions(const tarq_tunnel& tunnel) {
  return tunnel.gate_opening_curve != nullptr && tunnel.gate_opening_curve->point_count() >= 2;
}

// The initial opening as an opening factor: mapped through the curve when
// it has points.
double initial_opening_factor(const tarq_tunnel& tunnel) {
  const XY* curve = tunnel.gate_opening_curve.get();
  return curve != nullptr && !curve->empty() ? curve->y_at(false, tunnel.initial_opening) : tunnel.initial_opening;
}

// The opening equals the opening of the state that is on.
void opening_of_state(const TunnelLpStep& step, const tarq_tunnel& tunnel, int opening) {
  LpBuilder& lp = step.lp;
  const int row = lp.find_or_add(lp_row::kTunnelGateOpening, step.t, step.s, tunnel.table_index);
  lp.set_sense(row, 'E');
  lp.add_element(row, opening, 1.0);
  for (std::size_t i = 0; i < step.allowed.size(); ++i) {
    const double factor = step.net.state_openings[at(step.allowed[i])][at(tunnel.network_position)];
    lp.add_element(row, step.state_columns[i], -factor);
  }
}

// The adjustment is the change of the opening against the step before, or
// against the initial opening at step 0 when one is given (else 0); its up
// and down parts pay the adjustment cost.
void adjustment(const TunnelLpStep& step, const tarq_tunnel& tunnel, int opening) {
  LpBuilder& lp = step.lp;
  const int t = step.t;
  const int s = step.s;
  const int j = tunnel.table_index;
  const int change = lp.find_or_add(lp_col::kTunnelAdjustment, t, s, j);
  lp.set_bounds(change, -1.0, 1.0);
  const int row = lp.find_or_add(lp_row::kTunnelGateAdjustment, t, s, j);
  lp.set_sense(row, 'E');
  lp.add_element(row, change, 1.0);
  if (t >= 1) {
    lp.add_element(row, lp.find(lp_col::kTunnelOpening, t - 1, s, j), 1.0);
    lp.add_element(row, opening, -1.0);
  } else if (static_cast<int>(tunnel.initial_opening) != -1) {
    lp.add_element(row, opening, -1.0);
    lp.set_rhs(row, -initial_opening_factor(tunnel));
  } else {
    // The adjustment is 0; the opening stays in the row with a zero
    // coefficient so that a fixed opening is part of the program before the
    // next step refers to it.
    lp.add_element(row, opening, 0.0);
  }
  const double cost = lp_value_or(tunnel.gate_adjustment_cost.get(), t, s, 0.0);
  const int up = lp.find_or_add(lp_col::kTunnelAdjustmentUp, t, s, j);
  const int down = lp.find_or_add(lp_col::kTunnelAdjustmentDown, t, s, j);
  lp.set_column(up, cost, 1.0, 0.0);
  lp.set_column(down, cost, 1.0, 0.0);
  const int split = lp.find_or_add(lp_row::kTunnelGateAdjustmentSplit, t, s, j);
  lp.set_sense(split, 'E');
  lp.add_element(split, change, 1.0);
  lp.add_element(split, up, -1.0);
  lp.add_element(split, down, 1.0);
}

}  // namespace

void tunnel_opening_column(const TunnelLpStep& step, const tarq_tunnel& tunnel) {
  LpBuilder& lp = step.lp;
  const int column = lp.find_or_add(lp_col::kTunnelOpening, step.t, step.s, tunnel.table_index);
  if (has_positions(tunnel)) {
    const std::vector<double>& y = tunnel.gate_opening_curve->y();
    lp.set_bounds(column, y.front(), y.back());
  } else {
    lp.set_bounds(column, 1.0, 1.0);
  }
  if (tunnel.continuous_gate == 0) return;
  const std::optional<double> scheduled = lp_given_value(tunnel.gate_opening_schedule.get(), step.t, step.s);
  if (!scheduled) return;
  const double opening = tunnel_mapped_opening(tunnel, *scheduled);
  lp.set_bounds(column, opening, opening);
}

void tunnel_gate_rows(const TunnelLpStep& step, const tarq_tunnel& tunnel) {
  const int opening = step.lp.find(lp_col::kTunnelOpening, step.t, step.s, tunnel.table_index);
  if (has_positions(tunnel) && tunnel.continuous_gate == 0) opening_of_state(step, tunnel, opening);
  adjustment(step, tunnel, opening);
}

void tunnel_gate_deviation_rows(tarq_sys& system, const tarq_tunnel& tunnel, int t, int s) {
  LpBuilder lp(system);
  const int j = tunnel.table_index;
  const double latest = get_series_value(tunnel.gate_opening, t, s);
  const double opening = tunnel.gate_opening_curve != nullptr ? tunnel.gate_opening_curve->y_at(false, latest) : latest;
  const int row = lp.find_or_add(lp_row::kTunnelGateIterationDeviation, j, t, s);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, opening);
  lp.add_element(row, lp.find_or_add(lp_col::kTunnelOpening, t, s, j), 1.0);
  const double cost = lp_value_or(tunnel.gate_iteration_deviation_cost.get(), t, s, 0.0);
  lp.add_penalty_pair(lp_col::kTunnelGateIterationDeviation, LpPenalty{row, cost, cost}, j, t, s);
}
