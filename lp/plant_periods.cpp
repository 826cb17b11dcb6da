/*
 * Relates a plant's own time resolution to the steps of the model. One function tests whether a
 * step lies on a period boundary, and another finds the model step at which the period around an
 * offset starts. The variable lookup uses the second to lead every step of a period to the same
 * column. Offsets are converted between hours and minutes where the two resolutions differ in
 * unit.
 */
#include "lp/plant_periods.h"

#include <cstdint>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/unit_codes.h"
#include "lp/lp_index_registry.h"
#include "records/plant/plant.h"

namespace {

int model_time_unit(const tarq_sys* system) {
  // Hours are assumed when the system has no time axis.
  return system->time_resolution != nullptr ? system->time_resolution->time_unit : unit::HOUR;
}

// One unit of the resolution in model time units.
double resolution_unit_in_model_units(const tarq_sys* system, const TimeResolution& resolution) {
  return model_time_unit(system) == unit::HOUR ? TARQ_time_units_to_hours(1, resolution.time_unit)
                                            : TARQ_time_units_to_minutes(1, resolution.time_unit);
}

// The running sum of the first k lengths (k = 0 .. n).
std::int64_t running_sum(const TimeResolution& resolution, int k) {
  std::int64_t sum = 0;
  for (int i = 0; i < k; ++i) sum += resolution.step_lengths[static_cast<std::size_t>(i)];
  return sum;
}

int step_count(const TimeResolution& resolution) {
  // Taking the smaller of the stated count and the stored lengths keeps the loops inside
  // step_lengths, and a negative count becomes 0.
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(resolution.step_count, 0)),
                                                resolution.step_lengths.size()));
}

}  // namespace

bool TARQ_plant_period_boundary(const tarq_sys* system, const TimeResolution* resolution, int t, int flag) {
  if (resolution == nullptr) return false;
  const std::int64_t o = step_offset(system, t);
  const int n = step_count(*resolution);
  if (n == 0 || o == 0) return flag == 1 && o == 0;
  const double unit = resolution_unit_in_model_units(system, *resolution);
  std::int64_t e = 0;
  std::int64_t sum = 0;
  for (int k = 0; k < n; ++k) {
    sum += resolution->step_lengths[static_cast<std::size_t>(k)];
    e = static_cast<std::int64_t>(static_cast<double>(sum) * unit);
    // The search stops at the first period end that reaches the step's offset. With two periods of
    // 3 hours and flag 1, offset 6 stops at end 6 and is a boundary, while offset 4 also stops at
    // 6 and is not.
    if (e >= o) break;
  }
  if (flag == 1) return e == o;
  const int length = system->time_resolution->step_lengths[static_cast<std::size_t>(t)];
  return e - length == o;
}

int TARQ_plant_period_start_step(const tarq_sys* system, const TimeResolution* resolution, int offset) {
  if (resolution == nullptr || offset < 0) return -1;
  const int model_unit = model_time_unit(system);
  const bool minutes_in_hours = resolution->time_unit == unit::MINUTE && model_unit == unit::HOUR;
  const bool hours_in_minutes = resolution->time_unit == unit::HOUR && model_unit == unit::MINUTE;
  const double in_resolution_units =
      minutes_in_hours ? offset * 60.0 : hours_in_minutes ? offset / 60.0 : static_cast<double>(offset);
  const int n = step_count(*resolution);
  std::int64_t start = running_sum(*resolution, n);
  // Walks back from the end of the last period to the latest start not after the offset. With
  // three periods of 4 hours, offset 5 rejects 12 and 8 and accepts 4. An offset at or beyond the
  // end gives the end itself.
  for (int k = n; k >= 0; --k) {
    if (k < n) start -= resolution->step_lengths[static_cast<std::size_t>(k)];
    if (in_resolution_units < static_cast<double>(start)) continue;
    // The start is turned back into model units, because the step lookup works on the model's time
    // axis.
    const std::int64_t model_start = minutes_in_hours ? start / 60 : hours_in_minutes ? start * 60 : start;
    return TARQ_step_at_offset(system, static_cast<std::int32_t>(model_start));
  }
  return -1;
}

int lp_index_find_plant_var(const tarq_sys* system, int kind, const tarq_plant* plant, int unit, int t,
                            int scenario) {
  int start = t;
  if (plant->own_time_resolution != nullptr) {
    // With its own resolution, the plant's variable is looked up under the first step of the
    // period, so all steps in that period share it.
    start = TARQ_plant_period_start_step(system, plant->own_time_resolution.get(), step_offset(system, t));
    if (start < 0) return -1;
  }
  return lp_index_find_var(system, kind, start, scenario, plant->record->index, unit, kLpTupleEnd);
}
