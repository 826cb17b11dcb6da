// The time axis of a run: where the horizon starts, the unit lengths are
// counted in, and the length of every time step.
//
// The system's axis is built by tarq_sys::set_time_resolution from the
// settings' time-resolution series, whose points say from which offset on
// which step length applies. TARQ_time_axis_from_series builds a separate
// axis from an object's own series.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/values/unit_codes.h"

class tarq_sys;
class TimeSeries;

struct TimeResolution {
  std::string start_time;             // 17-digit time text of the first step's start
  int32_t time_unit = unit::HOUR;     // time-unit code of every length below (2 s .. 6 week)
  int32_t step_count = 0;             // number of steps; equals step_lengths.size()
  std::vector<int32_t> step_lengths;  // length of each step in time units
  int32_t total_length = 0;           // sum of the step lengths
  int32_t basic_interval = 0;         // largest length dividing every step; 0 until computed
  // Start offset of every step, then the end of the last: what the offset
  // queries read, so that asking for every step's start costs no more than
  // the steps. Filled with the lengths by TARQ_set_step_lengths; empty on an
  // axis whose lengths were assigned one by one, which the queries sum.
  std::vector<int64_t> step_starts;
};

// Gives the axis these step lengths, with their count, total and start
// offsets.
void TARQ_set_step_lengths(TimeResolution& axis, std::vector<int32_t> lengths);

// The basic time interval: the greatest common divisor of the step lengths,
// found by trying the divisors of the shortest step from the largest down.
// 0 for an axis without steps or with a step shorter than 1 unit.
int32_t TARQ_time_step_gcd(const TimeResolution& resolution);

// True when each of the first `count` lengths is a multiple of `divisor`, and
// for a count below 1. A divisor of 0 divides nothing.
bool TARQ_steps_divisible_by(const int32_t* lengths, int32_t divisor, int32_t count);

// A time axis for the model period (the settings' start to end time) built
// from an object's own step-length series, whose points are placed relative
// to the model start; it starts at the series' own start text and keeps a
// basic interval of 0. The caller owns it. Null without a series or
// settings, and null with error message 3539 when a step length in use is
// below 1 unit or no point of the series is in force at the model start.
std::unique_ptr<TimeResolution> TARQ_time_axis_from_series(tarq_sys* system, const TimeSeries* series);

// Results were computed on the axis they have points on: on another axis
// they belong to no model (the writers refuse them). The next run starts
// afresh, as after "read model": its first iteration tests the model and
// makes the result series, the water in the rivers and the units' working
// series anew. set_time_resolution calls it when it changes an axis.
void TARQ_start_afresh_on_another_axis(tarq_sys* system);
// Whether two axes start alike and have the same unit and steps.
bool TARQ_same_time_axis(const TimeResolution& a, const TimeResolution& b);

// Drops the system's axis (a horizon read that the step-length series in
// force cannot reach): the next one is built anew, and the results of the
// old one belong to no model, as when set_time_resolution changes the axis.
void TARQ_drop_time_axis(tarq_sys* system);

// A run works on the system's axis step by step: steps that do not fill the
// horizon of the settings (from its start to its end, in the axis' unit)
// would leave part of it unplanned, or plan beyond it. Prints error message
// 3539 naming both lengths and the run ("the optimisation", "the
// simulation") and returns its kind; 0 when they agree or there is no axis.
int TARQ_refuse_axis_short_of_horizon(tarq_sys* system, const char* run);

// The most steps a time axis may have: the settings' max_time_steps (10^7
// unless a host raised it), never more than a 32-bit count holds. Axes
// longer than that are refused with error message 3539 naming the period and
// the step count, before anything is allocated; an earlier axis stays.
int64_t TARQ_max_time_steps(const tarq_sys* system);

namespace time_axis_detail {

// One point of a step-length series: from this position on (units from the
// origin of the positions) steps have this length.
struct ChangePoint {
  int64_t position;
  double length;
};

// The step lengths from `from` to `to` (from < to) under ascending change
// points. The interval up to the first point after `from` puts its short
// step first, so that later steps end on the point; intervals between two
// points hold whole steps only; the interval that reaches `to` puts its short
// step last. Needs a point at or before `from` and lengths of 1 or more.
std::vector<int32_t> steps_between(const std::vector<ChangePoint>& points, int64_t from, int64_t to);
// The number of steps steps_between gives, counted without making them.
int64_t count_steps_between(const std::vector<ChangePoint>& points, int64_t from, int64_t to);

// Index of the first point whose length is not a usable step length (below 1
// unit, not a number, or beyond the int32 range); -1 when all are usable.
int first_unusable_length(const std::vector<ChangePoint>& points);

// A start text brought to 17 characters: cut when longer, padded with '0'.
std::string seventeen_digit_text(const std::string& text);

}  // namespace time_axis_detail
