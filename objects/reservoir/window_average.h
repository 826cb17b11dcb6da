// The average of a time-dependent limit curve's point, and of a cost
// series, over the time steps of a window.
#pragma once

class TimeSeries;
class XYT;
class tarq_sys;

struct WindowAverage {
  double limit = 0.0;   // mean of point j's y over the window's steps
  double series = 0.0;  // mean of the series at (step, s); 0 without a series
};

// The window ends `end` minutes after the start and is `length` minutes
// long. Its steps run from the one holding the window start (step 0 when it
// lies at or before the start) up to, not including, the one holding its
// end (all steps to the horizon's end when it lies at or beyond it); at
// least one step. False when a step has no curve in force, the curve has
// no point j or its point j is "not given", or the window lies beyond the
// horizon.
bool TARQ_window_average(const tarq_sys& system, const TimeSeries* series, const XYT& limits, int s, int j,
                         double end, double length, WindowAverage& out);
