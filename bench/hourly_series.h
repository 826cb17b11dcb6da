// An hourly axis and hourly series from 2026-01-01 for the plant
// benchmarks.
#pragma once

#include <memory>

#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "tests/support/hourly_axis.h"

namespace tarq_bench {

// `steps` one-hour steps.
inline std::unique_ptr<TimeResolution> hourly_axis(int steps) {
  return tarq_test::uniform_axis(steps, 4, 1, "20260101000000000");
}

// `first` at midnight rising by `daily_swing` each hour of the day.
inline std::unique_ptr<TimeSeries> hourly_series(int steps, double first, double daily_swing) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, 0, -1, steps, false);
  for (int t = 0; t < steps; ++t) {
    series->set_value(t, 0, first + (t % 24) * daily_swing);
    series->set_offset(t, t);
  }
  return series;
}

}  // namespace tarq_bench
