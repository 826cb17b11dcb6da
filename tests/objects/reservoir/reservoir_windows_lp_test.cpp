// Rolling and period averages and ranges of a reservoir's level path, the
// dynamic level limit, and averages of a limit over a window of steps.
#include "objects/reservoir/reservoir_windows_lp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/values/sy.h"
#include "core/values/xyt.h"
#include "objects/reservoir/window_average.h"
#include "tests/objects/reservoir_program.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// A reservoir from 100 m (0 Mm3, the start) to 110 m at 10 Mm3, with level
// and average-level columns at every step. History: 98 m two hours before
// the start, 99 m one hour before, then on to the start level.
class ReservoirWindows : public ReservoirProgram {
 protected:
  // Has to run before a test uses lake or calls a window builder: the builders add their rows to
  // the program set up here, and those rows refer to the level and average-level columns of each
  // step.
  void make(const std::vector<int>& minutes) {
    set_axis(minutes, 3);
    tarq_reservoir& r = reservoir();
    r.max_vol = 10.0;
    r.lrl = 100.0;
    r.hrl = 110.0;
    r.historical_level = series({0.0});
    r.historical_level->set_history({-120, -60}, {98.0, 99.0});
    lake = &r;
    build_all_steps();
    for (int t = 0; t < static_cast<int>(minutes.size()); ++t) reservoir_level_lp(sys, r, t, 0);
    for (int t = 0; t < static_cast<int>(minutes.size()); ++t) reservoir_average_level_lp(sys, r, t, 0);
  }
  // The level at the end of step t. The start level has no column of its own, so its share of a
  // window stands as a constant on the right-hand side.
  int level(int t) { return lp().find(lp_col::kReservoirLevel, t, 0, 0); }
  int average(int t) { return lp().find(lp_col::kReservoirAverageLevel, t, 0, 0); }

  // The value that a row gives its first column (at +1) when every level
  // column takes the path's value and every average column the mean of its
  // step's ends: the right-hand side less the other terms.
  double implied(int row, const std::vector<double>& levels) {
    // The window's own column is not in this map, nor is any other column outside the level path,
    // so such terms are passed over below and the result is what the row demands of the window
    // column.
    std::map<int, double> values;
    for (int t = 0; t < static_cast<int>(levels.size()); ++t) {
      values[level(t)] = levels[t];
      // Step 0 starts from the fixed 100 m instead of a column: with 101 m at its end its average
      // is 100.5 m.
      values[average(t)] = 0.5 * (levels[t] + (t > 0 ? levels[t - 1] : 100.0));
    }
    const LpMatrix& m = matrix();
    // For a right-hand side of 49.75 and -0.5 on the first average column at 100.5 m, this gives
    // 49.75 + 50.25 = 100 m.
    double value = m.get_rhs(row);
    // A row's elements form a linked list that ends at a negative index. Walking it adds up every
    // element of the row.
    for (int e = m.first_row_elements[row]; e >= 0; e = m.next_in_row[e]) {
      const auto found = values.find(m.element_columns[e]);
      if (found != values.end()) value -= m.element_values[e] * found->second;
    }
    return value;
  }
  // Null until make() has run; it points at the fixture's reservoir and does not own it.
  tarq_reservoir* lake = nullptr;
};

// The level path of the table test: the start level 100 m, the given levels
// at the step ends, the history before the start.
struct Path {
  // Step lengths in minutes and the level at the end of each step; both vectors need the same
  // length, as at() indexes them together.
  std::vector<int> minutes;
  std::vector<double> levels;

  // Linear between the breaks, with tau in minutes from the start: -90 gives 98.5 m, -30 gives
  // 99.5 m. These two history pieces repeat the history set in make() and have to change with it.
  double at(double tau) const {
    if (tau < -60.0) return 98.0 + (tau + 120.0) / 60.0;
    if (tau < 0.0) return 99.0 + (tau + 60.0) / 60.0;
    double start = 0.0;
    double before = 100.0;
    for (std::size_t t = 0; t < minutes.size(); ++t) {
      const double end = start + minutes[t];
      // With kPath, minute 75 lies halfway through the second step, which rises from 101 to 103 m
      // in 30 minutes, so the level is 102 m.
      if (tau <= end) return before + (levels[t] - before) * (tau - start) / minutes[t];
      start = end;
      before = levels[t];
    }
    // Past the last step the level stays flat. The tables below compare only windows that end
    // within the horizon, so this value does not enter them.
    return before;
  }
  // The mean, minimum and maximum over [from, to] minutes, sampled finely
  // enough to be exact on a path whose breaks lie on whole minutes.
  double mean(double from, double to) const {
    // Eight trapezoids per minute put every whole-minute break on a sample point, so no trapezoid
    // spans a bend. The window needs a positive length, as the sum is divided by it.
    const int n = static_cast<int>(std::lround((to - from) * 8));
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += 0.5 * (at(from + i / 8.0) + at(from + (i + 1) / 8.0)) / 8.0;
    return sum / (to - from);
  }
  double extreme(double from, double to, bool highest) const {
    double result = at(from);
    // A piecewise linear path has its extremes at breaks or at the window's ends, and with
    // whole-minute bounds the quarter-minute samples hit both. A step of 0.25 is exact in binary,
    // so the end itself is reached.
    for (double tau = from; tau <= to; tau += 0.25) {
      result = highest ? std::max(result, at(tau)) : std::min(result, at(tau));
    }
    return result;
  }
};

// Unequal steps ending at minutes 60, 90, 180, 240 and 285, with rises and falls, so that windows
// cut steps at odd places and find extremes inside as well as at their ends.
const Path kPath{{60, 30, 90, 60, 45}, {101.0, 103.0, 102.0, 106.0, 104.0}};

// Without a level history the level before the start is the start level
// (100 m): half a 120-minute window at time point 1, and the first 30
// minutes of a 60-minute period ending 30 minutes after the start.
TEST_F(ReservoirWindows, WithoutHistoryTheAveragesTakeTheStartLevelBeforeTheStart) {
  make({60, 60, 60});
  // Dropped only after make(), as the window builders look at the history when they are called.
  // With it the right-hand side below would be 49.75 instead of 50.
  lake->historical_level.reset();
  reservoir_average_rolling_level_lp(sys, *lake, 1, 0, 120);
  EXPECT_DOUBLE_EQ(matrix().get_rhs(lp().find(lp_row::kRsvAverageRollingLevel, 1, 0, 120, 0)), 0.5 * 100.0);
  reservoir_average_period_level_lp(sys, *lake, 0, 60, 30);
  const int period = lp().find(lp_row::kRsvAveragePeriodLevel, 0, 0, 60, 30, 0);
  // The period runs from minute -30 to 30. With all levels at 100 m the average can be 100 m only
  // if the constant and the coefficients together carry a full weight of 1.
  EXPECT_DOUBLE_EQ(implied(period, {100.0, 100.0, 100.0}), 100.0);
}

TEST_F(ReservoirWindows, RollingAverageHalfInHistoryHalfInTheFirstStep) {
  make({60, 60, 60});
  reservoir_average_rolling_level_lp(sys, *lake, 1, 0, 120);
  const int row = lp().find(lp_row::kRsvAverageRollingLevel, 1, 0, 120, 0);
  EXPECT_EQ(matrix().get_row_sense(row), 'E');
  EXPECT_EQ(matrix().find_element(row, lp().find(lp_col::kReservoirAverageRollingLevel, 1, 0, 120, 0)), 1.0);
  EXPECT_DOUBLE_EQ(matrix().get_rhs(row), 0.5 * (99.0 + 100.0) / 2.0);  // half the history mean
  EXPECT_DOUBLE_EQ(matrix().find_element(row, average(0)), -0.5);        // half the first step's trapezoid
  // A step that lies wholly inside the window enters through its average column alone; a term on
  // the level as well would count it twice.
  EXPECT_EQ(matrix().find_element(row, level(0)), 0.0);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirWindows, WindowOnAStepBoundaryUsesWholeSteps) {
  make({60, 60, 60});
  // Time point 3 is minute 180, so the window covers minutes 60 to 180, exactly steps 1 and 2.
  // Nothing comes from history or from the start level, which leaves the right-hand side at zero.
  reservoir_average_rolling_level_lp(sys, *lake, 3, 0, 120);
  const int row = lp().find(lp_row::kRsvAverageRollingLevel, 3, 0, 120, 0);
  EXPECT_EQ(matrix().get_rhs(row), 0.0);
  EXPECT_DOUBLE_EQ(matrix().find_element(row, average(1)), -0.5);
  EXPECT_DOUBLE_EQ(matrix().find_element(row, average(2)), -0.5);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(matrix().find_element(row, level(t)), 0.0) << t;
  EXPECT_EQ(matrix().find_element(row, average(0)), 0.0);
}

TEST_F(ReservoirWindows, HalfHourOffsetSplitsTheFirstStepInHalves) {
  make({60, 60, 60});
  reservoir_average_period_level_lp(sys, *lake, 0, 60, 30);
  const int first = lp().find(lp_row::kRsvAveragePeriodLevel, 0, 0, 60, 30, 0);
  const int second = lp().find(lp_row::kRsvAveragePeriodLevel, 1, 0, 60, 30, 0);
  // Half the first period lies in history (mean 99.75 m over its last 30
  // minutes), a quarter-trapezoid in step 0 before its middle.
  EXPECT_DOUBLE_EQ(matrix().find_element(first, level(0)), -0.125);
  // Over the first half of step 0 the mean level is 0.75 * 100 + 0.25 * L0. That half-hour is half
  // of the period, hence 0.375 on the start level and 0.125 on L0.
  EXPECT_DOUBLE_EQ(matrix().get_rhs(first), 0.5 * 99.75 + 0.375 * 100.0);
  EXPECT_DOUBLE_EQ(matrix().find_element(second, level(0)), -0.375);
  // Over the second half of step 0 the start level weighs only a quarter, and half of that in the
  // period: 0.125.
  EXPECT_DOUBLE_EQ(matrix().get_rhs(second), 0.125 * 100.0);
  EXPECT_DOUBLE_EQ(matrix().find_element(second, level(1)), -0.125);
  // The last period reaches 30 minutes past the three-hour horizon and still gets its column.
  EXPECT_EQ(lp().query(lp_col::kReservoirAveragePeriodLevel, kLpAny, 0, 60, 30, 0).count(), 4);  // ends 30, 90, 150, 210
}

TEST_F(ReservoirWindows, AveragesAreTheIntegralOfTheLevelPath) {
  make(kPath.minutes);
  struct Rolling {
    int t;
    int w;
  };
  // The windows start in history, inside a step, on a step boundary and at the start. For time
  // point 2 and 60 minutes the path goes from 100.5 m at minute 30 over 101 m to 103 m at minute
  // 90, a mean of 101.375 m.
  for (const Rolling c : {Rolling{1, 120}, Rolling{2, 60}, Rolling{3, 100}, Rolling{4, 150}, Rolling{5, 285}}) {
    reservoir_average_rolling_level_lp(sys, *lake, c.t, 0, c.w);
    const int row = lp().find(lp_row::kRsvAverageRollingLevel, c.t, 0, c.w, 0);
    double end = 0.0;
    for (int i = 0; i < c.t; ++i) end += kPath.minutes[i];
    EXPECT_NEAR(implied(row, kPath.levels), kPath.mean(end - c.w, end), 1e-9) << c.t << " " << c.w;
  }
  struct Grid {
    int m;
    int o;
    int full_periods;
  };
  // Only periods that end within the 285 minutes are compared: length 60 has ends 60, 120, 180 and
  // 240, while a fifth would end at 300.
  for (const Grid g : {Grid{60, 0, 4}, Grid{90, 30, 3}, Grid{120, 45, 3}}) {
    reservoir_average_period_level_lp(sys, *lake, 0, g.m, g.o);
    for (int p = 0; p < g.full_periods; ++p) {
      // With an offset, period 0 ends at the offset, otherwise after one full length. Length 90
      // with offset 30 thus starts with minutes -60 to 30, two thirds of it in history.
      const double end = (g.o > 0 ? g.o : g.m) + p * g.m;
      const int row = lp().find(lp_row::kRsvAveragePeriodLevel, p, 0, g.m, g.o, 0);
      EXPECT_NEAR(implied(row, kPath.levels), kPath.mean(end - g.m, end), 1e-9) << g.m << " " << g.o << " " << p;
    }
  }
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirWindows, RangesBoundTheExtremesOfTheLevelPath) {
  make(kPath.minutes);
  // The tightest bound the rows of a window put on its minimum (maximum).
  const auto bound = [&](const std::vector<int>& rows, bool highest) {
    // Starts at a value that any real row beats, so a window without rows fails the comparison
    // instead of passing by chance.
    double result = highest ? -1e30 : 1e30;
    for (int row : rows) {
      // find() gives -1 for a row that was not built, as for a history row of a window that starts
      // after the start.
      if (row < 0) continue;
      const double v = implied(row, kPath.levels);
      result = highest ? std::max(result, v) : std::min(result, v);
    }
    return result;
  };
  const auto rows_of = [&](LpQueryView view, std::vector<int> more) {
    for (const auto record : view) more.push_back(record.number);
    return more;
  };
  struct Rolling {
    int t;
    int w;
  };
  // The extremes may lie between time points: for time point 2 and 60 minutes the lowest level is
  // 100.5 m at minute 30, in the middle of step 0, so the level columns alone would not give the
  // bound.
  for (const Rolling c : {Rolling{1, 120}, Rolling{2, 60}, Rolling{3, 100}, Rolling{4, 150}}) {
    reservoir_rolling_level_range_lp(sys, *lake, c.t, 0, c.w);
    double end = 0.0;
    for (int i = 0; i < c.t; ++i) end += kPath.minutes[i];
    // A window's bounds are spread over several row kinds, one of them with a row per step. All
    // have to be gathered, as the tightest may come from any of them.
    const auto lows = rows_of(lp().query(lp_row::kRsvMinRollingLevel, c.t, 0, c.w, kLpAny, 0),
                              {lp().find(lp_row::kRsvMinInitialRollingLevel, c.t, 0, c.w, 0),
                               lp().find(lp_row::kRsvMinHistoricRollingLevel, c.t, 0, c.w, 0)});
    const auto highs = rows_of(lp().query(lp_row::kRsvMaxRollingLevel, c.t, 0, c.w, kLpAny, 0),
                               {lp().find(lp_row::kRsvMaxInitialRollingLevel, c.t, 0, c.w, 0),
                                lp().find(lp_row::kRsvMaxHistoricRollingLevel, c.t, 0, c.w, 0)});
    EXPECT_NEAR(bound(lows, false), kPath.extreme(end - c.w, end, false), 1e-9) << c.t << " " << c.w;
    EXPECT_NEAR(bound(highs, true), kPath.extreme(end - c.w, end, true), 1e-9) << c.t << " " << c.w;
  }
  struct Grid {
    int m;
    int o;
    int full_periods;
  };
  for (const Grid g : {Grid{60, 0, 4}, Grid{90, 30, 3}, Grid{120, 45, 3}}) {
    reservoir_period_level_range_lp(sys, *lake, 0, g.m, g.o);
    for (int p = 0; p < g.full_periods; ++p) {
      const double end = (g.o > 0 ? g.o : g.m) + p * g.m;
      const auto lows = rows_of(lp().query(lp_row::kRsvMinPeriodLevel, p, 0, g.m, g.o, kLpAny, 0),
                                {lp().find(lp_row::kRsvMinInitialPeriodLevel, p, 0, g.m, g.o, 0)});
      const auto highs = rows_of(lp().query(lp_row::kRsvMaxPeriodLevel, p, 0, g.m, g.o, kLpAny, 0),
                                 {lp().find(lp_row::kRsvMaxInitialPeriodLevel, p, 0, g.m, g.o, 0)});
      EXPECT_NEAR(bound(lows, false), kPath.extreme(end - g.m, end, false), 1e-9) << g.m << " " << p;
      EXPECT_NEAR(bound(highs, true), kPath.extreme(end - g.m, end, true), 1e-9) << g.m << " " << p;
    }
  }
  // Other rules may ask for the same grid, so a repeated call for length 60 and offset 0 has to
  // find the existing columns and add none.
  const int columns_before = columns();
  reservoir_period_level_range_lp(sys, *lake, 0, 60, 0);  // made already
  EXPECT_EQ(columns(), columns_before);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirWindows, DynamicLimitBuildsOneGridPerPoint) {
  make(std::vector<int>(48, 60));
  sys.settings->rsv_period_limit_penalty_cost = 11.0;
  lake->dynamic_level_limit = std::make_unique<XYT>();
  // Each point of the curve is a period length in minutes with the largest allowed range in
  // metres. Over 48 hours this gives 48 hourly periods and 2 daily ones.
  lake->dynamic_level_limit->add_at_step(&sys, std::make_unique<XY>(std::vector<std::pair<double, double>>{{60, 0.5}, {1440, 2.0}}, 3, 102), 0);
  reservoir_dynamic_level_limit_lp(sys, *lake, 0);
  EXPECT_EQ(lp().query(lp_row::kRsvDynamicLevelLimit, kLpAny, 0, 60, 0, 0).count(), 48);
  EXPECT_EQ(lp().query(lp_row::kRsvDynamicLevelLimit, kLpAny, 0, 1440, 0, 0).count(), 2);
  const int row = lp().find(lp_row::kRsvDynamicLevelLimit, 1, 0, 1440, 0, 0);
  const int penalty = lp().find(lp_col::kRsvDynamicLevelLimitPenalty, 1, 0, 1440, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(row), 'L');
  EXPECT_EQ(matrix().get_rhs(row), 2.0);
  EXPECT_EQ(matrix().find_element(row, lp().find(lp_col::kReservoirMaxPeriodLevel, 1, 0, 1440, 0, 0)), 1.0);
  EXPECT_EQ(matrix().find_element(row, lp().find(lp_col::kReservoirMinPeriodLevel, 1, 0, 1440, 0, 0)), -1.0);
  // The row reads highest - lowest - penalty <= 2.0: a daily range of 2.5 m needs 0.5 of penalty,
  // which costs 5.5 at the price of 11.
  EXPECT_EQ(matrix().find_element(row, penalty), -1.0);
  EXPECT_EQ(matrix().get_cost(penalty), 11.0);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirWindows, DynamicLimitRefusesALengthTwiceForOneOffset) {
  make({60, 60});
  lake->dynamic_level_limit = std::make_unique<XYT>();
  // The length is cut to whole minutes, so 60.5 becomes 60 and both points would claim the same
  // row and column keys with different limits.
  lake->dynamic_level_limit->add_at_step(&sys, std::make_unique<XY>(std::vector<std::pair<double, double>>{{60, 0.5}, {60.5, 2.0}}, 3, 102), 0);
  const int rows_before = rows();
  EXPECT_EQ(thrown_text([&] { reservoir_dynamic_level_limit_lp(sys, *lake, 0); }),
            "The dynamic level limit of reservoir Lake gives the period length 60 twice for offset 0");
  // The clash is found before anything is built, so the failed call leaves no rows behind.
  EXPECT_EQ(rows(), rows_before);
  lake->dynamic_level_limit_offset = std::make_unique<SY>();
  lake->dynamic_level_limit_offset->add("20260301000000000", 0.0);
  lake->dynamic_level_limit_offset->add("20260301003000000", 0.0);
  reservoir_dynamic_level_limit_lp(sys, *lake, 0);  // different offsets: two grids
  // The second point's periods end at minutes 30, 90 and 150; three are needed to cover the 120
  // minutes.
  EXPECT_EQ(lp().query(lp_row::kRsvDynamicLevelLimit, kLpAny, 0, 60, 30, 0).count(), 3);
}

TEST_F(ReservoirWindows, WindowAverageOverTheStepsOfTheWindow) {
  set_axis({60, 60, 60, 60}, 3);
  XYT limits;
  limits.add_at_step(&sys, std::make_unique<XY>(std::vector<std::pair<double, double>>{{60, 1.0}}, 3, 102), 0);
  // Takes over from step 2 on, so the limits of the four steps are 1, 1, 3 and 3.
  limits.add_at_step(&sys, std::make_unique<XY>(std::vector<std::pair<double, double>>{{60, 3.0}}, 3, 102), 2);
  auto costs = series({10, 20, 30, 40});
  WindowAverage average;
  // The window is given by its end, 240, and its length, 180, and covers steps 1 to 3: the limit
  // is 7/3 and the cost (20 + 30 + 40) / 3 = 30.
  ASSERT_TRUE(TARQ_window_average(sys, costs.get(), limits, 0, 0, 240, 180, average));
  EXPECT_DOUBLE_EQ(average.limit, (1.0 + 3.0 + 3.0) / 3.0);
  EXPECT_DOUBLE_EQ(average.series, 30.0);
  // The part before the start has no steps and does not count: the average is taken over step 0
  // alone, not halved.
  ASSERT_TRUE(TARQ_window_average(sys, nullptr, limits, 0, 0, 60, 120, average));  // starts before the start
  EXPECT_DOUBLE_EQ(average.limit, 1.0);
  EXPECT_FALSE(TARQ_window_average(sys, nullptr, limits, 0, 1, 60, 60, average));  // no point 1
  // 1e40 marks a limit as not given. One such step denies the whole window its average, where
  // averaging it in would yield a huge but seemingly valid limit.
  limits.curve_at(1).set_point(0, 60, 1e40);
  EXPECT_FALSE(TARQ_window_average(sys, nullptr, limits, 0, 0, 240, 180, average));
  EXPECT_FALSE(TARQ_window_average(sys, nullptr, limits, 0, 0, 400, 60, average));  // beyond the horizon
}

}  // namespace
