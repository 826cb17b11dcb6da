// Test helpers for series on a model time axis: a system object without a
// handle whose time axis is set directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"

// A system object with a time axis starting at `start`, counted in `unit`,
// with the given step lengths.
inline std::unique_ptr<tarq_sys> system_with_axis(const std::string& start, int unit, std::vector<int32_t> lengths) {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = start;
  axis->time_unit = unit;
  axis->step_count = static_cast<int32_t>(lengths.size());
  for (int32_t length : lengths) axis->total_length += length;
  axis->step_lengths = std::move(lengths);
  axis->basic_interval = TARQ_time_step_gcd(*axis);
  sys->time_resolution = std::move(axis);
  return sys;
}
