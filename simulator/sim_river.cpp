#include "simulator/sim_river.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_delays.h"
#include "objects/river/river_hydraulics.h"
#include "objects/river/trapezoid_flow.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_arrivals.h"
#include "simulator/sim_built_record.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_results.h"

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kNoDelay = 1e-6;       // hours: a shorter constant delay is none
constexpr double kNoFlow = 1e-12;       // m3/s: a smaller flow is not laid out
constexpr double kScheduleTolerance = 1e-6;  // m3/s: a smaller gap follows the schedule
// Points of the tables: gate rows over 20ths of the opening range, level
// columns over 1,000ths of the reservoir's range; delta-head rows over
// 100ths, level-difference columns over 2,000ths.
constexpr double kGateRowDivisions = 20.0;
constexpr double kGateColumnDivisions = 1000.0;
constexpr double kDeltaRowDivisions = 100.0;
constexpr double kDeltaColumnDivisions = 2000.0;

std::vector<double> per_substep(const SimulatorState* state, const std::unique_ptr<TimeSeries>& series,
                                std::int32_t s) {
  return TARQ_sim_series_per_substep(state, series.get(), s);
}

bool has_curves(const std::unique_ptr<XYN>& family) { return family && !family->empty(); }

bool constant_delay(const tarq_river& river) { return river.time_delay_const > kNoDelay; }

// Mean flow of a delayed piece over [a, b]: a trapezoid of the river's
// delay curves.
struct PieceFlow {
  const TrapezoidFlow& piece;
  double mean(double a, double b) const { return trapezoid_mean_flow(piece, a, b); }
};

template <typename Flow>
void lay_arrival(SimRiver& river, double begin, double end, const Flow& flow) {
  TARQ_sim_lay_arrival(river.substep_start, river.delayed_flow, river.delayed_volume, begin, end, flow);
}

// A flow f entering the river's top during [x, x + length].
void distribute(SimRiver& river, std::int32_t b, double x, double length, double f) {
  if (std::abs(f) < kNoFlow) return;
  const tarq_river& r = *river.river;
  if (!river_has_delay(r)) {
    river.delayed_flow[static_cast<std::size_t>(b)] = f;
  } else if (constant_delay(r)) {
    const double delay = kSecondsPerHour * r.time_delay_const;
    lay_arrival(river, x + delay, x + length + delay, SimConstantFlow{f});
  } else {
    for (const TrapezoidFlow& piece : river_time_delay_weights(r, f, length, x)) {
      lay_arrival(river, piece.T_start, piece.end, PieceFlow{piece});
    }
  }
}

// The water in transit at the start: the past upstream flow laid over the
// first sub-steps by the river's delay.
void lay_past_flow(SimRiver& river) {
  const tarq_river& r = *river.river;
  std::unique_ptr<XY> past = river_past_flow_curve(r);
  if (!past && r.distributed_past_upstream_flow) past = std::make_unique<XY>(r.distributed_past_upstream_flow->without_flat_points());
  if (!past) return;
  const std::vector<double>& x = past->x();
  const std::vector<double>& y = past->y();
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = kSecondsPerHour * x[i];
    if (t >= 0.0) break;
    const double e = i + 1 < x.size() ? std::min(0.0, kSecondsPerHour * x[i + 1]) : 0.0;
    if (constant_delay(r)) {
      const double delay = kSecondsPerHour * r.time_delay_const;
      lay_arrival(river, t + delay, e + delay, SimConstantFlow{y[i]});
    } else {
      for (const TrapezoidFlow& piece : river_time_delay_weights(r, y[i], e - t, t)) {
        lay_arrival(river, piece.T_start, piece.end, PieceFlow{piece});
      }
    }
  }
}

int missing_reservoir(SimulatorState* state, const tarq_river& river, int message) {
  return TARQ_mess_print_mess(state->owner, message, "River", river.name.c_str(), "reservoir");
}

void warn(SimulatorState* state, const std::string& text) {
  TARQ_mess_print_mess(state->owner, kMessageDiagnosisWarningText, text.c_str());
}

// Chooses how the river's release is found and samples its tables; returns
// the builder's status.
int describe_flow(SimulatorState* state, SimRiver& sim, std::int32_t s) {
  const tarq_river& river = *sim.river;
  const tarq_reservoir* up = river.upstream_reservoir;
  const tarq_reservoir* down = river.downstream_reservoir;
  const bool up_head = has_curves(river.up_head_flow_curve);
  const bool bed = river.width_depth_curve != nullptr;
  if (river.flow_schedule) {
    sim.flow_kind = SimRiverFlow::kSchedule;
    sim.flow_schedule = per_substep(state, river.flow_schedule, s);
    return 0;
  }
  if (river.gate_opening_schedule && (up_head || bed)) {
    if (up == nullptr) return missing_reservoir(state, river, kMessageNoInputForSimulation);
    sim.gate_opening = per_substep(state, river.gate_opening_schedule, s);
    if (!up_head) {
      sim.flow_kind = SimRiverFlow::kGateWeir;
      return 0;
    }
    // Without an opening curve the gate has no range of openings to sample.
    if (!river.gate_opening_curve || river.gate_opening_curve->empty()) {
      return TARQ_mess_print_mess(state->owner, kMessageRequiredForSimulation, "gate_opening_curve", "river",
                                  river.name.c_str());
    }
    const double first = river.gate_opening_curve->x().front();
    const double last = river.gate_opening_curve->x().back();
    const double low = reservoir_lrl(*up);
    const double high = reservoir_max_level(*up);
    sim.gate_table = SimTable2D::from_curves(*river.up_head_flow_curve, first, last, low, high,
                                             (last - first) / kGateRowDivisions, (high - low) / kGateColumnDivisions);
    sim.flow_kind = SimRiverFlow::kGateTable;
    return 0;
  }
  const bool delta_up = has_curves(river.delta_head_ref_up_flow_curve);
  if (delta_up || has_curves(river.delta_head_ref_down_flow_curve)) {
    if (up == nullptr) return missing_reservoir(state, river, kMessageNoInputForSimulation);
    if (down == nullptr) return missing_reservoir(state, river, kMessageNoOutputForSimulation);
    const tarq_reservoir& reference = delta_up ? *up : *down;
    const double row_low = reservoir_lrl(reference);
    const double row_high = reservoir_max_level(reference);
    const double column_low = reservoir_lrl(*up) - reservoir_max_level(*down);
    const double column_high = reservoir_max_level(*up) - reservoir_lrl(*down);
    sim.delta_head_table = SimTable2D::from_curves(
        delta_up ? *river.delta_head_ref_up_flow_curve : *river.delta_head_ref_down_flow_curve, row_low, row_high,
        column_low, column_high, (row_high - row_low) / kDeltaRowDivisions,
        (column_high - column_low) / kDeltaColumnDivisions);
    sim.flow_kind = delta_up ? SimRiverFlow::kDeltaHeadUp : SimRiverFlow::kDeltaHeadDown;
    return 0;
  }
  if (up_head) {
    if (up == nullptr) return missing_reservoir(state, river, kMessageNoInputForSimulation);
    int status = 0;
    if (river.up_head_flow_curve->size() >= 2) {
      warn(state, fmt::format("River {:s} has an up_head_flow_curve with more than one curve, but no "
                              "gate_opening_schedule set. Only the first curve is used",
                              river.name));
      status = 2;
    }
    sim.level_table =
        SimTable1D::from_curve(river.up_head_flow_curve->curve(0), kSimLevelTableFactor * state->table_points);
    sim.flow_kind = SimRiverFlow::kLevelTable;
    return status;
  }
  if (bed) {
    if (up == nullptr) return missing_reservoir(state, river, kMessageNoInputForSimulation);
    sim.flow_kind = SimRiverFlow::kWeir;
    return 0;
  }
  if (up == nullptr) return 0;
  warn(state, fmt::format("River {:s} has no defined flow_schedule or flow functions based on reservoir level. A "
                          "flow schedule based on the flow attribute is set for the simulation",
                          river.name));
  sim.flow_kind = SimRiverFlow::kSchedule;
  sim.flow_schedule = per_substep(state, river.flow, s);
  return 2;
}

double release(const SimulatorState& state, const SimRiver& sim, std::int32_t b) {
  const tarq_river& river = *sim.river;
  const double hu = sim_previous(state, sim.up_head_link);
  const double hd = sim_previous(state, sim.down_head_link);
  const auto weir = [&](double crest) {
    return river.submerged_weir != 0 && river.downstream_reservoir != nullptr
               ? river_submerged_weir_flow(river, hu, hd, crest)
               : river_flow_from_levels(river, hu, crest);
  };
  switch (sim.flow_kind) {
    case SimRiverFlow::kGateTable: return sim.gate_table.value(sim.gate_opening[static_cast<std::size_t>(b)], hu);
    case SimRiverFlow::kGateWeir: return weir(river_gate_level(river, sim.gate_opening[static_cast<std::size_t>(b)]));
    case SimRiverFlow::kDeltaHeadUp: return sim.delta_head_table.value(hu, hu - hd);
    case SimRiverFlow::kDeltaHeadDown: return sim.delta_head_table.value(hd, hu - hd);
    case SimRiverFlow::kLevelTable: return sim.level_table.value(hu);
    case SimRiverFlow::kWeir: return weir(river.upstream_elevation);
    case SimRiverFlow::kSchedule:
    case SimRiverFlow::kNone: break;
  }
  return 0.0;
}

void add_if_linked(SimulatorState& state, std::int32_t link, double value) {
  if (link >= 0) sim_add(state, link, value);
}

}  // namespace

int TARQ_sim_build_river(SimulatorState* state, tarq_river& river, std::int32_t s) {
  SimBuiltRecord<SimRiver> sim;
  sim->river = &river;
  sim->local_inflow = per_substep(state, river.inflow, s);
  const int status = describe_flow(state, *sim, s);
  if (status >= 4) return status;
  sim->delayed_flow.assign(static_cast<std::size_t>(state->substep_count), 0.0);
  if (river_has_delay(river)) {
    sim->substep_start = TARQ_sim_substep_starts(*state);
    lay_past_flow(*sim);
  }
  SimRiver& filed = sim.file(state->rivers, state->river_records, river);
  filed.sum_flow = TARQ_sim_add_quantity(state, fmt::format("Sum flow into river {:s}", river.name));
  filed.up_head_link = state->ocean_volume_index;
  filed.down_head_link = state->ocean_volume_index;
  filed.down_flow_in_link = state->ocean_volume_index;
  filed.schedule_miss_count = 0;
  filed.largest_schedule_miss = 0.0;
  return status;
}

namespace {

// The quantities through which the plants and tunnels above deliver into
// the river: the delay line's outflow of a plant with an outlet delay, else
// the discharge of each of its generators with a record; the flow of every
// tunnel ending in the river.
std::vector<std::int32_t> plant_and_tunnel_inflows(const SimulatorState& state, const tarq_river& river) {
  std::vector<std::int32_t> inflows;
  for (const tarq_plant* plant : river.upstream_plants) {
    const SimPlant* sim_plant = state.plant_records.find(plant);
    if (sim_plant != nullptr && sim_plant->delay != nullptr) {
      inflows.push_back(sim_plant->delay->delay_out);
      continue;
    }
    for (const tarq_generator* generator : plant->generators) {
      if (const SimGenerator* unit = state.generator_records.find(generator)) inflows.push_back(unit->discharge);
    }
  }
  for (const tarq_tunnel* tunnel : river.feeding_tunnels) {
    const SimTunnelNetwork* network = state.tunnel_network_records.find(tunnel->network);
    if (network == nullptr || tunnel->network_position < 0) continue;
    const auto& flows = network->tunnel_flow;
    if (static_cast<std::size_t>(tunnel->network_position) < flows.size()) {
      inflows.push_back(flows[static_cast<std::size_t>(tunnel->network_position)]);
    }
  }
  return inflows;
}

}  // namespace

void TARQ_sim_link_river(const SimulatorState& state, SimRiver& river) {
  const tarq_river& r = *river.river;
  if (const SimReservoir* above = state.reservoir_records.find(r.upstream_reservoir)) {
    river.up_head_link = above->height;
    river.up_flow_out_link = above->flow_out;
  }
  if (const SimReservoir* below = state.reservoir_records.find(r.downstream_reservoir)) {
    river.down_head_link = below->height;
    river.down_flow_in_link = below->flow_in;
  } else if (r.downstream_river != nullptr) {
    river.down_flow_in_link = -1;  // the river below gathers the flow
  }
  river.upstream_rivers.clear();
  for (const tarq_river* above : r.upstream_rivers) {
    if (const SimRiver* record = state.river_records.find(above)) river.upstream_rivers.push_back(record);
  }
  river.plant_and_tunnel_inflows = plant_and_tunnel_inflows(state, r);
}

namespace {

// What flows into the river's top from above in sub-step i: the delayed
// flow of the rivers above and what plants and tunnels above deliver, all
// evaluated earlier in the sub-step.
double flow_from_above(const SimulatorState& state, const SimRiver& river, std::size_t i) {
  double total = 0.0;
  for (const SimRiver* above : river.upstream_rivers) total += above->delayed_flow[i];
  for (std::int32_t inflow : river.plant_and_tunnel_inflows) total += sim_current(state, inflow);
  return total;
}

void note_schedule_miss(const SimulatorState& state, SimRiver& river, std::size_t i, double gap) {
  if (!(std::abs(gap) > kScheduleTolerance)) return;
  if (river.schedule_miss_count == 0) river.first_schedule_miss_step = state.substep_horizon_step[i];
  ++river.schedule_miss_count;
  river.largest_schedule_miss = std::max(river.largest_schedule_miss, std::abs(gap));
}

}  // namespace

void TARQ_sim_river_step(SimulatorState& state, SimRiver& river, std::int32_t b, double x) {
  const auto i = static_cast<std::size_t>(b);
  const double length = state.substep_length[i];
  const double local = river.local_inflow[i];
  const double above = flow_from_above(state, river, i);
  double q = 0.0;
  if (river.flow_kind == SimRiverFlow::kSchedule) {
    // The schedule is the flow at the river's top: the reservoir above
    // makes up what the local inflow and the water from above leave of it
    // (never taking water back). Whatever flows in is carried: where it is
    // more than the schedule, or no reservoir above makes up the rest, the
    // river misses its schedule.
    const double scheduled = river.flow_schedule[i];
    if (river.up_flow_out_link >= 0) q = std::max(0.0, scheduled - local - above);
    note_schedule_miss(state, river, i, q + local + above - scheduled);
  } else {
    q = release(state, river, b);
  }
  add_if_linked(state, river.up_flow_out_link, q);
  const double total = q + local + above;
  distribute(river, b, x, length, total);
  sim_set(state, river.sum_flow, total);
  add_if_linked(state, river.down_flow_in_link, river.delayed_flow[i]);
}

void TARQ_sim_collect_river(SimulatorState& state, const SimRiver& river, std::int32_t s) {
  tarq_river& r = *river.river;
  TARQ_sim_write_series(state, river.sum_flow, r.sim_flow, s, unit::M3S, false, 0.0);
  // The arriving flow is averaged over the output steps from the sub-steps
  // themselves: its column in the output rows would be the flow entering.
  std::unique_ptr<TimeSeries>& downstream = r.sim_downstream_flow;
  TARQ_sim_prepare_series(state, downstream, s, unit::M3S);
  const double resolution = state.output_resolution;
  double m = 0.0;
  for (std::size_t b = 0; b < river.delayed_flow.size(); ++b) {
    const double length = state.substep_length[b];
    const std::int32_t o = state.substep_output_step[b];
    const double end = (o + 1) * resolution;
    const double flow = river.delayed_flow[b];
    if (m + length > end) {
      downstream->add_to_value(o, s, flow * (end - m) / resolution);
      if (o + 1 < state.output_count) downstream->add_to_value(o + 1, s, flow * (m + length - end) / resolution);
    } else {
      downstream->add_to_value(o, s, flow * length / resolution);
    }
    m += length;
  }
  r.sim_delayed_water_vol = river.delayed_volume;
}
