/*
 * Books the costs of volume segments from one scenario's solution into two reservoir series. Both
 * have a point 0 before the first step, so the end of step t - 1 is point t. Without steps neither
 * series is touched.
 */
#include "results/penalties/reservoir_volume_penalties.h"

#include <cmath>
#include <optional>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/reservoir/reservoir.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

constexpr double kPeakMatch = 1e-5;

}  // namespace

void TARQ_reservoir_flood_volume_penalty(tarq_sys* system, tarq_reservoir& reservoir, int s,
                                         const double* x) {
  const SolutionReader read(*system, x);
  const int r = reservoir.reservoir_index;
  const int steps = read.lp().step_count();
  if (steps <= 0) return;
  TimeSeries& penalty = result_series(*system, reservoir.flood_volume_penalty, -1, true);
  penalty.set_value(0, s, 0.0);
  for (int t = 1; t <= steps; ++t) {
    penalty.set_value(t, s, read.sum_cost_values(lp_col::kVolumeSegment, t - 1, s, r, kLpAny));
  }
}

void TARQ_reservoir_peak_volume_penalty(tarq_sys* system, tarq_reservoir& reservoir, int s,
                                        const double* x) {
  const SolutionReader read(*system, x);
  const int r = reservoir.reservoir_index;
  const std::optional<double> peak = read.value_if(lp_col::kPeakVolume, s, r);
  if (!peak) return;
  const int steps = read.lp().step_count();
  if (steps <= 0) return;
  TimeSeries& penalty = result_series(*system, reservoir.peak_volume_penalty, -1, true);
  // Falls back to the last point, and later matches replace earlier ones: storage 10, 12, 12, 11
  // with a peak of 12 gives point 2.
  int at = steps;
  for (int t = 0; t <= steps; ++t) {
    penalty.set_value(t, s, 0.0);
    if (t >= 1 && std::fabs(*peak - result_value(reservoir.storage, t, s)) < kPeakMatch) at = t;
  }
  // Has to follow the loop, which sets all points to 0, the chosen one included.
  penalty.set_value(at, s, read.sum_cost_values(lp_col::kPeakVolumeSegment, s, r, kLpAny));
}
