// Statistics of a reservoir's level history over a window before the start.
#include "objects/reservoir/reservoir_history.h"

#include <algorithm>
#include <cmath>

#include "core/values/time_series.h"
#include "records/reservoir/reservoir.h"

namespace {

struct HistoryPoint {
  double time;  // minutes, negative before the start
  double level;
};

// Linear interpolation on the stretch from a to b. Points at the same time would divide by zero,
// so b's level is taken. Between (-120, 10) and (-60, 12), time -90 gives 11.
double level_between(const HistoryPoint& a, const HistoryPoint& b, double time) {
  if (b.time == a.time) return b.level;
  return a.level + (b.level - a.level) * (time - a.time) / (b.time - a.time);
}

}  // namespace

ReservoirLevelStats reservoir_historical_level_stats(const tarq_reservoir& reservoir, double from_hours,
                                                     double to_hours, double start_level) {
  ReservoirLevelStats stats;
  const TimeSeries* history = reservoir.historical_level.get();
  if (history == nullptr || !history->has_history()) return stats;
  // The sign of the hours does not matter: 24 and -24 both give -1440. from_hours must be the
  // larger in size, or the window has no length.
  const double window_start = -60.0 * std::fabs(from_hours);
  const double window_end = -60.0 * std::fabs(to_hours);
  double integral = 0.0;
  double covered = 0.0;
  const int points = history->history_size();
  for (int i = 0; i < points; ++i) {
    HistoryPoint a{static_cast<double>(history->history_time(i)), history->history_value(i)};
    // Times ascend, so no later stretch can reach into the window either.
    if (a.time >= window_end) break;
    const bool last = i + 1 == points;
    HistoryPoint b = last ? HistoryPoint{0.0, start_level}
                          : HistoryPoint{static_cast<double>(history->history_time(i + 1)), history->history_value(i + 1)};
    if (b.time <= window_start || (last && window_start >= 0.0)) continue;
    // Levels at the cut ends are interpolated, so they count towards the lowest and highest level
    // even where no history point lies.
    const HistoryPoint from = a.time < window_start ? HistoryPoint{window_start, level_between(a, b, window_start)} : a;
    const HistoryPoint to = b.time > window_end ? HistoryPoint{window_end, level_between(a, b, window_end)} : b;
    const double length = to.time - from.time;
    // Trapezoid area, exact for a linear stretch. With one point (-180, 10), start level 13 and a
    // window from 2 to 0 hours, the level at -120 is 11, the area 0.5 * (11 + 13) * 120 = 1440 and
    // the mean 1440 / 120 = 12.
    integral += 0.5 * (from.level + to.level) * length;
    covered += length;
    stats.min = std::min({stats.min, from.level, to.level});
    stats.max = std::max({stats.max, from.level, to.level});
  }
  // The divisor is the covered time, not the window length, so a history that begins inside the
  // window is averaged over its own part. Without overlap the mean stays 0.
  if (covered > 0.0) stats.mean = integral / covered;
  return stats;
}

ReservoirLevelStats reservoir_level_before_start(const tarq_reservoir& reservoir, double from_hours, double to_hours,
                                                 double start_level) {
  const TimeSeries* history = reservoir.historical_level.get();
  // The flat level stands in only when there is no history. A history that does not overlap the
  // window still returns the defaults 1e20, 0 and 0.
  if (history == nullptr || !history->has_history()) return {start_level, start_level, start_level};
  return reservoir_historical_level_stats(reservoir, from_hours, to_hours, start_level);
}
