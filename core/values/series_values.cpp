#include "core/values/series_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"

namespace {

// Where a folded time ended up: within the points, or wrapped across the
// gap between the last point and the first point of the next period.
struct Folded {
  double t;
  bool wrapped;
};

// Folds t back into [first, last] by whole periods. A time that would pass
// the gap between the last point and the first point of the next period
// stays where it is, marked as wrapped. `year_step` (when set) replaces a
// whole period by a calendar year: it moves the series start by the given
// number of years and returns the recomputed time.
Folded fold_into_points(double t, double first, double last, double period,
                        const std::function<double(int)>& year_step) {
  // Whole periods that surely keep t outside the points are skipped at once
  // (they cannot wrap: the skipped times stay a period away from the points).
  const auto skip = [&](double distance, double direction) {
    const double periods = std::floor(distance / period) - 1.0;
    if (!year_step && periods >= 1.0) t += direction * periods * period;
  };
  bool wrapped = false;
  if (t < first) {
    skip(first - t, +1.0);
    while (t < first) {
      if (t + period > last) {
        wrapped = true;
        break;
      }
      t = year_step ? year_step(-1) : t + period;
    }
  }
  if (!wrapped && t > last) {
    skip(t - last, -1.0);
    while (t > last) {
      if (t - period < first) {
        wrapped = true;
        break;
      }
      t = year_step ? year_step(+1) : t - period;
    }
  }
  return {t, wrapped};
}

// The value in hold-previous mode: the last point whose offset is at most ti.
double hold_value(const TimeSeries& series, int32_t row, int32_t ti) {
  const auto& o = series.offsets();
  const auto values = series.scenario_values(row);
  int32_t k = 0;
  while (k + 1 < series.point_count() && o[k + 1] <= ti) ++k;
  return values[k];
}

// The value in take-next mode: the first point whose offset is at least ti,
// the last point when none is.
double next_value(const TimeSeries& series, int32_t row, int32_t ti) {
  const auto& o = series.offsets();
  const auto values = series.scenario_values(row);
  int32_t k = 0;
  while (k + 1 < series.point_count() && o[k] < ti) ++k;
  return values[k];
}

int32_t truncate(double t) {
  if (!(t > -2147483648.0)) return INT32_MIN;
  if (t >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(t);
}

}  // namespace

double TARQ_series_value_at_time_text(const TimeSeries* series, const char* time_text, int32_t scenario,
                                      double step_minutes, int32_t* failed) {
  int32_t ignored = 0;
  int32_t& fail = failed != nullptr ? *failed : ignored;
  fail = 0;
  if (series == nullptr || series->point_count() == 0) {
    fail = 1;
    return 0.0;
  }
  const int32_t row = series->row_of(scenario);
  const auto values = series->scenario_values(row);
  const int32_t n = series->point_count();
  if (n == 1) return values[0];

  char start[TimeSeries::kStartTextSize];
  std::memcpy(start, series->start_text(), sizeof start);
  int32_t year = TARQ_digits_value(start, 0, 3);

  // Hold and next modes look at the middle of the step.
  char query[TIME_TEXT_BUFFER_SIZE] = {};
  if (series->interpolation == kInterpolateLinear) {
    std::strncpy(query, time_text == nullptr ? "" : time_text, sizeof query - 1);
  } else {
    const double half_step = step_minutes / 2;
    const long minutes = std::fabs(half_step) < 1e15 ? static_cast<long>(half_step) : 0;  // NaN gives 0
    TIME_timeadd(time_text == nullptr ? "" : time_text, query, unit::MINUTE, minutes);
  }
  double g = TIME_timediff(start, query, series->time_unit);

  const double first = series->offset(0);
  const double last = series->offset(n - 1);
  bool wrapped = false;
  if (series->period <= 0) {
    if (g < first || g > last) {
      fail = 1;
      return 0.0;
    }
  } else {
    // A yearly series in days moves its start by calendar years, so that
    // leap years keep the calendar day.
    const bool yearly = series->period > 300 && series->time_unit == unit::DAY;
    std::function<double(int)> year_step;
    if (yearly) {
      year_step = [&](int direction) {
        year += direction;
        TARQ_put_digits(year, start, 0, 3);
        return TIME_timediff(start, query, unit::DAY);
      };
    }
    const Folded folded = fold_into_points(g, first, last, series->period, year_step);
    g = folded.t;
    wrapped = folded.wrapped;
  }

  const int32_t ti = truncate(g);
  switch (series->interpolation) {
    case kInterpolateLinear: return series->linear_value_at(row, g);
    case kInterpolateHoldPrevious: return wrapped ? values[n - 1] : hold_value(*series, row, ti);
    case kInterpolateTakeNext: return wrapped ? values[0] : next_value(*series, row, ti);
    default: fail = 1; return 0.0;
  }
}

double TARQ_series_value_at_time(const TimeSeries* series, const char* time_text, int32_t scenario,
                                 double step_minutes) {
  int32_t failed = 0;
  return TARQ_series_value_at_time_text(series, time_text, scenario, step_minutes, &failed);
}

double TARQ_series_value_at_offset(const tarq_sys* system, const TimeSeries* series, int32_t offset, int32_t scenario,
                                   int32_t* cursor) {
  if (series == nullptr || series->point_count() == 0) return 0.0;
  const int32_t row = series->row_of(scenario);
  const auto values = series->scenario_values(row);
  const int32_t n = series->point_count();
  if (n == 1) return values[0];

  double t = offset;
  const TimeResolution* axis = system != nullptr ? system->time_resolution.get() : nullptr;
  if (axis != nullptr && axis->time_unit != series->time_unit) {
    TARQ_convert_time_amount(axis->time_unit, series->time_unit, t);
  }
  const double first = series->offset(0);
  const double last = series->offset(n - 1);
  bool wrapped = false;
  if (series->period <= 0) {
    if (t < first || t > last) return 0.0;
  } else {
    const Folded folded = fold_into_points(t, first, last, series->period, {});
    t = folded.t;
    wrapped = folded.wrapped;
  }
  const int32_t ti = truncate(t);

  int32_t local_cursor = 0;
  int32_t& c = cursor != nullptr ? *cursor : local_cursor;
  // The linear form keeps its cursor at the right end of a segment and
  // restarts by itself when the time goes back; the other modes keep it at
  // the point in force and restart here.
  if (c < 0 || c >= n || (series->interpolation != kInterpolateLinear && ti < series->offset(c))) c = 0;
  const auto& o = series->offsets();
  switch (series->interpolation) {
    case kInterpolateLinear: return series->linear_value_at_cursor(row, c, t);
    case kInterpolateHoldPrevious:
      if (wrapped) return values[n - 1];
      while (c + 1 < n && o[c + 1] <= ti) ++c;
      return values[c];
    case kInterpolateTakeNext:
      if (wrapped) return values[0];
      while (c < n - 1 && o[c] < ti) ++c;
      return values[c];
    default: return 0.0;
  }
}

double TARQ_flagged_series_value(const TimeSeries* series, const TimeSeries* flags, int32_t t, int32_t s) {
  if (series == nullptr) return kValueNotGiven;
  if (flags == nullptr || flags->get_value(t, s) != 0.0) return series->get_value(t, s);
  return kValueNotGiven;
}

double TARQ_series_pair_value(const FlaggedSeries* pair, int32_t t, int32_t s) {
  if (pair == nullptr) return kValueNotGiven;
  return TARQ_flagged_series_value(pair->values.get(), pair->flags.get(), t, s);
}

double TARQ_indexed_value_or_unset(const void* owner, const double* array, int32_t index, int32_t flag) {
  return owner != nullptr && flag != 0 ? array[index] : kValueNotGiven;
}

bool TARQ_series_given_and_flag_on(const void* given, const TimeSeries* flags, int32_t t, int32_t s) {
  return given != nullptr && (flags == nullptr || get_series_value_raw(flags, t, s) != 0.0);
}

std::optional<int32_t> TARQ_series_whole_value(const TimeSeries* series, int32_t t, int32_t s) {
  if (series == nullptr || t < 0 || t >= series->point_count()) return std::nullopt;
  const double value = std::trunc(series->get_value(t, s));
  if (!(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

int32_t TARQ_digits_value(const char* text, int32_t first, int32_t last) {
  int32_t value = 0;
  for (int32_t i = first; i <= last; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

void TARQ_put_digits(int32_t value, char* text, int32_t first, int32_t last) {
  int64_t rest = std::llabs(static_cast<int64_t>(value));
  for (int32_t i = last; i >= first; --i) {
    text[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
}

void TARQ_set_result_value(tarq_sys* system, std::unique_ptr<TimeSeries>& series, int t, int s, double value) {
  if (series == nullptr) {
    if (system->time_resolution == nullptr) {
      throw TarqCoreException("Results need the time resolution of the model");
    }
    const TimeResolution& axis = *system->time_resolution;
    series = std::make_unique<TimeSeries>(std::max(system->n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                          axis.time_unit, 0, kInterpolateHoldPrevious, 0, 0, true);
    series->zero_on_time_grid(system);
  }
  series->set_value(t, s, value);
}

std::optional<int32_t> TARQ_first_point_not_given(const TimeSeries* series, int32_t s, int32_t steps) {
  if (series == nullptr) return std::nullopt;
  const int32_t n = std::min(steps, series->point_count());
  for (int32_t t = 0; t < n; ++t) {
    const double v = series->get_value(t, s);
    if (!is_given(v) || std::isnan(v)) return t;
  }
  return std::nullopt;
}
