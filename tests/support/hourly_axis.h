// Time axes of equal steps from 1 March 2026 (or a start given), for tests
// and benchmarks that give a system object its horizon directly.
#pragma once

#include <cstddef>
#include <memory>

#include "core/time/time_resolution.h"

namespace tarq_test {

// `steps` steps of `length` units of time unit `unit` (3 minutes, 4 hours,
// 5 days).
inline std::unique_ptr<TimeResolution> uniform_axis(int steps, int unit, int length,
                                                    const char* start = "20260301000000000") {
  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = start;
  axis->time_unit = unit;
  axis->step_count = steps;
  axis->step_lengths.assign(static_cast<std::size_t>(steps), length);
  axis->total_length = steps * length;
  return axis;
}

// `steps` one-hour steps.
inline std::unique_ptr<TimeResolution> hourly_axis(int steps) { return uniform_axis(steps, 4, 1); }

}  // namespace tarq_test
