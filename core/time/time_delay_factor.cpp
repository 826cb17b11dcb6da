/*
 * Gives the factor that turns a delay in the configured unit into the axis' time unit: the length
 * of step k, an hour/minute conversion, or 1.0 where neither applies.
 */
#include "core/time/time_delay_factor.h"

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/unit_codes.h"

double TARQ_time_delay_factor(const tarq_sys* system, int32_t k) {
  if (system == nullptr || !system->settings) return 1.0;
  const TimeResolution* axis = system->time_resolution.get();
  const std::string& unit = system->settings->time_delay_unit;
  if (unit == "TIME_STEP_LENGTH") {
    if (axis == nullptr || k < 0 || k >= static_cast<int32_t>(axis->step_lengths.size())) return 1.0;
    return axis->step_lengths[k];
  }
  const int32_t axis_unit = axis != nullptr ? axis->time_unit : 0;
  // A delay of 2 hours becomes 120 units on a minute axis.
  if (unit == "HOUR" && axis_unit == unit::MINUTE) return 60.0;
  if (unit == "MINUTE" && axis_unit == unit::HOUR) return 1.0 / 60.0;
  return 1.0;
}
