// Loading a tunnel network's boundary data for a time step, from the model
// input or from the latest results, and writing its results back onto the
// tunnels.
#include <cmath>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/series_resampling.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// The smallest magnitude a flow may have as a starting point; smaller ones, zero included, are
// replaced by it.
constexpr double kSmallestStartFlow = 0.01;
// This and the next two are markers in a discharge schedule, not flows. scheduled_discharge
// compares them for equality, so a schedule must hold exactly these values.
constexpr double kBestEfficiencyDischarge = 1e41;
constexpr double kMaximumDischarge = 1e42;
constexpr double kMinimumDischarge = 1e43;
constexpr int kNeedleCombinationGenerator = 8;

// The step length is first brought to hours by the axis's time unit: a quarter of an hour gives
// 900 s. The system's time resolution must be set.
double step_seconds(const tarq_sys& system, int t) {
  const TimeResolution& axis = *system.time_resolution;
  return step_hours(axis.time_unit, axis.step_lengths.at(at(t))) * 3600.0;
}

// A small flow also loses its sign: -0.005 becomes +0.01, while -0.5 is kept.
double start_flow(double flow) { return std::abs(flow) < kSmallestStartFlow ? kSmallestStartFlow : flow; }

// The opening of a gate position (an x of the curve); the raw value without
// a curve.
double opening_at_position(const tarq_tunnel& tunnel, double position) {
  return tunnel.gate_opening_curve ? tunnel.gate_opening_curve->y_at(false, position) : position;
}

// Starts from the last opening of the gate curve, or 1 without one. Only a continuous gate with a
// given schedule value at (t, s) replaces it, and that value is a gate position which is first
// translated through the curve.
double current_opening_from_input(const tarq_tunnel& tunnel, int t, int s) {
  double opening = tunnel.gate_opening_curve && !tunnel.gate_opening_curve->empty()
                       ? tunnel.gate_opening_curve->y().back()
                       : 1.0;
  if (tunnel.continuous_gate != 0 && tunnel.gate_opening_schedule != nullptr) {
    const double scheduled = get_series_value(tunnel.gate_opening_schedule, t, s);
    if (is_given(scheduled)) opening = opening_at_position(tunnel, scheduled);
  }
  return opening;
}

// The turbine curves the generator runs on: a needle-combination generator
// those of its first needle combination.
const XYN* turbine_curves(const tarq_generator& generator) {
  if (generator.type == kNeedleCombinationGenerator && !generator.needle_combs.empty()) {
    return generator.needle_combs.front()->turb_eff_curves.get();
  }
  return generator.turb_eff_curves.get();
}

double middle_head(const tarq_generator& generator) {
  const XYN* curves = turbine_curves(generator);
  // The middle curve by index, rounded up for an even count: of 3 curves the second, of 4 the
  // third. Without curves the head is 0.
  return curves == nullptr || curves->empty() ? 0.0 : curves->curve(curves->size() / 2).reference_value();
}

// A scheduled discharge, its markers resolved at the middle curve's head.
double scheduled_discharge(tarq_sys& system, tarq_generator& generator, int t, int s, double value) {
  // The head is needed only for the three markers; an ordinary scheduled value is returned as it
  // stands.
  const double head = middle_head(generator);
  if (value == kBestEfficiencyDischarge) {
    return TARQ_generator_best_efficiency_discharge(&generator, &system, t, s, false, head);
  }
  if (value == kMaximumDischarge) return TARQ_generator_max_discharge_at_head(&generator, &system, t, s, false, head);
  if (value == kMinimumDischarge) return TARQ_generator_min_discharge_at_head(&generator, &system, t, s, false, head);
  return value;
}

// A positive discharge value has priority. The schedule is used only when there is none and its
// flag is on at (t, s); otherwise the unit stands still with 0.
double generator_flow(tarq_sys& system, tarq_generator& generator, int t, int s) {
  const double discharge = get_series_value(generator.discharge, t, s);
  if (discharge > 0.0) return discharge;
  if (generator.discharge_schedule && series_flag_on(nullptr, generator.discharge_schedule_flag.get(), t, s)) {
    return scheduled_discharge(system, generator, t, s, get_series_value(generator.discharge_schedule, t, s));
  }
  return 0.0;
}

// The same priority as for a generator, but a scheduled upflow is taken as a plain number, without
// markers. The result is an upward flow counted positive.
double pump_flow(const tarq_pump& pump, int t, int s) {
  const double upflow = get_series_value(pump.upflow, t, s);
  if (upflow > 0.0) return upflow;
  if (pump.upflow_schedule && series_flag_on(nullptr, pump.upflow_schedule_flag.get(), t, s)) {
    return get_series_value(pump.upflow_schedule, t, s);
  }
  return 0.0;
}

// Net flow in the turbine direction: units at 30 and 20 with a pump at 10 give 40. It is negative
// when the pumps outweigh the units.
double plant_input_flow(tarq_sys& system, const tarq_plant& plant, int t, int s) {
  double flow = 0.0;
  for (tarq_generator* generator : plant.generators) flow += generator_flow(system, *generator, t, s);
  for (const tarq_pump* pump : plant.pumps) flow -= pump_flow(*pump, t, s);
  return flow;
}

// The gate that connects a plant behind closed tunnels is scheduled fully
// open, the state chosen again and the plant set to maintenance at t.
void open_connecting_gate(tarq_sys& system, TunnelNetwork& net, tarq_plant& plant, int j, int t, int s) {
  tarq_tunnel& tunnel = *net.tunnels[at(j)];
  // Steps beyond the schedule's points are not written; the state is then chosen from an unchanged
  // schedule.
  if (tunnel.gate_opening_schedule && t < tunnel.gate_opening_schedule->point_count()) {
    // The schedule holds positions, so the curve is read backwards for the position that gives
    // opening 1.
    const double position = tunnel.gate_opening_curve ? tunnel.gate_opening_curve->x_at(false, 1.0) : 1.0;
    tunnel.gate_opening_schedule->set_value(t, s, position);
  }
  // The state selected earlier for this step dates from before the schedule was changed, so it is
  // selected anew.
  tunnel_network_select_state(system, net, t, s);
  const MessageTypeDescriptor* message = TARQ_mess_find_type(&system, kMessageMaintenanceTunnelsClosed);
  // Printed while the message type is unknown or its use count is still 0, so that the same notice
  // is not repeated for each step and plant.
  if (message == nullptr || message->use_count == 0) {
    TARQ_mess_print_mess(&system, kMessageMaintenanceTunnelsClosed, plant.name.c_str(), t);
  }
  // A plant without a maintenance series first gets one of zeros; the 1 then marks step t alone
  // and leaves the other steps out of maintenance.
  if (!plant.maintenance_flag) TARQ_make_constant_series(plant.maintenance_flag, &system, 0, 0.0);
  if (t < plant.maintenance_flag->point_count()) plant.maintenance_flag->set_value(t, s, 1.0);
}

void load_reservoir_boundary(TunnelNetwork& net, int r, double volume) {
  const tarq_reservoir& reservoir = *net.reservoirs[at(r)];
  net.reservoir_volume[at(r)] = volume;
  net.reservoir_level[at(r)] = reservoir_level_from_volume(reservoir, volume);
  net.reservoir_lrl[at(r)] = reservoir_lrl(reservoir);
  net.reservoir_hrl[at(r)] = reservoir_hrl(reservoir);
  // Replaces the head that the tunnel loop wrote at this node, so the reservoirs must be loaded
  // after the tunnels: the water level and not the tunnel's height or pressure holds here.
  net.node_heads[at(net.reservoir_node[at(r)])] = net.reservoir_level[at(r)];
}

// Water arriving in or leaving a network reservoir from objects outside
// the network at (t, s), by their latest results.
double exchanged_flow(const TunnelNetwork& net, const ObjectRecord* other, bool arriving, int t, int s) {
  switch (other->kind) {
    case HKW_PLANT: {
      const auto& plant = *static_cast<const tarq_plant*>(other->object);
      // Arriving water comes from the plant's outlet, leaving water goes to its inlet. If that
      // side belongs to a network, 0 is returned, because the plant's flow is then carried by
      // plant_flows and would be counted twice.
      const bool in_network = arriving ? plant.outlet_network.is_set : plant.inlet_network.is_set;
      return in_network ? 0.0 : get_series_value(plant.discharge, t, s);
    }
    case HKW_GATE:
      return get_series_value(static_cast<const tarq_gate*>(other->object)->discharge, t, s);
    case HKW_TUNNEL: {
      const auto& tunnel = *static_cast<const tarq_tunnel*>(other->object);
      // A tunnel of this network is part of the solution and gives 0. One of another network, such
      // as a tunnel spilling into this reservoir from above, counts as outside water.
      return tunnel.placed != 0 && tunnel.network != &net ? get_series_value(tunnel.physical_flow, t, s) : 0.0;
    }
    default:
      return 0.0;
  }
}

// Own inflow plus what arrives less what leaves: 5 of its own, 20 from a plant above and 15
// through a gate below give 10. Rivers are added from the reservoir's river lists, since
// exchanged_flow gives 0 for kinds it does not name.
double net_inflow_from_results(const TunnelNetwork& net, const tarq_reservoir& reservoir, int t, int s) {
  double inflow = get_series_value(reservoir.inflow, t, s);
  for (const ObjectRecord* input : reservoir.record->inputs) {
    if (input != nullptr) inflow += exchanged_flow(net, input, true, t, s);
  }
  for (const ObjectRecord* output : reservoir.record->outputs) {
    if (output != nullptr) inflow -= exchanged_flow(net, output, false, t, s);
  }
  for (const tarq_river* river : reservoir.incoming_rivers) inflow += get_series_value(river->downstream_flow, t, s);
  for (const tarq_river* river : reservoir.outgoing_rivers) inflow -= get_series_value(river->flow, t, s);
  return inflow;
}

// The position of a gate opening among the curve's points: the first point
// at or above it, or the one before when that is as near or nearer; the
// last point above every opening.
int position_of_opening(const XY& curve, double h) {
  // With openings 0, 0.5 and 1: 0.2 gives position 0, 0.25 also 0 since a tie goes to the lower
  // point, 0.3 gives 1 and 1.2 gives 2. The openings must ascend, and an empty curve would give
  // -1, which the caller avoids by skipping it.
  const std::vector<double>& y = curve.y();
  for (std::size_t i = 0; i < y.size(); ++i) {
    if (y[i] < h) continue;
    if (i > 0 && h - y[i - 1] <= y[i] - h) return static_cast<int>(i - 1);
    return static_cast<int>(i);
  }
  return static_cast<int>(y.size()) - 1;
}

void select_state_from_results(TunnelNetwork& net, int t, int s) {
  // Tunnels without a gate, or with an empty curve, keep position 0.
  std::vector<int> positions(at(net.n_tunnels), 0);
  for (int j = net.n_tunnels - 1; j >= 0; --j) {
    const tarq_tunnel& tunnel = *net.tunnels[at(j)];
    if (!tunnel_is_gated(tunnel) || tunnel.gate_opening_curve->empty()) continue;
    const double h = tunnel_mapped_opening(tunnel, get_series_value(tunnel.gate_opening, t, s));
    positions[at(j)] = position_of_opening(*tunnel.gate_opening_curve, h);
  }
  // The nearest positions of all tunnels together identify one state, so an opening between two
  // curve points is represented by its nearest one here, while current_opening keeps the exact
  // value.
  net.selected_state = tunnel_network_state_of_positions(net, positions.data());
}

const ObjectRecord* first_output(const ObjectRecord* record) {
  for (const ObjectRecord* output : record->outputs) {
    if (output != nullptr) return output;
  }
  return nullptr;
}

}  // namespace

// Loads the network from the model input, with no need for earlier results except a flow that a
// tunnel may already have. Tunnels come first, then the gate state, then reservoirs and plants,
// since the later steps overwrite or use the earlier ones.
void TARQ_build_tunnel_networks(tarq_sys& system, TunnelNetwork& net, int t, int s) {
  for (int j = 0; j < net.n_tunnels; ++j) {
    const tarq_tunnel& tunnel = *net.tunnels[at(j)];
    const double flow = tunnel.flow ? get_series_value(tunnel.flow, t, s) : 0.0;
    net.start_flows[at(j)] = std::abs(flow) >= kSmallestStartFlow ? flow : kSmallestStartFlow;
    // Only first guesses for the heads. Where tunnels meet in a node, the last one written stays.
    net.node_heads[at(net.end_node[at(j)])] = tunnel.end_height;
    net.node_heads[at(net.start_node[at(j)])] = tunnel.start_height;
    net.current_opening[at(j)] = current_opening_from_input(tunnel, t, s);
  }
  // The states are filled before one is selected, because the selection works on the network's
  // current table of states.
  tunnel_network_fill_states(net);
  tunnel_network_select_state(system, net, t, s);
  net.step_seconds = step_seconds(system, t);
  for (int r = 0; r < net.n_reservoirs; ++r) {
    // The start volume is used whatever t is: no storage result is read on this path.
    load_reservoir_boundary(net, r, reservoir_start_volume(*net.reservoirs[at(r)]));
    net.reservoir_net_inflow[at(r)] = get_series_value(net.reservoirs[at(r)]->inflow, t, s);
  }
  for (int p = 0; p < net.n_plants; ++p) {
    // Skipped plants keep the entry in plant_flows from an earlier load, or the 0 from the
    // creation of the network.
    if (net.plant_direction[at(p)] > 0.0) continue;  // outlet plants keep their flow
    tarq_plant& plant = *net.plants[at(p)];
    net.plant_flows[at(p)] = 0.0;
    // The plant's flow is 0 during this search. If a closed gate has to be opened to connect the
    // plant, that is done before the plant's own flow is read.
    const auto [gate, opened] = tunnel_network_find_opening_gate(net, plant, t, s);
    if (opened) open_connecting_gate(system, net, plant, gate, t, s);
    net.plant_flows[at(p)] = plant_input_flow(system, plant, t, s);
  }
}

// Loads the same fields as TARQ_build_tunnel_networks, but from the results at (t, s), so these
// must have been written before. The schedules of gates and units are not read, and no gate is
// opened.
void TARQ_tunnel_network_set_time_step(tarq_sys& system, TunnelNetwork& net, int t, int s) {
  net.step_seconds = step_seconds(system, t);
  for (int j = 0; j < net.n_tunnels; ++j) {
    const tarq_tunnel& tunnel = *net.tunnels[at(j)];
    net.start_flows[at(j)] = start_flow(get_series_value(tunnel.physical_flow, t, s));
    net.node_heads[at(net.end_node[at(j)])] = get_series_value(tunnel.end_pressure, t, s);
    net.node_heads[at(net.start_node[at(j)])] = get_series_value(tunnel.start_pressure, t, s);
    net.current_opening[at(j)] = tunnel_mapped_opening(tunnel, get_series_value(tunnel.gate_opening, t, s));
  }
  // The state comes from the resulting openings and not from the schedules, so that it fits the
  // flows and pressures loaded above.
  select_state_from_results(net, t, s);
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const tarq_reservoir& reservoir = *net.reservoirs[at(r)];
    // Comes after the tunnel loop so that the level from the stored volume replaces the tunnel
    // pressures at the reservoir's node.
    load_reservoir_boundary(net, r, get_series_value(reservoir.storage, t, s));
    net.reservoir_net_inflow[at(r)] = net_inflow_from_results(net, reservoir, t, s);
  }
  for (int p = 0; p < net.n_plants; ++p) {
    const tarq_plant& plant = *net.plants[at(p)];
    // Set for inlet and outlet plants alike, with pumping negative: no discharge and an upflow of
    // 12 give -12.
    net.plant_flows[at(p)] = get_series_value(plant.discharge, t, s) - get_series_value(plant.upflow, t, s);
  }
}

// Takes s before t, the reverse of the loading functions; both are int, so a swap in a call would
// compile. Pressures are read by node, so tunnels that meet there get the same value.
void tunnel_network_write_results(tarq_sys& system, TunnelNetwork& net, int s, int t) {
  for (int j = 0; j < net.n_tunnels; ++j) {
    tarq_tunnel& tunnel = *net.tunnels[at(j)];
    TARQ_set_result_value(&system, tunnel.physical_flow, t, s, net.result_flows[at(j)]);
    TARQ_set_result_value(&system, tunnel.start_pressure, t, s, net.result_pressures[at(net.start_node[at(j)])]);
    TARQ_set_result_value(&system, tunnel.end_pressure, t, s, net.result_pressures[at(net.end_node[at(j)])]);
  }
}

// Linear search; a node without a reservoir throws, so the caller must know that the tunnel end is
// a reservoir node of this network.
tarq_reservoir& tunnel_network_reservoir_at_node(const TunnelNetwork& net, int node) {
  for (int r = 0; r < net.n_reservoirs; ++r) {
    if (net.reservoir_node[at(r)] == node) return *net.reservoirs[at(r)];
  }
  throw TarqCoreException("Unable to find any reservoir at network node {:d} in tunnel network {:d}", node, net.number);
}

// Follows each tunnel of network `number` that leaves `object` downstream, and tells whether
// `target` lies on one of these chains. Only the first tunnel is checked for its network; after
// that the chain may pass through objects of any kind.
bool TARQ_tunnel_path_reaches(int t, int s, int number, const ObjectRecord* object, const ObjectRecord* target) {
  if (object == nullptr) return false;
  // A chain visits each tunnel at most once in a sound topology; the bound
  // stops a looped one.
  constexpr int kChainLimit = 10000;
  for (const ObjectRecord* slot : object->outputs) {
    if (slot == nullptr || slot->kind != HKW_TUNNEL) continue;
    const auto& first = *static_cast<const tarq_tunnel*>(slot->object);
    if (first.placed == 0 || first.network_no != number) continue;
    const ObjectRecord* current = slot;
    for (int step = 0; current != nullptr && step < kChainLimit; ++step) {
      // Compared before the gate is looked at, so a tunnel with a closed gate can itself be the
      // target, while nothing beyond it is reached.
      if (current == target) return true;
      if (current->kind == HKW_TUNNEL) {
        const auto& tunnel = *static_cast<const tarq_tunnel*>(current->object);
        // Only an opening of exactly 0 closes the path, and only for a tunnel that has both a gate
        // curve and opening results.
        if (tunnel.gate_opening_curve && tunnel.gate_opening && get_series_value(tunnel.gate_opening, t, s) == 0.0) {
          break;
        }
      }
      // A chain ends where there is no output or more than one: forks below the first step are not
      // searched.
      if (current->n_outputs != 1) break;
      current = first_output(current);
    }
  }
  return false;
}

// A nonzero test_model takes the data from the input, because there are no results to start from
// while the first program is built; otherwise the latest results are used.
void tunnel_network_load_for_program(tarq_sys& system, TunnelNetwork& network, int t, int s) {
  if (system.test_model != 0) {
    TARQ_build_tunnel_networks(system, network, t, s);
  } else {
    TARQ_tunnel_network_set_time_step(system, network, t, s);
  }
}

void TARQ_plant_tunnel_networks_set_time_step(tarq_sys& system, const tarq_plant& plant, int t, int s) {
  // Either side may be null, when the plant has no tunnel network there. The plant is const, but
  // its networks are overwritten with the data of (t, s).
  for (TunnelNetwork* network : {plant.inlet_network.network, plant.outlet_network.network}) {
    if (network != nullptr) TARQ_tunnel_network_set_time_step(system, *network, t, s);
  }
}
