#include "objects/plant/plant_ramping_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "records/plant/plant.h"

namespace {

const tarq_plant& plant_at(const tarq_sys* system, int plant_index) {
  return *static_cast<const tarq_plant*>(system->object_tables.plants.slots[plant_index]->object);
}

// The series' value at (t, s), its last point holding beyond its points.
double value_at(const TimeSeries& series, int32_t t, int32_t s) {
  return series.get_value(std::min(t, series.point_count() - 1), s);
}

// A setting truncated to an integer; `absent` without a series (or one
// without points), `unset` where the value is not given or not a number.
// Values beyond the int range are held at its ends, so that a wild value
// still reads as an invalid code.
int setting_at(const std::unique_ptr<TimeSeries>& series, int32_t t, int32_t s, int absent, int unset) {
  if (series == nullptr || series->point_count() == 0) return absent;
  const double value = value_at(*series, t, s);
  if (value == kValueNotGiven || std::isnan(value)) return unset;
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(value, kLowest, kHighest));
}

}  // namespace

int TARQ_plant_ramp_step_method(const tarq_sys* system, int32_t t, int32_t s, int plant_index) {
  const tarq_plant& plant = plant_at(system, plant_index);
  const auto& method = TARQ_is_full_mode(system) ? plant.ramp_step_method : plant.ramp_step_method_inc;
  return setting_at(method, t, s, 1, 0);
}

int TARQ_plant_relax_ramping_steps_on_shutdown(const tarq_sys* system, int32_t t, int32_t s, int plant_index) {
  return setting_at(plant_at(system, plant_index).relax_ramping_steps_on_shutdown, t, s, 0, 0);
}

int TARQ_plant_relax_ramping_steps_on_startup(const tarq_sys* system, int32_t t, int32_t s, int plant_index) {
  return setting_at(plant_at(system, plant_index).relax_ramping_steps_on_startup, t, s, 0, 0);
}
