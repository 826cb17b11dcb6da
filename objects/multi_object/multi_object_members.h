// What the multi-object rows share: the member columns of a row kind, unit
// conversions over a step, interval steps, initial instant values and the
// row bookkeeping of a restriction. Used by the files of the multi-object
// rows only.
#pragma once

#include <utility>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"

struct MultiObjectRestriction;
struct ObjectRecord;

namespace multi_object {


// Column kinds of the members.
inline constexpr int kReservoirStorage = 0;
inline constexpr int kGateDischarge = 32;
inline constexpr int kGateSpillDischarge = 33;
inline constexpr int kBypassDischarge = 39;
inline constexpr int kGeneratorDischargeSegment = 92;
inline constexpr int kGeneratorProduction = 94;
inline constexpr int kPumpDischargeSegment = 106;
inline constexpr int kContract = 153;

// The column kinds summed for a member of this kind in rows of this kind;
// empty for any other pair.
std::vector<int> member_column_kinds(int row_kind, int member_kind);
// The member's index in its kind's table (the LP tuples' index); -1 for a
// kind whose columns carry none.
int member_index(const ObjectRecord* member);
// The columns of a member column kind at (t, s).
std::vector<int> member_columns(const LpBuilder& lp, int column_kind, int t, int s, int index);
// What a member column stands for beyond its own value, in its unit: a
// gate's columns hold the change from the flow of the point the program is
// built at (their reference value); storage, production and discharge
// columns hold the quantity itself (a storage column's reference value is
// only the last plan's storage). A row over the quantities moves this to
// its right-hand side.
double column_offset(const LpBuilder& lp, int column_kind, int column);

// Length of step t in time units, and the axis' time unit.
int step_length(const tarq_sys* sys, int t);
int time_unit(const tarq_sys* sys);
double step_hours(const tarq_sys* sys, int t);
// x from one unit into another over step t (unchanged for equal units).
double convert_over_step(const tarq_sys* sys, int from, int to, int t, double x);
// One unit of a member column kind in the row's unit over step t, its
// coefficient in the row: a row in Mm3 sums the generators' discharge
// segments (m3/s) as volumes over the step, a row in m3/s the gates' volumes
// as flows, so that a limit binds at the value written whatever its unit.
double column_in_row_unit(const tarq_sys* sys, int column_kind, int row_unit, int t);

// The steps of interval i (the horizon without intervals); the status of
// TARQ_multi_object_interval_steps. Prints message 3288 for a status other
// than 0 and returns its kind through `message`.
struct IntervalSteps {
  int first = 0;
  int end = 0;
  int length = 0;
  int time_unit = 0;
};
bool interval_steps(tarq_sys* sys, const MultiObjectRestriction* item, int i, IntervalSteps& steps, int& message);
// Intervals to visit: the count of the list, 1 without a list.
int interval_count(const MultiObjectRestriction* item);

// The steps of one interval that get ramping rows, each with its reference
// step (-1: before the first step): the last step against the step before
// the interval (non-sequential), every step against that one (amplitude), or
// every step against the step before it (sequential).
std::vector<std::pair<int, int>> ramping_steps(const MultiObjectRestriction& item, const IntervalSteps& steps);
// The limit of the ramping row of step j, as written and in the value's unit
// (out): the value at the interval's first step (amplitude, non-sequential)
// or at j, a constant's value per hour times the hours of step j (a series
// holds each step's own). 1e40 where not given; a curve is not read here.
double ramping_value(const tarq_sys* sys, const MultiObjectRestriction& item, int j, int reference, int s,
                     int& unit);

// The member's initial instant value (unit out); 1e40 when it has none.
double initial_instant_value(const ObjectRecord* member, int& unit);
// What the member holds before the first step, for a ramping row of step 0:
// its initial instant value, or for a reservoir without one the start of
// its storage path in scenario s, from which its balance starts (its start
// volume before a path is made), in MM3; 1e40 when there is none.
double value_before_start(const ObjectRecord* member, int s, int& unit);

// A new row of the restriction's kind with its tuple (t or interval, s, n),
// recorded on the restriction, with its sense.
int restriction_row(LpBuilder& lp, MultiObjectRestriction* item, int row_kind, int first, int s, int n);

// A series value at (t, s); `fallback` without the series or the point.
double series_value(const TimeSeries* series, int t, int s, double fallback = 0.0);

}  // namespace multi_object
