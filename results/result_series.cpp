/*
 * Creates, lengthens, writes and reads the output series of objects on the run's time axis. Both
 * setters go through result_series, which makes sure the slot holds enough points before the value
 * is stored. Reading never creates a series: a missing series or point gives 0.
 */
#include "results/result_series.h"

#include <algorithm>

#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"

namespace {

constexpr const char* kStepDatePattern = "%D/%M %2.2h:%2.2m";

// Without a time axis the series has no points (and nothing is written).
std::unique_ptr<TimeSeries> zero_rows(const tarq_sys& system, int y_unit, int points) {
  const TimeResolution* axis = system.time_resolution.get();
  auto series = std::make_unique<TimeSeries>(std::max(system.n_scenarios, 1), 0, 0,
                                             axis != nullptr ? axis->start_time.c_str() : "",
                                             axis != nullptr ? axis->time_unit : 4, 0, kInterpolateHoldPrevious,
                                             y_unit, points, true);
  // Each point gets its own offset from the time axis, so steps of unequal length keep their true
  // start times.
  for (int i = 0; i < points; ++i) series->set_offset(i, step_offset(&system, i));
  return series;
}

}  // namespace

int result_step_count(const tarq_sys& system) {
  return system.time_resolution != nullptr ? system.time_resolution->step_count : 0;
}

TimeSeries& result_series(const tarq_sys& system, std::unique_ptr<TimeSeries>& slot, int y_unit, bool end_state) {
  const int steps = result_step_count(system);
  // An end-state series has one point more than there are steps: 24 steps give points 0 to 24.
  // Without steps there is no extra point either.
  const int points = steps > 0 ? steps + (end_state ? 1 : 0) : 0;
  // The y_unit argument counts only when the series is made here; an existing one keeps its unit.
  if (slot == nullptr) {
    slot = zero_rows(system, y_unit, points);
  } else if (slot->point_count() < points) {
    // A host-made series too short for the run keeps its unit and rows.
    slot->reshape(points, std::max(slot->scenario_count(), system.n_scenarios));
  }
  return *slot;
}

void set_result(const tarq_sys& system, std::unique_ptr<TimeSeries>& slot, int t, int s, double value) {
  // A slot still empty here gets y unit -1, so a caller that wants a real unit must call
  // result_series with it first.
  result_series(system, slot).set_value(t, s, value);
}

void set_end_state_result(const tarq_sys& system, std::unique_ptr<TimeSeries>& slot, int t, int s, double value) {
  result_series(system, slot, -1, true).set_value(t, s, value);
}

double result_value(const TimeSeries* series, int t, int s) {
  // Only t is checked against the series; s goes to get_value as given.
  return series != nullptr && t >= 0 && t < series->point_count() ? series->get_value(t, s) : 0.0;
}

double result_value(const std::unique_ptr<TimeSeries>& series, int t, int s) { return result_value(series.get(), t, s); }

std::string result_step_text(const tarq_sys& system, int t) {
  return format_date(step_time_string(&system, t).c_str(), kStepDatePattern);
}

std::string result_unit_text(const TimeSeries* series) {
  return series == nullptr ? std::string() : TARQ_keyword_text(series->y_unit, 0);
}
