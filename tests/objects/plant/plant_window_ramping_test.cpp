// A plant's discharge held against its own past: the rolling rows at every
// step on the sum of its generators' discharge, the period rows with the
// discharge history standing for the period before the start, and a solved
// plan. The generators' discharge columns are made by hand.
#include "objects/plant/plant_window_ramping.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/hourly_axis.h"

namespace {

using DischargeRampPoints = std::vector<std::pair<double, double>>;

class PlantDischargeRamping : public ProductionModel {
 protected:
  PlantDischargeRamping() : station_(plant("Station")) {
    sys.settings->plant_discharge_ramp_penalty_cost = 13.0;
    sys.settings->ramp_scale_factor = 4.0;  // limits are not scaled
  }

  void generators(int count) {
    for (int g = 0; g < count; ++g) connect(station_, generator("G" + std::to_string(g + 1)));
    generator_count_ = count;
  }
  // 8 m3/s from two hours before the start, 12 m3/s from one hour before:
  // over those two hours the mean is 10, the least 8 and the largest 12.
  void history() {
    station_.historical_discharge = series({0.0});
    station_.historical_discharge->set_history({-120, -60}, {8.0, 12.0});
  }
  // A fresh program with the generators' discharge columns in [0, 100] at
  // `cost` at every step.
  void program(double cost = 0.0) {
    tarq_test::fresh_program(sys);
    LpBuilder b(sys);
    for (int k = 0; k < sys.time_resolution->step_count; ++k) {
      for (int g = 0; g < generator_count_; ++g) {
        b.set_column(b.add(lp_col::kGeneratorSumDischarge, k, 0, 0, g), cost, 100.0, 0.0);
      }
    }
  }
  // No ramping curves and no history.
  void clear() {
    for (auto curves : {&tarq_plant::average_discharge_rolling_ramping_up, &tarq_plant::average_discharge_rolling_ramping_down,
                        &tarq_plant::limit_discharge_rolling_ramping_up, &tarq_plant::limit_discharge_rolling_ramping_down,
                        &tarq_plant::average_discharge_period_ramping_up, &tarq_plant::average_discharge_period_ramping_down,
                        &tarq_plant::limit_discharge_period_ramping_up, &tarq_plant::limit_discharge_period_ramping_down}) {
      (station_.*curves).reset();
    }
    station_.historical_discharge.reset();
  }
  std::unique_ptr<XYT> curve(const DischargeRampPoints& points) {
    auto curves = std::make_unique<XYT>();
    curves->add_at_step(&sys, std::make_unique<XY>(points, 3, 104), 0);
    return curves;
  }

  LpBuilder lp() { return LpBuilder(sys); }
  int discharge(int k, int g) { return lp().find(lp_col::kGeneratorSumDischarge, k, 0, 0, g); }
  double coefficient(int row, int column) { return lp().find_element(row, column); }
  double rhs(int row) { return sys.lp_matrix->get_rhs(row); }

  tarq_plant& station_;
  int generator_count_ = 0;
};

// At every step, step 0 too: +1 on each generator's discharge at t, -1 on
// the window column (the average; the least for up, the largest for down),
// the penalty at the series value of step t or the setting.
TEST_F(PlantDischargeRamping, RollingRowsOnEveryGeneratorsDischarge) {
  generators(2);
  struct Case {
    const char* name;
    std::unique_ptr<XYT> tarq_plant::*up;
    std::unique_ptr<XYT> tarq_plant::*down;
    void (*driver)(tarq_sys*, const tarq_plant*, int, int);
    LpRowKind<5> row;
    LpColumnKind<5> penalty;
    LpColumnKind<4> up_window;
    LpColumnKind<4> down_window;
  };
  const Case cases[] = {
      {"average", &tarq_plant::average_discharge_rolling_ramping_up, &tarq_plant::average_discharge_rolling_ramping_down,
       TARQ_plant_average_rolling_discharge_rows, lp_row::kPlantAverageRollingDischargeRamping,
       lp_col::kPlantAverageRollingDischargePenalty, lp_col::kPlantAverageRollingDischarge,
       lp_col::kPlantAverageRollingDischarge},
      {"limit", &tarq_plant::limit_discharge_rolling_ramping_up, &tarq_plant::limit_discharge_rolling_ramping_down,
       TARQ_plant_limit_rolling_discharge_rows, lp_row::kPlantLimitRollingDischargeRamping,
       lp_col::kPlantLimitRollingDischargePenalty, lp_col::kPlantMinRollingDischarge,
       lp_col::kPlantMaxRollingDischarge},
  };
  for (const Case& c : cases) {
    for (const bool priced : {true, false}) {
      clear();
      history();
      station_.*c.up = curve({{120, 5.0}});
      station_.*c.down = curve({{120, 3.0}});
      station_.discharge_rolling_ramping_penalty_cost = priced ? series({7, 8, 9}) : nullptr;
      program();
      for (int t = 0; t < kSteps; ++t) c.driver(&sys, &station_, t, 0);
      for (int t = 0; t < 3; ++t) {
        for (const auto& [d, limit, window, sign] : {std::tuple{kLpUp, 5.0, c.up_window, -1.0},
                                                      std::tuple{kLpDown, -3.0, c.down_window, 1.0}}) {
          const int row = lp().find(c.row, t, 0, 120, 0, d);
          ASSERT_GE(row, 0) << c.name << " " << t << " " << d;
          EXPECT_EQ(sys.lp_matrix->get_row_sense(row), d == kLpUp ? 'L' : 'G');
          EXPECT_EQ(rhs(row), limit);
          EXPECT_EQ(coefficient(row, discharge(t, 0)), 1.0);
          EXPECT_EQ(coefficient(row, discharge(t, 1)), 1.0);
          EXPECT_EQ(coefficient(row, lp().find(window, t, 0, 120, 0)), -1.0) << c.name;
          const int penalty = lp().find(c.penalty, t, 0, 120, 0, d);
          EXPECT_EQ(coefficient(row, penalty), sign);
          EXPECT_EQ(sys.lp_matrix->get_cost(penalty), priced ? 7.0 + t : 13.0);
        }
      }
      EXPECT_EQ(lp_check_program(sys), "") << c.name;
    }
  }
}

// Eight hourly steps, 120-minute periods: rows for periods 0 to 3, each
// against the period before. Period 0 against the history over the two
// hours before the start: its mean (average), least (limit up) or largest
// (limit down); without a history its row has no previous value.
TEST_F(PlantDischargeRamping, PeriodRowsAgainstThePeriodBefore) {
  generators(2);
  struct Case {
    const char* name;
    std::unique_ptr<XYT> tarq_plant::*curves;
    void (*driver)(tarq_sys*, const tarq_plant*, int);
    int direction;
    LpRowKind<6> row;
    LpColumnKind<5> current;
    LpColumnKind<5> previous;
    double history;
  };
  const Case cases[] = {
      {"average up", &tarq_plant::average_discharge_period_ramping_up, TARQ_plant_average_period_discharge_rows, kLpUp,
       lp_row::kPlantAveragePeriodDischargeRamping, lp_col::kPlantAveragePeriodDischarge,
       lp_col::kPlantAveragePeriodDischarge, 10.0},
      {"average down", &tarq_plant::average_discharge_period_ramping_down, TARQ_plant_average_period_discharge_rows,
       kLpDown, lp_row::kPlantAveragePeriodDischargeRamping, lp_col::kPlantAveragePeriodDischarge,
       lp_col::kPlantAveragePeriodDischarge, 10.0},
      {"limit up", &tarq_plant::limit_discharge_period_ramping_up, TARQ_plant_limit_period_discharge_rows, kLpUp,
       lp_row::kPlantLimitPeriodDischargeRamping, lp_col::kPlantMaxPeriodDischarge, lp_col::kPlantMinPeriodDischarge,
       8.0},
      {"limit down", &tarq_plant::limit_discharge_period_ramping_down, TARQ_plant_limit_period_discharge_rows, kLpDown,
       lp_row::kPlantLimitPeriodDischargeRamping, lp_col::kPlantMinPeriodDischarge, lp_col::kPlantMaxPeriodDischarge,
       12.0},
  };
  for (const Case& c : cases) {
    for (const bool with_history : {true, false}) {
      clear();
      if (with_history) history();
      station_.*c.curves = curve({{120, 2.0}});
      station_.discharge_period_ramping_penalty_cost = series({1, 2, 3, 4, 5, 6, 7, 8});
      program();
      c.driver(&sys, &station_, 0);
      const double limit = c.direction == kLpUp ? 2.0 : -2.0;
      EXPECT_EQ(lp().query(c.row, kLpAny, 0, 120, 0, 0, c.direction).count(), 4) << c.name;
      for (int i = 0; i < 4; ++i) {
        const int row = lp().find(c.row, i, 0, 120, 0, 0, c.direction);
        ASSERT_GE(row, 0) << c.name << " " << i;
        EXPECT_EQ(rhs(row), limit + (i == 0 && with_history ? c.history : 0.0)) << c.name << " " << i;
        EXPECT_EQ(coefficient(row, lp().find(c.current, i, 0, 120, 0, 0)), 1.0);
        if (i > 0) {
          EXPECT_EQ(coefficient(row, lp().find(c.previous, i - 1, 0, 120, 0, 0)), -1.0) << c.name;
        }
      }
      EXPECT_EQ(lp_check_program(sys), "") << c.name;
    }
  }
  // The penalty costs the mean of the series over the period's steps.
  const int penalty = lp().find(lp_col::kPlantLimitPeriodDischargePenalty, 2, 0, 120, 0, 0, kLpDown);
  EXPECT_EQ(sys.lp_matrix->get_cost(penalty), 5.5);
}

// One generator, two hourly steps, 10 m3/s over the two hours before the
// start, discharge worth 1 per m3/s. Rolling average up (120, 5): at step
// 0 the window is all history, Q(0) <= 10 + 5; at step 1 it is half
// history, half Q(0): Q(1) <= (10 + 15) / 2 + 5 = 17.5. More Q(0) would
// gain 1.5 per m3/s at a penalty of 13.
TEST_F(PlantDischargeRamping, SolvedRollingAverageHoldsTheDischarge) {
  sys.time_resolution = tarq_test::hourly_axis(2);
  generators(1);
  station_.historical_discharge = series({0.0});
  station_.historical_discharge->set_history({-120}, {10.0});
  station_.average_discharge_rolling_ramping_up = curve({{120, 5.0}});
  program(-1.0);
  for (int t = 0; t < 2; ++t) TARQ_plant_average_rolling_discharge_rows(&sys, &station_, t, 0);
  ASSERT_EQ(lp_check_program(sys), "");
  // The plant leaves the table for the solve, so the solution stays in the
  // program; it comes back to be released with the system.
  const ObjectRecordTable plants = sys.object_tables.plants;
  sys.object_tables.plants = {};
  const int solved = tarq_test::solve_by_plugin(sys);
  sys.object_tables.plants = plants;
  ASSERT_LE(solved, 3);
  EXPECT_NEAR(tarq_test::solved(sys, discharge(0, 0)), 15.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(sys, discharge(1, 0)), 17.5, 1e-6);
  EXPECT_NEAR(sys.lp_problem->objective_value, -32.5, 1e-6);
}

}  // namespace
