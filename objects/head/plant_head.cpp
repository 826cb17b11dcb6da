// Levels above and below a plant and its gross head.
#include "objects/head/plant_head.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/plant/plant_state.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel_network.h"

namespace {

constexpr double kHeadWhenNegative = 10.0;

// Positions of a junction gate (junction_gate_position).
constexpr int kGateBothOpen = -3;
constexpr int kGateFirstBranch = 0;
constexpr int kGateSecondBranch = 1;

// The level of a reservoir at (t, s) from its storage result; before the
// horizon, and in a run that has no results yet (a case read back and run
// first in the incremental description), from its start volume.
double reservoir_level(const tarq_reservoir& reservoir, int t, int s) {
  if (t < 0 || reservoir.storage == nullptr) {
    return reservoir_level_from_volume(reservoir, reservoir_start_volume(reservoir));
  }
  return reservoir_level_from_volume(reservoir, reservoir.storage->get_value(t, s));
}

double reservoir_level(const ObjectRecord* record, int t, int s) {
  return reservoir_level(*static_cast<const tarq_reservoir*>(record->object), t, s);
}

ObjectRecord* first_input(const ObjectRecord* record) { return record->n_inputs > 0 ? record->inputs[0] : nullptr; }
ObjectRecord* first_output(const ObjectRecord* record) { return record->n_outputs > 0 ? record->outputs[0] : nullptr; }

double series_or_zero(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return get_series_value_raw(series.get(), t, s);
}

// A junction stands for the reservoir at the end of its governing path; one
// without such a reservoir gives its pressure height.
const ObjectRecord* junction_reservoir(const ObjectRecord* junction) {
  const tarq_junction* object = TARQ_junction_of(junction);
  return object != nullptr ? junction_path_reservoir(*object) : nullptr;
}

double junction_pressure(const ObjectRecord* junction, int t, int s) {
  const tarq_junction* object = TARQ_junction_of(junction);
  return object != nullptr ? series_or_zero(object->pressure_height, t, s) : 0.0;
}

double junction_gate_pressure(const ObjectRecord* gate, int t, int s) {
  const auto& object = *static_cast<const tarq_junction_gate*>(gate->object);
  return series_or_zero(object.pressure_height, t, s);
}

// The branch a junction gate lets through at (t, s): its input of that
// number; null when the gate is closed or both branches are open.
const ObjectRecord* open_branch(const ObjectRecord* gate, int t, int s) {
  const int position = junction_gate_position(gate, t, s);
  if (position != kGateFirstBranch && position != kGateSecondBranch) return nullptr;
  return gate->inputs[position];
}

// The water level at a junction gate: both branches open, the gate's own
// pressure height; one branch open, the level of what feeds that branch (a
// reservoir's level without floor, a junction's pressure height, a second
// junction gate resolved once more, where only a reservoir gives a level);
// closed, or a branch of any other kind, 0.
double junction_gate_level(const ObjectRecord* gate, int t, int s, bool resolve_gate_behind) {
  if (junction_gate_position(gate, t, s) == kGateBothOpen) return junction_gate_pressure(gate, t, s);
  const ObjectRecord* branch = open_branch(gate, t, s);
  if (branch == nullptr || branch->object == nullptr) return 0.0;
  switch (branch->kind) {
    case HKW_RESERVOIR: return reservoir_level(branch, t, s);
    case HKW_JUNCTION: return resolve_gate_behind ? junction_pressure(branch, t, s) : 0.0;
    case HKW_JUNCTION_GATE: return resolve_gate_behind ? junction_gate_level(branch, t, s, false) : 0.0;
    default: return 0.0;
  }
}

// One tunnel between one reservoir and at most two plant connections: the
// water at the plant stands at the reservoir's level, no solve needed.
bool is_plain_network(const TunnelNetwork& network) {
  return network.n_tunnels == 1 && network.n_reservoirs == 1 && network.n_plants <= 2;
}

TunnelNetwork& network_at(const tarq_plant& plant, const PlantTunnelLink& link, const char* side) {
  if (link.network == nullptr) {
    throw TarqCoreException("Plant {:s}: the tunnel at its {:s} belongs to no tunnel network", plant.name, side);
  }
  return *link.network;
}

// The pressure height at the plant's node of its network solved while the
// plant itself draws or gives nothing: the level the water stands at there
// before the plant's own flow loses head in the tunnels. The plant's flow
// entry is put back afterwards.
double network_level_without_plant(tarq_sys* sys, TunnelNetwork& network, const PlantTunnelLink& link) {
  double& flow = network.plant_flows.at(static_cast<std::size_t>(link.inflow_entry));
  const double kept = flow;
  flow = 0.0;
  TARQ_solve_tunnel_network(*sys, network);
  flow = kept;
  return network.result_pressures.at(static_cast<std::size_t>(link.node));
}

double tunnel_intake_level(tarq_sys* sys, const tarq_plant& plant, int t, int s, double floor) {
  TunnelNetwork& network = network_at(plant, plant.inlet_network, "intake");
  if (is_plain_network(network)) return std::max(floor, reservoir_level(*network.reservoirs.front(), t, s));
  return network_level_without_plant(sys, network, plant.inlet_network);
}

double tunnel_outlet_level(tarq_sys* sys, const tarq_plant& plant) {
  return network_level_without_plant(sys, network_at(plant, plant.outlet_network, "outlet"), plant.outlet_network);
}

bool is_pump_only(const tarq_plant& plant) { return !plant.pumps.empty() && plant.generators.empty(); }

// A zero flag series over the model's time axis, one row per scenario.
std::unique_ptr<TimeSeries> zero_flag_series(tarq_sys* sys) {
  const TimeResolution& axis = *sys->time_resolution;
  auto series = std::make_unique<TimeSeries>(std::max(sys->n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                             axis.time_unit, 0, kInterpolateHoldPrevious, 0, 0, true);
  series->zero_on_time_grid(sys);
  return series;
}

// The plant is out at the step for the rest of the run: marked in the
// run's own series, not in the model's "maintenance_flag", so that the next
// run finds the model as it was given.
void set_maintenance(tarq_sys* sys, tarq_plant& plant, int t, int s, double head) {
  if (plant.head_maintenance == nullptr) {
    if (sys->time_resolution == nullptr) {
      throw TarqCoreException("Plant {:s}: the time resolution must be set before its head is computed", plant.name);
    }
    plant.head_maintenance = zero_flag_series(sys);
  }
  if (t < plant.head_maintenance->point_count()) plant.head_maintenance->set_value(t, s, 1.0);
  const std::string when = format_date(step_time_string(sys, t).c_str(), "%D/%M %2.2h:%2.2m");
  TARQ_mess_print_mess(sys, kMessageHeadBelowZero, plant.name.c_str(), when.c_str(), head);
}

}  // namespace

double TARQ_plant_intake_level(tarq_sys* sys, const tarq_plant& plant, const ObjectRecord* intake, int t, int s,
                               double floor) {
  if (intake == nullptr) return 0.0;
  switch (intake->kind) {
    case HKW_RESERVOIR: {
      double level = std::max(floor, reservoir_level(intake, t, s));
      if (plant.intake_line != nullptr) level = std::max(level, plant.intake_line->get_value(t, s));
      return level;
    }
    case HKW_JUNCTION: {
      const ObjectRecord* reservoir = junction_reservoir(intake);
      return reservoir != nullptr ? std::max(floor, reservoir_level(reservoir, t, s)) : junction_pressure(intake, t, s);
    }
    case HKW_JUNCTION_GATE: return junction_gate_level(intake, t, s, true);
    case HKW_TUNNEL: return tunnel_intake_level(sys, plant, t, s, floor);
    default: return 0.0;
  }
}

double TARQ_plant_outlet_level(tarq_sys* sys, const ObjectRecord* plant_record, int t, int s) {
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  // A step the tides leave without a value has no tide.
  const double tide = series_or_zero(plant.tides, t, s);
  const double outlet = plant.outlet_line + (is_given(tide) ? tide : 0.0);
  const ObjectRecord* below = first_output(plant_record);
  const HKW_HYDCO kind = below != nullptr ? below->kind : HKW_NONE;
  switch (kind) {
    case HKW_RESERVOIR: {
      const double level = reservoir_level(below, t, s);
      return is_pump_only(plant) ? level : std::max(level, outlet);
    }
    case HKW_JUNCTION: {
      const ObjectRecord* reservoir = junction_reservoir(below);
      return reservoir != nullptr ? reservoir_level(reservoir, t, s) : junction_pressure(below, t, s);
    }
    case HKW_TUNNEL: return tunnel_outlet_level(sys, plant);
    default:
      if (plant.river_below != nullptr) return std::max(outlet, plant.river_below->upstream_elevation);
      return outlet;
  }
}

double TARQ_plant_gross_head(tarq_sys* sys, ObjectRecord* plant_record, int t, int s) {
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  const int state = t < 0 ? kPlantScheduled : TARQ_plant_state(plant, t, s, false);
  const double above = TARQ_plant_intake_level(sys, plant, first_input(plant_record), t, s, plant.outlet_line);
  if (above == 0.0) return 0.0;
  const double head = above - TARQ_plant_outlet_level(sys, plant_record, t, s);
  if (head > 0.0) return head;
  // A step before the horizon has no place in the series to mark.
  if (state != kPlantUnavailable && t >= 0) set_maintenance(sys, plant, t, s, head);
  return kHeadWhenNegative;
}
