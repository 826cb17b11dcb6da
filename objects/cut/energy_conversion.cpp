// Energy conversion of reservoirs; see energy_conversion.h.
#include "objects/cut/energy_conversion.h"

#include <algorithm>

#include "core/connections/linked_slots.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/cut/water_values.h"
#include "objects/head/plant_head.h"
#include "objects/plant/plant_units.h"
#include "objects/plant/plant_water_values.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_list.h"
#include "objects/reservoir/reservoir_topology.h"
#include "objects/river/river_topology.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// Every walk of the conversion stops after this many steps, so that a
// watercourse with a loop cannot hang the run.
constexpr int kWalkLimit = 1000;
// kWh per m3 to MWh per Mm3.
constexpr double kMwhPerMm3 = 1000.0;
// The factor of a plant whose energy equivalent is (nearly) 0.
constexpr double kLeastFactor = 0.001;
// Below this head (m) a plant's energy equivalent is taken at the lowest
// head of its unit curves.
constexpr double kLeastHead = 1e-4;

tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<tarq_reservoir*>(record->object) : nullptr;
}

bool pump_only(const tarq_plant& plant) { return plant.generators.empty() && !plant.pumps.empty(); }

const ObjectRecord* first_output(const ObjectRecord* record) {
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}
const ObjectRecord* first_input(const ObjectRecord* record) {
  return record != nullptr && record->n_inputs > 0 ? record->inputs[0] : nullptr;
}

// Rivers leave a reservoir, a tunnel or a plant without a record link: the
// walk goes on at the reservoir the river's chain ends in (a reservoir's
// main outlet river, the river a tunnel or a plant discharges into).
const ObjectRecord* river_path(const tarq_sys*, const ObjectRecord* from) {
  const tarq_river* river = nullptr;
  if (from->kind == HKW_RESERVOIR) {
    river = reservoir_main_outlet_river(*static_cast<const tarq_reservoir*>(from->object));
  } else if (from->kind == HKW_TUNNEL) {
    river = static_cast<const tarq_tunnel*>(from->object)->river;
  } else if (const tarq_plant* plant = plant_if_any(from)) {
    river = plant->river_below;
  }
  const tarq_reservoir* below = river != nullptr ? river_downstream_reservoir(*river) : nullptr;
  return below != nullptr ? below->record : nullptr;
}

const tarq_tunnel& tunnel_of(const ObjectRecord* record) { return *static_cast<const tarq_tunnel*>(record->object); }

// A tunnel without outputs whose water goes on through its river.
bool tunnel_into_river(const ObjectRecord* record) {
  return record->kind == HKW_TUNNEL && record->n_outputs == 0 && tunnel_of(record).river != nullptr;
}

// Tunnels followed down (or up) to the first object that is no tunnel.
const ObjectRecord* past_tunnels(const ObjectRecord* record, const ObjectRecord* (*next)(const ObjectRecord*)) {
  for (int step = 0; record != nullptr && record->kind == HKW_TUNNEL && step < kWalkLimit; ++step) {
    record = next(record);
  }
  return record != nullptr && record->kind == HKW_TUNNEL ? nullptr : record;
}

struct KeptPlant {
  double factor = 0.0;
  const ObjectRecord* plant = nullptr;
};

// Where the walk stands: the current object, the reference level there and
// the levels gathered at junction gates.
struct WalkPosition {
  const ObjectRecord* current = nullptr;
  double level = 0.0;
  std::vector<double> levels;
};

// Step 1 of the walk: the plants among the current object's outputs (past
// tunnels, whose end pressures become the level); the largest factor is
// kept, a later one only when strictly larger.
void keep_best_plant(tarq_sys* system, WalkPosition& at, KeptPlant& kept) {
  const ObjectRecord* current = at.current;
  for (const ObjectRecord* output : TARQ_linked_outputs(*current)) {
    const ObjectRecord* from = current;
    const ObjectRecord* reached = output;
    double level = at.level;
    for (int step = 0; reached != nullptr && reached->kind == HKW_TUNNEL && step < kWalkLimit; ++step) {
      level = TARQ_watercourse_next_level(system, reached, from, at.levels, level);
      from = reached;
      reached = first_output(reached);
    }
    const tarq_plant* plant = plant_if_any(reached);
    if (plant == nullptr || pump_only(*plant)) continue;
    const double e = TARQ_plant_energy_equivalent(system, *plant, reached, at.levels, level);
    const double d = e < 1e-6 ? kLeastFactor : kMwhPerMm3 * e;
    if (kept.plant == nullptr || d > kept.factor) kept = {d, reached};
  }
}

// Step 3: the next object of the walk.
const ObjectRecord* next_object(const tarq_sys* system, const ObjectRecord* current) {
  if (const ObjectRecord* next = first_output(current)) return next;
  if (current->kind == HKW_RESERVOIR || current->kind == HKW_TUNNEL) return river_path(system, current);
  return nullptr;
}

// A tunnel below a plant into a network of two or more reservoirs leads to
// the network's first reservoir.
tarq_reservoir* network_reservoir_below(const ObjectRecord* output) {
  if (output->kind != HKW_TUNNEL) return nullptr;
  const TunnelNetwork* network = tunnel_of(output).network;
  return network != nullptr && network->n_reservoirs >= 2 ? network->reservoirs.front() : nullptr;
}

// The reservoir below a plant: the first output that is a reservoir (or
// leads into a network of reservoirs), else the first output followed down
// to a reservoir, else the reservoir its river below leads to.
const tarq_reservoir* reservoir_below_plant(const tarq_sys* system, const ObjectRecord* plant) {
  for (const ObjectRecord* output : TARQ_linked_outputs(*plant)) {
    if (tarq_reservoir* reservoir = reservoir_of(output)) return reservoir;
    if (tarq_reservoir* reservoir = network_reservoir_below(output)) return reservoir;
  }
  const ObjectRecord* record = first_output(plant);
  for (int step = 0; record != nullptr && step < kWalkLimit; ++step) {
    if (tarq_reservoir* reservoir = reservoir_of(record)) return reservoir;
    record = first_output(record);
  }
  return plant->n_outputs == 0 ? reservoir_of(river_path(system, plant)) : nullptr;
}

// kWh per m3 that a pump-only plant spends lifting water into `filled`:
// "prod_factor" when above 0, else its first pump's best point at the lift
// from its intake level at step 0 (floor "outlet_line") up to the start level
// of `filled`, or at its lowest curve head where that lift is negative.
double pumped_energy_equivalent(tarq_sys* system, const tarq_plant& plant, const ObjectRecord* plant_record,
                                const tarq_reservoir& filled) {
  if (plant.prod_factor > 0.0) return plant.prod_factor;
  const double intake = TARQ_plant_intake_level(system, plant, first_input(plant_record), 0, 0, plant.outlet_line);
  const double lift = reservoir_start_level(filled) - intake;
  return TARQ_plant_energy_equivalent_at_head(system, plant_record, 0, 0,
                                              lift < 0.0 ? TARQ_plant_min_curve_head(plant) : lift);
}

// The pressure at the tunnel's end node of its network solved with the
// inputs it holds.
double network_end_pressure(tarq_sys& system, const tarq_tunnel& tunnel) {
  TunnelNetwork& network = *tunnel.network;
  TARQ_solve_tunnel_network(system, network);
  const int node = network.end_node.at(static_cast<std::size_t>(tunnel.network_position));
  return network.result_pressures.at(static_cast<std::size_t>(node));
}

}  // namespace

double TARQ_plant_energy_equivalent(tarq_sys* system, const tarq_plant& plant, const ObjectRecord* plant_record,
                                    const std::vector<double>& /*levels*/, double level) {
  if (plant.prod_factor > 0.0) return plant.prod_factor;
  double above = std::max(level, plant.outlet_line);
  if (plant.intake_line != nullptr && plant.intake_line->point_count() > 0) {
    above = std::max(above, plant.intake_line->get_value(0, 0));
  }
  const double head = above - TARQ_plant_outlet_level(system, plant_record, 0, 0);
  return TARQ_plant_energy_equivalent_at_head(system, plant_record, 0, 0,
                                              head < kLeastHead ? TARQ_plant_min_curve_head(plant) : head);
}

double TARQ_watercourse_next_level(tarq_sys* system, const ObjectRecord* next, const ObjectRecord* /*current*/,
                                   std::vector<double>& levels, double level) {
  if (next == nullptr || next->object == nullptr) return level;
  switch (next->kind) {
    case HKW_RESERVOIR: return reservoir_start_level(static_cast<const tarq_reservoir&>(*next->object));
    case HKW_TUNNEL: {
      const auto& tunnel = static_cast<const tarq_tunnel&>(*next->object);
      if (tunnel.network != nullptr) return network_end_pressure(*system, tunnel);
      const TimeSeries* pressure = tunnel.end_pressure.get();
      return pressure != nullptr && pressure->point_count() > 0 ? pressure->get_value(0, 0) : level;
    }
    case HKW_JUNCTION: {
      // The start level of the reservoir its path search found, else its
      // own pressure height at the first point.
      const auto& junction = static_cast<const tarq_junction&>(*next->object);
      if (const ObjectRecord* reservoir = junction_path_reservoir(junction)) {
        return reservoir_start_level(static_cast<const tarq_reservoir&>(*reservoir->object));
      }
      const TimeSeries* pressure = junction.pressure_height.get();
      return pressure != nullptr && pressure->point_count() > 0 ? pressure->get_value(0, 0) : level;
    }
    case HKW_JUNCTION_GATE:
      // The water passes the gate at the level of the branch it comes by;
      // the level is kept among the levels gathered on the way down.
      levels.push_back(level);
      return level;
    default: return level;
  }
}

void TARQ_reservoir_energy_conversion(tarq_sys* system, ObjectRecord* reservoir_record) {
  auto* reservoir = static_cast<tarq_reservoir*>(reservoir_record->object);
  reservoir->energy_conversion_factor = 0.0;
  reservoir->plant_below = nullptr;
  reservoir->pump_source = nullptr;
  KeptPlant kept;
  WalkPosition at{reservoir_record, reservoir_start_level(*reservoir), {}};
  for (int step = 0; at.current != nullptr && step < kWalkLimit; ++step) {
    keep_best_plant(system, at, kept);
    const ObjectRecord* next = first_output(at.current);
    const bool walk_on =
        (next != nullptr && (next->kind == HKW_JUNCTION || next->kind == HKW_TUNNEL)) || tunnel_into_river(at.current);
    if (kept.plant != nullptr && !walk_on) break;
    next = next_object(system, at.current);
    at.level = TARQ_watercourse_next_level(system, next, at.current, at.levels, at.level);
    at.current = next;
  }
  if (kept.plant != nullptr) {
    reservoir->energy_conversion_factor = kept.factor;
    reservoir->plant_below = kept.plant;
    return;
  }
  TARQ_reservoir_pump_conversion(system, *reservoir);
}

bool TARQ_reservoir_pump_conversion(tarq_sys* system, tarq_reservoir& reservoir) {
  const ObjectRecord* record = reservoir.record;
  if (record == nullptr) return false;
  for (const ObjectRecord* input : TARQ_linked_inputs(*record)) {
    const ObjectRecord* above = past_tunnels(input, first_input);
    const tarq_plant* plant = plant_if_any(above);
    if (plant == nullptr || !pump_only(*plant)) continue;
    tarq_reservoir* source = reservoir_of(past_tunnels(first_input(above), first_input));
    if (source == nullptr) continue;
    reservoir.energy_conversion_factor = -kMwhPerMm3 * pumped_energy_equivalent(system, *plant, above, reservoir);
    reservoir.pump_source = source;
    return true;
  }
  return false;
}

bool TARQ_pump_chain_water_value(tarq_sys* system, const tarq_reservoir*& current, double& sum, double& value) {
  for (int step = 0; current->pump_source != nullptr && step < kWalkLimit; ++step) {
    sum += current->energy_value_input * current->energy_conversion_factor;
    current = current->pump_source;
    bool found = false;
    const double source_value = TARQ_reservoir_water_value(system, current, 0, &found);
    if (found) {
      value = source_value + sum;
      return true;
    }
    if (current->plant_below != nullptr) return false;
  }
  return false;
}

double TARQ_global_water_value_from_energy(tarq_sys* system, const tarq_reservoir& reservoir) {
  double sum = 0.0;
  const tarq_reservoir* current = &reservoir;
  for (int step = 0; step < kWalkLimit; ++step) {
    if (current->plant_below == nullptr) {
      double value = 0.0;
      if (TARQ_pump_chain_water_value(system, current, sum, value)) return value;
      if (current->plant_below == nullptr) return sum;
    }
    sum += current->energy_value_input * current->energy_conversion_factor;
    const tarq_reservoir* below = reservoir_below_plant(system, current->plant_below);
    if (below == nullptr) return sum;
    bool found = false;
    const double value = TARQ_reservoir_water_value(system, below, 0, &found);
    if (found) return value + sum;
    current = below;
  }
  return sum;
}

void TARQ_convert_energy_values(tarq_sys* system) {
  if (!system->energy_values_pending) return;
  const std::vector<tarq_reservoir*> reservoirs = TARQ_reservoir_objects(system);
  for (tarq_reservoir* reservoir : reservoirs) {
    if (reservoir->record != nullptr) TARQ_reservoir_energy_conversion(system, reservoir->record);
  }
  for (auto it = reservoirs.rbegin(); it != reservoirs.rend(); ++it) {
    tarq_reservoir* reservoir = *it;
    const bool has_curve = reservoir->water_value_input != nullptr && !reservoir->water_value_input->empty();
    if (has_curve || reservoir->energy_value_converted == 1) continue;
    reservoir->calc_global_water_value = TARQ_global_water_value_from_energy(system, *reservoir);
    reservoir->energy_value_converted = 1;
  }
  system->energy_values_pending = false;
}
