// Interpolation of a series between its points and the operations that put
// a series onto the model's time axis.
#include "core/values/series_resampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"
#include "core/time/time_units.h"
#include "core/time/time_text_fields.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"

namespace {

// The line through (o0, v0) and (o1, v1) at t; v1 when the two offsets
// coincide.
double line(double o0, double v0, double o1, double v1, double t) {
  if (o1 == o0) return v1;
  return v0 + (t - o0) * (v1 - v0) / (o1 - o0);
}

// Exact equality of doubles in which NaN equals nothing.
bool same_value(double a, double b) { return a == b; }

}  // namespace

double TimeSeries::linear_value_at(int32_t row, double t) const {
  int32_t cursor = 1;
  return linear_value_at_cursor(row, cursor, t);
}

double TimeSeries::linear_value_at_cursor(int32_t row, int32_t& cursor, double t) const {
  const int32_t n = point_count();
  if (n == 0) return 0.0;
  const std::vector<double>& v = rows_[row];
  if (n == 1) return v[0];
  const std::vector<int32_t>& o = offsets_;

  int32_t last = n - 1;
  while (last >= 0 && !is_given(v[last])) --last;
  if (last < 0) return kValueNotGiven;
  int32_t first = 0;
  while (first < last && !is_given(v[first])) ++first;

  // Outside the given points the line runs from the last given point to the
  // first given point one period later.
  if (t < o[first] || t > o[last]) {
    if (last == first) return v[first];
    const double span = static_cast<double>(o[first]) + period - o[last];
    if (span == 0.0) return v[last];
    const double from_last = t < o[first] ? t + period - o[last] : t - o[last];
    return v[last] + (v[first] - v[last]) * from_last / span;
  }

  if (first == last) return v[first];  // t is that point's offset

  // The segment: the first j of cursor..last with o[j] > t, else last. A
  // cursor past the segment of t starts again from the first point.
  if (cursor < 1 || cursor > last || o[cursor - 1] > t) cursor = 1;
  int32_t j = cursor;
  while (j < last && !(o[j] > t)) ++j;
  cursor = j;

  if (t == o[j]) return v[j];
  if (!is_given(v[j - 1])) return kValueNotGiven;
  if (is_given(v[j])) return line(o[j - 1], v[j - 1], o[j], v[j], t);
  int32_t k = j + 1;
  while (!is_given(v[k])) ++k;  // v[last] is given, so k stops at last at the latest
  return line(o[j - 1], v[j - 1], o[k], v[k], t);
}

void TimeSeries::set_time_grid(const TimeResolution& axis) {
  set_start_text(axis.start_time);
  time_unit = axis.time_unit;
  if (offsets_.empty()) return;
  offsets_[0] = 0;
  const int32_t steps = std::min<int32_t>(axis.step_count, static_cast<int32_t>(axis.step_lengths.size()));
  const int32_t last = std::min(point_count() - 1, steps);
  for (int32_t k = 1; k <= last; ++k) offsets_[k] = offsets_[k - 1] + axis.step_lengths[k - 1];
}

void TimeSeries::reshape(int32_t n, int32_t scenarios) {
  if (n < 0) throw TarqCoreException("Illogical TimeSeries with a negative point count {:d}.", n);
  if (scenario_dependent_ && scenarios < 1) {
    throw TarqCoreException("Illogical TimeSeries with not even a single scenario.");
  }
  offsets_.resize(n, 0);
  rows_.resize(scenario_dependent_ ? scenarios : 1);
  for (auto& row : rows_) row.resize(n, 0.0);
}

void TimeSeries::merge_equal_steps() {
  const int32_t n = point_count();
  if (interpolation != kInterpolateHoldPrevious || n < 2) return;
  const auto equals_previous = [&](int32_t i) {
    return std::all_of(rows_.begin(), rows_.end(), [&](const auto& row) { return same_value(row[i], row[i - 1]); });
  };

  // Keep point 0 and every point that differs from the one before it. A run
  // of repeats that lasts to the end keeps its first repeat, moved to the
  // old last offset, so the series still reaches the same end time.
  int32_t kept = 1;
  int32_t run_start = -1;
  for (int32_t i = 1; i < n; ++i) {
    if (equals_previous(i)) {
      if (run_start < 0) run_start = i;
      continue;
    }
    run_start = -1;
    offsets_[kept] = offsets_[i];
    for (auto& row : rows_) row[kept] = row[i];
    ++kept;
  }
  if (run_start >= 0) {
    offsets_[kept] = offsets_[n - 1];
    for (auto& row : rows_) row[kept] = row[run_start];
    ++kept;
  }
  offsets_.resize(kept);
  for (auto& row : rows_) row.resize(kept);
}

void TimeSeries::drop_repeated_values_in_rows(int32_t row_count) {
  const int32_t n = point_count();
  std::vector<std::vector<double>> rows(row_count);
  std::vector<int32_t> offsets;
  // One offset list for all rows: a point stays when any row changes there,
  // so every row keeps its own changes and all rows stay aligned.
  for (int32_t i = 0; i < n; ++i) {
    bool changed = i == 0;
    for (int32_t r = 0; r < row_count && !changed; ++r) {
      changed = !same_value(rows_[row_of(r)][i], rows[r].back());
    }
    if (!changed) continue;
    offsets.push_back(offsets_[i]);
    for (int32_t r = 0; r < row_count; ++r) rows[r].push_back(rows_[row_of(r)][i]);
  }
  offsets_ = std::move(offsets);
  rows_ = std::move(rows);
  period = 0;
  interpolation = kInterpolateHoldPrevious;
}

// ---- Operations on the model's time axis ----

namespace {

int32_t truncate_to_int32(double value) {
  if (!(value > -2147483648.0)) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Seconds in one unit of a duration code (2 second ... 6 week); 0 for codes
// without a fixed length.
double unit_seconds(int32_t unit) { return is_fixed_time_unit(unit) ? seconds_per_time_unit(unit) : 0.0; }

// Factor that turns an amount in unit `from` into unit `to`; 1 when either
// unit has no fixed length.
double unit_factor(int32_t from, int32_t to) {
  const double a = unit_seconds(from);
  const double b = unit_seconds(to);
  return a > 0.0 && b > 0.0 ? a / b : 1.0;
}

// An offset in its unit as whole minutes, truncated; an offset in a unit
// without a fixed length stays as it is.
int32_t offset_in_minutes(int32_t offset, int32_t unit) {
  const double seconds = unit_seconds(unit);
  return seconds > 0.0 ? truncate_to_int32(offset * seconds / 60.0) : offset;
}

// Whole units (truncated toward zero) from text `from` to text `to`, counted
// from the exact milliseconds between them; 0 for a unit without a fixed
// length.
int32_t whole_units_between(const char* from, const char* to, int32_t unit) {
  const int64_t unit_ms = unit == 1 ? 1 : static_cast<int64_t>(unit_seconds(unit) * 1000.0);
  if (unit_ms <= 0) return 0;
  return truncate_to_int32(static_cast<double>(tarq_time::milliseconds_between(from, to) / unit_ms));
}

int32_t axis_steps(const TimeResolution& axis) {
  return std::min(axis.step_count, static_cast<int32_t>(axis.step_lengths.size()));
}

// Offsets of the axis' step starts and of its end: N + 1 values.
std::vector<int32_t> grid_offsets(const TimeResolution& axis) {
  const int32_t steps = axis_steps(axis);
  std::vector<int32_t> grid(steps + 1, 0);
  for (int32_t i = 0; i < steps; ++i) grid[i + 1] = grid[i] + axis.step_lengths[i];
  return grid;
}

// The model's time axis; built from the settings' start and end times when
// the model has none yet. Null when it cannot be built.
const TimeResolution* model_axis(tarq_sys* model) {
  if (model == nullptr) return nullptr;
  if (!model->time_resolution && model->settings) {
    model->set_time_resolution(model->settings->start_time, model->settings->end_time);
  }
  return model->time_resolution.get();
}

int32_t model_scenarios(const tarq_sys* model) { return model != nullptr ? std::max(model->n_scenarios, 1) : 1; }

}  // namespace

void TimeSeries::fit_to_time_resolution(tarq_sys* model, bool rescale) {
  const TimeResolution* axis = model_axis(model);
  if (axis == nullptr) return;
  const char* model_start = axis->start_time.c_str();
  const int32_t shift =
      std::strcmp(start_text_, model_start) == 0 ? 0 : whole_units_between(start_text_, model_start, axis->time_unit);
  std::vector<std::vector<double>> rows = fitted_rows(*axis, model, shift, rescale);
  // Points before the model's start become its history, whether the series
  // starts before the model or reaches back before its own start.
  if (shift > 0 || starts_before(model_start)) rebuild_history_before(model_start);

  const int32_t old_unit = time_unit;
  set_start_text(axis->start_time);
  time_unit_before_fit = old_unit;
  time_unit = axis->time_unit;
  period = 0;
  interpolation = kInterpolateHoldPrevious;
  offsets_ = grid_offsets(*axis);
  rows_ = std::move(rows);
}

std::vector<std::vector<double>> TimeSeries::fitted_rows(const TimeResolution& axis, tarq_sys* model, int32_t shift,
                                                         bool rescale) const {
  const std::vector<int32_t> grid = grid_offsets(axis);
  const int32_t steps = axis_steps(axis);
  const int32_t row_count = scenario_dependent_ ? scenario_count() : 1;
  // A yearly series in days is read by calendar dates, so that it keeps its
  // calendar days across leap years.
  const bool yearly = period > 300 && time_unit == unit::DAY;
  std::vector<std::vector<double>> rows(row_count, std::vector<double>(grid.size(), 0.0));
  for (int32_t r = 0; r < row_count; ++r) {
    int32_t cursor = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
      double value = 0.0;
      if (yearly) {
        value = TARQ_series_value_at_time(this, TARQ_offset_time_text(model, grid[i]).c_str(), r, 1);
      } else {
        value = TARQ_series_value_at_offset(model, this, grid[i] + shift, r, &cursor);
      }
      // The end point has no step of its own: it takes the last step's
      // length, like the step before it.
      if (rescale && steps > 0) {
        const int32_t step = std::min(static_cast<int32_t>(i), steps - 1);
        value *= axis.step_lengths[step] * unit_factor(axis.time_unit, time_unit);
      }
      rows[r][i] = value;
    }
  }
  return rows;
}

bool TimeSeries::starts_before(const char* model_start) const {
  if (offsets_.empty()) return false;
  const int32_t start_minutes = whole_units_between(start_text_, model_start, 3);
  return int64_t{offset_in_minutes(offsets_[0], time_unit)} - start_minutes < 0;
}

void TimeSeries::rebuild_history_before(const char* model_start) {
  const int32_t start_minutes = whole_units_between(start_text_, model_start, 3);
  std::vector<int32_t> times;
  std::vector<double> values;
  for (int32_t k = 0; k < point_count(); ++k) {
    const int64_t h = int64_t{offset_in_minutes(offsets_[k], time_unit)} - start_minutes;
    if (h >= 0) break;
    times.push_back(static_cast<int32_t>(std::max<int64_t>(h, INT32_MIN)));
    values.push_back(rows_[0][k]);
  }
  history_times_ = std::move(times);
  history_values_ = std::move(values);
}

void TimeSeries::zero_on_time_grid(tarq_sys* model) {
  const TimeResolution* axis = model_axis(model);
  if (axis == nullptr) return;
  interpolation = kInterpolateHoldPrevious;
  time_unit_before_fit = time_unit;
  std::vector<int32_t> grid = grid_offsets(*axis);
  if (point_count() != static_cast<int32_t>(grid.size())) {
    rows_.assign(scenario_dependent_ ? model_scenarios(model) : 1, std::vector<double>(grid.size(), 0.0));
  }
  offsets_ = std::move(grid);
}

void TimeSeries::fill_on_time_grid(tarq_sys* model) {
  const TimeResolution* axis = model_axis(model);
  if (axis == nullptr) return;
  // The values are looked up in the series as it was.
  const TimeSeries old(*this);
  const std::vector<int32_t> grid = grid_offsets(*axis);
  set_start_text(axis->start_time);
  time_unit = axis->time_unit;
  period = 0;
  interpolation = kInterpolateHoldPrevious;
  reshape(static_cast<int32_t>(grid.size()), scenario_dependent_ ? model_scenarios(model) : 1);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const std::string text = TARQ_offset_time_text(model, grid[i]);
    for (int32_t r = 0; r < scenario_count(); ++r) {
      rows_[r][i] = old.value_at_exact_time_text(text.c_str(), old.row_of(r));
    }
    offsets_[i] = grid[i];
  }
}

void TimeSeries::slice(std::unique_ptr<TimeSeries>& slot, const TimeSeries& source, tarq_sys* model, int32_t from,
                       int32_t to, bool merge) {
  const TimeResolution* axis = model_axis(model);
  const int32_t a = std::max(from, 0);
  const int32_t b = std::min(to, source.point_count());
  const int32_t n = std::max(b - a, 0);
  auto sliced = std::make_unique<TimeSeries>(model_scenarios(model), source.id, 0,
                                             axis != nullptr ? axis->start_time.c_str() : source.start_text_,
                                             axis != nullptr ? axis->time_unit : source.time_unit, 0,
                                             kInterpolateHoldPrevious, source.y_unit, n, source.scenario_dependent_);
  for (int32_t r = 0; r < sliced->scenario_count(); ++r) {
    const auto& row = source.rows_[source.row_of(r)];
    std::copy(row.begin() + a, row.begin() + a + n, sliced->rows_[r].begin());
  }
  std::copy(source.offsets_.begin() + a, source.offsets_.begin() + a + n, sliced->offsets_.begin());
  if (merge) sliced->merge_equal_steps();
  slot = std::move(sliced);
}

void TimeSeries::drop_repeated_values(const tarq_sys* model) {
  drop_repeated_values_in_rows(scenario_dependent_ ? model_scenarios(model) : 1);
}

void TARQ_make_constant_series(std::unique_ptr<TimeSeries>& slot, tarq_sys* model, int32_t period, double value) {
  char now[TIME_TEXT_BUFFER_SIZE] = {};
  TIME_today(now, 3);
  auto series = std::make_unique<TimeSeries>(1, 0, 0, now, 4, period, kInterpolateHoldPrevious, -1, 1, false);
  series->set_point(0, 0, 0, value);
  if (model != nullptr && model->time_resolution) {
    series->time_unit = model->time_resolution->time_unit;
    series->fit_to_time_resolution(model, false);
  }
  slot = std::move(series);
}

void TARQ_make_sim_series(std::unique_ptr<TimeSeries>& slot, const tarq_sys* model, int32_t y_unit) {
  const SimulatorState* state = model != nullptr ? model->simulator_state.get() : nullptr;
  const int32_t steps = state != nullptr ? std::max(state->output_count, 0) : 0;
  const int32_t resolution = state != nullptr ? state->output_resolution : 0;
  const char* start = model != nullptr && model->settings ? model->settings->start_time.c_str() : "";
  auto series = std::make_unique<TimeSeries>(model_scenarios(model), 0, 0, start, 2, 0, kInterpolateLinear, y_unit,
                                             steps + 1, true);
  for (int32_t i = 0; i <= steps; ++i) {
    series->set_offset(i, static_cast<int32_t>(std::clamp<int64_t>(int64_t{i} * resolution, INT32_MIN, INT32_MAX)));
  }
  slot = std::move(series);
}

void TARQ_series_from_periods(std::unique_ptr<TimeSeries>& slot, tarq_sys* model, const TxyPeriodTable& table,
                              int32_t* error_count) {
  if (error_count != nullptr) *error_count = 0;
  // Only periods that all three arrays hold.
  const auto p =
      static_cast<int32_t>(std::min({static_cast<std::size_t>(std::max(table.period_count, 0)),
                                     table.start_offsets.size(), table.end_offsets.size(), table.values.size()}));
  std::vector<int32_t> offsets;
  std::vector<double> values;
  const auto add = [&](int32_t offset, double value) {
    offsets.push_back(offset);
    values.push_back(value);
  };
  if (p > 0) {
    add(table.start_offsets[0], table.values[0]);
    for (int32_t i = 0; i + 1 < p; ++i) {
      const int32_t end = table.end_offsets[i];
      const int32_t next_start = table.start_offsets[i + 1];
      if (next_start < end) {
        TARQ_mess_print_mess(model, kMessageTimeNotIncreasing, "TT", TARQ_keyword_text(0, 3), i + 1,
                             static_cast<double>(end), static_cast<double>(next_start));
        if (error_count != nullptr) ++*error_count;
      }
      if (end < next_start && table.values[i] != kValueNotGiven) add(end, kValueNotGiven);
      add(next_start, table.values[i + 1]);
    }
    add(table.end_offsets[p - 1], -1.0);
  }
  char start[sizeof table.start_text + 1] = {};
  std::memcpy(start, table.start_text, sizeof table.start_text);
  auto series =
      std::make_unique<TimeSeries>(1, table.id, table.number, start, table.time_unit, table.period, table.interpolation,
                                   table.y_unit, static_cast<int32_t>(offsets.size()), false);
  series->set_offsets(series->point_count(), offsets.data());
  series->set_first_row_values(series->point_count(), values.data());
  slot = std::move(series);
}

void TARQ_complete_time_resolution_series(tarq_sys* model, std::unique_ptr<TimeSeries>& slot) {
  if (!slot || model == nullptr) return;
  if (!model->time_resolution && !model->settings) {
    slot.reset();
    return;
  }
  const TimeResolution* axis = model_axis(model);
  if (axis == nullptr) return;
  slot->complete_against_axis(model, *axis);
}

void TimeSeries::complete_against_axis(const tarq_sys* model, const TimeResolution& axis) {
  const int32_t steps = axis_steps(axis);
  if (steps == 0) return;
  // Model lengths into series lengths, by the real ratio of the two units.
  const double b = unit_factor(axis.time_unit, time_unit);
  const auto insert_point = [&](int32_t at, int32_t offset, double value) {
    offsets_.insert(offsets_.begin() + at, offset);
    for (auto& row : rows_) row.insert(row.begin() + at, value);
  };

  bool below_one = false;
  for (int32_t j = 0; j < point_count(); ++j) {
    if (rows_[0][j] != kValueNotGiven) continue;
    // A point beyond the model's steps takes the last step's length.
    const double length = axis.step_lengths[std::min(j, steps - 1)] * b;
    for (auto& row : rows_) row[j] = length;
    below_one = below_one || length < 1.0;

    const int32_t until =
        j + 1 < point_count() ? TARQ_step_at_offset(model, truncate_to_int32(offsets_[j + 1] / b)) : steps;
    int32_t inserted = 0;
    for (int32_t l = std::max(j, 1); l < std::min(until, steps); ++l) {
      if (axis.step_lengths[l] == axis.step_lengths[l - 1]) continue;
      const double step_length = axis.step_lengths[l] * b;
      insert_point(j + 1 + inserted, truncate_to_int32(step_offset(model, l) * b), step_length);
      below_one = below_one || step_length < 1.0;
      ++inserted;
    }
    j += inserted;
  }

  // Lengths below one unit: the series moves into the model's unit.
  if (below_one && b > 0.0) {
    const double factor = 1.0 / b;
    for (auto& offset : offsets_) offset = truncate_to_int32(offset * factor);
    for (auto& row : rows_) {
      for (auto& value : row) value *= factor;
    }
    time_unit = axis.time_unit;
    y_unit = axis.time_unit;
  }
}
