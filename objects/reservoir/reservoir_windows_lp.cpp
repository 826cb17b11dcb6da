// Rolling and period averages and ranges of a reservoir's level path, and
// the dynamic level limit.
#include "objects/reservoir/reservoir_windows_lp.h"

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/reservoir/reservoir_history.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "objects/reservoir/window_average.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr double kMinutesPerHour = 60.0;
// Times closer than this (in hours or as a share of a step) count as equal.
constexpr double kTimeTolerance = 1e-9;

// A level on the path as columns and a constant: up to two level columns
// with their weights (a point inside a step), and the constant part (the
// start level's share).
struct LevelTerms {
  std::array<std::pair<int, double>, 2> columns{{{-1, 0.0}, {-1, 0.0}}};
  double constant = 0.0;
};

// What a builder works on: the program, the reservoir, the scenario and
// the start level.
struct LevelPath {
  LpBuilder& lp;
  const tarq_reservoir& reservoir;
  int s;
  double start_level;

  int r() const { return reservoir.reservoir_index; }
  int level(int t) const { return reservoir_level_column(lp, reservoir, t, s); }
  int average(int t) const { return reservoir_average_level_column(lp, reservoir, t, s); }

  // weight_end on the level at the end of step t and weight_start on the
  // level at its start (the start level before step 0).
  LevelTerms in_step(int t, double weight_end, double weight_start) const {
    LevelTerms terms;
    terms.columns[0] = {level(t), weight_end};
    if (t > 0) {
      terms.columns[1] = {level(t - 1), weight_start};
    } else {
      terms.constant = weight_start * start_level;
    }
    return terms;
  }
  // The level at fraction f of step t.
  LevelTerms at_fraction(int t, double f) const { return in_step(t, f, 1.0 - f); }
  LevelTerms constant(double value) const {
    LevelTerms terms;
    terms.constant = value;
    return terms;
  }

  // Takes the terms out of a row: -coefficient on each column, the constant
  // onto the right-hand side.
  void subtract(int row, const LevelTerms& terms) const {
    for (const auto& [column, weight] : terms.columns) {
      if (column >= 0 && weight != 0.0) lp.add_element(row, column, -weight);
    }
    if (terms.constant != 0.0) lp.add_to_rhs(row, terms.constant);
  }
};

LevelPath path_of(LpBuilder& lp, const tarq_reservoir& reservoir, int s) {
  return {lp, reservoir, s, reservoir_start_level(reservoir)};
}

bool has_history(const tarq_reservoir& reservoir) {
  return reservoir.historical_level != nullptr && reservoir.historical_level->has_history();
}

void check_length(const tarq_reservoir& reservoir, int minutes, const char* what) {
  if (minutes <= 0) {
    throw TarqCoreException("The {:s} of reservoir {:s} must be at least one minute, not {:d}", what, reservoir.name,
                            minutes);
  }
}

// The mean level over the `hours` before the start.
double mean_before_start(const LevelPath& path, double hours) {
  return reservoir_level_before_start(path.reservoir, hours, 0.0, path.start_level).mean;
}

// Hours from the start to time point t.
double hours_before(const LpBuilder& lp, int t) {
  double hours = 0.0;
  for (int i = 0; i < t; ++i) hours += lp.step_hours(i);
  return hours;
}

// Where a rolling window starting `b` hours after the start begins: the
// step holding it (0 at or before the start) and the fraction of that step
// before it (0 at or before the start, and on a step's start).
struct WindowStart {
  int step = 0;
  double fraction = 0.0;
};

WindowStart window_start(const LpBuilder& lp, double b) {
  if (b <= 0.0) return {};
  TimeStepSpan span;
  TARQ_find_time_step(&span, &lp.system(), b);
  double f = (b - span.start_hours) / span.length_hours;
  if (f < kTimeTolerance) f = 0.0;
  return {span.index, f};
}

// A column of cost 0 between 0 and 1e20.
template <int N, typename... Values>
int free_column(LpBuilder& lp, LpColumnKind<N> kind, Values... tuple) {
  const int column = lp.find_or_add(kind, tuple...);
  reservoir_cost_column(lp, column, 0.0);
  return column;
}

// A row with `column` at +1, less the level terms.
template <int N, typename... Values>
void bound_row(const LevelPath& path, LpRowKind<N> kind, char sense, int column, const LevelTerms& terms,
               Values... tuple) {
  const int row = path.lp.add(kind, tuple...);
  reservoir_row(path.lp, row, sense, 0.0, column);
  path.subtract(row, terms);
}

// The minimum and maximum columns of a window and the rows that bound a
// level between them.
struct RangeColumns {
  int min;
  int max;
};

// ---- Period grids ----

// Walks the steps of the horizon over the grid (m, o): calls `whole(p, t)`
// for a step that ends at or before the end of period p, and, for a step
// that passes the period end, `split(p, t, f)` with the fraction f of the
// step before the end (0 when the end is the step's start), after which the
// grid goes on with period p + 1.
template <typename Whole, typename Split>
void walk_grid(const LpBuilder& lp, int m, int o, Whole whole, Split split) {
  double period_end = o > 0 ? o : m;
  double start = 0.0;
  int p = 0;
  for (int t = 0; t < lp.step_count(); ++t) {
    const double minutes = kMinutesPerHour * lp.step_hours(t);
    const double end = start + minutes;
    if (end <= period_end + kTimeTolerance) {
      whole(p, t);
    } else {
      double f = (period_end - start) / minutes;
      if (f < kTimeTolerance) f = 0.0;
      split(p, t, f);
      ++p;
      period_end += m;
    }
    start = end;
  }
}

}  // namespace

void reservoir_average_rolling_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s, int w) {
  check_length(reservoir, w, "rolling window");
  LpBuilder lp(system);
  const LevelPath path = path_of(lp, reservoir, s);
  const int r = reservoir.reservoir_index;
  const double window = w / kMinutesPerHour;
  const int average = free_column(lp, lp_col::kReservoirAverageRollingLevel, t, s, w, r);
  const int row = lp.add(lp_row::kRsvAverageRollingLevel, t, s, w, r);
  reservoir_row(lp, row, 'E', 0.0, average);
  const double b = hours_before(lp, t) - window;
  if (b < 0.0) lp.add_to_rhs(row, mean_before_start(path, -b) * -b / window);
  const WindowStart first = window_start(lp, b);
  for (int i = first.step; i < t; ++i) {
    const double v = lp.step_hours(i);
    const double f = i == first.step ? first.fraction : 0.0;
    if (f > 0.0) {
      const double share = v / (2.0 * window);
      path.subtract(row, path.in_step(i, (1.0 - f * f) * share, (1.0 - f) * (1.0 - f) * share));
    } else {
      lp.add_element(row, path.average(i), -v / window);
    }
  }
}

void reservoir_rolling_level_range_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s, int w) {
  check_length(reservoir, w, "rolling window");
  LpBuilder lp(system);
  const LevelPath path = path_of(lp, reservoir, s);
  const int r = reservoir.reservoir_index;
  const RangeColumns range{free_column(lp, lp_col::kReservoirMinRollingLevel, t, s, w, r),
                           free_column(lp, lp_col::kReservoirMaxRollingLevel, t, s, w, r)};
  const double b = hours_before(lp, t) - w / kMinutesPerHour;
  if (b < 0.0 && has_history(reservoir)) {
    const ReservoirLevelStats history = reservoir_historical_level_stats(reservoir, -b, 0.0, path.start_level);
    reservoir_row(lp, lp.add(lp_row::kRsvMinHistoricRollingLevel, t, s, w, r), 'L', history.min, range.min);
    reservoir_row(lp, lp.add(lp_row::kRsvMaxHistoricRollingLevel, t, s, w, r), 'G', history.max, range.max);
  }
  const WindowStart first = window_start(lp, b);
  for (int i = first.step; i < t; ++i) {
    const LevelTerms end_of_step = path.at_fraction(i, 1.0);
    bound_row(path, lp_row::kRsvMinRollingLevel, 'L', range.min, end_of_step, t, s, w, i, r);
    bound_row(path, lp_row::kRsvMaxRollingLevel, 'G', range.max, end_of_step, t, s, w, i, r);
  }
  const LevelTerms start_of_window = path.at_fraction(first.step, first.fraction);
  if (first.step > 0) {
    const int k = first.step - 1;
    bound_row(path, lp_row::kRsvMinRollingLevel, 'L', range.min, start_of_window, t, s, w, k, r);
    bound_row(path, lp_row::kRsvMaxRollingLevel, 'G', range.max, start_of_window, t, s, w, k, r);
  } else {
    bound_row(path, lp_row::kRsvMinInitialRollingLevel, 'L', range.min, start_of_window, t, s, w, r);
    bound_row(path, lp_row::kRsvMaxInitialRollingLevel, 'G', range.max, start_of_window, t, s, w, r);
  }
}

void reservoir_average_period_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s, int m, int o) {
  check_length(reservoir, m, "period length");
  LpBuilder lp(system);
  const LevelPath path = path_of(lp, reservoir, s);
  const int r = reservoir.reservoir_index;
  const auto open_period = [&](int p) {
    const int row = lp.add(lp_row::kRsvAveragePeriodLevel, p, s, m, o, r);
    reservoir_row(lp, row, 'E', 0.0, free_column(lp, lp_col::kReservoirAveragePeriodLevel, p, s, m, o, r));
    return row;
  };
  int row = open_period(0);
  if (o > 0) {
    const double before = std::fabs(static_cast<double>(o - m));
    lp.add_to_rhs(row, mean_before_start(path, before / kMinutesPerHour) * before / m);
  }
  walk_grid(
      lp, m, o,
      [&](int, int t) { lp.add_element(row, path.average(t), -kMinutesPerHour * lp.step_hours(t) / m); },
      [&](int p, int t, double f) {
        const double share = kMinutesPerHour * lp.step_hours(t) / m;
        const int next = open_period(p + 1);
        if (f > 0.0) {
          path.subtract(row, path.in_step(t, 0.5 * f * f * share, (1.0 - 0.5 * f) * f * share));
          path.subtract(next, path.in_step(t, 0.5 * (1.0 - f * f) * share, 0.5 * (1.0 - f) * (1.0 - f) * share));
        } else {
          lp.add_element(next, path.average(t), -share);
        }
        row = next;
      });
}

void reservoir_period_level_range_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s, int m, int o) {
  check_length(reservoir, m, "period length");
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  if (lp.find(lp_col::kReservoirMinPeriodLevel, 0, s, m, o, r) >= 0) return;
  const LevelPath path = path_of(lp, reservoir, s);
  // Opens period p: its columns and the initial rows, which bound its
  // first level between them.
  const auto open_period = [&](int p, const LevelTerms& low, const LevelTerms& high) {
    const RangeColumns range{free_column(lp, lp_col::kReservoirMinPeriodLevel, p, s, m, o, r),
                             free_column(lp, lp_col::kReservoirMaxPeriodLevel, p, s, m, o, r)};
    bound_row(path, lp_row::kRsvMinInitialPeriodLevel, 'L', range.min, low, p, s, m, o, r);
    bound_row(path, lp_row::kRsvMaxInitialPeriodLevel, 'G', range.max, high, p, s, m, o, r);
    return range;
  };
  const auto bound_level = [&](int p, const RangeColumns& range, int t, const LevelTerms& level) {
    bound_row(path, lp_row::kRsvMinPeriodLevel, 'L', range.min, level, p, s, m, o, t, r);
    bound_row(path, lp_row::kRsvMaxPeriodLevel, 'G', range.max, level, p, s, m, o, t, r);
  };
  LevelTerms low = path.constant(path.start_level);
  LevelTerms high = low;
  if (o > 0 && has_history(reservoir)) {
    const double before = std::fabs(static_cast<double>(o - m)) / kMinutesPerHour;
    const ReservoirLevelStats history = reservoir_historical_level_stats(reservoir, before, 0.0, path.start_level);
    low = path.constant(history.min);
    high = path.constant(history.max);
  }
  RangeColumns range = open_period(0, low, high);
  walk_grid(
      lp, m, o, [&](int p, int t) { bound_level(p, range, t, path.at_fraction(t, 1.0)); },
      [&](int p, int t, double f) {
        const LevelTerms boundary = path.at_fraction(t, f);
        if (f > 0.0) bound_level(p, range, t, boundary);
        range = open_period(p + 1, boundary, boundary);
        bound_level(p + 1, range, t, path.at_fraction(t, 1.0));
      });
}

void reservoir_dynamic_level_limit_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s) {
  const XYT& limits = *reservoir.dynamic_level_limit;
  const XY* curve = limits.curve_at_step(0);
  if (curve == nullptr) return;
  const SY* offsets = reservoir.dynamic_level_limit_offset.get();
  const std::string start = system.time_resolution != nullptr ? system.time_resolution->start_time : std::string();
  std::vector<std::pair<int, int>> grids;  // (period length, offset) per point
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < curve->point_count(); ++i) {
    const int m = static_cast<int>(curve->x()[i]);
    const int o = offsets != nullptr
                      ? static_cast<int>(TIME_timediff(start.c_str(), offsets->key_at(i).c_str(), unit::MINUTE))
                      : 0;
    check_length(reservoir, m, "dynamic level limit period");
    if (!seen.insert({m, o}).second) {
      throw TarqCoreException("The dynamic level limit of reservoir {:s} gives the period length {:d} twice for offset {:d}",
                              reservoir.name, m, o);
    }
    grids.emplace_back(m, o);
  }
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  const TimeSeries* penalty_cost = reservoir.dynamic_level_limit_penalty_cost.get();
  const double default_cost = system.settings != nullptr ? system.settings->rsv_period_limit_penalty_cost : 0.0;
  for (int i = 0; i < static_cast<int>(grids.size()); ++i) {
    const auto [m, o] = grids[static_cast<std::size_t>(i)];
    reservoir_period_level_range_lp(system, reservoir, s, m, o);
    const int periods = lp.query(lp_col::kReservoirMinPeriodLevel, kLpAny, s, m, o, r).count();
    double end = o > 0 ? o : m;
    for (int p = 0; p < periods; ++p, end += m) {
      WindowAverage average;
      if (!TARQ_window_average(system, penalty_cost, limits, s, i, end, m, average)) continue;
      const int penalty = lp.find_or_add(lp_col::kRsvDynamicLevelLimitPenalty, p, s, m, o, r);
      reservoir_cost_column(lp, penalty, penalty_cost != nullptr ? average.series : default_cost);
      const int row = lp.add(lp_row::kRsvDynamicLevelLimit, p, s, m, o, r);
      reservoir_row(lp, row, 'L', average.limit, lp.find(lp_col::kReservoirMaxPeriodLevel, p, s, m, o, r));
      lp.add_element(row, lp.find(lp_col::kReservoirMinPeriodLevel, p, s, m, o, r), -1.0);
      lp.add_element(row, penalty, -1.0);
    }
  }
}
