/*
 * Computes what water is worth locally: its own value less the value of the water where it arrives
 * next. For reservoirs this difference is also scaled to an energy value, and for junctions it is
 * taken from the incremental cost. The value further down is found by following first outputs
 * until a reservoir, a junction or a river below a plant supplies a series. Everything is derived
 * from the global water values and incremental costs, so those must be written for the scenario
 * before these functions run.
 */
#include "results/waterways/local_water_values.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/river/river_topology.h"
#include "records/junction/junction.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "results/result_series.h"

namespace {

// Watercourses are finite; the bound keeps a faulty loop of links from
// hanging the post-processing.
constexpr int kWalkLimit = 1000;
// Below this size a conversion factor is not inverted, and the energy value becomes 0.
constexpr double kSmallConversion = 1e-5;

const ObjectRecord* first_output(const ObjectRecord* record) {
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

// The water value of the reservoir the river at a plant's outlet ends in,
// down the chain of rivers.
const TimeSeries* outlet_river_value(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_PLANT) return nullptr;
  const tarq_river* river = static_cast<const tarq_plant*>(record->object)->river_below;
  const tarq_reservoir* end = river != nullptr ? river_downstream_reservoir(*river) : nullptr;
  return end != nullptr ? end->water_value_global_result.get() : nullptr;
}

// A junction's incremental cost (null when it has none).
const TimeSeries* incr_cost_of(const ObjectRecord* record) {
  return static_cast<const tarq_junction*>(record->object)->incr_cost.get();
}

}  // namespace

const TimeSeries* TARQ_downstream_water_value(const tarq_sys& /*system*/, const ObjectRecord* record) {
  const ObjectRecord* current = record;
  for (int step = 0; current != nullptr && step < kWalkLimit; ++step) {
    const ObjectRecord* next = first_output(current);
    // At the end of the chain the last record's own river is tried. A starting plant that has an
    // output is therefore not asked for its river.
    if (next == nullptr) return outlet_river_value(current);
    switch (next->kind) {
      case HKW_RESERVOIR: return static_cast<const tarq_reservoir*>(next->object)->water_value_global_result.get();
      // The walk ends at the first junction even when that has no incremental cost; the result is
      // then null.
      case HKW_JUNCTION: return incr_cost_of(next);
      case HKW_PLANT:
        // A plant whose river leads to no value does not stop the walk, which goes on from that
        // plant.
        if (const TimeSeries* value = outlet_river_value(next)) return value;
        break;
      default: break;
    }
    current = next;
  }
  return nullptr;
}

void TARQ_reservoir_local_water_values(const tarq_sys& system, const ObjectRecord* reservoir_record, int s) {
  auto& reservoir = *static_cast<tarq_reservoir*>(reservoir_record->object);
  const TimeSeries* global = reservoir.water_value_global_result.get();
  if (global == nullptr || reservoir.water_value_local_result == nullptr ||
      reservoir.energy_value_local_result == nullptr) {
    return;
  }
  const double f = reservoir.energy_conversion_factor;
  // A factor of 0.5 gives c = 2, so an own value of 30 against a reference of 20 yields a local
  // value of 10 and an energy value of 20. A factor of -0.8 gives c = -1.25.
  const double c = std::fabs(f) > kSmallConversion ? 1.0 / f : 0.0;
  const TimeSeries* reference = nullptr;
  // A negative factor compares the reservoir with its pump source instead of the water below. A
  // factor too small to invert gives c = 0 and takes the other branch.
  if (c < 0.0) {
    if (reservoir.pump_source != nullptr) reference = reservoir.pump_source->water_value_global_result.get();
  } else if (reservoir.plant_below != nullptr) {
    reference = TARQ_downstream_water_value(system, reservoir.plant_below);
  }
  const int points = global->point_count();
  TimeSeries& local = *reservoir.water_value_local_result;
  TimeSeries& energy = *reservoir.energy_value_local_result;
  for (TimeSeries* series : {&local, &energy}) {
    // Only a series with too few points is reshaped, and its scenario count never shrinks. Points
    // of a longer series beyond the global one keep their values.
    if (series->point_count() < points) series->reshape(points, std::max(series->scenario_count(), system.n_scenarios));
  }
  for (int i = 0; i < points; ++i) {
    const double d = global->get_value(i, s) - result_value(reference, i, s);
    local.set_value(i, s, d);
    energy.set_value(i, s, d * c);
  }
}

void TARQ_junction_local_incr_cost(tarq_sys* system, int s) {
  const int steps = result_step_count(*system);
  for (const ObjectRecord* record : junction_records(system)) {
    const ObjectRecord* plant = first_output(record);
    // The walk can also end on null or at the step limit, so the kind is tested again before the
    // plant is used.
    for (int step = 0; plant != nullptr && plant->kind != HKW_PLANT && step < kWalkLimit; ++step) {
      plant = first_output(plant);
    }
    const TimeSeries* below =
        plant != nullptr && plant->kind == HKW_PLANT ? TARQ_downstream_water_value(*system, plant) : nullptr;
    auto& junction = *static_cast<tarq_junction*>(record->object);
    for (int t = 0; t < steps; ++t) {
      set_result(*system, junction.local_incr_cost, t, s,
                 result_value(junction.incr_cost, t, s) - result_value(below, t, s));
    }
  }
}
