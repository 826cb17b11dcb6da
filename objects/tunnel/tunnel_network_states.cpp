// The states of a tunnel network: the table of gate positions and
// openings, the choice of the state, and the search for a gate that
// connects a plant to a reservoir.
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "core/object_record.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/tunnel/tunnel_constraints.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/plant/plant.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

int positions_of(const tarq_tunnel& tunnel) {
  return tunnel_is_gated(tunnel) ? std::max(1, tunnel.gate_opening_curve->point_count()) : 1;
}

// The product of the point counts of the gated tunnels after position j.
int stride_after(const TunnelNetwork& net, int j) {
  int stride = 1;
  for (int k = j + 1; k < net.n_tunnels; ++k) stride *= positions_of(*net.tunnels[at(k)]);
  return stride;
}

double opening_in(const TunnelNetwork& net, int state, const tarq_tunnel& tunnel) {
  return net.state_openings[at(state)][at(tunnel.network_position)];
}

// A constraint counts only in the network that holds all its tunnels. Open
// means an opening above 0, closed an opening of exactly 0.
bool interlocks_allow(const tarq_sys& system, int t, int s, const TunnelNetwork& net, int state) {
  for (const auto& constraint : system.interlock_constraints) {
    if (TARQ_interlock_network(*constraint) != &net) continue;
    int open = 0;
    for (const tarq_tunnel* tunnel : constraint->first_group) open += opening_in(net, state, *tunnel) > 0.0 ? 1 : 0;
    // A count not given at the step holds nothing there.
    const std::optional<int32_t> most = TARQ_series_whole_value(constraint->max_open.get(), t, s);
    const std::optional<int32_t> least = TARQ_series_whole_value(constraint->min_open.get(), t, s);
    if (most && *most < open) return false;
    if (least && open < *least) return false;
    for (const tarq_tunnel* first : constraint->first_group) {
      for (const tarq_tunnel* second : constraint->second_group) {
        const double a = opening_in(net, state, *first);
        const double b = opening_in(net, state, *second);
        if ((a > 0.0 && b > 0.0) || (a == 0.0 && b == 0.0)) return false;
      }
    }
  }
  return true;
}

bool schedules_allow(int t, int s, const TunnelNetwork& net, int state) {
  for (const tarq_tunnel* tunnel : net.tunnels) {
    if (tunnel->continuous_gate != 0 || tunnel->gate_opening_schedule == nullptr) continue;
    const double value = get_series_value(tunnel->gate_opening_schedule, t, s);
    if (value != kValueNotGiven && tunnel_mapped_opening(*tunnel, value) != opening_in(net, state, *tunnel)) return false;
  }
  return true;
}

// Breadth-first search from every reservoir node along the tunnels open in
// `openings`, one per tunnel position (either direction); whether it reaches
// `target`.
bool reaches(const TunnelNetwork& net, const std::vector<double>& openings, int target) {
  std::vector<char> seen(at(net.n_nodes), 0);
  std::deque<int> queue;
  for (int node : net.reservoir_node) {
    if (!seen[at(node)]) queue.push_back(node);
    seen[at(node)] = 1;
  }
  while (!queue.empty()) {
    const int node = queue.front();
    queue.pop_front();
    if (node == target) return true;
    for (int j = 0; j < net.n_tunnels; ++j) {
      if (openings[at(j)] <= 0.0) continue;
      const int a = net.start_node[at(j)];
      const int b = net.end_node[at(j)];
      const int next = a == node ? b : b == node ? a : -1;
      if (next >= 0 && !seen[at(next)]) {
        seen[at(next)] = 1;
        queue.push_back(next);
      }
    }
  }
  return false;
}

bool on_network_tunnel(const TunnelNetwork& net, const ObjectRecord* record) {
  const auto in_net = [&](const ObjectRecord* r) {
    return r != nullptr && r->kind == HKW_TUNNEL && static_cast<const tarq_tunnel*>(r->object)->network == &net;
  };
  return std::any_of(std::begin(record->inputs), std::end(record->inputs), in_net) ||
         std::any_of(std::begin(record->outputs), std::end(record->outputs), in_net);
}

}  // namespace

void tunnel_network_fill_states(TunnelNetwork& net) {
  for (int j = 0; j < net.n_tunnels; ++j) {
    const tarq_tunnel& tunnel = *net.tunnels[at(j)];
    const int count = positions_of(tunnel);
    const int stride = stride_after(net, j);
    for (int state = 0; state < net.state_count; ++state) {
      const int position = (state / stride) % count;
      net.state_positions[at(state)][at(j)] = position;
      net.state_openings[at(state)][at(j)] =
          tunnel_is_gated(tunnel) ? tunnel.gate_opening_curve->y()[at(position)] : 1.0;
    }
  }
}

int tunnel_network_state_of_positions(const TunnelNetwork& net, const int* positions) {
  int state = 0;
  for (int j = 0; j < net.n_tunnels; ++j) {
    if (tunnel_is_gated(*net.tunnels[at(j)])) state += positions[j] * stride_after(net, j);
  }
  return state;
}

bool tunnel_network_state_allowed(tarq_sys& system, int t, int s, const TunnelNetwork& net, int state) {
  if (net.state_count == 1 && state == 0) return true;
  if (system.settings != nullptr && system.settings->plant_code == 2 && state != net.selected_state) return false;
  return interlocks_allow(system, t, s, net, state) && schedules_allow(t, s, net, state);
}

namespace {

[[noreturn]] void throw_no_allowed_state(const TunnelNetwork& net, int t, int s) {
  throw TarqCoreException("No allowed tunnel states forund for tunnel network {:d} for time step {:d} in scenario {:d}",
                          net.number, t, s);
}

}  // namespace

void tunnel_network_select_state(tarq_sys& system, TunnelNetwork& net, int t, int s) {
  for (int state = net.state_count - 1; state >= 0; --state) {
    if (tunnel_network_state_allowed(system, t, s, net, state)) {
      net.selected_state = state;
      return;
    }
  }
  throw_no_allowed_state(net, t, s);
}

std::vector<int> tunnel_network_allowed_states(tarq_sys& system, const TunnelNetwork& net, int t, int s) {
  std::vector<int> allowed;
  for (int state = 0; state < net.state_count; ++state) {
    if (tunnel_network_state_allowed(system, t, s, net, state)) allowed.push_back(state);
  }
  if (allowed.empty()) throw_no_allowed_state(net, t, s);
  return allowed;
}

bool tunnel_network_plant_reaches_reservoir(const TunnelNetwork& net, int plant_position, int state, int t, int s) {
  const int node = net.plant_node[at(plant_position)];
  if (node < 0) return false;
  // The states span the gated tunnels only; a continuous gate closed by its
  // schedule shuts its tunnel as well.
  std::vector<double> openings = net.state_openings[at(state)];
  for (int j = 0; j < net.n_tunnels; ++j) {
    const tarq_tunnel& tunnel = *net.tunnels[at(j)];
    if (tunnel.continuous_gate == 0 || tunnel.gate_opening_schedule == nullptr) continue;
    const double value = get_series_value(tunnel.gate_opening_schedule, t, s);
    if (value != kValueNotGiven) openings[at(j)] = tunnel_mapped_opening(tunnel, value);
  }
  return reaches(net, openings, node);
}

// Opening more gates only adds paths, so a plant that no single closed gate
// connects is not connected by any combination tried one gate at a time:
// the first closed tunnel (network order) whose opening alone connects the
// plant is the answer.
std::pair<int, bool> tunnel_network_find_opening_gate(TunnelNetwork& net, const tarq_plant& plant, int /*t*/,
                                                      int /*s*/) {
  if (plant.record == nullptr || !on_network_tunnel(net, plant.record)) return {-1, false};
  const int k = net.plant_position(&plant);
  if (k < 0 || net.plant_node[at(k)] < 0) {
    throw TarqCoreException("Trying to find plant that is not connected to tunnel network.");
  }
  const int node = net.plant_node[at(k)];
  std::vector<double>& row = net.state_openings[at(std::max(net.selected_state, 0))];
  if (reaches(net, row, node)) return {-1, false};
  for (int j = 0; j < net.n_tunnels; ++j) {
    if (row[at(j)] >= 1e-6) continue;
    const double kept = row[at(j)];
    row[at(j)] = 1.0;
    const bool connected = reaches(net, row, node);
    row[at(j)] = kept;
    if (connected) return {j, true};
  }
  throw TarqCoreException("Failed to find tunnel gates that could connect reservoir and plant {:s}.", plant.name);
}
