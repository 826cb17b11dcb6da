// What every piece of the post-processing of a solution shares: the output
// series of an object, made on the run's time axis when no preparation made
// it, and the texts by which the reports name a time step and a unit.
#pragma once

#include <memory>
#include <string>

class tarq_sys;
class TimeSeries;

// The number of steps of the run's time axis; 0 without one.
int result_step_count(const tarq_sys& system);

// The series held in `slot`. A missing series, or one with fewer points than
// the run has steps (steps + 1 for an end-state series), is replaced by one
// zero row per scenario on the run's steps, so that a write at any step of
// any scenario stays inside it.
TimeSeries& result_series(const tarq_sys& system, std::unique_ptr<TimeSeries>& slot, int y_unit = -1,
                          bool end_state = false);

// Writes `value` at point t of the row of scenario s (result_series first).
void set_result(const tarq_sys& system, std::unique_ptr<TimeSeries>& slot, int t, int s, double value);
// The same for an end-state series (points 0 .. steps).
void set_end_state_result(const tarq_sys& system, std::unique_ptr<TimeSeries>& slot, int t, int s, double value);

// The value of a series at point t of scenario s; 0 without the series or
// the point.
double result_value(const TimeSeries* series, int t, int s);
double result_value(const std::unique_ptr<TimeSeries>& series, int t, int s);

// The start of step t as the reports print it: "day/month hour:minute".
std::string result_step_text(const tarq_sys& system, int t);

// The unit name of a series' y unit ("" without a series).
std::string result_unit_text(const TimeSeries* series);
