// An hourly time axis of n one-hour steps from 1 March 2026, for tests that
// give a system object its horizon directly.
#pragma once

#include <memory>

#include "core/time_resolution.h"

namespace tarq_test {

inline std::unique_ptr<TimeResolution> hourly_axis(int steps) {
  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = "20260301000000000";
  axis->time_unit = 4;
  axis->step_count = steps;
  axis->step_lengths.assign(static_cast<std::size_t>(steps), 1);
  axis->total_length = steps;
  return axis;
}

}  // namespace tarq_test
