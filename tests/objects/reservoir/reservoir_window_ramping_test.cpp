// A reservoir's level held against its own past: the rolling rows at each
// time point, the period rows over grids with and without an offset, the
// history before the start, and a solved plan.
#include "objects/reservoir/reservoir_window_ramping.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/sy.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/reservoir_program.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;
using LevelRampPoints = std::vector<std::pair<double, double>>;

// A reservoir from 100 m at 0 Mm3 (its start) to 110 m at 10 Mm3 on hourly
// steps. History: 98 m six hours before the start, 99 m one hour before,
// then on to the start level.
class ReservoirLevelRamping : public ReservoirProgram {
 protected:
  ReservoirLevelRamping() : lake(reservoir()) {
    lake.max_vol = 10.0;
    lake.lrl = 100.0;
    lake.hrl = 110.0;
    sys.settings->ramp_scale_factor = 4.0;  // limits are not scaled
    sys.settings->level_ramp_penalty_cost = 11.0;
  }
  void hours(int steps) { set_axis(std::vector<int>(static_cast<std::size_t>(steps), 60), 3); }
  void history() {
    lake.historical_level = series({0.0});
    lake.historical_level->set_history({-360, -60}, {98.0, 99.0});
  }
  // Curves in force from the given steps on.
  std::unique_ptr<XYT> curves(const std::vector<std::pair<int, LevelRampPoints>>& from_steps) {
    auto result = std::make_unique<XYT>();
    for (const auto& [step, points] : from_steps) result->add_at_step(&sys, std::make_unique<XY>(points, 3, 102), step);
    return result;
  }
  std::unique_ptr<XYT> curve(const LevelRampPoints& points) { return curves({{0, points}}); }
  std::unique_ptr<SY> offset(const char* text) {
    auto offsets = std::make_unique<SY>();
    offsets->add(text, 0.0);
    return offsets;
  }

  double coefficient(int row, int column) { return matrix().find_element(row, column); }
  char sense(int row) { return matrix().get_row_sense(row); }
  double rhs(int row) { return matrix().get_rhs(row); }
  int level(int t) { return lp().find(lp_col::kReservoirLevel, t, 0, 0); }

  tarq_reservoir& lake;
};

// "rsv average rolling level ramping" (t, s, 120, r, d) from time point 1
// to the horizon's end: +1 on the level at the start of step t, -1 on the
// window average, the penalty at the series value of step t (the last step
// for the horizon's end) or the setting.
TEST_F(ReservoirLevelRamping, RollingAverageRowsFromTimePointOneToTheEnd) {
  hours(3);
  lake.average_level_rolling_ramping_up = curve({{120, 0.5}});
  lake.average_level_rolling_ramping_down = curve({{120, 0.3}});
  for (const bool priced : {true, false}) {
    lake.level_rolling_ramping_penalty_cost = priced ? series({7, 8, 9}) : nullptr;
    build_all_steps();
    EXPECT_EQ(lp().query(lp_row::kRsvAverageRollingLevelRamping, 0, 0, kLpAny, 0, kLpAny).count(), 0);
    const double costs[] = {0.0, 8.0, 9.0, 9.0};
    for (int t = 1; t <= 3; ++t) {
      const int window = lp().find(lp_col::kReservoirAverageRollingLevel, t, 0, 120, 0);
      for (const auto& [d, want_sense, want_rhs, sign] :
           {std::tuple{kLpUp, 'L', 0.5, -1.0}, std::tuple{kLpDown, 'G', -0.3, 1.0}}) {
        const int row = lp().find(lp_row::kRsvAverageRollingLevelRamping, t, 0, 120, 0, d);
        const int penalty = lp().find(lp_col::kReservoirAverageRollingLevelRampingPenalty, t, 0, 120, 0, d);
        ASSERT_GE(row, 0) << t << " " << d;
        EXPECT_EQ(sense(row), want_sense);
        EXPECT_EQ(rhs(row), want_rhs);
        EXPECT_EQ(coefficient(row, level(t - 1)), 1.0);
        EXPECT_EQ(coefficient(row, window), -1.0);
        EXPECT_EQ(coefficient(row, penalty), sign);
        EXPECT_EQ(matrix().get_cost(penalty), priced ? costs[t] : 11.0) << t;
        EXPECT_EQ(matrix().get_ub(penalty), kLpInfinity);
      }
    }
    EXPECT_EQ(program_fault(), "");
  }
}

// Up rows subtract the window's lowest level, down rows its highest; a
// point without a limit asks for neither a window nor a row, and a length
// both curves share makes its window once.
TEST_F(ReservoirLevelRamping, RollingLimitRowsAgainstTheWindowsExtremes) {
  hours(3);
  lake.limit_level_rolling_ramping_up = curve({{60, 0.5}, {120, 1e40}, {180, 0.8}});
  lake.limit_level_rolling_ramping_down = curve({{60, 0.4}});
  build_all_steps();
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(lp().query(lp_row::kRsvLimitRollingLevelRamping, t, 0, kLpAny, 0, kLpUp).count(), 2);
    EXPECT_EQ(lp().query(lp_row::kRsvLimitRollingLevelRamping, t, 0, kLpAny, 0, kLpDown).count(), 1);
    EXPECT_EQ(lp().find(lp_col::kReservoirMinRollingLevel, t, 0, 120, 0), -1);
    for (const auto& [L, d, window, limit] :
         {std::tuple{60, kLpUp, lp_col::kReservoirMinRollingLevel, 0.5},
          std::tuple{180, kLpUp, lp_col::kReservoirMinRollingLevel, 0.8},
          std::tuple{60, kLpDown, lp_col::kReservoirMaxRollingLevel, -0.4}}) {
      const int row = lp().find(lp_row::kRsvLimitRollingLevelRamping, t, 0, L, 0, d);
      ASSERT_GE(row, 0);
      EXPECT_EQ(rhs(row), limit);
      EXPECT_EQ(coefficient(row, level(t - 1)), 1.0);
      EXPECT_EQ(coefficient(row, lp().find(window, t, 0, L, 0)), -1.0) << t << " " << L;
      EXPECT_EQ(coefficient(row, lp().find(lp_col::kReservoirLimitRollingLevelRampingPenalty, t, 0, L, 0, d)),
                d == kLpUp ? -1.0 : 1.0);
    }
  }
  EXPECT_EQ(program_fault(), "");
}

// 24 hourly steps, 360-minute periods: ends 360 ... 1440, one row each,
// each against the period before; period 0 against the mean history level
// over the six hours before the start. Limits and penalty costs are the
// means over the period's steps; a step without a limit drops its period.
TEST_F(ReservoirLevelRamping, PeriodAverageRowsOverADailyGrid) {
  hours(24);
  history();
  lake.level_period_ramping_penalty_cost = series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                   19, 20, 21, 22, 23});
  const double history_mean = (98.5 * 300.0 + 99.5 * 60.0) / 360.0;
  lake.average_level_period_ramping_up = curves({{0, {{360, 0.4}}}, {3, {{360, 0.8}}}});
  lake.average_level_period_ramping_down = curve({{360, 0.2}});
  build_all_steps();
  EXPECT_EQ(lp().query(lp_col::kReservoirAveragePeriodLevel, kLpAny, 0, 360, 0, 0).count(), 4);
  for (int i = 0; i < 4; ++i) {
    const int current = lp().find(lp_col::kReservoirAveragePeriodLevel, i, 0, 360, 0, 0);
    const int previous = lp().find(lp_col::kReservoirAveragePeriodLevel, i - 1, 0, 360, 0, 0);
    for (const int d : {kLpUp, kLpDown}) {
      const int row = lp().find(lp_row::kRsvAveragePeriodLevelRamping, i, 0, 360, 0, 0, d);
      ASSERT_GE(row, 0) << i;
      const double limit = d == kLpDown ? -0.2 : i == 0 ? 0.6 : 0.8;
      EXPECT_NEAR(rhs(row), limit + (i == 0 ? history_mean : 0.0), 1e-9) << i << " " << d;
      EXPECT_EQ(sense(row), d == kLpUp ? 'L' : 'G');
      EXPECT_EQ(coefficient(row, current), 1.0);
      if (i > 0) {
        EXPECT_EQ(coefficient(row, previous), -1.0);
      }
      const int penalty = lp().find(lp_col::kReservoirAveragePeriodLevelRampingPenalty, i, 0, 360, 0, 0, d);
      EXPECT_EQ(coefficient(row, penalty), d == kLpUp ? -1.0 : 1.0);
      EXPECT_DOUBLE_EQ(matrix().get_cost(penalty), 6.0 * i + 2.5);
    }
  }
  EXPECT_EQ(program_fault(), "");

  lake.average_level_period_ramping_up = curves({{0, {{360, 0.4}}}, {20, {{360, 1e40}}}});
  build_all_steps();
  EXPECT_EQ(lp().query(lp_row::kRsvAveragePeriodLevelRamping, kLpAny, 0, 360, 0, 0, kLpUp).count(), 3);
  EXPECT_EQ(lp().find(lp_row::kRsvAveragePeriodLevelRamping, 3, 0, 360, 0, 0, kLpUp), -1);
  EXPECT_GE(lp().find(lp_row::kRsvAveragePeriodLevelRamping, 3, 0, 360, 0, 0, kLpDown), 0);

  // A later curve without the second point gives the 720-minute periods no
  // limit from its step on: period 1 (steps 12 to 23) gets no row.
  lake.average_level_period_ramping_up = curves({{0, {{360, 0.4}, {720, 0.5}}}, {20, {{360, 0.4}}}});
  build_all_steps();
  EXPECT_GE(lp().find(lp_row::kRsvAveragePeriodLevelRamping, 0, 0, 720, 0, 0, kLpUp), 0);
  EXPECT_EQ(lp().find(lp_row::kRsvAveragePeriodLevelRamping, 1, 0, 720, 0, 0, kLpUp), -1);
  EXPECT_EQ(lp().query(lp_row::kRsvAveragePeriodLevelRamping, kLpAny, 0, 360, 0, 0, kLpUp).count(), 4);
}

// An offset 90 minutes after the start, or 210 (one period more), lays
// 120-minute periods ending 90, 210, 330 and 360 on six hours. The average
// rows stop at the horizon's end, the limit rows take every period. Period
// 0 compares with the history over [-150, -30] minutes: its mean level
// 98.95 m, its lowest 98.7 m (up), its highest 99.5 m (down).
TEST_F(ReservoirLevelRamping, PeriodGridFromAnOffset) {
  hours(6);
  history();
  for (const char* text : {"20260301013000000", "20260301033000000"}) {
    lake.average_level_period_ramping_up = curve({{120, 0.5}});
    lake.average_level_period_ramping_up_offset = offset(text);
    lake.limit_level_period_ramping_up = curve({{120, 0.5}});
    lake.limit_level_period_ramping_up_offset = offset(text);
    lake.limit_level_period_ramping_down = curve({{120, 0.5}});
    lake.limit_level_period_ramping_down_offset = offset(text);
    build_all_steps();
    EXPECT_EQ(lp().query(lp_row::kRsvAveragePeriodLevelRamping, kLpAny, 0, 120, 90, 0, kLpUp).count(), 3) << text;
    EXPECT_EQ(lp().query(lp_row::kRsvLimitPeriodLevelRamping, kLpAny, 0, 120, 90, 0, kLpAny).count(), 8) << text;
    const int average = lp().find(lp_row::kRsvAveragePeriodLevelRamping, 0, 0, 120, 90, 0, kLpUp);
    ASSERT_GE(average, 0) << text;
    EXPECT_NEAR(rhs(average), 0.5 + 98.95, 1e-9);
    const int up = lp().find(lp_row::kRsvLimitPeriodLevelRamping, 0, 0, 120, 90, 0, kLpUp);
    const int down = lp().find(lp_row::kRsvLimitPeriodLevelRamping, 0, 0, 120, 90, 0, kLpDown);
    EXPECT_NEAR(rhs(up), 0.5 + 98.7, 1e-9);
    EXPECT_NEAR(rhs(down), -0.5 + 99.5, 1e-9);
    // Later periods: max(i) - min(i-1) up, min(i) - max(i-1) down.
    const auto column = [&](LpColumnKind<5> kind, int i) { return lp().find(kind, i, 0, 120, 90, 0); };
    const int up3 = lp().find(lp_row::kRsvLimitPeriodLevelRamping, 3, 0, 120, 90, 0, kLpUp);
    const int down3 = lp().find(lp_row::kRsvLimitPeriodLevelRamping, 3, 0, 120, 90, 0, kLpDown);
    EXPECT_EQ(coefficient(up3, column(lp_col::kReservoirMaxPeriodLevel, 3)), 1.0);
    EXPECT_EQ(coefficient(up3, column(lp_col::kReservoirMinPeriodLevel, 2)), -1.0);
    EXPECT_EQ(coefficient(down3, column(lp_col::kReservoirMinPeriodLevel, 3)), 1.0);
    EXPECT_EQ(coefficient(down3, column(lp_col::kReservoirMaxPeriodLevel, 2)), -1.0);
    EXPECT_EQ(program_fault(), "");
  }
}

// Without a level history the level before the start is the start level
// (100 m), for the mean as for the extremes: period 0 is held to rise no
// more than the limit above where the reservoir starts.
TEST_F(ReservoirLevelRamping, WithoutHistoryPeriodZeroComparesWithTheStartLevel) {
  hours(4);
  lake.average_level_period_ramping_up = curve({{120, 0.5}});
  lake.limit_level_period_ramping_up = curve({{120, 0.5}});
  lake.limit_level_period_ramping_down = curve({{120, 0.5}});
  build_all_steps();
  EXPECT_EQ(rhs(lp().find(lp_row::kRsvAveragePeriodLevelRamping, 0, 0, 120, 0, 0, kLpUp)), 100.5);
  EXPECT_EQ(rhs(lp().find(lp_row::kRsvLimitPeriodLevelRamping, 0, 0, 120, 0, 0, kLpUp)), 100.5);
  EXPECT_EQ(rhs(lp().find(lp_row::kRsvLimitPeriodLevelRamping, 0, 0, 120, 0, 0, kLpDown)), 99.5);
}

// An offset attribute shorter than its curve fails at the first point
// without an offset, with the text of the offset lookup.
TEST_F(ReservoirLevelRamping, MissingOffsetEntryThrows) {
  hours(4);
  lake.limit_level_period_ramping_up = curve({{60, 0.5}, {120, 0.5}});
  lake.limit_level_period_ramping_up_offset = offset("20260301000000000");
  const SY& offsets = *lake.limit_level_period_ramping_up_offset;
  const std::string lookup = thrown_text([&] { (void)offsets.key_at(1); });
  ASSERT_NE(lookup, "no exception");
  EXPECT_EQ(thrown_text([&] { build_all_steps(); }), lookup);
}

// Two hourly steps; the level may rise by taking water from a source
// column (-1 per Mm3, at most 5 Mm3 per step), flat history at 100 m. The
// rolling average of 120 minutes with up limit 0.5 m: at time point 1,
// L0 - (100 + (100 + L0) / 2) / 2 <= 0.5, so L0 <= 100 2/3; at the end,
// L1 - (100 + 2 L0 + L1) / 4 <= 0.5, so L1 <= 34 + 2/3 L0 = 101 1/9. A
// metre more at L0 gains 2/3 Mm3 and costs 11 of penalty: no penalty.
TEST_F(ReservoirLevelRamping, SolvedRollingAverageHoldsTheRise) {
  hours(2);
  lake.historical_level = series({0.0});
  lake.historical_level->set_history({-180, -60}, {100.0, 100.0});
  lake.average_level_rolling_ramping_up = curve({{120, 0.5}});
  build_all_steps();
  LpBuilder b = lp();
  for (int t = 0; t < 2; ++t) {
    const int source = b.find_or_add(lp_col::kReservoirPenalty, t, 0, 0, kLpUp);
    b.set_column(source, -1.0, 5.0, 0.0);
    b.add_element(b.find(lp_row::kReservoirStorage, t, 0, 0), source, -1.0);
  }
  const int keep = b.find_or_add(lp_col::kEndVolume, 0, 0);  // frees the end balance
  b.set_column(keep, 0.0, 20.0, 0.0);
  b.add_element(b.find(lp_row::kReservoirEndBalance, 0, 0), keep, 1.0);
  ASSERT_EQ(program_fault(), "");
  ASSERT_LE(solve_by_plugin(sys), 3);
  EXPECT_NEAR(solved(sys, level(0)), 100.0 + 2.0 / 3.0, 1e-6);
  EXPECT_NEAR(solved(sys, level(1)), 101.0 + 1.0 / 9.0, 1e-6);
  EXPECT_NEAR(sys.lp_problem->objective_value, -(1.0 + 1.0 / 9.0), 1e-6);
}

}  // namespace
