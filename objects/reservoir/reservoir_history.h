// Statistics of a reservoir's level history (`historical_level`) over a
// window before the optimisation start.
#pragma once

class tarq_reservoir;

struct ReservoirLevelStats {
  double min = 1e20;  // lowest level in the window; 1e20 without history
  double max = 0.0;   // highest level; 0 without history
  double mean = 0.0;  // time-weighted mean level; 0 without history
};

// The window runs from 60 |from_hours| to 60 |to_hours| minutes before the
// start. The history points (times in minutes before the start, ascending)
// form a piecewise-linear level path; after the last point it runs
// linearly to `start_level` at the start. Stretches are cut at the window's
// ends; the mean is the path's integral over the covered time.
ReservoirLevelStats reservoir_historical_level_stats(const tarq_reservoir& reservoir, double from_hours,
                                                     double to_hours, double start_level);
// The same where the reservoir has a level history; else the start level
// for the lowest, the highest and the mean alike: the level path is taken
// as flat before the start.
ReservoirLevelStats reservoir_level_before_start(const tarq_reservoir& reservoir, double from_hours, double to_hours,
                                                 double start_level);
