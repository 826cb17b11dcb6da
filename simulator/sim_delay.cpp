#include "simulator/sim_delay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/size_index.h"
#include "core/tarq_sys.h"
#include "core/time/time_units.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "core/time/time_delay_factor.h"
#include "core/time/time_resolution.h"
#include "simulator/sim_arrivals.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"

namespace {

// The pure delay in seconds of water let out in horizon step t: the plant's
// "time_delay" in the unit of the setting "time_delay_unit" as the
// optimisation converts it to whole units of the time axis (a number of
// steps by default), then to seconds.
double delay_seconds(const tarq_sys& system, double time_delay, std::int32_t t) {
  const TimeResolution* axis = system.time_resolution.get();
  if (axis == nullptr || !(time_delay > 0.0)) return 0.0;
  const double units = std::trunc(time_delay * TARQ_time_delay_factor(&system, t));
  return units * seconds_per_time_unit(axis->time_unit);
}

}  // namespace

std::vector<double> TARQ_sim_shape_weights(const SimulatorState& state, const XY& shape) {
  constexpr double kSecondsPerHour = 3600.0;
  constexpr double kSecondsPerMinute = 60.0;
  const std::int32_t n = shape.point_count();
  if (n == 0) return {};
  const double unit = shape.x_unit() == unit::MINUTE ? kSecondsPerMinute : kSecondsPerHour;
  const auto d = static_cast<std::int64_t>((shape.xmax() - shape.xmin()) * unit);
  // Seconds per shape point; a shape shorter than its point count still
  // takes one point per second.
  const std::int64_t m = std::max<std::int64_t>(d / n, 1);
  std::vector<std::int32_t> points;  // the shape point of each covered step
  std::int64_t offset = 0;
  for (std::int32_t j = 0; j < state.horizon_steps && offset < d; ++j) {
    points.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(offset / m, n - 1)));
    offset += state.step_seconds[at(j)];
  }
  double total = 0.0;
  for (std::size_t j = 0; j < points.size(); ++j) total += shape.y()[at(points[j])] * state.substeps_per_step[j];
  if (!(total > 0.0)) return {};
  std::vector<double> weights;
  for (std::size_t j = 0; j < points.size(); ++j) {
    weights.insert(weights.end(), at(state.substeps_per_step[j]), shape.y()[at(points[j])] / total);
  }
  return weights;
}

SimDelay& TARQ_sim_build_plant_delay(SimulatorState* state, const tarq_plant& plant) {
  auto built = std::make_unique<SimDelay>();
  if (plant.shape_discharge && !plant.shape_discharge->empty()) {
    built->weights = TARQ_sim_shape_weights(*state, *plant.shape_discharge);
    built->shape_count = static_cast<std::int32_t>(built->weights.size());
  }
  built->delay_seconds.assign(at(state->horizon_steps), 0.0);
  for (std::int32_t t = 0; t < state->horizon_steps; ++t) {
    built->delay_seconds[at(t)] = delay_seconds(*state->owner, plant.time_delay, t);
  }
  built->substep_start = TARQ_sim_substep_starts(*state);
  built->arriving.assign(at(state->substep_count), 0.0);
  SimDelay& delay = *built;
  state->delays.push_back(std::move(built));
  delay.delay_in = TARQ_sim_add_quantity(state, plant.name + " delay flow in");
  delay.delay_out = TARQ_sim_add_quantity(state, plant.name + " delay flow out");
  delay.target_link = state->ocean_volume_index;
  const ObjectRecord* below = plant.record->outputs[0];
  if (below != nullptr && below->kind == HKW_RESERVOIR) {
    const SimReservoir* reservoir = state->reservoir_records.find(static_cast<const tarq_reservoir*>(below->object));
    if (reservoir != nullptr) delay.target_link = reservoir->flow_in;
  }
  return delay;
}

void TARQ_sim_delay_step(SimulatorState& state, SimDelay& delay, std::int32_t b) {
  const double x = sim_current(state, delay.delay_in);
  const double begin = delay.substep_start[at(b)];
  const double length = state.substep_length[at(b)];
  const double shift = begin + delay.delay_seconds[at(state.substep_horizon_step[at(b)])];
  // What enters now leaves as long after as the delay lasts, each shape
  // weight as much later again as its sub-step starts after the horizon's.
  if (delay.shape_count == 0) {
    TARQ_sim_lay_arrival(delay.substep_start, delay.arriving, delay.beyond, shift, shift + length, SimConstantFlow{x});
  } else {
    for (std::int32_t j = 0; j < delay.shape_count; ++j) {
      const double later = shift + delay.substep_start[at(j)];
      TARQ_sim_lay_arrival(delay.substep_start, delay.arriving, delay.beyond, later, later + length,
                           SimConstantFlow{delay.weights[at(j)] * x});
    }
  }
  const double out = delay.arriving[at(b)];
  sim_set(state, delay.delay_out, out);
  sim_add(state, delay.target_link, out);
}

double TARQ_sim_delay_water_left(const SimDelay& delay) { return delay.beyond; }
