// Step-to-step ramping of a plant of two generators over hourly steps, with
// the generators' columns made by hand: the rows between two steps, the
// history that stands for the step before the first, the hours the limit
// is taken over, the switches that leave rows out, and a plan solved
// through the solver plug-in.
#include "objects/plant/plant_ramping_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "records/plant/plant.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

constexpr int kUp = kLpUp;
constexpr int kDown = kLpDown;

class PlantRampingRows : public UnitTest {
 protected:
  PlantRampingRows() : second_("G2") {
    second_.gen_number = 2;
    second_.plant = &plant_;
    plant_.generators.push_back(&second_);
    plant_.num_gen = 2;
    file_plant();
    tarq_test::fresh_program(*sys_);
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }

  // Both generators' columns of `kind` at step t.
  void unit_columns(int t, LpColumnKind<4> kind = lp_col::kGeneratorProduction) {
    for (int g = 0; g < 2; ++g) lp().set_column(lp().add(kind, t, 0, 0, g), 0.0, 100.0, 0.0);
  }
  // Step lengths in hours.
  void step_lengths(std::vector<int> hours) {
    TimeResolution& axis = *sys_->time_resolution;
    axis.step_count = static_cast<int>(hours.size());
    axis.total_length = 0;
    for (const int h : hours) axis.total_length += h;
    axis.step_lengths = std::move(hours);
  }
  int power(int t = 1) { return TARQ_plant_power_ramping_rows(sys_.get(), &plant_, t, 0, 0); }
  int discharge(int t = 1) { return TARQ_plant_discharge_ramping_rows(sys_.get(), &plant_, t, 0, 0); }

  int row(LpRowKind<4> kind, int t, int direction) const { return lp().find(kind, t, 0, 0, direction); }
  double coefficient(int r, LpColumnKind<4> kind, int t, int g) const {
    return lp().find_element(r, lp().find(kind, t, 0, 0, g));
  }
  char sense(int r) const { return sys_->lp_matrix->get_row_sense(r); }
  int elements(int r) const {
    const LpMatrix& m = *sys_->lp_matrix;
    int n = 0;
    for (int e = m.first_row_elements[static_cast<std::size_t>(r)]; e >= 0; e = m.next_in_row[static_cast<std::size_t>(e)]) ++n;
    return n;
  }

  tarq_generator second_;
};

// 10 MW/h up and 15 MW/h down, doubled by the scale factor: P(1) - P(0)
// - penalty <= 20 and P(0) - P(1) - penalty <= 30, the up row first.
TEST_F(PlantRampingRows, RowsBoundTheSummedChangeBothWays) {
  plant_.power_ramping_up = series({10, 10, 10});
  plant_.power_ramping_down = series({15, 15, 15});
  sys_->settings->ramp_scale_factor = 2.0;
  unit_columns(0);
  unit_columns(1);
  EXPECT_EQ(power(), 0);
  const int up = row(lp_row::kPlantPowerRamping, 1, kUp);
  const int down = row(lp_row::kPlantPowerRamping, 1, kDown);
  ASSERT_GE(up, 0);
  ASSERT_GT(down, up);
  const struct {
    int row;
    double sign;
    double rhs;
  } expected[] = {{up, 1.0, 20.0}, {down, -1.0, 30.0}};
  for (const auto& e : expected) {
    EXPECT_EQ(sense(e.row), 'L');
    EXPECT_DOUBLE_EQ(lp().get_rhs(e.row), e.rhs);
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(coefficient(e.row, lp_col::kGeneratorProduction, 1, g), e.sign);
      EXPECT_EQ(coefficient(e.row, lp_col::kGeneratorProduction, 0, g), -e.sign);
    }
  }
  for (const int direction : {kUp, kDown}) {
    const int penalty = lp().find(lp_col::kPlantPowerRampingPenaltyVar, 1, 0, 0, direction);
    ASSERT_GE(penalty, 0);
    EXPECT_EQ(lp().get_cost(penalty), 100.0);
    EXPECT_EQ(lp().get_lb(penalty), 0.0);
    EXPECT_EQ(lp().get_ub(penalty), kLpInfinity);
    EXPECT_EQ(lp().find_element(row(lp_row::kPlantPowerRamping, 1, direction), penalty), -1.0);
  }
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// At the first step the average history over the hours of step 0 stands
// for the production before: ΣP(0) - penalty <= 20 + 50 and -ΣP(0) -
// penalty <= 30 - 50. Without history nothing is built there; with history
// but no production columns the row holds its penalty alone.
TEST_F(PlantRampingRows, FirstStepComparesWithTheHistory) {
  struct Case {
    const char* name;
    bool history;
    bool columns;
    bool rows;
  };
  const Case cases[] = {
      {"history", true, true, true},
      {"no history", false, true, false},
      {"history without columns", true, false, true},
  };
  for (const Case& c : cases) {
    tarq_test::fresh_program(*sys_);
    plant_.power_ramping_up = series({10, 10, 10});
    plant_.power_ramping_down = series({15, 15, 15});
    sys_->settings->ramp_scale_factor = 2.0;
    plant_.historical_production.reset();
    if (c.history) {
      plant_.historical_production = series({0});
      // 20 MW from two hours before, 50 MW over the last hour.
      plant_.historical_production->set_history({-120, -60}, {20.0, 50.0});
    }
    if (c.columns) unit_columns(0);
    EXPECT_EQ(power(0), 0) << c.name;
    const int up = row(lp_row::kPlantPowerRamping, 0, kUp);
    const int down = row(lp_row::kPlantPowerRamping, 0, kDown);
    if (!c.rows) {
      EXPECT_EQ(up, -1) << c.name;
      EXPECT_EQ(down, -1) << c.name;
      continue;
    }
    ASSERT_GE(up, 0) << c.name;
    ASSERT_GE(down, 0) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(up), 70.0) << c.name;
    EXPECT_DOUBLE_EQ(lp().get_rhs(down), -20.0) << c.name;
    if (c.columns) {
      EXPECT_EQ(coefficient(up, lp_col::kGeneratorProduction, 0, 1), 1.0) << c.name;
      EXPECT_EQ(coefficient(down, lp_col::kGeneratorProduction, 0, 1), -1.0) << c.name;
    } else {
      EXPECT_EQ(elements(up), 1) << c.name;
    }
    EXPECT_EQ(lp().find_element(up, lp().find(lp_col::kPlantPowerRampingPenaltyVar, 0, 0, 0, kUp)), -1.0) << c.name;
    EXPECT_EQ(lp_check_program(*sys_), "") << c.name;
  }
}

// Steps of 1 h then 3 h then 1 h: the row into step 1 allows the rate over
// 1 h (the step before it), the row into step 2 over 3 h.
TEST_F(PlantRampingRows, LimitIsTakenOverTheHoursOfThePrecedingStep) {
  step_lengths({1, 3, 1});
  plant_.power_ramping_up = series({10, 10, 10});
  for (int t = 0; t < 3; ++t) unit_columns(t);
  power(1);
  power(2);
  EXPECT_DOUBLE_EQ(lp().get_rhs(row(lp_row::kPlantPowerRamping, 1, kUp)), 10.0);
  EXPECT_DOUBLE_EQ(lp().get_rhs(row(lp_row::kPlantPowerRamping, 2, kUp)), 30.0);
}

// What switches rows off: the power penalty flag (the discharge rows stay,
// over the sum discharges at their own cost), a flag series off at a step
// (that direction there only), a limit not given, and "ramp_code" -1.
TEST_F(PlantRampingRows, SwitchesLeaveRowsOut) {
  struct Case {
    const char* name;
    void (*set)(tarq_sys&, tarq_plant&);
    int status;
    bool power_up;
    bool power_down;
    bool discharge_rows;
  };
  const Case cases[] = {
      {"all on", [](tarq_sys&, tarq_plant&) {}, 0, true, true, true},
      {"power penalty flag 0", [](tarq_sys& sys, tarq_plant&) { sys.settings->production_ramp_penalty_flag = 0; }, 0,
       false, false, true},
      {"up flag off at the step",
       [](tarq_sys&, tarq_plant& p) { p.power_ramping_up_flag = series({1, 0, 1}); }, 0, false, true, true},
      {"down not given at the step",
       [](tarq_sys&, tarq_plant& p) { p.power_ramping_down = series({15, kValueNotGiven, 15}); }, 0, true, false,
       true},
      {"ramp code -1", [](tarq_sys& sys, tarq_plant&) { sys.settings->ramp_code = -1; }, 5, false, false, false},
  };
  for (const Case& c : cases) {
    tarq_test::fresh_program(*sys_);
    sys_->settings->production_ramp_penalty_flag = 1;
    sys_->settings->ramp_code = 0;
    sys_->settings->plant_discharge_ramp_penalty_cost = 7.0;
    plant_.power_ramping_up = series({10, 10, 10});
    plant_.power_ramping_up_flag.reset();
    plant_.power_ramping_down = series({15, 15, 15});
    plant_.discharge_ramping_up = series({4, 4, 4});
    c.set(*sys_, plant_);
    for (int t = 0; t < 2; ++t) {
      unit_columns(t);
      unit_columns(t, lp_col::kGeneratorSumDischarge);
    }
    EXPECT_EQ(power(), c.status) << c.name;
    EXPECT_EQ(discharge(), c.status) << c.name;
    EXPECT_EQ(row(lp_row::kPlantPowerRamping, 1, kUp) >= 0, c.power_up) << c.name;
    EXPECT_EQ(row(lp_row::kPlantPowerRamping, 1, kDown) >= 0, c.power_down) << c.name;
    const int q = row(lp_row::kPlantDischargeRamping, 1, kUp);
    EXPECT_EQ(q >= 0, c.discharge_rows) << c.name;
    if (q < 0) continue;
    EXPECT_EQ(coefficient(q, lp_col::kGeneratorSumDischarge, 1, 0), 1.0) << c.name;
    EXPECT_EQ(coefficient(q, lp_col::kGeneratorSumDischarge, 0, 1), -1.0) << c.name;
    const int penalty = lp().find(lp_col::kPlantDischargeRampingPenaltyVar, 1, 0, 0, kUp);
    EXPECT_EQ(lp().get_cost(penalty), 7.0) << c.name;
    EXPECT_EQ(row(lp_row::kPlantDischargeRamping, 1, kDown), -1) << c.name;
  }
  EXPECT_EQ(TARQ_plant_power_ramping_rows(nullptr, &plant_, 1, 0, 0), 5);
  EXPECT_EQ(TARQ_plant_discharge_ramping_rows(sys_.get(), nullptr, 1, 0, 0), 5);
}

// One generator producing at a cost of 5 at step 0 and a value of 50 at
// step 1, each in [0, 100], ramping up 10 MW/h: buying the ramp with
// production at step 0 (5 per MW) beats the penalty (100 per MW), so P
// runs 90 then 100 and the objective is 5·90 - 50·100 = -4550.
TEST_F(PlantRampingRows, SolvedPlanBuysTheRampWithEarlierProduction) {
  plant_.generators.pop_back();
  plant_.num_gen = 1;
  plant_.power_ramping_up = series({10, 10, 10});
  step_lengths({1, 1});
  tarq_test::fresh_program(*sys_);
  const int p0 = lp().add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
  const int p1 = lp().add(lp_col::kGeneratorProduction, 1, 0, 0, 0);
  lp().set_column(p0, 5.0, 100.0, 0.0);
  lp().set_column(p1, -50.0, 100.0, 0.0);
  power(0);
  power(1);
  EXPECT_EQ(row(lp_row::kPlantPowerRamping, 0, kUp), -1);
  // The plant leaves the plant table for the solve, so that the solution
  // is written back to the program's catalogue only: the fixture's
  // generator has no curves for the plant results.
  sys_->object_tables.plants = {};
  ASSERT_LE(tarq_test::solve_by_plugin(*sys_), 3);
  file_plant();
  EXPECT_NEAR(tarq_test::solved(*sys_, p0), 90.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys_, p1), 100.0, 1e-6);
  EXPECT_NEAR(tarq_test::solved(*sys_, lp().find(lp_col::kPlantPowerRampingPenaltyVar, 1, 0, 0, kUp)), 0.0, 1e-6);
  EXPECT_NEAR(sys_->lp_problem->objective_value, -4550.0, 1e-6);
}

}  // namespace
