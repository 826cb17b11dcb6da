// Building time axes from step-length series, and their basic interval.
#include "core/time/time_resolution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <utility>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/time_routines.h"
#include "core/time/time_units.h"
#include "core/values/time_series.h"

namespace time_axis_detail {

namespace {

// The steps of an interval of `length` units with step length `w`: as many
// whole steps as fit, and the remainder as one short step either before them
// (the first interval) or after them (the last interval).
enum class ShortStep { kFirst, kLast, kDropped };

struct IntervalSteps {
  int64_t whole;      // steps of the full length
  int64_t remainder;  // units left over for the short step
};

IntervalSteps interval_steps(int64_t length, double w) {
  const int64_t whole = static_cast<int64_t>(std::trunc(static_cast<double>(length) / w));
  return {std::max<int64_t>(whole, 0), length - static_cast<int64_t>(std::trunc(static_cast<double>(whole) * w))};
}

// Walks the intervals that make the steps from `from` to `to` under the
// points and hands each to `visit(length, w, short_step)`: the interval up to
// the first point after `from`, those between two points, and the one that
// reaches `to`. Building the steps and counting them share this walk, so a
// count always matches the axis it stands for.
template <typename Visit>
void for_each_interval(const std::vector<ChangePoint>& points, int64_t from, int64_t to, Visit&& visit) {
  const std::size_t n = points.size();
  std::size_t later = 0;  // first point after `from`; the one before it is in force
  while (later < n && points[later].position <= from) ++later;
  if (later == 0 || from >= to) return;
  const std::size_t in_force = later - 1;

  if (later == n || points[later].position > to) {
    visit(to - from, points[in_force].length, ShortStep::kFirst);
    return;
  }
  visit(points[later].position - from, points[in_force].length, ShortStep::kFirst);
  std::size_t j = later + 1;
  for (; j < n && points[j].position <= to; ++j) {
    visit(points[j].position - points[j - 1].position, points[j - 1].length, ShortStep::kDropped);
  }
  // The last interval runs from the last point at or before `to` to `to`.
  const ChangePoint& last = points[j - 1];
  if (last.position < to) visit(to - last.position, last.length, ShortStep::kLast);
}

}  // namespace

std::vector<int32_t> steps_between(const std::vector<ChangePoint>& points, int64_t from, int64_t to) {
  std::vector<int32_t> steps;
  for_each_interval(points, from, to, [&steps](int64_t length, double w, ShortStep short_step) {
    const IntervalSteps interval = interval_steps(length, w);
    const int32_t step = static_cast<int32_t>(std::trunc(w));
    const auto short_one = static_cast<int32_t>(interval.remainder);
    if (short_step == ShortStep::kFirst && interval.remainder > 0) steps.push_back(short_one);
    steps.insert(steps.end(), static_cast<std::size_t>(interval.whole), step);
    if (short_step == ShortStep::kLast && interval.remainder > 0) steps.push_back(short_one);
  });
  return steps;
}

int64_t count_steps_between(const std::vector<ChangePoint>& points, int64_t from, int64_t to) {
  int64_t count = 0;
  for_each_interval(points, from, to, [&count](int64_t length, double w, ShortStep short_step) {
    const IntervalSteps interval = interval_steps(length, w);
    count += interval.whole + (short_step != ShortStep::kDropped && interval.remainder > 0 ? 1 : 0);
  });
  return count;
}

int first_unusable_length(const std::vector<ChangePoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double w = points[i].length;
    if (!(w >= 1.0) || w >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string seventeen_digit_text(const std::string& text) {
  std::string result = text.substr(0, 17);
  result.resize(17, '0');
  return result;
}

}  // namespace time_axis_detail

int64_t TARQ_max_time_steps(const tarq_sys* system) {
  const int64_t set = system != nullptr && system->settings ? system->settings->max_time_steps : kDefaultMaxTimeSteps;
  // Step counters are 32-bit whatever the setting says.
  return std::clamp<int64_t>(set, 0, std::numeric_limits<int32_t>::max());
}

void TARQ_set_step_lengths(TimeResolution& axis, std::vector<int32_t> lengths) {
  axis.step_starts.assign(lengths.size() + 1, 0);
  for (std::size_t t = 0; t < lengths.size(); ++t) axis.step_starts[t + 1] = axis.step_starts[t] + lengths[t];
  axis.step_lengths = std::move(lengths);
  axis.step_count = static_cast<int32_t>(axis.step_lengths.size());
  axis.total_length = static_cast<int32_t>(axis.step_starts.back());
}

int32_t TARQ_time_step_gcd(const TimeResolution& resolution) {
  if (resolution.step_lengths.empty()) return 0;
  std::vector<int32_t> distinct = resolution.step_lengths;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const int32_t shortest = distinct.front();
  if (shortest < 1) return 0;
  for (int32_t c = 1; c <= shortest; ++c) {
    if (shortest % c != 0) continue;
    const int32_t d = shortest / c;
    if (TARQ_steps_divisible_by(distinct.data(), d, static_cast<int32_t>(distinct.size()))) return d;
  }
  return 1;
}

bool TARQ_steps_divisible_by(const int32_t* lengths, int32_t divisor, int32_t count) {
  if (count < 1) return true;
  if (divisor == 0) return false;
  return std::all_of(lengths, lengths + count, [divisor](int32_t length) { return length % divisor == 0; });
}

// ---- Building the system's axis and an object's axis ----

namespace {

using time_axis_detail::ChangePoint;

// Whole units from one time text to another, truncated towards zero.
int64_t units_between(const char* from, const char* to, int unit) {
  return static_cast<int64_t>(std::trunc(TIME_timediff(from, to, unit)));
}

// The points of a step-length series (scenario row 0), each moved by shift.
std::vector<ChangePoint> change_points(const TimeSeries& series, int64_t shift) {
  std::vector<ChangePoint> points;
  points.reserve(static_cast<std::size_t>(series.point_count()));
  for (int32_t i = 0; i < series.point_count(); ++i) {
    points.push_back(ChangePoint{series.offset(i) + shift, series.first_row_value(i)});
  }
  return points;
}

// The points that shape the axis from `from` to `to`: the one in force at
// `from` and those after it up to `to`. Empty when no point is in force.
std::vector<ChangePoint> points_in_use(const std::vector<ChangePoint>& points, int64_t from, int64_t to) {
  std::size_t first = 0;
  while (first < points.size() && points[first].position <= from) ++first;
  if (first == 0) return {};
  std::size_t end = first;
  while (end < points.size() && points[end].position <= to) ++end;
  return std::vector<ChangePoint>(points.begin() + static_cast<std::ptrdiff_t>(first - 1),
                                  points.begin() + static_cast<std::ptrdiff_t>(end));
}

// Step lengths below 1 unit would make empty steps or divide by zero, and a
// period without a point in force has no step length at all: such a series
// is refused with an error message and builds no axis.
// An axis counts in a unit of fixed length; a series in months, years or no
// unit at all gives none.
bool fixed_unit_for_axis(tarq_sys* system, int unit, const char* what) {
  if (is_fixed_time_unit(unit)) return true;
  const std::string text = fmt::format(
      "{:s}: the time unit {:d} is not one of second, minute, hour, day or week; no time axis is built", what, unit);
  TARQ_mess_print_mess(system, kMessageValueErrorText, text.c_str());
  return false;
}

bool usable_for_axis(tarq_sys* system, const std::vector<ChangePoint>& points, const char* what) {
  if (points.empty()) {
    const std::string text =
        fmt::format("{:s}: no step length is given at or before the start of the period; no time axis is built", what);
    TARQ_mess_print_mess(system, kMessageValueErrorText, text.c_str());
    return false;
  }
  const int bad = time_axis_detail::first_unusable_length(points);
  if (bad >= 0) {
    const std::string text = fmt::format(
        "{:s}: the step length {:g} from offset {:d} is not between 1 and 2147483647 time units; no time axis is built",
        what, points[static_cast<std::size_t>(bad)].length, points[static_cast<std::size_t>(bad)].position);
    TARQ_mess_print_mess(system, kMessageValueErrorText, text.c_str());
    return false;
  }
  return true;
}

// An axis with more steps than the settings allow is refused before its
// steps are made: a mistyped year or unit would otherwise take gigabytes.
bool within_step_limit(tarq_sys* system, const std::vector<ChangePoint>& points, int64_t from, int64_t to,
                       const std::string& start, const std::string& end, const char* what) {
  const int64_t count = time_axis_detail::count_steps_between(points, from, to);
  const int64_t limit = TARQ_max_time_steps(system);
  if (count <= limit) return true;
  // Time texts are 17 characters; a longer one is cited by its beginning.
  const std::string text = fmt::format(
      "{:s}: from {:.40s} to {:.40s} the time axis would have {:d} steps, more than the {:d} allowed; no time axis "
      "is built",
      what, start, end, count, limit);
  TARQ_mess_print_mess(system, kMessageValueErrorText, text.c_str());
  return false;
}



}  // namespace

void TARQ_start_afresh_on_another_axis(tarq_sys* system) {
  system->forget_optimisation_results();
  system->forget_simulation_results();
  system->iterations_done = 0;
  if (system->settings) system->settings->plant_code = system->saved_plant_code;
  system->run_series_done = false;
  system->delayed_water_prepared = false;
  system->unit_series_prepared = false;
  system->model_changed = 1;
}

bool TARQ_same_time_axis(const TimeResolution& a, const TimeResolution& b) {
  return a.start_time == b.start_time && a.time_unit == b.time_unit && a.step_lengths == b.step_lengths;
}

void TARQ_drop_time_axis(tarq_sys* system) {
  if (system == nullptr || !system->time_resolution) return;
  system->time_resolution.reset();
  TARQ_start_afresh_on_another_axis(system);
}

void tarq_sys::set_time_resolution(const std::string& start, const std::string& end) {
  if (!settings || !settings->time_resolution) return;
  const TimeSeries& series = *settings->time_resolution;
  const int unit = series.time_unit;
  if (!fixed_unit_for_axis(this, unit, "Time resolution")) return;
  const int64_t from = units_between(series.start_text(), start.c_str(), unit);
  const int64_t to = units_between(series.start_text(), end.c_str(), unit);
  if (from < 0 || from >= to) return;
  const std::vector<ChangePoint> points = points_in_use(change_points(series, 0), from, to);
  if (!usable_for_axis(this, points, "Time resolution")) return;
  if (!within_step_limit(this, points, from, to, start, end, "Time resolution")) return;

  std::vector<int32_t> steps = time_axis_detail::steps_between(points, from, to);
  const std::string start_text = time_axis_detail::seventeen_digit_text(start);
  if (time_resolution && (time_resolution->start_time != start_text || time_resolution->time_unit != unit ||
                          time_resolution->step_lengths != steps)) {
    TARQ_start_afresh_on_another_axis(this);
  }
  if (!time_resolution) time_resolution = std::make_unique<TimeResolution>();
  TimeResolution& axis = *time_resolution;
  TARQ_set_step_lengths(axis, std::move(steps));
  axis.start_time = start_text;
  axis.time_unit = unit;
  axis.basic_interval = TARQ_time_step_gcd(axis);
}

int TARQ_refuse_axis_short_of_horizon(tarq_sys* system, const char* run) {
  if (system == nullptr || !system->time_resolution || !system->settings) return 0;
  const TimeResolution& axis = *system->time_resolution;
  const tarq_global_settings& settings = *system->settings;
  // An axis set without a horizon (its steps given alone) is the horizon.
  if (settings.start_time.empty() || settings.end_time.empty()) return 0;
  const double horizon = TIME_timediff(settings.start_time.c_str(), settings.end_time.c_str(), axis.time_unit);
  const int64_t offset = units_between(settings.start_time.c_str(), axis.start_time.c_str(), axis.time_unit);
  const int64_t steps = axis.step_starts.empty() ? std::accumulate(axis.step_lengths.begin(), axis.step_lengths.end(),
                                                                   int64_t{0})
                                                 : axis.step_starts.back();
  if (offset == 0 && static_cast<double>(steps) == horizon) return 0;
  char unit_buffer[17] = {};
  const std::string unit_name = TARQ_unit_name(axis.time_unit, unit_buffer);
  const std::string text = fmt::format(
      "The time steps from {:.17s} add up to {:d} {:s}, but the horizon from {:.17s} to {:.17s} is {:g} {:s} long; "
      "{:s} does not start",
      axis.start_time, steps, unit_name, settings.start_time, settings.end_time, horizon, unit_name, run);
  return TARQ_mess_print_mess(system, kMessageValueErrorText, text.c_str());
}

std::unique_ptr<TimeResolution> TARQ_time_axis_from_series(tarq_sys* system, const TimeSeries* series) {
  if (system == nullptr || series == nullptr || !system->settings) return nullptr;
  const tarq_global_settings& settings = *system->settings;
  const int unit = series->time_unit;
  if (!fixed_unit_for_axis(system, unit, "Time axis of a step-length series")) return nullptr;
  // Positions count from the model start; the series may start before or after it.
  const int64_t shift = units_between(settings.start_time.c_str(), series->start_text(), unit);
  const int64_t to = units_between(settings.start_time.c_str(), settings.end_time.c_str(), unit);
  const std::vector<ChangePoint> points = points_in_use(change_points(*series, shift), 0, to);
  if (!usable_for_axis(system, points, "Time axis of a step-length series")) return nullptr;
  if (!within_step_limit(system, points, 0, to, settings.start_time, settings.end_time,
                         "Time axis of a step-length series")) {
    return nullptr;
  }

  auto axis = std::make_unique<TimeResolution>();
  TARQ_set_step_lengths(*axis, time_axis_detail::steps_between(points, 0, to));
  axis->start_time = time_axis_detail::seventeen_digit_text(series->start_text());
  axis->time_unit = unit;
  return axis;
}
