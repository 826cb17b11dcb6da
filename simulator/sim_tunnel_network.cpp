#include "simulator/sim_tunnel_network.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/size_index.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_plant_build.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_results.h"

namespace {

constexpr double kBoundsStepSeconds = 0.01;
constexpr int kPelton = 8;
constexpr double kPercent = 0.01;
constexpr double kMegawattsPerKilowatt = 0.001;

// The turbine curves a generator's first network solve reads: a Pelton
// generator's first needle combination's.
const XYN* first_curves(const tarq_generator& generator) {
  if (generator.type == kPelton) {
    return generator.needle_combs.empty() ? nullptr : generator.needle_combs.front()->turb_eff_curves.get();
  }
  return generator.turb_eff_curves.get();
}

// The discharge of a flagged production schedule at its middle curve's
// head and best efficiencies.
double discharge_for_schedule(const tarq_generator& generator, double production) {
  const XYN* curves = first_curves(generator);
  if (curves == nullptr || curves->empty()) return 0.0;
  const XY& curve = curves->curve(curves->size() / 2);
  const double turbine = curve.y()[at(curve.ymax_index())];
  double electric = 100.0;
  if (generator.gen_eff_curve && !generator.gen_eff_curve->empty()) {
    electric = generator.gen_eff_curve->y()[at(generator.gen_eff_curve->ymax_index())];
  }
  return production /
         (turbine * (TARQ_get_gravity() * curve.reference_value() * kMegawattsPerKilowatt) * kPercent * electric * kPercent);
}

// The first step's value of a schedule switched on there, when it gives
// one: a point not given is no schedule, as the simulation reads it.
std::optional<double> first_scheduled(const std::unique_ptr<TimeSeries>& schedule,
                                      const std::unique_ptr<TimeSeries>& flags, std::int32_t s) {
  if (!schedule || !series_flag_on(nullptr, flags.get(), 0, s)) return std::nullopt;
  const double value = get_series_value(schedule, 0, s);
  if (!is_given(value)) return std::nullopt;
  return value;
}

// A flow result of an earlier run, when it has one above 0 at the first step.
std::optional<double> first_result(const std::unique_ptr<TimeSeries>& flow, std::int32_t s) {
  const double value = get_series_value(flow, 0, s);
  if (!flow || !is_given(value) || !(value > 0.0)) return std::nullopt;
  return value;
}

double first_discharge(const tarq_generator& generator, std::int32_t s) {
  if (const auto discharge = first_result(generator.discharge, s)) return *discharge;
  if (const auto production = first_scheduled(generator.production_schedule, generator.production_schedule_flag, s)) {
    return discharge_for_schedule(generator, *production);
  }
  return first_scheduled(generator.discharge_schedule, generator.discharge_schedule_flag, s).value_or(0.0);
}

double first_upflow(const tarq_pump& pump, std::int32_t s) {
  if (const auto upflow = first_result(pump.upflow, s)) return *upflow;
  return first_scheduled(pump.upflow_schedule, pump.upflow_schedule_flag, s).value_or(0.0);
}

bool outlet_in_network(const TunnelNetwork& network, std::size_t k) { return network.plant_direction[k] > 0.0; }

double largest_discharge(const tarq_plant& plant) {
  double sum = 0.0;
  for (const tarq_generator* generator : plant.generators) sum += TARQ_sim_generator_max_discharge(*generator);
  return sum;
}

double largest_upflow(const tarq_plant& plant) {
  double sum = 0.0;
  for (const tarq_pump* pump : plant.pumps) sum += TARQ_sim_pump_max_upflow(*pump);
  return sum;
}

// One bounding solve: every reservoir at one end of its regulated range,
// every plant at its largest flow in the direction that drives the node
// pressures the same way.
std::vector<double> bounding_pressures(tarq_sys& system, TunnelNetwork& network, bool highest) {
  for (std::size_t i = 0; i < network.reservoirs.size(); ++i) {
    const tarq_reservoir& reservoir = *network.reservoirs[i];
    network.reservoir_level[i] = highest ? reservoir_hrl(reservoir) : reservoir_lrl(reservoir);
    network.reservoir_volume[i] = highest ? reservoir.max_vol : 0.0;
    network.reservoir_net_inflow[i] = 0.0;
  }
  for (std::size_t k = 0; k < network.plants.size(); ++k) {
    const bool delivers = outlet_in_network(network, k) == highest;
    network.plant_flows[k] = delivers ? largest_discharge(*network.plants[k]) : -largest_upflow(*network.plants[k]);
  }
  network.step_seconds = kBoundsStepSeconds;
  TARQ_solve_tunnel_network(system, network);
  return network.result_pressures;
}

bool in_inflow_mode(const SimulatorState& state, const tarq_reservoir& reservoir, std::int32_t t, std::int32_t s) {
  if (state.print_inflow == 0) return false;
  return !reservoir.sim_inflow_flag || get_series_value(reservoir.sim_inflow_flag, t, s) == 1.0;
}

// A tunnel's gate opening per sub-step: its scheduled position through its
// opening curve (the value itself without a curve of two points or more),
// whether the gate is continuous or not; a value outside [0, 1] leaves the
// tunnel open.
std::vector<double> tunnel_openings(const SimulatorState& state, const tarq_tunnel& tunnel, std::int32_t s) {
  std::vector<double> openings(at(state.substep_count), 1.0);
  if (!tunnel.gate_opening_schedule) return openings;
  const std::vector<double> positions = TARQ_sim_series_per_substep(&state, tunnel.gate_opening_schedule.get(), s);
  for (std::size_t b = 0; b < openings.size(); ++b) {
    const double opening = tunnel_mapped_opening(tunnel, positions[b]);
    if (opening >= 0.0 && opening <= 1.0) openings[b] = opening;
  }
  return openings;
}

// Whether node `from` reaches a reservoir through tunnels open at sub-step b.
bool reaches_reservoir(const TunnelNetwork& network, const SimTunnelNetwork& record, int from, std::size_t b,
                       std::vector<char>& seen, std::vector<int>& queue) {
  const auto node_count = at(network.n_nodes);
  if (from < 0 || at(from) >= node_count) return true;
  seen.assign(node_count, 0);
  queue.assign(1, from);
  seen[at(from)] = 1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int node = queue[head];
    for (int r : network.reservoir_node) {
      if (r == node) return true;
    }
    for (std::size_t j = 0; j < network.tunnels.size(); ++j) {
      if (!(record.opening[j][b] > 0.0)) continue;
      const int a = network.start_node[j];
      const int c = network.end_node[j];
      const int next = a == node ? c : c == node ? a : -1;
      if (next < 0 || at(next) >= node_count || seen[at(next)] != 0) continue;
      seen[at(next)] = 1;
      queue.push_back(next);
    }
  }
  return false;
}

}  // namespace

std::vector<char> TARQ_sim_plant_cut_off(const SimTunnelNetwork& record, const tarq_plant& plant) {
  const TunnelNetwork& network = *record.network;
  const int k = network.plant_position(&plant);
  if (k < 0 || record.opening.empty()) return {};
  const std::size_t count = record.opening.front().size();
  std::vector<char> cut_off(count, 0);
  std::vector<char> seen;
  std::vector<int> queue;
  bool any = false;
  for (std::size_t b = 0; b < count; ++b) {
    bool same = b > 0;
    for (std::size_t j = 0; same && j < record.opening.size(); ++j) same = record.opening[j][b] == record.opening[j][b - 1];
    cut_off[b] = same ? cut_off[b - 1]
                      : static_cast<char>(!reaches_reservoir(network, record, network.plant_node[at(k)], b, seen, queue));
    any = any || cut_off[b] != 0;
  }
  if (!any) cut_off.clear();
  return cut_off;
}

SimKeptTunnelInputs::SimKeptTunnelInputs(tarq_sys& system) {
  const auto keep = [this](std::unique_ptr<TimeSeries>& slot) {
    kept_.emplace_back(&slot, slot ? std::make_unique<TimeSeries>(*slot) : nullptr);
  };
  for (tarq_tunnel& tunnel : tunnels_of(&system)) keep(tunnel.gate_opening_schedule);
  for (tarq_plant& plant : plants_of(&system)) keep(plant.maintenance_flag);
}

SimKeptTunnelInputs::~SimKeptTunnelInputs() {
  for (auto& [slot, copy] : kept_) *slot = std::move(copy);
}

void TARQ_sim_first_network_solve(tarq_sys& system, const SimulatorState& state, std::int32_t s) {
  if (!system.tunnel_networks.empty() || system.object_tables.tunnels.count == 0) return;
  TARQ_create_tunnel_networks(system);
  const SimKeptTunnelInputs kept(system);
  for (auto& network : system.tunnel_networks) TARQ_build_tunnel_networks(system, *network, 0, s);
  for (auto& network : system.tunnel_networks) {
    for (std::size_t k = 0; k < network->plants.size(); ++k) {
      const tarq_plant& plant = *network->plants[k];
      double flow = 0.0;
      for (const tarq_generator* generator : plant.generators) flow += first_discharge(*generator, s);
      for (const tarq_pump* pump : plant.pumps) flow -= first_upflow(*pump, s);
      network->plant_flows[k] = flow;
    }
    network->step_seconds = std::min(state.internal_step, state.short_step);
    TARQ_solve_tunnel_network(system, *network);
  }
}

void TARQ_sim_network_bounds(tarq_sys& system, SimTunnelNetwork& record) {
  TunnelNetwork& network = *record.network;
  record.min_node_pressure = bounding_pressures(system, network, false);
  record.max_node_pressure = bounding_pressures(system, network, true);
}

int TARQ_sim_build_tunnel_network(SimulatorState* state, TunnelNetwork& network, std::int32_t s) {
  tarq_sys& system = *state->owner;
  auto built = std::make_unique<SimTunnelNetwork>();
  built->network = &network;
  built->min_node_pressure.assign(at(network.n_nodes), 0.0);
  built->max_node_pressure.assign(at(network.n_nodes), 0.0);
  // The bounding solves overwrite the network's inputs: they are put back
  // and solved again, so the network starts from its own solution.
  const auto levels = network.reservoir_level;
  const auto volumes = network.reservoir_volume;
  const auto inflows = network.reservoir_net_inflow;
  const auto flows = network.plant_flows;
  const double step = network.step_seconds;
  TARQ_sim_network_bounds(system, *built);
  network.reservoir_level = levels;
  network.reservoir_volume = volumes;
  network.reservoir_net_inflow = inflows;
  network.plant_flows = flows;
  network.step_seconds = step;
  TARQ_solve_tunnel_network(system, network);
  SimTunnelNetwork& record = *built;
  state->tunnel_networks.push_back(std::move(built));
  state->tunnel_network_records.add(network, record);
  int status = 0;
  for (const tarq_tunnel* tunnel : network.tunnels) {
    record.tunnel_flow.push_back(TARQ_sim_add_quantity(state, tunnel->name + " flow"));
    record.opening.push_back(tunnel_openings(*state, *tunnel, s));
    if (tunnel->gate_opening_curve && !tunnel->gate_opening_schedule) {
      const std::string text = fmt::format(
          "Tunnel {:s} has a gate_opening_curve, but no gate_opening_schedule has been set. Tunnel is assumed to be "
          "open in simulation.",
          tunnel->name);
      status = TARQ_worst_status(status, TARQ_mess_print_mess(&system, kMessageDiagnosisWarningText, text.c_str()));
    }
  }
  for (const std::string& node : network.node_names) {
    record.node_pressure.push_back(TARQ_sim_add_quantity(state, node + " pressure"));
  }
  record.plant_count = network.n_plants;
  record.plant_generator_links.resize(network.plants.size());
  record.plant_pump_links.resize(network.plants.size());
  for (std::size_t k = 0; k < network.plants.size(); ++k) {
    record.plant_generator_links[k].assign(network.plants[k]->generators.size(), 0);
    record.plant_pump_links[k].assign(network.plants[k]->pumps.size(), 0);
  }
  for (auto* links : {&record.reservoir_flow_in_links, &record.reservoir_flow_out_links, &record.reservoir_height_links,
                      &record.reservoir_volume_links}) {
    links->assign(network.reservoirs.size(), 0);
  }
  record.reservoirs.assign(network.reservoirs.size(), nullptr);
  record.start_reservoirs.assign(record.tunnel_flow.size(), nullptr);
  record.end_reservoirs.assign(record.tunnel_flow.size(), nullptr);
  return status;
}

void TARQ_sim_link_tunnel_network(SimulatorState& state, SimTunnelNetwork& record) {
  const TunnelNetwork& network = *record.network;
  for (std::size_t k = 0; k < network.plants.size(); ++k) {
    const tarq_plant& plant = *network.plants[k];
    // A unit without a record runs at zero: its link reads "ocean height", which nothing writes.
    for (std::size_t g = 0; g < plant.generators.size(); ++g) {
      const SimGenerator* unit = state.generator_records.find(plant.generators[g]);
      record.plant_generator_links[k][g] = unit != nullptr ? unit->discharge : state.ocean_height_index;
    }
    for (std::size_t p = 0; p < plant.pumps.size(); ++p) {
      const SimPump* unit = state.pump_records.find(plant.pumps[p]);
      record.plant_pump_links[k][p] = unit != nullptr ? unit->upflow : state.ocean_height_index;
    }
  }
  for (std::size_t i = 0; i < network.reservoirs.size(); ++i) {
    const SimReservoir* reservoir = state.reservoir_records.find(network.reservoirs[i]);
    record.reservoirs[i] = reservoir;
    if (reservoir == nullptr) continue;
    record.reservoir_flow_in_links[i] = reservoir->flow_in;
    record.reservoir_flow_out_links[i] = reservoir->flow_out;
    record.reservoir_height_links[i] = reservoir->height;
    record.reservoir_volume_links[i] = reservoir->volume;
  }
  // The reservoirs at the tunnels' ends, which their flows reach.
  const auto reservoir_at_end = [&](int kind, int node) -> const SimReservoir* {
    if (kind != kTunnelEndReservoir) return nullptr;
    return state.reservoir_records.find(&tunnel_network_reservoir_at_node(network, node));
  };
  for (std::size_t j = 0; j < record.tunnel_flow.size(); ++j) {
    record.start_reservoirs[j] = reservoir_at_end(network.start_kind[j], network.start_node[j]);
    record.end_reservoirs[j] = reservoir_at_end(network.end_kind[j], network.end_node[j]);
  }
}

void TARQ_sim_reset_tunnel_network(SimulatorState& state, const SimTunnelNetwork& record) {
  const TunnelNetwork& network = *record.network;
  for (std::size_t j = 0; j < record.tunnel_flow.size() && j < network.result_flows.size(); ++j) {
    sim_set(state, record.tunnel_flow[j], network.result_flows[j]);
  }
  for (std::size_t n = 0; n < record.node_pressure.size() && n < network.result_pressures.size(); ++n) {
    sim_set(state, record.node_pressure[n], network.result_pressures[n]);
  }
}

namespace {

// Loads the network for sub-step b: its reservoirs' previous levels,
// volumes and net inflows, its tunnels' previous flows and this sub-step's
// gate openings, its nodes' previous pressures, and each plant's flow as
// `plant_flow` gives it.
template <typename PlantFlow>
void load_network(const SimulatorState& state, const SimTunnelNetwork& record, std::int32_t t, std::int32_t b,
                  std::int32_t s, const PlantFlow& plant_flow) {
  TunnelNetwork& network = *record.network;
  network.step_seconds = state.substep_length[at(b)];
  for (std::size_t i = 0; i < network.reservoirs.size(); ++i) {
    const SimReservoir* reservoir = record.reservoirs[i];
    if (reservoir == nullptr) continue;
    network.reservoir_level[i] = sim_previous(state, record.reservoir_height_links[i]);
    network.reservoir_volume[i] = sim_previous(state, record.reservoir_volume_links[i]);
    const double inflow = in_inflow_mode(state, *network.reservoirs[i], t, s)
                              ? sim_previous(state, reservoir->derived_inflow)
                              : reservoir->inflow[at(b)];
    network.reservoir_net_inflow[i] = sim_previous(state, record.reservoir_flow_in_links[i]) -
                                      sim_previous(state, record.reservoir_flow_out_links[i]) + inflow;
  }
  for (std::size_t k = 0; k < network.plants.size(); ++k) network.plant_flows[k] = plant_flow(k);
  for (std::size_t j = 0; j < record.tunnel_flow.size(); ++j) {
    network.start_flows[j] = sim_previous(state, record.tunnel_flow[j]);
    network.current_opening[j] = record.opening[j][at(b)];
  }
  for (std::size_t n = 0; n < record.node_pressure.size(); ++n) {
    network.node_heads[n] = sim_previous(state, record.node_pressure[n]);
  }
}

// Solves the loaded network with its gates where their schedules put them,
// continuous or not, for this solve only (the optimisation's own solves
// choose states).
void solve_at_openings(tarq_sys& system, TunnelNetwork& network) {
  struct FollowOpenings {
    TunnelNetwork& net;
    explicit FollowOpenings(TunnelNetwork& n) : net(n) { net.follow_current_openings = true; }
    ~FollowOpenings() { net.follow_current_openings = false; }
    FollowOpenings(const FollowOpenings&) = delete;
    FollowOpenings& operator=(const FollowOpenings&) = delete;
  } follow(network);
  TARQ_solve_tunnel_network(system, network);
}

double flow_sum(const SimulatorState& state, const std::vector<std::int32_t>& links,
                double (*value)(const SimulatorState&, std::int32_t)) {
  double sum = 0.0;
  for (std::int32_t q : links) sum += value(state, q);
  return sum;
}

}  // namespace

void TARQ_sim_tunnel_network_step(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t t,
                                  std::int32_t b, std::int32_t s) {
  TunnelNetwork& network = *record.network;
  load_network(state, record, t, b, s, [&](std::size_t k) {
    return flow_sum(state, record.plant_generator_links[k], sim_current) -
           flow_sum(state, record.plant_pump_links[k], sim_current);
  });
  solve_at_openings(*state.owner, network);
  for (std::size_t j = 0; j < record.tunnel_flow.size(); ++j) {
    const double flow = network.result_flows[j];
    sim_set(state, record.tunnel_flow[j], flow);
    if (const SimReservoir* start = record.start_reservoirs[j]) sim_add(state, start->flow_out, flow);
    if (const SimReservoir* end = record.end_reservoirs[j]) sim_add(state, end->flow_in, flow);
  }
  for (std::size_t n = 0; n < record.node_pressure.size(); ++n) {
    sim_set(state, record.node_pressure[n], network.result_pressures[n]);
  }
}

double TARQ_sim_network_trial_pressure(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t t,
                                       std::int32_t b, std::int32_t s, std::size_t plant, double flow,
                                       std::size_t node) {
  TunnelNetwork& network = *record.network;
  load_network(state, record, t, b, s, [&](std::size_t k) {
    if (k == plant) return flow;
    return flow_sum(state, record.plant_generator_links[k], sim_previous) -
           flow_sum(state, record.plant_pump_links[k], sim_previous);
  });
  solve_at_openings(*state.owner, network);
  return node < network.result_pressures.size() ? network.result_pressures[node] : 0.0;
}

void TARQ_sim_collect_tunnel_network(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t s) {
  const TunnelNetwork& network = *record.network;
  for (std::size_t j = 0; j < network.tunnels.size(); ++j) {
    tarq_tunnel& tunnel = *network.tunnels[j];
    TARQ_sim_write_series(state, record.tunnel_flow[j], tunnel.sim_flow, s, unit::M3S, false, 0.0);
    TARQ_sim_write_series(state, record.node_pressure[at(network.end_node[j])], tunnel.sim_end_pressure, s,
                          unit::METER, false, 0.0);
  }
}
