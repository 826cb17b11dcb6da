// A plant's discharge over rolling windows and period grids: the average
// rows with their step shares and history, the minimum and maximum columns
// with one row per step, the historic rows, and refused window lengths. The
// plant has two generators whose discharge columns are made by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_discharge_windows.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/thrown_text.h"

namespace {

// Tests the plant's discharge window rows by building a small program, calling one row function
// and reading the result back by key. A test sets the step length and history if it needs them,
// then starts a fresh program with the generators' discharge columns, and only then adds the rows,
// which refer to those columns. Expected coefficients are worked out by hand as minutes of a step
// inside the window over the window's length. With two generators, a row that covers only one of
// them shows up.
constexpr int kGenerators = 2;

class DischargeWindows : public ProductionModel {
 protected:
  DischargeWindows() : station_(plant("Station")) {
    for (int g = 0; g < kGenerators; ++g) connect(station_, generator("G" + std::to_string(g + 1)));
  }

  // Eight steps of the given minutes each.
  void minute_steps(int minutes) { sys.time_resolution = tarq_test::uniform_axis(kSteps, 3, minutes); }
  // 30 m3/s from 120 to 30 minutes before the start, then 50 m3/s.
  void history() {
    // The series must exist before a history can be put on it. Its own 0.0 is not the past; the
    // expected right-hand sides come from the history points set next.
    station_.historical_discharge = series({0.0});
    // A value holds from its time until the next one, so the last hour before the start is 30
    // minutes at 30 and 30 at 50, mean 40, while the last half hour is 50 throughout. The expected
    // numbers below rest on these two spans.
    station_.historical_discharge->set_history({-120, -30}, {30.0, 50.0});
  }
  // A fresh program with the generators' discharge columns at every step.
  void program() {
    // Starting afresh drops the rows and columns of the previous case, so a loop over cases cannot
    // find a row left by an earlier one.
    tarq_test::fresh_program(sys);
    LpBuilder b(sys);
    for (int k = 0; k < kSteps; ++k) {
      for (int g = 0; g < kGenerators; ++g) b.set_column(b.add(lp_col::kGeneratorSumDischarge, k, 0, 0, g), 1.0, 100.0, 0.0);
    }
  }

  // The builder is made anew at each call, so it works on the program current at that moment, also
  // after program() has replaced it.
  LpBuilder lp() { return LpBuilder(sys); }
  int discharge(int k, int g) { return lp().find(lp_col::kGeneratorSumDischarge, k, 0, 0, g); }
  double coefficient(int row, int column) { return lp().find_element(row, column); }
  char sense(int row) { return sys.lp_matrix->get_row_sense(row); }
  // The coefficient the row gives each step, when both generators have the
  // same one; NaN where they differ.
  std::map<int, double> step_shares(int row) {
    // Needs the columns from program(). A step is left out only when both generators have a zero
    // coefficient, so the map's size tells how many steps the row touches.
    std::map<int, double> shares;
    for (int k = 0; k < kSteps; ++k) {
      const double first = coefficient(row, discharge(k, 0));
      if (first == 0.0 && coefficient(row, discharge(k, 1)) == 0.0) continue;
      // If only one generator is in the row, or their shares differ, the NaN makes the later
      // near-comparison fail, since NaN is near no number.
      shares[k] = first == coefficient(row, discharge(k, 1)) ? first : std::nan("");
    }
    return shares;
  }
  static void expect_shares(const std::map<int, double>& got, const std::map<int, double>& want, const char* name) {
    // An assertion failing here leaves only this helper; the calling test goes on. The equal
    // sizes, together with the lookup of each wanted step below, also rule out steps in the row
    // that were not expected.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (const auto& [k, share] : want) {
      ASSERT_TRUE(got.count(k)) << name << " step " << k;
      EXPECT_NEAR(got.at(k), share, 1e-12) << name << " step " << k;
    }
  }

  // A reference, so a history set through it is seen by the row functions, which get this plant's
  // address.
  tarq_plant& station_;
};

// The rolling window of W minutes before step t: each step's share of it,
// and the history before the horizon in the right-hand side.
TEST_F(DischargeWindows, RollingAverageTakesEachStepsShareOfTheWindow) {
  struct Case {
    const char* name;
    int step_minutes;
    int t;
    int w;
    bool with_history;
    double rhs;
    std::map<int, double> shares;
  };
  // The row reads average - sum(share x discharge) = history part. W 120 at t 1 spans -60 to 60
  // minutes: step 0 has 60/120 = 0.5 and the history 40 x 0.5 = 20. Without history the share
  // stays 0.5; it is not scaled up to 1. W 45 at t 4 in half hours spans 75 to 120 minutes: 15
  // minutes of step 2 and the 30 of step 3, hence 0.25 and 0.5 hours over 0.75.
  const Case cases[] = {
      {"hourly, W 120 at t 3", 60, 3, 120, true, 0.0, {{1, -0.5}, {2, -0.5}}},
      {"hourly, W 120 at t 1, history mean 40", 60, 1, 120, true, 20.0, {{0, -0.5}}},
      {"hourly, W 120 at t 1, no history", 60, 1, 120, false, 0.0, {{0, -0.5}}},
      {"half-hour, W 45 at t 4", 30, 4, 45, false, 0.0, {{2, -0.25 / 0.75}, {3, -0.5 / 0.75}}},
      {"hourly, W 60 at t 0: history alone", 60, 0, 60, true, 40.0, {}},
  };
  for (const Case& c : cases) {
    minute_steps(c.step_minutes);
    // Cleared for each case, as the plant outlives the loop and would otherwise carry the history
    // of an earlier case into one that expects none.
    station_.historical_discharge = nullptr;
    if (c.with_history) history();
    program();
    TARQ_plant_rolling_discharge_average_rows(&sys, &station_, c.t, 0, c.w);
    const int column = lp().find(lp_col::kPlantAverageRollingDischarge, c.t, 0, c.w, 0);
    const int row = lp().find(lp_row::kPlantAverageRollingDischarge, c.t, 0, c.w, 0);
    ASSERT_GE(row, 0) << c.name;
    EXPECT_EQ(sense(row), 'E') << c.name;
    EXPECT_EQ(coefficient(row, column), 1.0) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(row), c.rhs) << c.name;
    expect_shares(step_shares(row), c.shares, c.name);
    EXPECT_EQ(lp_check_program(sys), "") << c.name;
  }
}

TEST_F(DischargeWindows, RollingLimitsHaveARowPerStepAndTheHistoryExtremes) {
  history();
  program();
  TARQ_plant_rolling_discharge_limit_rows(&sys, &station_, 2, 0, 180);  // steps 0, 1 and an hour of history
  const int least = lp().find(lp_col::kPlantMinRollingDischarge, 2, 0, 180, 0);
  const int largest = lp().find(lp_col::kPlantMaxRollingDischarge, 2, 0, 180, 0);
  ASSERT_GE(least, 0);
  ASSERT_GE(largest, 0);
  const int high = lp().find(lp_row::kPlantMaxHistoricRollingDischarge, 2, 0, 180, 0);
  const int low = lp().find(lp_row::kPlantMinHistoricRollingDischarge, 2, 0, 180, 0);
  // The hour of history holds both 30 and 50. The maximum column must be at least 50 and the
  // minimum column at most 30, so the two rows differ in sense and in right-hand side.
  EXPECT_EQ(sense(high), 'G');
  EXPECT_EQ(lp().get_rhs(high), 50.0);
  EXPECT_EQ(coefficient(high, largest), 1.0);
  EXPECT_EQ(sense(low), 'L');
  EXPECT_EQ(lp().get_rhs(low), 30.0);
  EXPECT_EQ(coefficient(low, least), 1.0);
  for (int k = 0; k < 2; ++k) {
    const int max_row = lp().find(lp_row::kPlantMaxRollingDischarge, 2, 0, 180, k, 0);
    const int min_row = lp().find(lp_row::kPlantMinRollingDischarge, 2, 0, 180, k, 0);
    EXPECT_EQ(sense(max_row), 'G');
    EXPECT_EQ(coefficient(max_row, largest), 1.0);
    // The coefficient is -1 for both generators, not a share of the window: the row reads maximum
    // - plant discharge >= 0 at that one step, and the minimum row the same with <= 0.
    expect_shares(step_shares(max_row), {{k, -1.0}}, "max");
    EXPECT_EQ(sense(min_row), 'L');
    EXPECT_EQ(coefficient(min_row, least), 1.0);
    expect_shares(step_shares(min_row), {{k, -1.0}}, "min");
  }
  // The window ends where step 2 begins, so step 2 itself gets no row.
  EXPECT_EQ(lp().find(lp_row::kPlantMaxRollingDischarge, 2, 0, 180, 2, 0), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(DischargeWindows, RollingLimitsWithoutHistoryOrDischargeColumns) {
  tarq_test::fresh_program(sys);  // no discharge columns
  // The window runs from -60 to 60 minutes and so reaches before the start, but the plant has no
  // history here and the historic rows are left out. The row of step 0 is still made, holding the
  // maximum column.
  TARQ_plant_rolling_discharge_limit_rows(&sys, &station_, 1, 0, 120);
  EXPECT_EQ(lp().find(lp_row::kPlantMaxHistoricRollingDischarge, 1, 0, 120, 0), -1);
  EXPECT_EQ(lp().find(lp_row::kPlantMinHistoricRollingDischarge, 1, 0, 120, 0), -1);
  const int max_row = lp().find(lp_row::kPlantMaxRollingDischarge, 1, 0, 120, 0, 0);
  ASSERT_GE(max_row, 0);
  EXPECT_EQ(coefficient(max_row, lp().find(lp_col::kPlantMaxRollingDischarge, 1, 0, 120, 0)), 1.0);
}

// Periods of 60 minutes from offset 30 over hourly steps: period 0 is the
// first half of step 0 and 30 minutes of history; every step is split in
// halves.
TEST_F(DischargeWindows, PeriodAverageSplitsStepsAtPeriodEnds) {
  struct Case {
    const char* name;
    int length;
    int offset;
    double rhs0;
    std::vector<std::map<int, double>> periods;
  };
  // With offset 60 and length 120, period 0 runs from -60 to 60: step 0 has 60/120 and the history
  // gives 40 x 0.5 = 20. With offset 30 and length 60 it runs from -30 to 30, where the history is
  // 50 alone: 50 x 0.5 = 25. With offset 0 it starts at the horizon, so the history set for this
  // case adds nothing.
  const Case cases[] = {
      {"L 60, O 30", 60, 30, 25.0, {{{0, -0.5}}, {{0, -0.5}, {1, -0.5}}, {{1, -0.5}, {2, -0.5}}}},
      {"L 120, O 0", 120, 0, 0.0, {{{0, -0.5}, {1, -0.5}}, {{2, -0.5}, {3, -0.5}}}},
      {"L 120, O 60", 120, 60, 20.0, {{{0, -0.5}}, {{1, -0.5}, {2, -0.5}}}},
  };
  for (const Case& c : cases) {
    history();
    program();
    TARQ_plant_period_discharge_average_rows(&sys, &station_, 0, c.length, c.offset);
    for (std::size_t n = 0; n < c.periods.size(); ++n) {
      const int row = lp().find(lp_row::kPlantAveragePeriodDischarge, static_cast<int>(n), 0, c.length, c.offset, 0);
      ASSERT_GE(row, 0) << c.name << " period " << n;
      EXPECT_EQ(coefficient(row, lp().find(lp_col::kPlantAveragePeriodDischarge, static_cast<int>(n), 0, c.length,
                                            c.offset, 0)),
                1.0);
      // Only period 0 can reach before the start, so later periods have a zero right-hand side.
      EXPECT_DOUBLE_EQ(lp().get_rhs(row), n == 0 ? c.rhs0 : 0.0) << c.name;
      expect_shares(step_shares(row), c.periods[n], c.name);
    }
    EXPECT_EQ(lp_check_program(sys), "") << c.name;
  }
}

TEST_F(DischargeWindows, EveryPeriodHasItsColumnsWithTheLastStepsOfTheHorizon) {
  program();
  TARQ_plant_period_discharge_average_rows(&sys, &station_, 0, 60, 30);
  // Eight hourly steps split at every half hour: periods 0 .. 8.
  EXPECT_GE(lp().find(lp_col::kPlantAveragePeriodDischarge, 8, 0, 60, 30, 0), 0);
  // Period 8 runs from 450 to 510 minutes and the horizon ends at 480; period 9 would start at
  // 510, past the end.
  EXPECT_EQ(lp().find(lp_col::kPlantAveragePeriodDischarge, 9, 0, 60, 30, 0), -1);
  const int last = lp().find(lp_row::kPlantAveragePeriodDischarge, 8, 0, 60, 30, 0);
  // The share is 30 of 60 minutes: the divisor stays the full period length although the period's
  // second half lies beyond the horizon.
  expect_shares(step_shares(last), {{7, -0.5}}, "last period");
}

TEST_F(DischargeWindows, PeriodLimitsHaveARowPerStepTouchingAPeriod) {
  history();
  program();
  TARQ_plant_period_discharge_limit_rows(&sys, &station_, 0, 60, 30);
  const int least0 = lp().find(lp_col::kPlantMinPeriodDischarge, 0, 0, 60, 30, 0);
  const int largest0 = lp().find(lp_col::kPlantMaxPeriodDischarge, 0, 0, 60, 30, 0);
  // The historic rows have no period number in their key, unlike the columns they bound, which are
  // those of period 0.
  const int high = lp().find(lp_row::kPlantMaxHistoricPeriodDischarge, 0, 60, 30, 0);
  const int low = lp().find(lp_row::kPlantMinHistoricPeriodDischarge, 0, 60, 30, 0);
  EXPECT_EQ(lp().get_rhs(high), 50.0);
  EXPECT_EQ(coefficient(high, largest0), 1.0);
  // Period 0 takes in only the last 30 minutes of history, all at 50. The 30 ends just where the
  // period begins and must not lower this limit.
  EXPECT_EQ(lp().get_rhs(low), 50.0);
  EXPECT_EQ(coefficient(low, least0), 1.0);
  // Step 1 touches periods 1 and 2, not 0.
  EXPECT_EQ(lp().find(lp_row::kPlantMaxPeriodDischarge, 0, 0, 60, 30, 1, 0), -1);
  for (const int n : {1, 2}) {
    const int max_row = lp().find(lp_row::kPlantMaxPeriodDischarge, n, 0, 60, 30, 1, 0);
    const int min_row = lp().find(lp_row::kPlantMinPeriodDischarge, n, 0, 60, 30, 1, 0);
    ASSERT_GE(max_row, 0) << n;
    ASSERT_GE(min_row, 0) << n;
    EXPECT_EQ(sense(max_row), 'G');
    EXPECT_EQ(coefficient(max_row, lp().find(lp_col::kPlantMaxPeriodDischarge, n, 0, 60, 30, 0)), 1.0);
    // Only half of step 1 lies in either period, yet its discharge counts in full, as an extreme
    // is not weighted by time.
    expect_shares(step_shares(max_row), {{1, -1.0}}, "max");
    EXPECT_EQ(sense(min_row), 'L');
    EXPECT_EQ(coefficient(min_row, lp().find(lp_col::kPlantMinPeriodDischarge, n, 0, 60, 30, 0)), 1.0);
    expect_shares(step_shares(min_row), {{1, -1.0}}, "min");
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

TEST_F(DischargeWindows, PeriodsFromOffsetZeroHaveNoHistoricRows) {
  // The history is set on purpose: the rows are missing because period 0 starts at the horizon,
  // not because there is no past to read.
  history();
  program();
  TARQ_plant_period_discharge_limit_rows(&sys, &station_, 0, 120, 0);
  EXPECT_EQ(lp().find(lp_row::kPlantMaxHistoricPeriodDischarge, 0, 120, 0, 0), -1);
  EXPECT_EQ(lp().find(lp_row::kPlantMinHistoricPeriodDischarge, 0, 120, 0, 0), -1);
  EXPECT_GE(lp().find(lp_row::kPlantMaxPeriodDischarge, 0, 0, 120, 0, 1, 0), 0);
  // Step 2 begins at 120 minutes, exactly where period 0 ends; touching at the boundary does not
  // count.
  EXPECT_EQ(lp().find(lp_row::kPlantMaxPeriodDischarge, 0, 0, 120, 0, 2, 0), -1);
}

// Zero and negative lengths are refused with an error that names the plant and the length given.
// The last call shows that a valid offset of 30 does not make up for a zero length.
TEST_F(DischargeWindows, WindowsAndPeriodsMustBePositive) {
  program();
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_plant_rolling_discharge_average_rows(&sys, &station_, 2, 0, 0); }),
            "Plant Station: a rolling window of 0 minutes is not positive");
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_plant_rolling_discharge_limit_rows(&sys, &station_, 2, 0, -60); }),
            "Plant Station: a rolling window of -60 minutes is not positive");
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_plant_period_discharge_average_rows(&sys, &station_, 0, 0, 0); }),
            "Plant Station: a period of 0 minutes is not positive");
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_plant_period_discharge_limit_rows(&sys, &station_, 0, 0, 30); }),
            "Plant Station: a period of 0 minutes is not positive");
}

}  // namespace
