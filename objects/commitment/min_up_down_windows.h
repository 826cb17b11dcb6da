// Minimum up and down times as windows of time steps. A unit (a generator,
// a pump, or a whole plant) that has a minimum down time may start at step t
// only when it was off over the steps of the last `min_downtime` minutes
// before t; one with a minimum up time may stop at t only when it ran over
// the last `min_uptime` minutes. Two binary permission columns per step (may
// start, direction 0; may stop, direction 1) are tied by two window rows each
// to the sum of the unit's on-off columns over the window, and a start or
// stop row lets the on-off state change only with its permission.
//
// Steps may differ in length, so a duration in minutes becomes a count of
// steps of the current length, and near the horizon start the window walks
// back over the actual step lengths; what it does not cover lies before the
// horizon and is judged by the unit's history. Generators, pumps and plants
// differ only in their columns and rows (WindowTarget) and in how their
// history reads; the windows are one mechanism.
#pragma once

#include <vector>

class LpBuilder;
class TimeSeries;
class tarq_sys;

// The length of step t in minutes (its hours x 60, in every time unit) and
// the minutes a and b as whole steps of that length (rounded up).
void TARQ_step_counts_for_minutes(const tarq_sys* system, int t, int a, int b, int* steps_a, int* steps_b,
                                  double* step_minutes);

// The minutes of `b` that the steps before t do not cover, walking back from
// step t - 1 over whole steps until fewer than 1 minute is left or step 0 is
// used; *steps is the number of steps walked. At t = 0 nothing is walked:
// *steps = c and the result is b. With k >= c (the last c steps all have the
// current length) *steps = c and the result is 0.
double TARQ_minutes_before_step(const tarq_sys* system, int t, double b, int c, int k, int* steps);

// The window lengths in steps, kept up to date step by step: taken from step
// 0's length, and again from step t's length at every step t >= 2 whose two
// preceding steps differ in length. same_length() counts the steps since the
// last change: 0 at step 0 and at a change, one more at every other step.
class WindowStepCounter {
 public:
  WindowStepCounter(const tarq_sys& system, int up_minutes, int down_minutes);
  // Moves to step t; call for t = 0, 1, 2, ... in order.
  void advance(int t);
  int up_steps() const { return up_steps_; }
  int down_steps() const { return down_steps_; }
  int same_length() const { return same_length_; }

 private:
  void recount(int t);

  const tarq_sys& system_;
  int up_minutes_;
  int down_minutes_;
  int up_steps_ = 0;
  int down_steps_ = 0;
  int same_length_ = 0;
};

// The state of a unit before the horizon: whether it ran, for how many
// minutes it has been in that state, and whether a history said so.
struct OnOffHistory {
  bool known = false;    // a history was given
  bool on = true;        // without history a unit counts as running
  double minutes = 0.0;  // in the state since this many minutes
};

// A unit's state from its history series (production or consumption, times
// in negative minutes): on when the last value is above 0, since the first
// entry of the final run of entries in that state. Without history entries:
// running for 0 minutes.
OnOffHistory TARQ_unit_history_state(const TimeSeries* history);

// The columns and rows one unit kind writes the windows on, at (t, scenario)
// of the unit the target stands for.
class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  // The distinct on-off columns of the unit at step t (none before step 0 or
  // where the program has none), ascending.
  virtual std::vector<int> on_off_columns(int t) const = 0;
  // New binary permission column, direction 0 may start, 1 may stop.
  virtual int permission_column(int t, int direction) = 0;
  // New start (direction 0) or stop (1) row.
  virtual int turn_row(int t, int direction) = 0;
  // New window row: 0 and 1 of the down window, 2 and 3 of the up window.
  virtual int window_row(int t, int index) = 0;
};

// The rule a window serves at a step: its length in steps and minutes.
struct WindowRule {
  bool up;      // the up window (may stop) or the down window (may start)
  int steps;    // window length in steps of the current length
  int minutes;  // the minimum time, not below 0
};

// The two window rows of a rule at step t that make the permission column
// 1 exactly when the unit was off (down) or on (up) in every window step,
// and, where the window reaches before the horizon, long enough before it.
// `same_length` is the counter of WindowStepCounter.
void TARQ_window_rows(LpBuilder& lp, WindowTarget& target, int t, const WindowRule& rule, int same_length,
                      const OnOffHistory& history, int permission);

// The start (direction 0) or stop (1) row at t: the on-off state may rise
// (fall) only with the permission. At t = 0 it compares with the history's
// state and is built only when a history was given.
void TARQ_turn_row(LpBuilder& lp, WindowTarget& target, int t, int direction, const OnOffHistory& history,
                   int permission);

// The permission columns of the rules active at t (-1 for an inactive one),
// the may-start column first when `start_first`, else the may-stop column.
struct WindowPermissions {
  int may_start = -1;
  int may_stop = -1;
};
WindowPermissions TARQ_window_permission_columns(WindowTarget& target, int t, bool up, bool down, bool start_first);

// The rows of one unit (a generator or a pump) over every step of a
// scenario: at each step where a rule is active (its minutes not 0 and its
// flag series absent or above 0) the two permission columns, the start and
// stop rows of the active rules and their windows. With
// `skip_unchanged_period` a step whose on-off column is the one of the step
// before (a plant period), or which has none at t and t - 1, gets nothing.
struct UnitWindowInput {
  int min_uptime;
  int min_downtime;
  const TimeSeries* min_uptime_flag;
  const TimeSeries* min_downtime_flag;
  OnOffHistory history;
  bool skip_unchanged_period;
  bool start_column_first;  // the may-start column is made before the may-stop one
};
void TARQ_unit_window_rows(tarq_sys& system, WindowTarget& target, const UnitWindowInput& input, int s);

// Whether a minimum-time rule is on at (t, s): its minutes are above 0 and
// its flag series is absent or above 0 there. A negative time is no rule:
// model testing warns that it is set to zero.
bool TARQ_window_rule_active(int minutes, const TimeSeries* flag, int t, int s);
