/*
 * Stores the points of a series and the history before its start, and answers exact reads from
 * them. Offsets form one vector shared by all rows, so moving a point for one scenario moves it
 * for the others too. A time text becomes an offset by its distance from the start text in the
 * current time unit, so both have to be set before points are added by text. The bulk setters
 * check sizes before copying; access to single points does not check the index. The history is
 * kept apart from the points, and its average, minimum and maximum walk the same overlaps.
 */
#include "core/values/time_series.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/tarq_core_exception.h"
#include "core/time/time_routines.h"
#include "core/values/unit_codes.h"

namespace {

// The range is checked before the cast, because casting a double outside int32 is undefined.
// Inside the range the fraction is dropped towards zero: -2.7 gives -2.
int32_t truncate_to_int32(double value) {
  if (!(value > static_cast<double>(INT32_MIN))) return INT32_MIN;  // also NaN
  if (value > static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Decimal integer at the start of a text (leading spaces and a sign allowed),
// bounded to int32; 0 when there is none.
int32_t read_plain_offset(const char* text) {
  if (text == nullptr) return 0;
  errno = 0;
  // strtol stops at the first character that is not a digit, so "90 min" gives 90. Where long has
  // 64 bits, the two checks below bring the result into int32.
  const long value = std::strtol(text, nullptr, 10);
  if (value < INT32_MIN) return INT32_MIN;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

void check_count(int32_t n, int32_t limit, const char* what) {
  if (n < 0 || n > limit) {
    throw TarqCoreException("Cannot copy {:d} {:s} into TimeSeries with {:d} points", n, what, limit);
  }
}

}  // namespace

TimeSeries::TimeSeries(int32_t scenario_count, int32_t id_, int32_t number_, const char* start_text, int32_t time_unit_,
                       int32_t period_, int32_t interpolation_, int32_t y_unit_, int32_t point_count,
                       bool scenario_dependent)
    : id(id_),
      number(number_),
      time_unit(time_unit_),
      period(period_),
      interpolation(interpolation_),
      y_unit(y_unit_),
      scenario_dependent_(scenario_dependent) {
  // Both counts are checked before the vectors are sized, since a negative count would turn into a
  // huge size_t.
  if (scenario_count < 1) throw TarqCoreException("Illogical TimeSeries with not even a single scenario.");
  if (point_count < 0) throw TarqCoreException("Illogical TimeSeries with a negative point count {:d}.", point_count);
  set_start_text(start_text);
  offsets_.assign(point_count, 0);
  // Each row zeroed in place: a zeroed row copied into every place would
  // write every value twice, which long horizons feel.
  rows_.resize(scenario_dependent ? scenario_count : 1);
  for (std::vector<double>& row : rows_) row.assign(point_count, 0.0);
}

TimeSeries::TimeSeries(const TimeSeries& other)
    : id(other.id),
      number(other.number),
      time_unit(other.time_unit),
      period(other.period),
      interpolation(other.interpolation),
      y_unit(other.y_unit),
      history_times_(other.history_times_),
      history_values_(other.history_values_),
      offsets_(other.offsets_),
      rows_(other.rows_),
      scenario_dependent_(other.scenario_dependent_) {
  std::memcpy(start_text_, other.start_text_, sizeof start_text_);
}

TimeSeries& TimeSeries::operator=(const TimeSeries& other) {
  // The copy is complete before this object changes, so a failed allocation leaves it as it was.
  // Assigning also sets the target's two uncopied fields to 0, while self-assignment keeps them.
  if (this != &other) {
    TimeSeries copy(other);
    *this = std::move(copy);
  }
  return *this;
}

bool TimeSeries::equals(const TimeSeries& other) const {
  // Vectors of double compare element by element with ==, so NaN never
  // equals anything.
  return history_times_ == other.history_times_ && history_values_ == other.history_values_ && id == other.id &&
         number == other.number && period == other.period && interpolation == other.interpolation &&
         offsets_ == other.offsets_ && rows_ == other.rows_ && scenario_dependent_ == other.scenario_dependent_ &&
         time_unit == other.time_unit && y_unit == other.y_unit && std::memcmp(start_text_, other.start_text_, 18) == 0;
}

void TimeSeries::set_start_text(const char* text) {
  set_start_text(text == nullptr ? std::string_view() : std::string_view(text));
}

void TimeSeries::set_start_text(std::string_view text) {
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(kStartTextSize - 1));
  // Clearing the whole buffer leaves a terminator after a cut text and lets equals() compare the
  // bytes behind a short one. The text must not point into this buffer, as it would be erased
  // before the copy.
  std::memset(start_text_, 0, sizeof start_text_);
  std::memcpy(start_text_, text.data(), length);
}

void TimeSeries::set_point(int32_t i, int32_t s, int32_t offset, double x) {
  set_value(i, s, x);
  offsets_[i] = offset;
}

void TimeSeries::set_point_at_time_text(int32_t i, int32_t s, const char* text, double x) {
  const int32_t offset =
      plain_offsets != 0 ? read_plain_offset(text) : truncate_to_int32(TIME_timediff(start_text_, text, time_unit));
  set_point(i, s, offset, x);
}

void TimeSeries::set_first_row_values(int32_t n, const double* values) { set_row_values(0, n, values); }

void TimeSeries::set_row_values(int32_t row, int32_t n, const double* values) {
  if (row < 0 || row >= scenario_count()) {
    throw TarqCoreException("Row {:d} out of bounds for TimeSeries with {:d} rows", row, scenario_count());
  }
  check_count(n, point_count(), "values");
  std::copy_n(values, n, rows_[row].begin());
}

void TimeSeries::set_offsets(int32_t n, const int32_t* offsets) {
  check_count(n, point_count(), "offsets");
  std::copy_n(offsets, n, offsets_.begin());
}

void TimeSeries::zero_scenario(int32_t s) {
  auto& row = rows_[row_of(s)];
  std::fill(row.begin(), row.end(), 0.0);
}

void TimeSeries::clear_values() {
  std::fill(offsets_.begin(), offsets_.end(), 0);
  for (auto& row : rows_) std::fill(row.begin(), row.end(), 0.0);
}

double TimeSeries::value_at_exact_time_text(const char* text, int32_t row) const {
  // A distance of 1.5 units becomes offset 1 and finds the point there. The search is linear, so
  // the offsets need not be sorted, and among points with equal offsets the first one answers.
  const int32_t offset = truncate_to_int32(TIME_timediff(start_text_, text, time_unit));
  const auto found = std::find(offsets_.begin(), offsets_.end(), offset);
  if (found == offsets_.end()) return 0.0;
  return rows_[row][found - offsets_.begin()];
}

void TimeSeries::set_history(std::vector<int32_t> times, std::vector<double> values) {
  if (times.size() != values.size()) {
    throw TarqCoreException("TimeSeries history with {:d} times and {:d} values", times.size(), values.size());
  }
  history_times_ = std::move(times);
  history_values_ = std::move(values);
}

namespace {

// Walks the history entries that overlap [from, to] and hands each one's
// overlap length (minutes) and value to `visit`. Entry i lasts from its time
// to the next entry's time, the last one to 0 (the optimisation start).
template <typename Visit>
void for_each_overlap(const std::vector<int32_t>& times, const std::vector<double>& values, double from, double to,
                      Visit visit) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double start = times[i];
    const double end = i + 1 < values.size() ? times[i + 1] : 0.0;
    if (end <= from) continue;
    // Ending the walk here relies on times in ascending order, which the caller of set_history()
    // has to provide.
    if (start >= to) break;
    visit(std::min(end, to) - std::max(start, from), values[i]);
  }
}

// An empty window is refused because the average divides by its length, and the end may be at most
// 0 because the history stops there. Series without history return 0 before they get here.
void check_window(double from, double to, const char* what) {
  if (from >= to) {
    throw TarqCoreException("Start time {:f} has to be before end time {:f} when calculating {:s} TXY value", from, to,
                            what);
  }
  if (to > 0) {
    throw TarqCoreException(
        "Start time {:f} and end time {:f} must both be negative (before optimization start time) when calculating "
        "{:s} TXY value",
        from, to, what);
  }
}

}  // namespace

double TimeSeries::history_average(double from, double to) const {
  if (!has_history()) return 0.0;
  check_window(from, to, "average");
  double sum = 0.0;
  for_each_overlap(history_times_, history_values_, from, to,
                   [&](double length, double value) { sum += length * value; });
  // The divisor is the whole window, so time before the first entry counts as value 0. With 3 from
  // -120 and 6 from -60, the window -180 to 0 gives (60 * 3 + 60 * 6) / 180 = 3.
  return sum / (to - from);
}

double TimeSeries::history_min(double from, double to) const {
  if (!has_history()) return 0.0;
  check_window(from, to, "min");
  // 1e20 means that nothing was found and becomes 0 at the end. Entries of 1e20 or more, 1e40
  // among them, cannot lower it, so a window holding only such entries also gives 0.
  double result = 1e20;
  for_each_overlap(history_times_, history_values_, from, to,
                   [&](double, double value) { result = std::min(result, value); });
  return result == 1e20 ? 0.0 : result;
}

double TimeSeries::history_max(double from, double to) const {
  if (!has_history()) return 0.0;
  check_window(from, to, "max");
  double result = -1e20;
  for_each_overlap(history_times_, history_values_, from, to,
                   [&](double, double value) { result = std::max(result, value); });
  return result == -1e20 ? 0.0 : result;
}

// Row 0 alone decides, as in make_flag_series(). The comparison is exact, so a marker that has
// been scaled is no longer recognised.
bool TimeSeries::has_unset_value() const {
  return std::find(rows_[0].begin(), rows_[0].end(), kValueNotGiven) != rows_[0].end();
}

bool TimeSeries::has_schedule_marker() const {
  return std::any_of(rows_[0].begin(), rows_[0].end(), [](double v) {
    return std::find(std::begin(kScheduleMarkers), std::end(kScheduleMarkers), v) != std::end(kScheduleMarkers);
  });
}

std::unique_ptr<TimeSeries> TimeSeries::make_flag_series() const {
  // The final false gives the flags a single row, which then serves all scenarios. Values 5, 1e40
  // and 0 become flags 1, 0 and 1, as a stored zero counts as given.
  auto flags = std::make_unique<TimeSeries>(scenario_count(), id, number, start_text_, time_unit, period,
                                            kInterpolateHoldPrevious, -1, point_count(), false);
  flags->offsets_ = offsets_;
  for (int32_t i = 0; i < point_count(); ++i) flags->rows_[0][i] = rows_[0][i] == kValueNotGiven ? 0.0 : 1.0;
  return flags;
}

void TimeSeries::replace_midnight_start(const char* time_text) {
  // The length test keeps longer texts that merely begin with the word from matching. A null time
  // text leaves the start text empty.
  if (std::strlen(start_text_) != 8 || strncasecmp(start_text_, "MIDNIGHT", 8) != 0) return;
  const std::string_view text = time_text == nullptr ? std::string_view() : std::string_view(time_text);
  set_start_text(text.substr(0, 8));
}

void TimeSeries::times_to_minutes() {
  // Seconds are divided, the longer units multiplied; the result is
  // truncated towards zero.
  int64_t multiplier = 1;
  int64_t divisor = 1;
  switch (time_unit) {
    case 2: divisor = 60; break;
    case 4: multiplier = 60; break;
    case 5: multiplier = 1440; break;
    case 6: multiplier = 10080; break;
    default: return;  // minutes already, or a unit with no fixed length
  }
  for (auto& offset : offsets_) {
    // The product needs 64 bits before it is clamped: 300000 weeks are 3024000000 minutes, which
    // becomes 2147483647. In the other direction 90 seconds give 1 minute and -90 give -1.
    const int64_t minutes = static_cast<int64_t>(offset) * multiplier / divisor;
    offset = static_cast<int32_t>(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
  }
  time_unit = unit::MINUTE;
}

double get_series_value_raw(const TimeSeries* series, int32_t t, int32_t s) {
  return series == nullptr ? 0.0 : series->get_value(t, s);
}

double get_series_value(const std::unique_ptr<TimeSeries>& series, int32_t t, int32_t s) {
  return get_series_value_raw(series.get(), t, s);
}

bool series_flag_on(const void* /*unused*/, const TimeSeries* flags, int32_t t, int32_t s) {
  return flags == nullptr || flags->get_value(t, s) != 0.0;
}

std::unique_ptr<FlaggedSeries> TARQ_flagged_series_new() { return std::make_unique<FlaggedSeries>(); }

// reset() leaves the caller's pointer empty, so a second call does nothing.
int TARQ_flagged_series_free(std::unique_ptr<FlaggedSeries>& series) {
  series.reset();
  return 0;
}
