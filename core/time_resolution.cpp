// Building time axes from step-length series, and their basic interval.
#include "core/time_resolution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace time_axis_detail {

namespace {

// Appends the steps of an interval of `length` units with step length `w`:
// as many whole steps as fit, and the remainder as one short step either
// before them (the first interval) or after them (the last interval).
enum class ShortStep { kFirst, kLast, kDropped };

void append_interval(std::vector<int32_t>& steps, int64_t length, double w, ShortStep short_step) {
  const int64_t whole = static_cast<int64_t>(std::trunc(static_cast<double>(length) / w));
  const int64_t remainder = length - static_cast<int64_t>(std::trunc(static_cast<double>(whole) * w));
  const int32_t step = static_cast<int32_t>(std::trunc(w));
  if (short_step == ShortStep::kFirst && remainder > 0) steps.push_back(static_cast<int32_t>(remainder));
  steps.insert(steps.end(), static_cast<std::size_t>(std::max<int64_t>(whole, 0)), step);
  if (short_step == ShortStep::kLast && remainder > 0) steps.push_back(static_cast<int32_t>(remainder));
}

}  // namespace

std::vector<int32_t> steps_between(const std::vector<ChangePoint>& points, int64_t from, int64_t to) {
  std::vector<int32_t> steps;
  const std::size_t n = points.size();
  std::size_t later = 0;  // first point after `from`; the one before it is in force
  while (later < n && points[later].position <= from) ++later;
  if (later == 0 || from >= to) return steps;
  const std::size_t in_force = later - 1;

  if (later == n || points[later].position > to) {
    append_interval(steps, to - from, points[in_force].length, ShortStep::kFirst);
    return steps;
  }
  append_interval(steps, points[later].position - from, points[in_force].length, ShortStep::kFirst);
  std::size_t j = later + 1;
  for (; j < n && points[j].position <= to; ++j) {
    append_interval(steps, points[j].position - points[j - 1].position, points[j - 1].length,
                    ShortStep::kDropped);
  }
  // The last interval runs from the last point at or before `to` to `to`.
  const ChangePoint& last = points[j - 1];
  if (last.position < to) append_interval(steps, to - last.position, last.length, ShortStep::kLast);
  return steps;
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
    if (std::all_of(distinct.begin(), distinct.end(), [d](int32_t length) { return length % d == 0; })) return d;
  }
  return 1;
}
