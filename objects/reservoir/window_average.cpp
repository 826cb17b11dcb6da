// Averages of a limit curve's point and a series over a window of steps.
#include "objects/reservoir/window_average.h"

#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"

namespace {

constexpr double kMinutesPerHour = 60.0;

// The step that holds the moment `minutes` after the start; `steps` at or
// beyond the horizon's end.
int step_holding(const tarq_sys& system, double minutes, int steps) {
  TimeStepSpan span;
  TARQ_find_time_step(&span, &system, minutes / kMinutesPerHour);
  return span.index < 0 ? steps : span.index;
}

}  // namespace

bool TARQ_window_average(const tarq_sys& system, const TimeSeries* series, const XYT& limits, int s, int j,
                         double end, double length, WindowAverage& out) {
  const int steps = system.time_resolution != nullptr ? system.time_resolution->step_count : 0;
  const int first = end - length > 0.0 ? step_holding(system, end - length, steps) : 0;
  int bound = step_holding(system, end, steps);
  if (bound == first) bound = first + 1;
  if (first >= steps) return false;
  double limit_sum = 0.0;
  double series_sum = 0.0;
  for (int k = first; k < bound && k < steps; ++k) {
    const XY* curve = limits.curve_at_step(k);
    if (curve == nullptr || j < 0 || j >= curve->point_count() || !is_given(curve->y()[j])) return false;
    limit_sum += curve->y()[j];
    if (series != nullptr) series_sum += lp_value_or(series, k, s, 0.0);
  }
  const int count = bound - first;
  out.limit = limit_sum / count;
  out.series = series_sum / count;
  return true;
}
