// Ramping of a quantity against its own recent past, shared by the
// reservoir level and the plant discharge.
//
// A limit is a curve of points (length in minutes, limit); each point whose
// limit is given is one soft row with its own penalty column. Rolling rows
// compare the quantity at a time point with the average (or the minimum or
// maximum) over the window of that length that ends there. Period rows cut
// the horizon into periods of that length and compare each period's average
// (or its maximum or minimum) with the previous period's average (or its
// minimum or maximum); the period before period 0 lies before the start and
// comes from the object's history.
//
// Up rows:   value - window - penalty <= limit            (sense 'L')
// Down rows: value - window + penalty >= -limit           (sense 'G')
//
// The window columns are made by the object's own window builders, once
// per window (the drivers ask only for windows that do not exist yet); what
// tells the objects and the families apart is data: the kinds of the rows,
// penalties and window columns, and callbacks that make the windows and
// read the history.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "lp/lp_kind_names.h"

class SY;
class TimeSeries;
class XY;
class XYT;
class tarq_sys;

// The lengths of all points with a given limit in either curve, truncated
// to whole minutes, distinct and ascending; empty when both are null.
std::vector<int> TARQ_ramping_window_lengths(const XY* up, const XY* down);

// ---- Rolling windows ----

// The kinds of one rolling family: row and penalty (t, s, L, object,
// direction) and the window column (t, s, L, object) each direction
// subtracts. The up kind is made by the window builder, the down kind with
// it.
struct RollingRampFamily {
  LpRowKind<5> row;
  LpColumnKind<5> penalty;
  LpColumnKind<4> up_window;
  LpColumnKind<4> down_window;
};

// One object at time point t.
struct RollingRampInput {
  const XYT* up = nullptr;
  const XYT* down = nullptr;
  const TimeSeries* penalty_cost = nullptr;  // read at (cost_step, s); null: default_cost
  double default_cost = 0.0;
  int cost_step = 0;
  int object = 0;                   // the object's index in the tuples
  std::vector<int> value_columns;   // the compared value: +1 on each
  std::function<void(int length)> make_windows;
};

// The window columns of every length, then the rows of both curves in force
// at step t.
void window_ramping_rolling_rows(tarq_sys& system, const RollingRampFamily& family, const RollingRampInput& input,
                                 int t, int s);

// ---- Period grids ----

// The kinds of one period family: row and penalty (i, s, L, o, object,
// direction); the columns (i, s, L, o, object) counted to know the periods
// of a grid; per direction, the period's own column and the previous
// period's. `horizon_bound`: rows only for periods that end within the
// horizon (else one for every counted period).
struct PeriodRampFamily {
  LpRowKind<6> row;
  LpColumnKind<6> penalty;
  LpColumnKind<5> counted;
  LpColumnKind<5> up_current;
  LpColumnKind<5> up_previous;
  LpColumnKind<5> down_current;
  LpColumnKind<5> down_previous;
  bool horizon_bound;
};

// One object and one direction of a period family.
struct PeriodRampInput {
  const XYT* curves = nullptr;
  const SY* offsets = nullptr;  // the time text of the first whole period per point
  int direction = 1;            // kLpUp or kLpDown
  const TimeSeries* penalty_cost = nullptr;  // averaged over the period; null: default_cost
  double default_cost = 0.0;
  int object = 0;
  std::function<void(int length, int offset)> make_columns;
  // The previous period's value for period 0, from the history over
  // [from, to] minutes relative to the start; none leaves the row without it.
  std::function<std::optional<double>(double from, double to)> history;
};

// The offset of a grid in whole minutes after the start. An offset more
// than one length after the start is taken modulo the length: the same grid,
// so that the period before period 0 lies before the start.
int window_ramping_grid_offset(int offset, int length);

// The rows of every point of the curve in force at step 0.
void window_ramping_period_rows(tarq_sys& system, const PeriodRampFamily& family, const PeriodRampInput& input, int s);

// The row of period i of point j, ending m minutes after the start, of the
// grid (L, o). No row when a step of the period has no limit for point j.
void window_ramping_period_row(tarq_sys& system, const PeriodRampFamily& family, const PeriodRampInput& input, int j,
                               double m, int i, int s, int L, int o);
