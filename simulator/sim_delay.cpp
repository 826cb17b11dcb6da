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
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMm3PerM3 = 1e-6;

double delay_unit_seconds(const tarq_sys& system) {
  if (!system.settings) return kSecondsPerHour;
  std::string unit = system.settings->time_delay_unit;
  return TARQ_unit_code(unit.data()) == unit::MINUTE ? kSecondsPerMinute : kSecondsPerHour;
}

}  // namespace

std::int32_t TARQ_sim_substeps_covering(const SimulatorState& state, double seconds) {
  if (!(seconds > 0.0)) return 0;
  double covered = 0.0;
  std::int32_t n = 0;
  for (double length : state.substep_length) {
    if (covered >= seconds) return n;
    covered += length;
    ++n;
  }
  if (covered >= seconds) return n;
  return n + static_cast<std::int32_t>(std::ceil((seconds - covered) / state.internal_step));
}

std::vector<double> TARQ_sim_shape_weights(const SimulatorState& state, const XY& shape) {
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
  built->buffer_length = built->shape_count;
  if (plant.time_delay > 0) {
    built->delay_steps = TARQ_sim_substeps_covering(*state, plant.time_delay * delay_unit_seconds(*state->owner));
    built->buffer_length += built->delay_steps;
  }
  if (built->buffer_length > 0) built->buffer.assign(at(built->buffer_length), 0.0);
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
  double out = x;
  if (!delay.buffer.empty()) {
    // The buffer holds the water itself (m3), so that it leaves whole even
    // where the sub-step it leaves in is not as long as the one it came in.
    const double length = state.substep_length[at(b)];
    const double water = x * length;
    if (delay.shape_count == 0) {
      out = delay.buffer.front() / length;
      std::copy(delay.buffer.begin() + 1, delay.buffer.end(), delay.buffer.begin());
      delay.buffer[at(delay.delay_steps - 1)] = water;
    } else {
      for (std::int32_t j = 0; j < delay.shape_count; ++j) {
        delay.buffer[at(delay.delay_steps + j)] += delay.weights[at(j)] * water;
      }
      out = delay.buffer.front() / length;
      std::copy(delay.buffer.begin() + 1, delay.buffer.end(), delay.buffer.begin());
      delay.buffer.back() = 0.0;
    }
  }
  sim_set(state, delay.delay_out, out);
  sim_add(state, delay.target_link, out);
}

double TARQ_sim_delay_water_left(const SimDelay& delay) {
  double water = 0.0;
  for (double part : delay.buffer) water += part;
  return water * kMm3PerM3;
}
