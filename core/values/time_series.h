// TimeSeries: the time-dependent value of the system.
//
// A series holds points at integer offsets (in its time unit) from its own
// start text, one row of values per scenario, an interpolation mode that tells
// what the value is between points, an optional period after which it
// repeats, and a short history of values before the optimisation start.
//
// Row rule, used by every access by (point t, scenario s): the row is s when
// the series is scenario-dependent and s is below its scenario count, else
// row 0. Point indexes are the caller's to keep below the point count; the
// bulk setters check their counts and throw.
//
// Values: 1e40 means "not given"; 1e41, 1e42 and 1e43 are schedule markers
// of a production schedule.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/unit_codes.h"

class tarq_sys;
struct TimeResolution;

// Schedule markers of a production schedule.
inline constexpr double kScheduleMarkers[] = {1e41, 1e42, 1e43};

// Interpolation modes of a series.
inline constexpr int32_t kInterpolateLinear = 0;
inline constexpr int32_t kInterpolateHoldPrevious = -1;
inline constexpr int32_t kInterpolateTakeNext = 1;

class TimeSeries {
 public:
  // Room for a time text of 17 characters and its terminator, and two more.
  static constexpr int kStartTextSize = 20;

  // history empty; n zero offsets; one row of n zeros per scenario when
  // scenario-dependent, else one row and scenario count 1. A scenario count
  // below 1 throws.
  TimeSeries(int32_t scenario_count, int32_t id, int32_t number, const char* start_text, int32_t time_unit,
             int32_t period, int32_t interpolation, int32_t y_unit, int32_t point_count, bool scenario_dependent);
  // Deep copy; the time unit before fitting and the plain-offset flag are not
  // copied (they start at 0).
  TimeSeries(const TimeSeries& other);
  TimeSeries& operator=(const TimeSeries& other);
  TimeSeries(TimeSeries&&) noexcept = default;
  TimeSeries& operator=(TimeSeries&&) noexcept = default;
  ~TimeSeries() = default;

  // Equality of everything but the two uncopied fields; the start texts are
  // compared on their first 18 bytes; NaN values never compare equal.
  bool equals(const TimeSeries& other) const;

  // ---- Plain fields ----
  int32_t id = 0;      // identification number in the ASCII model format
  int32_t number = 0;  // second identification number of the ASCII format
  int32_t time_unit = unit::MINUTE;
  int32_t time_unit_before_fit = 0;  // set by the fitting operations only
  int32_t period = 0;                // in the time unit; 0: not cyclic
  int32_t interpolation = kInterpolateLinear;
  int32_t y_unit = unit::NONE;
  // Non-zero when time texts given to set_point_at_time_text() are plain
  // integer offsets rather than dates.
  int32_t plain_offsets = 0;

  const char* start_text() const { return start_text_; }
  // Copies at most kStartTextSize - 1 characters; a null text empties it.
  void set_start_text(const char* text);
  void set_start_text(std::string_view text);

  // ---- Shape ----
  int32_t point_count() const { return static_cast<int32_t>(offsets_.size()); }
  int32_t scenario_count() const { return static_cast<int32_t>(rows_.size()); }
  bool scenario_dependent() const { return scenario_dependent_; }
  const std::vector<int32_t>& offsets() const { return offsets_; }
  int32_t offset(int32_t i) const { return offsets_[i]; }
  void set_offset(int32_t i, int32_t offset) { offsets_[i] = offset; }

  // ---- Values ----
  // The row that scenario s reads by the row rule.
  int32_t row_of(int32_t s) const { return scenario_dependent_ && s >= 0 && s < scenario_count() ? s : 0; }
  double get_value(int32_t t, int32_t s) const { return rows_[row_of(s)][t]; }
  void set_value(int32_t t, int32_t s, double x) { rows_[row_of(s)][t] = x; }
  // Adds x and returns the new value.
  double add_to_value(int32_t t, int32_t s, double x) { return rows_[row_of(s)][t] += x; }
  double first_row_value(int32_t i) const { return rows_[0][i]; }
  void set_first_row_value(int32_t i, double x) { rows_[0][i] = x; }
  // Row s itself (no row rule); s must be a row.
  std::span<double> scenario_values(int32_t s) { return rows_[s]; }
  std::span<const double> scenario_values(int32_t s) const { return rows_[s]; }

  // Value by the row rule and offset of point i.
  void set_point(int32_t i, int32_t s, int32_t offset, double x);
  // The same with the offset read from a text: a plain integer with the
  // plain-offset flag set, else the offset of the time text from the start
  // text in the time unit (truncated).
  void set_point_at_time_text(int32_t i, int32_t s, const char* text, double x);
  // Copy n entries from the start; n beyond the point count (or a missing
  // row) throws.
  void set_first_row_values(int32_t n, const double* values);
  void set_row_values(int32_t row, int32_t n, const double* values);
  void set_offsets(int32_t n, const int32_t* offsets);

  // The n values of the row that s selects become 0.
  void zero_scenario(int32_t s);
  // All offsets and all values become 0.
  void clear_values();
  // The value in `row` (no row rule) of the point whose offset equals the
  // text's offset from the start (truncated); 0 when no point has it.
  double value_at_exact_time_text(const char* text, int32_t row) const;

  // ---- History before the optimisation start (minutes, negative) ----
  // Times and values must have the same length.
  void set_history(std::vector<int32_t> times, std::vector<double> values);
  bool has_history() const { return !history_values_.empty(); }
  int32_t history_size() const { return static_cast<int32_t>(history_values_.size()); }
  int32_t history_time(int32_t i) const { return history_times_[i]; }
  double history_value(int32_t i) const { return history_values_[i]; }
  const std::vector<int32_t>& history_times() const { return history_times_; }
  const std::vector<double>& history_values() const { return history_values_; }
  // Time-weighted mean, minimum and maximum of the history over [from, to]
  // (minutes, to <= 0). Each entry holds from its time to the next entry's
  // time, the last one to 0. All give 0 without history.
  double history_average(double from, double to) const;
  double history_min(double from, double to) const;
  double history_max(double from, double to) const;

  // ---- Markers and flags ----
  bool has_unset_value() const;
  bool has_schedule_marker() const;
  // A flag series for this one: 0 where the row-0 value is 1e40, 1 elsewhere.
  std::unique_ptr<TimeSeries> make_flag_series() const;

  // ---- Reshaping ----
  // A start text "MIDNIGHT" (any case, exactly 8 characters) becomes the
  // date (first 8 characters) of the given time text.
  void replace_midnight_start(const char* time_text);
  // Converts offsets from seconds, hours, days or weeks to minutes (truncated)
  // and sets the time unit to minutes; other units are left alone.
  void times_to_minutes();

  // ---- Interpolation and resampling onto the model's time axis ----
  // (series_resampling.cpp)

  // Linear value of `row` at time t (series unit, from the start text).
  // Points of value 1e40 are skipped: between a given point and the next
  // given one the line joins them, after a point without value the series is
  // not given (1e40) until the next point. Before the first and after the
  // last given point the line wraps over the period (with period 0 it
  // extends the line between the first and last given points).
  double linear_value_at(int32_t row, double t) const;
  // The same with a cursor (kept by the caller) that makes ascending times
  // cheap; the cursor is left at the right end of the segment found. A time
  // before the cursor's segment starts the search again from the first
  // point, so the results equal those of linear_value_at.
  double linear_value_at_cursor(int32_t row, int32_t& cursor, double t) const;

  // Replaces the points by one point per step start of the model axis plus
  // one at its end, each holding the value in force at that moment (times
  // the step length in the series unit with `rescale`); a series that
  // starts before the model gets the points before the start as history.
  // Afterwards: the axis' start and unit, period 0, mode hold-previous.
  void fit_to_time_resolution(tarq_sys* model, bool rescale);
  // Start text and unit from the axis; offsets of the first points become
  // the step starts. Values are not touched.
  void set_time_grid(const TimeResolution& axis);
  // One point per model step plus one (zeros when the count changes),
  // offsets on the step starts, mode hold-previous.
  void zero_on_time_grid(tarq_sys* model);
  // n points and `scenario_count` rows (one when not scenario-dependent);
  // new values 0.
  void reshape(int32_t n, int32_t scenario_count);
  // Takes the model axis' start and unit, one point per step plus one, each
  // holding the value of the old point at exactly that moment (0 if none).
  void fill_on_time_grid(tarq_sys* model);
  // A new series in `slot` with the source points [max(from, 0),
  // min(to, source points)) on the model's terms; merged with `merge`.
  static void slice(std::unique_ptr<TimeSeries>& slot, const TimeSeries& source, tarq_sys* model, int32_t from,
                    int32_t to, bool merge);
  // For hold-previous series: removes the points that repeat the values of
  // the point before them in every row; a run of repeats at the end keeps
  // one point at the old end offset.
  void merge_equal_steps();
  // Keeps the first point and each point at which any row (one per model
  // scenario when scenario-dependent, else row 0) changes its value.
  void drop_repeated_values(const tarq_sys* model);

 private:
  friend void TARQ_complete_time_resolution_series(tarq_sys* model, std::unique_ptr<TimeSeries>& slot);

  std::vector<std::vector<double>> fitted_rows(const TimeResolution& axis, tarq_sys* model, int32_t shift,
                                               bool rescale) const;
  void complete_against_axis(const tarq_sys* model, const TimeResolution& axis);
  // Whether the first point lies before the model's start.
  bool starts_before(const char* model_start) const;
  void rebuild_history_before(const char* model_start);
  void drop_repeated_values_in_rows(int32_t row_count);

  std::vector<int32_t> history_times_;
  std::vector<double> history_values_;
  char start_text_[kStartTextSize] = {};
  std::vector<int32_t> offsets_;
  std::vector<std::vector<double>> rows_;
  bool scenario_dependent_ = false;
};

// Value of a series at (t, s) by the row rule; 0 when there is no series.
double get_series_value_raw(const TimeSeries* series, int32_t t, int32_t s);
double get_series_value(const std::unique_ptr<TimeSeries>& series, int32_t t, int32_t s);

// True when there is no flag series or its value at (t, s) is not 0 (NaN
// counts as on). The first argument is not used.
bool series_flag_on(const void* unused, const TimeSeries* flags, int32_t t, int32_t s);

// A value series with an optional flag series that switches its values on
// and off per point.
struct FlaggedSeries {
  std::unique_ptr<TimeSeries> values;
  std::unique_ptr<TimeSeries> flags;
};

// A FlaggedSeries with both members empty.
std::unique_ptr<FlaggedSeries> TARQ_flagged_series_new();
// Destroys both series and the record; returns 0.
int TARQ_flagged_series_free(std::unique_ptr<FlaggedSeries>& series);
