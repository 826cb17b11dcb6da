// The program of one tunnel network at one step: tunnel columns, tunnel
// flows in the reservoir balances, the state columns, the rows that stop a
// plant in the states that cut it off, the network's flows per allowed
// state, and per tunnel its gate rows, flow limits, start
// pressure and linear flow model.
#include "objects/tunnel/tunnel_network_lp.h"

#include <cmath>
#include <vector>

#include "core/object_record.h"
#include "core/size_index.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "objects/river/time_delay_steps.h"
#include "objects/tunnel/tunnel_lp_step.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

void flow_column(const TunnelLpStep& step, const tarq_tunnel& tunnel) {
  const int column = step.lp.find_or_add(lp_col::kTunnelFlow, step.t, step.s, tunnel.table_index);
  step.lp.set_bounds(column, -kLpInfinity, kLpInfinity);
}

// The tunnel's flow leaves the balance of the network reservoir at its
// start in the step and reaches the one at its end after the tunnel's delay
// (not at all past the horizon); a tunnel ending in a reservoir outside the
// network fills it in the step.
void balance_terms(const TunnelLpStep& step) {
  LpBuilder& lp = step.lp;
  const TunnelNetwork& net = step.net;
  const double c = lp.flow_to_volume(step.t, 1.0);
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const int index = net.reservoirs[at(r)]->reservoir_index;
    const int node = net.reservoir_node[at(r)];
    for (int j = 0; j < net.n_tunnels; ++j) {
      const tarq_tunnel& tunnel = *net.tunnels[at(j)];
      const int flow = lp.find(lp_col::kTunnelFlow, step.t, step.s, tunnel.table_index);
      if (net.start_node[at(j)] == node) lp.add_element(lp.find(lp_row::kReservoirStorage, step.t, step.s, index), flow, c);
      if (net.end_node[at(j)] != node) continue;
      const int arrival = step.t + time_delay_steps(step.system, tunnel.time_delay, step.t);
      const int row = lp.find(lp_row::kReservoirStorage, arrival, step.s, index);
      if (row >= 0) lp.add_element(row, flow, -c);
    }
  }
  for (const tarq_tunnel* tunnel : net.tunnels) {
    const ObjectRecord* below = tunnel->record->n_outputs > 0 ? tunnel->record->outputs[0] : nullptr;
    if (below == nullptr || below->kind != HKW_RESERVOIR) continue;
    const auto* reservoir = static_cast<const tarq_reservoir*>(below->object);
    if (net.reservoir_position(reservoir) >= 0) continue;
    const int row = lp.find(lp_row::kReservoirStorage, step.t, step.s, TARQ_reservoir_index(below));
    lp.add_element(row, lp.find(lp_col::kTunnelFlow, step.t, step.s, tunnel->table_index), -c);
  }
}

// A gate whose opening curve has positions may be moved at (t, s) unless
// its adjustment-allowed series says otherwise there.
bool gate_may_move(const tarq_tunnel& tunnel, int t, int s) {
  if (tunnel.gate_opening_curve == nullptr || tunnel.gate_opening_curve->point_count() < 2) return false;
  return tunnel.adjustment_allowed == nullptr || get_series_value(tunnel.adjustment_allowed, t, s) == 1.0;
}

// One column per allowed state (binary when the full description chooses
// among several), exactly one of them on; where no gate may move, each
// state stays as it was in the step before.
void state_columns(TunnelLpStep& step) {
  LpBuilder& lp = step.lp;
  const TunnelNetwork& net = step.net;
  const int t = step.t;
  const int s = step.s;
  step.allowed = tunnel_network_allowed_states(step.system, net, t, s);
  const bool choose = step.allowed.size() > 1 && TARQ_is_full_mode(&step.system);
  const int exclusive = lp.find_or_add(lp_row::kTunnelStateExclusive, t, s, net.number);
  lp.set_sense(exclusive, 'E');
  lp.set_rhs(exclusive, 1.0);
  for (const int n : step.allowed) {
    const int column = lp.find_or_add(lp_col::kNetworkStateOnOff, t, s, net.number, n);
    lp.set_bounds(column, 0.0, 1.0);
    if (choose) lp.set_binary(column);
    lp.add_element(exclusive, column, 1.0);
    step.state_columns.push_back(column);
  }
  bool fixed = t >= 1;
  for (const tarq_tunnel* tunnel : net.tunnels) fixed = fixed && !gate_may_move(*tunnel, t, s);
  if (!fixed) return;
  for (std::size_t i = 0; i < step.allowed.size(); ++i) {
    const int before = lp.find(lp_col::kNetworkStateOnOff, t - 1, s, net.number, step.allowed[i]);
    if (before < 0) continue;
    const int row = lp.find_or_add(lp_row::kTunnelStateContinuous, t, s, net.number, step.allowed[i]);
    lp.set_sense(row, 'E');
    lp.add_element(row, step.state_columns[i], 1.0);
    lp.add_element(row, before, -1.0);
  }
}

// A state that closes every path from a plant's node to a reservoir (a
// continuous gate its schedule closes at the step counting as closed)
// leaves the plant's water nowhere to come from or go to: the tunnels'
// linear model carries none of it (the closed tunnels drop out of the
// network's solution). "Tunnel node balance" (t, s, network, plant node)
// stops the plant in such states: its units' discharge and upflow plus M
// on each of them stay within M, M the plant's relaxation.
void cut_off_plant_rows(const TunnelLpStep& step) {
  LpBuilder& lp = step.lp;
  const TunnelNetwork& net = step.net;
  for (int p = 0; p < net.n_plants; ++p) {
    const int node = net.plant_node[at(p)];
    if (node < 0) continue;
    std::vector<int> cut_off;
    for (std::size_t i = 0; i < step.allowed.size(); ++i) {
      if (!tunnel_network_plant_reaches_reservoir(net, p, step.allowed[i], step.t, step.s)) {
        cut_off.push_back(step.state_columns[i]);
      }
    }
    if (cut_off.empty()) continue;
    const tarq_plant& plant = *net.plants[at(p)];
    const std::vector<LpTerm> terms = plant_flow_terms(step, plant);
    if (terms.empty()) continue;
    const double m = tunnel_plant_relaxation(step, plant);
    const int row = lp.find_or_add(lp_row::kTunnelNodeBalance, step.t, step.s, net.number, node);
    lp.set_sense(row, 'L');
    lp.set_rhs(row, m);
    for (const LpTerm& term : terms) lp.add_element(row, term.column, std::abs(term.factor));
    for (const int column : cut_off) lp.add_element(row, column, m);
  }
}

// The tunnel flows of the selected state, and per allowed state the change
// of each tunnel's flow against them: [allowed state][tunnel position].
struct StateFlows {
  std::vector<double> base;
  std::vector<std::vector<double>> change;
};

StateFlows state_flows(TunnelLpStep& step) {
  TunnelNetwork& net = step.net;
  StateFlows flows;
  TARQ_solve_tunnel_network(step.system, net);
  flows.base = net.result_flows;
  const int selected = net.selected_state;
  for (const int n : step.allowed) {
    net.selected_state = n;
    TARQ_solve_tunnel_network(step.system, net);
    std::vector<double> change(at(net.n_tunnels));
    for (int j = 0; j < net.n_tunnels; ++j) change[at(j)] = net.result_flows[at(j)] - flows.base[at(j)];
    flows.change.push_back(std::move(change));
  }
  net.selected_state = selected;
  return flows;
}

// "Tunnel min flow" and "Tunnel max flow" where their series are given, each
// with a penalty column where its cost is given.
void flow_limit(const TunnelLpStep& step, const tarq_tunnel& tunnel, bool minimum) {
  LpBuilder& lp = step.lp;
  const int t = step.t;
  const int s = step.s;
  const int j = tunnel.table_index;
  const std::optional<double> limit = lp_given_value((minimum ? tunnel.min_flow : tunnel.max_flow).get(), t, s);
  if (!limit) return;
  const int row = minimum ? lp.find_or_add(lp_row::kTunnelMinFlow, t, s, j) : lp.find_or_add(lp_row::kTunnelMaxFlow, t, s, j);
  lp.set_sense(row, minimum ? 'G' : 'L');
  lp.set_rhs(row, *limit);
  lp.add_element(row, lp.find(lp_col::kTunnelFlow, t, s, j), 1.0);
  const auto& cost = minimum ? tunnel.min_flow_penalty_cost : tunnel.max_flow_penalty_cost;
  const std::optional<double> price = lp_given_value(cost.get(), t, s);
  if (!price) return;
  const int penalty = lp.find_or_add(lp_col::kTunnelFlowPenalty, t, s, j, minimum ? kLpDown : kLpUp);
  lp.set_column(penalty, *price * lp.step_hours(t), kLpInfinity, 0.0);
  lp.add_element(row, penalty, minimum ? 1.0 : -1.0);
}

void tunnel_rows(const TunnelLpStep& step, const tarq_tunnel& tunnel, const StateFlows& flows) {
  const int j = tunnel.network_position;
  if (step.system.test_model == 0 && tunnel.gate_iteration_deviation_cost != nullptr &&
      tunnel.gate_opening_curve != nullptr) {
    tunnel_gate_deviation_rows(step.system, tunnel, step.t, step.s);
  }
  tunnel_gate_rows(step, tunnel);
  flow_limit(step, tunnel, true);
  flow_limit(step, tunnel, false);
  tunnel_start_pressure_row(step, tunnel);
  std::vector<double> changes;
  for (const std::vector<double>& change : flows.change) changes.push_back(change[at(j)]);
  tunnel_linear_model_rows(step, tunnel, flows.base[at(j)], changes);
}

}  // namespace

void TARQ_tunnel_network_lp(tarq_sys& system, TunnelNetwork& network, int t, int s) {
  LpBuilder lp(system);
  TunnelLpStep step{system, lp, network, t, s, {}, {}, {}};
  for (const tarq_tunnel* tunnel : network.tunnels) {
    flow_column(step, *tunnel);
    tunnel_opening_column(step, *tunnel);
    if (tunnel->continuous_gate != 0) step.continuous.push_back(tunnel->network_position);
  }
  balance_terms(step);
  state_columns(step);
  cut_off_plant_rows(step);
  const StateFlows flows = state_flows(step);
  for (const tarq_tunnel* tunnel : network.tunnels) tunnel_rows(step, *tunnel, flows);
}
