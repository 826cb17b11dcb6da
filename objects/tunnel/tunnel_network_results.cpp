// A tunnel network after a solve of the program: for every step, its
// boundary data loaded from the program's solution, solved again for the
// physical flows and written back onto the tunnels.
#include <vector>

#include "core/tarq_sys.h"
#include "core/size_index.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// The solution of one scenario's program with its lookups.
struct Solution {
  tarq_sys& system;
  LpBuilder lp;
  // Indexed by the program's column numbers, so it has to be the solution of the same program that
  // `lp` looks its columns up in.
  const double* x;
  int s;

  // Adds the solution over each column that matches the pattern, where kLpAny leaves a key open.
  // No matching column gives 0, so a plant without pumps needs no special case.
  template <int N, typename... Values>
  double sum(LpColumnKind<N> kind, Values... pattern) const {
    double total = 0.0;
    for (const auto record : lp.query(kind, pattern...)) total += x[record.number];
    return total;
  }
  // Leaves `value` untouched when the column does not exist. Callers rely on this: they preset the
  // fallback, a flow of 0 or a stored volume, and often ignore the returned flag.
  template <int N, typename... Values>
  bool find(LpColumnKind<N> kind, double& value, Values... tuple) const {
    const int column = lp.find(kind, tuple...);
    if (column >= 0) value = x[column];
    return column >= 0;
  }
  double to_flow(int t, double volume) const {
    const TimeResolution& axis = *system.time_resolution;
    return volume_to_flow(axis.time_unit, axis.step_lengths.at(at(t)), volume);
  }
};

// The x of the curve at an opening; the opening itself without a curve.
double position_of(const tarq_tunnel& tunnel, double opening) {
  // Reads the curve backwards, from opening (y) to gate position (x), because results are reported
  // as positions while the solve works with openings.
  return tunnel.gate_opening_curve ? tunnel.gate_opening_curve->x_at(false, opening) : opening;
}

void load_tunnels(const Solution& sol, TunnelNetwork& net, int t) {
  const int s = sol.s;
  for (int j = 0; j < net.n_tunnels; ++j) {
    tarq_tunnel& tunnel = *net.tunnels[at(j)];
    const int index = tunnel.table_index;
    double flow = 0.0;
    // The program's flow becomes the starting point of the physical solve and is also stored as
    // the tunnel's result. Without a column, the previous start flow stays.
    if (sol.find(lp_col::kTunnelFlow, flow, t, s, index)) {
      net.start_flows[at(j)] = flow;
      TARQ_set_result_value(&sol.system, tunnel.flow, t, s, flow);
    }
    const double scheduled = tunnel.gate_opening_schedule ? get_series_value(tunnel.gate_opening_schedule, t, s)
                                                          : kValueNotGiven;
    // A given schedule is reported unchanged, and the rest of the loop body is skipped for this
    // tunnel; the state is then read through the tunnels that have no schedule.
    if (is_given(scheduled)) {
      TARQ_set_result_value(&sol.system, tunnel.gate_opening, t, s, scheduled);
      continue;
    }
    for (int n = 0; n < net.state_count; ++n) {
      double on = 0.0;
      // The state columns sum to 1, so at most one exceeds 0.5 and stopping at the first loses
      // nothing. Where the columns are not binary, a split such as 0.4, 0.35 and 0.25 picks none,
      // and the selected state stays as it was.
      if (!sol.find(lp_col::kNetworkStateOnOff, on, t, s, net.number, n) || on <= 0.5) continue;
      net.selected_state = n;
      TARQ_set_result_value(&sol.system, tunnel.gate_opening, t, s, position_of(tunnel, net.state_openings[at(n)][at(j)]));
      break;
    }
    net.node_heads[at(net.end_node[at(j)])] = tunnel.end_height;
    double opening = 0.0;
    // Comes after the state lookup on purpose: for a continuous gate the program's own opening
    // replaces the position just written from the state's row.
    if (tunnel.continuous_gate != 0 && sol.find(lp_col::kTunnelOpening, opening, t, s, index)) {
      net.current_opening[at(j)] = opening;
      TARQ_set_result_value(&sol.system, tunnel.gate_opening, t, s, position_of(tunnel, opening));
    }
  }
}

// Water a network reservoir exchanges with an object outside the network,
// by the solution.
double exchanged(const Solution& sol, const TunnelNetwork& net, const ObjectRecord* other, bool arriving, int t) {
  switch (other->kind) {
    case HKW_PLANT: {
      const auto& plant = *static_cast<const tarq_plant*>(other->object);
      // A plant that feeds the reservoir faces it with its outlet, one that draws from it with its
      // inlet. If that side lies in a tunnel network, its water passes through tunnels and must
      // not be counted here as a direct exchange.
      const bool in_network = arriving ? plant.outlet_network.is_set : plant.inlet_network.is_set;
      return in_network ? 0.0 : plant_discharge_from_solution(sol.system, sol.x, sol.s, t, plant);
    }
    case HKW_GATE:
      return gate_discharge_from_solution(sol.system, sol.x, sol.s, t, *static_cast<const tarq_gate*>(other->object));
    case HKW_TUNNEL: {
      const auto& tunnel = *static_cast<const tarq_tunnel*>(other->object);
      double flow = 0.0;
      // Flows of this network's own tunnels are what the solve determines, so they count as 0
      // here; only tunnels of another network add a boundary flow.
      if (tunnel.placed != 0 && tunnel.network != &net) sol.find(lp_col::kTunnelFlow, flow, t, sol.s, tunnel.table_index);
      return flow;
    }
    default:
      return 0.0;
  }
}

void load_reservoirs(const Solution& sol, TunnelNetwork& net, int t) {
  const int s = sol.s;
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const tarq_reservoir& reservoir = *net.reservoirs[at(r)];
    const int index = reservoir.reservoir_index;
    double volume = get_series_value(reservoir.storage, t, s);
    // The storage column of step t - 1 is the volume that step t starts from, so step 5 reads
    // column 4. Step 0 has no such column and keeps the value of the storage series, as does a
    // step whose column is not found.
    if (t > 0) sol.find(lp_col::kReservoirStorage, volume, t - 1, s, index);
    net.reservoir_volume[at(r)] = volume;
    net.reservoir_level[at(r)] = reservoir_level_from_volume(reservoir, volume);
    double inflow = get_series_value(reservoir.inflow, t, s);
    for (const ObjectRecord* input : reservoir.record->inputs) {
      if (input != nullptr) inflow += exchanged(sol, net, input, true, t);
    }
    for (const ObjectRecord* output : reservoir.record->outputs) {
      if (output != nullptr) inflow -= exchanged(sol, net, output, false, t);
    }
    // Rivers are read at the end that touches the reservoir: the downstream flow of incoming ones,
    // the upstream flow of outgoing ones. The two can differ within a step.
    for (const tarq_river* river : reservoir.incoming_rivers) {
      double flow = 0.0;
      if (sol.find(lp_col::kRiverDownstreamFlow, flow, t, s, river->index)) inflow += flow;
    }
    for (const tarq_river* river : reservoir.outgoing_rivers) {
      double flow = 0.0;
      if (sol.find(lp_col::kRiverUpstreamFlow, flow, t, s, river->index)) inflow -= flow;
    }
    net.reservoir_net_inflow[at(r)] = inflow;
  }
}

}  // namespace

double gate_discharge_from_solution(tarq_sys& system, const double* x, int s, int t, const tarq_gate& gate) {
  const Solution sol{system, LpBuilder(system), x, s};
  const int g = gate.record != nullptr ? gate.record->index : -1;
  // These columns hold volumes per step, so they are summed first and converted to a flow once;
  // the gate's discharge series is already a flow and is added afterwards.
  const double volume = sol.sum(lp_col::kGateDischarge, t, s, g, kLpAny) +
                        sol.sum(lp_col::kBypassDischarge, t, s, g, kLpAny) + sol.sum(lp_col::kGateSpillDischarge, t, s, g);
  return get_series_value(gate.discharge, t, s) + sol.to_flow(t, volume);
}

double plant_discharge_from_solution(tarq_sys& system, const double* x, int s, int t, const tarq_plant& plant) {
  const Solution sol{system, LpBuilder(system), x, s};
  const int p = plant.plant_number;
  // Net flow through the plant, with pumping counted negative. The generator columns are flows
  // already, while the pump segments are volumes and need converting: 50 generated against 20
  // pumped gives 30.
  return sol.sum(lp_col::kGeneratorSumDischarge, t, s, p, kLpAny) -
         sol.to_flow(t, sol.sum(lp_col::kPumpDischargeSegment, t, s, p, kLpAny, kLpAny));
}

void tunnel_network_results_from_solution(tarq_sys& system, TunnelNetwork& network, const double* x, int s) {
  const Solution sol{system, LpBuilder(system), x, s};
  // Each step loads its inputs before the solve and writes results after it. The same network
  // object serves all steps, so an input that a step does not load keeps the value of the step
  // before. Starting volumes come from the program, not from the previous physical solve, so
  // differences between the two do not build up over the horizon.
  for (int t = 0; t < system.time_resolution->step_count; ++t) {
    const TimeResolution& axis = *system.time_resolution;
    // The solve takes its step length in seconds; a step of one hour gives 3600.
    network.step_seconds = step_hours(axis.time_unit, axis.step_lengths.at(at(t))) * 3600.0;
    load_tunnels(sol, network, t);
    load_reservoirs(sol, network, t);
    for (int p = 0; p < network.n_plants; ++p) {
      network.plant_flows[at(p)] = plant_discharge_from_solution(system, x, s, t, *network.plants[at(p)]);
    }
    TARQ_solve_tunnel_network(system, network);
    tunnel_network_write_results(system, network, s, t);
  }
}
