/*
 * Turns a unit's minimum running and standstill times into LP rows. TARQ_unit_window_rows walks
 * the steps in order, moves a WindowStepCounter along, makes the permission columns of the active
 * rules and then writes their turn rows and window rows. window_shape decides from the step
 * lengths behind t and the history which on-off columns a window sums and how far both right-hand
 * sides shift. The counter must see the steps one by one, including those that get no rows, or its
 * counts no longer match t.
 */
#include "objects/commitment/min_up_down_windows.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"

namespace {

// A remainder below this counts as covered, so a rounding error from converting through hours does
// not make a window reach one step further back.
constexpr double kCoveredMinutes = 1.0;

const TimeResolution& axis_of(const tarq_sys& system) { return *system.time_resolution; }

// Every time unit through its hours: minutes, seconds, hours, days and weeks
// alike.
double minutes_of_step(const tarq_sys& system, int t) {
  const TimeResolution& axis = axis_of(system);
  return step_hours(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)]) * 60.0;
}

// Rounds up, so a minimum time that ends inside a step takes the whole step: 150 minutes on
// 60-minute steps give 3. The guard also keeps a zero step length out of the division.
int steps_for(int minutes, double step_minutes) {
  if (minutes <= 0 || step_minutes <= 0.0) return 0;
  return static_cast<int>(std::ceil(minutes / step_minutes));
}

// Coefficients summed per column, so that a column met twice (the on-off
// column of a plant period at t and t - 1) enters once with the net value.
class RowTerms {
 public:
  void add(int column, double value) {
    // A negative index stands for no column, as with the -1 of an inactive permission.
    if (column >= 0) terms_[column] += value;
  }
  void add_all(const std::vector<int>& columns, double value) {
    for (const int column : columns) add(column, value);
  }
  void write(LpBuilder& lp, int row) const {
    for (const auto& [column, value] : terms_) {
      if (value != 0.0) lp.add_element(row, column, value);
    }
  }

 private:
  std::map<int, double> terms_;
};

// Steps of one plant period can return the same column; removing duplicates gives it a single
// element per window row. The step `end` itself is excluded.
std::vector<int> distinct_columns(const WindowTarget& target, int first, int end) {
  std::vector<int> columns;
  for (int j = std::max(first, 0); j < end; ++j) {
    for (const int column : target.on_off_columns(j)) columns.push_back(column);
  }
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

// Which steps a window sums and the offset of its rows.
struct WindowShape {
  int first = 0;        // window steps are first .. t - 1
  bool terms = true;    // false: the window sums nothing
  int steps = 0;        // steps the window stands for (the big-M part)
  double offset = 0.0;  // added to both right-hand sides
};

// The order of the tests matters. A window covered by the horizon never looks at the history; only
// one that reaches further back asks whether a history exists, and then whether its state lasted
// for the uncovered minutes.
WindowShape window_shape(const tarq_sys& system, int t, const WindowRule& rule, int same_length,
                         const OnOffHistory& history) {
  const int n = rule.steps;
  WindowShape shape;
  const double uncovered = TARQ_minutes_before_step(&system, t, rule.minutes, n, same_length, &shape.steps);
  const double on = history.on ? 1.0 : 0.0;
  if (uncovered < kCoveredMinutes) {
    // The window lies inside the horizon (steps before 0 have no columns).
    shape.first = t - shape.steps;
    // An up window needs all its steps on. With 3 steps of one column each, the offset -3 gives p
    // - sum >= -2 and 6p - sum <= 3, so p is 1 exactly when the sum is 3. A down window needs a
    // sum of 0 and no shift.
    shape.offset = rule.up ? -shape.steps : 0.0;
    return shape;
  }
  if (!history.known && t < n) {
    // Without history the unit counts as having been in either state long
    // enough before the horizon.
    shape.offset = rule.up ? -t : 0.0;
    return shape;
  }
  if (same_length >= n || uncovered <= history.minutes) {
    // The history acts as one more window step. For an up rule at t = 2 after a standstill the
    // offset is -3: p = 1 would need three running steps out of two, so p stays 0. After running
    // it is -2, which two running steps meet.
    shape.offset = rule.up ? -(t + 1 - on) : -on;
    return shape;
  }
  // The state before the horizon did not last long enough: no change at t.
  shape.terms = false;
  // Without terms the rows read p >= 0 and big * p <= big - 1, which holds the binary at 0.
  shape.offset = -1.0;
  return shape;
}

}  // namespace

void TARQ_step_counts_for_minutes(const tarq_sys* system, int t, int a, int b, int* steps_a, int* steps_b,
                                  double* step_minutes) {
  const double minutes = minutes_of_step(*system, t);
  if (step_minutes != nullptr) *step_minutes = minutes;
  if (steps_a != nullptr) *steps_a = steps_for(a, minutes);
  if (steps_b != nullptr) *steps_b = steps_for(b, minutes);
}

double TARQ_minutes_before_step(const tarq_sys* system, int t, double b, int c, int k, int* steps) {
  if (t == 0) {
    *steps = c;
    return b;
  }
  if (k >= c) {
    *steps = c;
    return 0.0;
  }
  int walked = 0;
  // With 60-minute steps and b = 150, t = 2 walks two steps and leaves 30 minutes uncovered. The
  // result can be negative when the last step overshoots, so callers compare it with a threshold,
  // not with 0.
  for (int j = t - 1; j >= 0 && b >= kCoveredMinutes; --j) {
    b -= minutes_of_step(*system, j);
    ++walked;
  }
  *steps = walked;
  return b;
}

WindowStepCounter::WindowStepCounter(const tarq_sys& system, int up_minutes, int down_minutes)
    : system_(system), up_minutes_(std::max(up_minutes, 0)), down_minutes_(std::max(down_minutes, 0)) {
  recount(0);
}

void WindowStepCounter::recount(int t) {
  TARQ_step_counts_for_minutes(&system_, t, up_minutes_, down_minutes_, &up_steps_, &down_steps_, nullptr);
}

void WindowStepCounter::advance(int t) {
  if (t == 0) return;
  const std::vector<int32_t>& lengths = axis_of(system_).step_lengths;
  // Compares the two steps behind t, so the count changes one step after the length does: with
  // lengths 60, 60, 15, 15 step 2 still uses the hourly count and step 3 recounts.
  if (t >= 2 && lengths[static_cast<std::size_t>(t - 2)] != lengths[static_cast<std::size_t>(t - 1)]) {
    recount(t);
    same_length_ = 0;
    return;
  }
  ++same_length_;
}

OnOffHistory TARQ_unit_history_state(const TimeSeries* history) {
  OnOffHistory state;
  if (history == nullptr || !history->has_history()) return state;
  const int n = history->history_size();
  state.known = true;
  state.on = history->history_value(n - 1) > 0.0;
  // Walks back to the first entry of the final run. Entries 0, 5, 5 at -180, -120 and -60 minutes
  // give a unit that has been on for 120 minutes.
  int first = n - 1;
  while (first > 0 && (history->history_value(first - 1) > 0.0) == state.on) --first;
  state.minutes = -static_cast<double>(history->history_time(first));
  return state;
}

bool TARQ_window_rule_active(int minutes, const TimeSeries* flag, int t, int s) {
  return minutes > 0 && lp_value_or(flag, t, s, 1.0) > 0.0;
}

void TARQ_window_rows(LpBuilder& lp, WindowTarget& target, int t, const WindowRule& rule, int same_length,
                      const OnOffHistory& history, int permission) {
  const WindowShape shape = window_shape(lp.system(), t, rule, same_length, history);
  // Large enough that the upper row binds only when the permission is 1. The rule's own steps are
  // added because an up offset can exceed the steps walked: with 2 walked, 3 in the rule and
  // offset -3, the right-hand side is 5 - 3 = 2, and p = 0 stays feasible.
  const int big = shape.steps + rule.steps;
  const double sign = rule.up ? -1.0 : 1.0;
  const std::vector<int> window = shape.terms ? distinct_columns(target, shape.first, t) : std::vector<int>{};
  const int base = rule.up ? 2 : 0;
  const int lower = target.window_row(t, base);
  lp.set_sense(lower, 'G');
  lp.set_rhs(lower, 1.0 + shape.offset);
  lp.add_element(lower, permission, 1.0);
  const int upper = target.window_row(t, base + 1);
  lp.set_sense(upper, 'L');
  lp.set_rhs(upper, big + shape.offset);
  lp.add_element(upper, permission, big);
  for (const int column : window) {
    lp.add_element(lower, column, sign);
    lp.add_element(upper, column, sign);
  }
}

void TARQ_turn_row(LpBuilder& lp, WindowTarget& target, int t, int direction, const OnOffHistory& history,
                   int permission) {
  if (t == 0 && !history.known) return;
  // A start: on(t) - on(t - 1) <= permission; a stop: the other way round.
  const double rise = direction == 0 ? 1.0 : -1.0;
  RowTerms terms;
  terms.add_all(target.on_off_columns(t), rise);
  double rhs = 0.0;
  if (t > 0) {
    terms.add_all(target.on_off_columns(t - 1), -rise);
  } else {
    // The state before step 0 is a constant, so it moves to the right. After running, the stop row
    // reads -on(0) - p <= -1: switching off at step 0 needs p = 1.
    rhs = rise * (history.on ? 1.0 : 0.0);
  }
  terms.add(permission, -1.0);
  const int row = target.turn_row(t, direction);
  lp.set_sense(row, 'L');
  lp.set_rhs(row, rhs);
  terms.write(lp, row);
}

WindowPermissions TARQ_window_permission_columns(WindowTarget& target, int t, bool up, bool down,
                                               bool start_first) {
  WindowPermissions columns;
  // Only the rules active at the step get a column: one without rows would
  // be a binary that nothing ties.
  if (start_first && down) columns.may_start = target.permission_column(t, 0);
  if (up) columns.may_stop = target.permission_column(t, 1);
  if (!start_first && down) columns.may_start = target.permission_column(t, 0);
  return columns;
}

void TARQ_unit_window_rows(tarq_sys& system, WindowTarget& target, const UnitWindowInput& input, int s) {
  LpBuilder lp(system);
  WindowStepCounter counter(system, input.min_uptime, input.min_downtime);
  for (int t = 0; t < lp.step_count(); ++t) {
    // Must stay ahead of every continue, since same_length grows by one per call.
    counter.advance(t);
    const bool up = TARQ_window_rule_active(input.min_uptime, input.min_uptime_flag, t, s);
    const bool down = TARQ_window_rule_active(input.min_downtime, input.min_downtime_flag, t, s);
    if (!up && !down) continue;
    if (input.skip_unchanged_period) {
      const std::vector<int> now = target.on_off_columns(t);
      const std::vector<int> before = t > 0 ? target.on_off_columns(t - 1) : std::vector<int>{};
      // Comparing the vectors works because targets return their columns in ascending order. At
      // step 0 `before` is empty, so a unit with columns there always gets its rows.
      if ((now.empty() && before.empty()) || (!now.empty() && now == before)) continue;
    }
    const WindowPermissions permissions = TARQ_window_permission_columns(target, t, up, down, input.start_column_first);
    const int may_start = permissions.may_start;
    const int may_stop = permissions.may_stop;
    if (down) TARQ_turn_row(lp, target, t, 0, input.history, may_start);
    if (up) TARQ_turn_row(lp, target, t, 1, input.history, may_stop);
    if (down) {
      TARQ_window_rows(lp, target, t, {false, counter.down_steps(), std::max(input.min_downtime, 0)},
                       counter.same_length(), input.history, may_start);
    }
    if (up) {
      TARQ_window_rows(lp, target, t, {true, counter.up_steps(), std::max(input.min_uptime, 0)},
                       counter.same_length(), input.history, may_stop);
    }
  }
}
