// Water values across a plant; see plant_water_values.h.
#include "objects/plant/plant_water_values.h"

#include <algorithm>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/commitment/plant_best_single_unit.h"
#include "objects/cut/water_values.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/plant/plant_units.h"
#include "objects/pump/pump_limits.h"
#include "objects/river/river_topology.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// Walks along the first outputs stop after this many steps, so that a
// watercourse with a loop cannot hang.
constexpr int kWalkLimit = 1000;
constexpr double kKwhPerM3ToMwhPerMm3 = 1000.0;

const ObjectRecord* first_output(const ObjectRecord* record) {
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}
const ObjectRecord* input(const ObjectRecord* record, int i) {
  return record != nullptr && i >= 0 && i < kObjectRecordInputSlots ? record->inputs[i] : nullptr;
}
const tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<const tarq_reservoir*>(record->object)
                                                            : nullptr;
}

const tarq_tunnel& tunnel_of(const ObjectRecord* record) { return *static_cast<const tarq_tunnel*>(record->object); }

const ObjectRecord* record_of(const tarq_reservoir* reservoir) {
  return reservoir != nullptr ? reservoir->record : nullptr;
}

// Of the reservoirs of the network at the plant's intake that a tunnel path
// joins to the plant at (t, s), the largest (the first of equal sizes).
PlantWaterEnd above_tunnel(const ObjectRecord* plant, const ObjectRecord* intake, int t, int s) {
  const TunnelNetwork& network = tunnel_network_of(tunnel_of(intake));
  const tarq_reservoir* largest = nullptr;
  for (const tarq_reservoir* reservoir : network.reservoirs) {
    if (!TARQ_tunnel_path_reaches(t, s, network.number, reservoir->record, plant)) continue;
    if (largest == nullptr || reservoir->max_vol > largest->max_vol) largest = reservoir;
  }
  return {largest, nullptr};
}

// Where the water of a tunnel goes on: its first output; else the reservoir
// its river leads to; else the first reservoir of its network.
const ObjectRecord* past_tunnel(const ObjectRecord* record) {
  if (const ObjectRecord* next = first_output(record)) return next;
  const tarq_tunnel& tunnel = tunnel_of(record);
  if (tunnel.river != nullptr) return record_of(river_downstream_reservoir(*tunnel.river));
  if (tunnel.network != nullptr && !tunnel.network->reservoirs.empty()) return tunnel.network->reservoirs.front()->record;
  return nullptr;
}

// A junction above or below: with optimised values, the reservoir its
// governing-path search found when "dynamic_junction_loss" is set, else it
// stands in itself.
PlantWaterEnd junction_for_optimised(const tarq_sys* system, const ObjectRecord* junction) {
  const auto* object = static_cast<const tarq_junction*>(junction->object);
  if (system->settings->dynamic_junction_loss != 0) {
    if (const tarq_reservoir* nearest = reservoir_of(junction_path_reservoir(*object))) return {nearest, nullptr};
  }
  return {nullptr, object};
}

PlantWaterEnd above_junction(const tarq_sys* system, const ObjectRecord* junction, PlantWaterValues values) {
  if (values == PlantWaterValues::kOptimised) return junction_for_optimised(system, junction);
  return {reservoir_of(input(junction, 0)), nullptr};
}

// The branch a junction gate lets through: by its schedule at (t, s) for
// optimised values, at step 0 for cut values; 1 and 2 select an input, -2
// both (then its first input counts when it is a reservoir).
PlantWaterEnd above_junction_gate(const tarq_sys* system, const ObjectRecord* gate, int t, int s,
                                  PlantWaterValues values, int depth) {
  const auto* object = static_cast<const tarq_junction_gate*>(gate->object);
  const int step = values == PlantWaterValues::kOptimised ? t : 0;
  const double schedule = lp_value_or(object->schedule.get(), step, s, 0.0);
  if (schedule == -2.0) return {reservoir_of(input(gate, 0)), nullptr};
  if (schedule != 1.0 && schedule != 2.0) return {};
  const ObjectRecord* chosen = input(gate, static_cast<int>(schedule) - 1);
  if (chosen == nullptr) return {};
  if (chosen->kind == HKW_RESERVOIR) return {reservoir_of(chosen), nullptr};
  if (chosen->kind == HKW_JUNCTION) return above_junction(system, chosen, values);
  if (chosen->kind == HKW_JUNCTION_GATE && depth == 0) {
    return above_junction_gate(system, chosen, t, s, values, depth + 1);
  }
  return {};
}

double value_of(const PlantWaterEnd& end, int t, int s) {
  if (end.reservoir != nullptr) return lp_value_or(end.reservoir->water_value_global_result.get(), t, s, 0.0);
  if (end.junction != nullptr) return lp_value_or(end.junction->incr_cost.get(), t, s, 0.0);
  return 0.0;
}

const tarq_plant* plant_object(const ObjectRecord* plant) {
  return plant != nullptr ? static_cast<const tarq_plant*>(plant->object) : nullptr;
}

// The factor of a water value per MWh: v / (1000 x factor), 0 when the
// factor is not positive.
double per_mwh(double value, double factor) { return factor > 0.0 ? value / (kKwhPerM3ToMwhPerMm3 * factor) : 0.0; }

// The factor that turns the cut values of the reservoir above into a value
// per MWh: through a tunnel intake, the network's conversion of that
// reservoir's water (its energy conversion factor, MWh per Mm3, is kWh per
// m3 x 1000) when it has one; else the plant's own factor at step 0.
double cut_value_factor(tarq_sys* system, const ObjectRecord* plant, const tarq_reservoir& above, int s) {
  const ObjectRecord* intake = input(plant, 0);
  if (intake != nullptr && intake->kind == HKW_TUNNEL && above.energy_conversion_factor > 0.0) {
    return above.energy_conversion_factor / kKwhPerM3ToMwhPerMm3;
  }
  return TARQ_plant_energy_conversion_factor(system, plant, 0, s);
}

}  // namespace

PlantWaterEnd TARQ_plant_reservoir_above(const tarq_sys* system, const ObjectRecord* plant, int t, int s,
                                         PlantWaterValues values) {
  const ObjectRecord* intake = input(plant, 0);
  if (intake == nullptr) return {};
  switch (intake->kind) {
    case HKW_RESERVOIR: return {reservoir_of(intake), nullptr};
    case HKW_JUNCTION: return above_junction(system, intake, values);
    case HKW_JUNCTION_GATE: return above_junction_gate(system, intake, t, s, values, 0);
    case HKW_TUNNEL: return above_tunnel(plant, intake, t, s);
    default: return {};
  }
}

PlantWaterEnd TARQ_plant_reservoir_below(const tarq_sys* system, const ObjectRecord* plant, PlantWaterValues values) {
  const ObjectRecord* record = first_output(plant);
  if (record == nullptr) {
    const tarq_river* river = plant_object(plant)->river_below;
    return {river != nullptr ? river_downstream_reservoir(*river) : nullptr, nullptr};
  }
  for (int step = 0; record != nullptr && step < kWalkLimit; ++step) {
    if (record->kind == HKW_RESERVOIR) return {reservoir_of(record), nullptr};
    if (record->kind == HKW_JUNCTION && values == PlantWaterValues::kOptimised) {
      return junction_for_optimised(system, record);
    }
    record = record->kind == HKW_TUNNEL ? past_tunnel(record) : first_output(record);
  }
  return {};
}

double TARQ_plant_water_value_difference(const tarq_sys* system, const ObjectRecord* plant, int t, int s) {
  const PlantWaterEnd above = TARQ_plant_reservoir_above(system, plant, t, s, PlantWaterValues::kOptimised);
  const PlantWaterEnd below = TARQ_plant_reservoir_below(system, plant, PlantWaterValues::kOptimised);
  return value_of(below, t, s) - value_of(above, t, s);
}

double TARQ_energy_conversion_of_point(double production, double discharge) {
  return discharge > 0.0 ? production / (3.6 * discharge) : 0.0;
}

double TARQ_plant_energy_conversion_factor(tarq_sys* system, const ObjectRecord* plant, int t, int s) {
  const tarq_plant* object = plant_object(plant);
  if (object == nullptr) return 0.0;
  if (object->prod_factor > 0.0) return object->prod_factor;
  double head = TARQ_plant_gross_head_at(*object, t, s);
  if (head < 0.0) head = TARQ_plant_min_curve_head(*object);
  return TARQ_plant_energy_equivalent_at_head(system, plant, t, s, head);
}

double TARQ_plant_energy_equivalent_at_head(tarq_sys* system, const ObjectRecord* plant, int t, int s, double head) {
  const tarq_plant& object = *plant_object(plant);
  double discharge = 0.0;
  double production = 0.0;
  if (TARQ_plant_is_pump_only(object) != 0) {
    TARQ_pump_best_efficiency_point(system, *object.pumps.front(), t, s, &discharge, &production, head, nullptr,
                                    false);
  } else {
    double point_head = 0.0;
    TARQ_plant_best_single_unit(system, plant, &discharge, &production, &point_head, head);
  }
  return TARQ_energy_conversion_of_point(production, discharge);
}

double TARQ_plant_water_value_cost(tarq_sys* system, const ObjectRecord* plant, int t, int s, PlantWaterValues values,
                                   double* per_energy) {
  if (per_energy != nullptr) *per_energy = 0.0;
  if (values == PlantWaterValues::kOptimised) {
    const double v = TARQ_plant_water_value_difference(system, plant, t, s);
    if (per_energy != nullptr) *per_energy = per_mwh(v, TARQ_plant_energy_conversion_factor(system, plant, 0, s));
    return v;
  }
  const tarq_reservoir* above = TARQ_plant_reservoir_above(system, plant, t, s, values).reservoir;
  if (above == nullptr) return 0.0;
  bool found = false;
  const double w = TARQ_reservoir_water_value(system, above, s, &found);
  if (!found) {
    const double factor = cut_value_factor(system, plant, *above, s);
    if (per_energy != nullptr) *per_energy = above->energy_value_input;
    return factor * above->energy_value_input * kKwhPerM3ToMwhPerMm3;
  }
  const tarq_reservoir* below = TARQ_plant_reservoir_below(system, plant, values).reservoir;
  const double v = below != nullptr ? w - TARQ_reservoir_water_value(system, below, s) : w;
  if (per_energy != nullptr) {
    const bool has_curve = above->water_value_input != nullptr && !above->water_value_input->empty();
    *per_energy = has_curve ? per_mwh(v, cut_value_factor(system, plant, *above, s))
                            : above->energy_value_input;
  }
  return v;
}
