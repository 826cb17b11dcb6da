// A plant's ramping-step block over hourly steps with the generators'
// production columns made by hand: the intervals cut from the curve and the
// plant's largest production, the rows that place the previous production
// and limit the change, the exemptions of starting and stopping units, and
// the plan solved as a MIP through the solver plug-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_limits.h"
#include "objects/plant/plant_ramping_steps.h"
#include "records/plant/plant.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

using Points = std::vector<std::pair<double, double>>;
using Values = std::vector<double>;

const Points kStepPoints = {{0, 10}, {50, 20}, {100, 30}};

class PlantRampingStepRows : public UnitTest {
 protected:
  PlantRampingStepRows() {
    generator_.p_max = 100.0;
    sys_->settings->plant_code = 0;
    file_plant();
    steps(kStepPoints);
    tarq_test::fresh_program(*sys_);
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  void steps(const Points& points) {
    plant_.ramping_steps = std::make_unique<XYN>();
    plant_.ramping_steps->add(std::make_unique<XY>(points, 103, 103));
  }
  // The generator's production column at step t, in [0, 100] at `cost`.
  int production(int t, double cost = 0.0) {
    const int column = lp().add(lp_col::kGeneratorProduction, t, 0, 0, 0);
    lp().set_column(column, cost, 100.0, 0.0);
    return column;
  }
  void build(int t = 1) { TARQ_plant_ramping_steps_rows(sys_.get(), &plant_, t, 0); }

  int binary(int k, int t = 1) const { return lp().find(lp_col::kPlantStepRamping, t, 0, 0, k); }
  int block_row(LpRowKind<3> kind, int t = 1) const { return lp().find(kind, t, 0, 0); }
  int change_row(int direction, int t = 1) const { return lp().find(lp_row::kPlantStepMaxRamping, t, 0, 0, direction); }
  // The coefficients of the binaries in a row, interval by interval.
  Values binary_terms(int row) const {
    Values terms;
    for (int k = 0; binary(k) >= 0; ++k) terms.push_back(lp().find_element(row, binary(k)));
    return terms;
  }
  double production_term(int row, int t) const {
    return lp().find_element(row, lp().find(lp_col::kGeneratorProduction, t, 0, 0, 0));
  }
  char sense(int row) const { return sys_->lp_matrix->get_row_sense(row); }
  // The plant leaves the plant table for the solve, so that the solution
  // is written back to the program's catalogue only: the fixture's
  // generator has no curves for the plant results.
  int solve() {
    sys_->object_tables.plants = {};
    const int status = tarq_test::solve_by_plugin(*sys_);
    file_plant();
    return status;
  }
};

struct IntervalCase {
  const char* name;
  double p_max;
  Values lower;  // -coefficients in the lb row
  Values upper;  // -coefficients in the ub row
  Values rates;
};

// Intervals [0, 50] at 10 MW/h and [50, 100] at 20 MW/h for Pmax 100 (the
// last point's rate unused); the second cut at 80 for Pmax 80; a third
// [100, 120] at 30 MW/h for Pmax 120; one interval cut at 40 for Pmax 40.
TEST_F(PlantRampingStepRows, IntervalsFollowTheCurveUpToTheLargestProduction) {
  const IntervalCase cases[] = {
      {"Pmax 100", 100, {0, 50}, {50, 100}, {10, 20}},
      {"Pmax 80", 80, {0, 50}, {50, 80}, {10, 20}},
      {"Pmax 120", 120, {0, 50, 100}, {50, 100, 120}, {10, 20, 30}},
      {"Pmax 40", 40, {0}, {40}, {10}},
  };
  for (const IntervalCase& c : cases) {
    tarq_test::fresh_program(*sys_);
    generator_.p_max = c.p_max;
    production(0);
    production(1);
    build();
    const int exclusive = block_row(lp_row::kPlantStepPowerRampingExclusive);
    const int lb = block_row(lp_row::kPlantStepPowerRampingLb);
    const int ub = block_row(lp_row::kPlantStepPowerRampingUb);
    ASSERT_GE(exclusive, 0) << c.name;
    EXPECT_EQ(sense(exclusive), 'E');
    EXPECT_EQ(lp().get_rhs(exclusive), 1.0);
    EXPECT_EQ(sense(lb), 'G');
    EXPECT_EQ(sense(ub), 'L');
    EXPECT_EQ(production_term(lb, 0), 1.0) << c.name;
    EXPECT_EQ(production_term(ub, 0), 1.0) << c.name;
    EXPECT_EQ(binary_terms(exclusive), Values(c.rates.size(), 1.0)) << c.name;
    Values lower, upper, rates;
    for (std::size_t k = 0; k < c.rates.size(); ++k) {
      lower.push_back(-c.lower[k]);
      upper.push_back(-c.upper[k]);
      rates.push_back(-c.rates[k]);
      EXPECT_EQ(sys_->lp_matrix->column_types[static_cast<std::size_t>(binary(static_cast<int>(k)))], 'B') << c.name;
      EXPECT_EQ(lp().get_ub(binary(static_cast<int>(k))), 1.0) << c.name;
    }
    EXPECT_EQ(binary_terms(lb), lower) << c.name;
    EXPECT_EQ(binary_terms(ub), upper) << c.name;
    // P(1) - P(0) - sum H y(k) b(k) <= 0, and the same downwards.
    for (const int direction : {kLpUp, kLpDown}) {
      const int row = change_row(direction);
      ASSERT_GE(row, 0) << c.name;
      EXPECT_EQ(sense(row), 'L');
      EXPECT_EQ(lp().get_rhs(row), 0.0);
      EXPECT_EQ(binary_terms(row), rates) << c.name;
      const double sign = direction == kLpUp ? 1.0 : -1.0;
      EXPECT_EQ(production_term(row, 1), sign) << c.name;
      EXPECT_EQ(production_term(row, 0), -sign) << c.name;
    }
    EXPECT_EQ(lp_check_program(*sys_), "") << c.name;
  }
}

// A 2-hour step doubles the rates; "UP" builds the upward change row only,
// a text none of the three words neither; nothing at the first step.
TEST_F(PlantRampingStepRows, StepLengthDirectionAndFirstStep) {
  TimeResolution& axis = *sys_->time_resolution;
  axis.step_lengths = {1, 2, 1};
  axis.total_length = 4;
  for (int t = 0; t < 3; ++t) production(t);
  build(0);
  EXPECT_EQ(block_row(lp_row::kPlantStepPowerRampingExclusive, 0), -1);
  EXPECT_EQ(binary(0, 0), -1);
  plant_.ramping_steps_direction = "UP";
  build(1);
  EXPECT_EQ(binary_terms(change_row(kLpUp)), (Values{-20, -40}));
  EXPECT_EQ(change_row(kLpDown), -1);
  plant_.ramping_steps_direction = "SIDEWAYS";
  build(2);
  EXPECT_GE(block_row(lp_row::kPlantStepPowerRampingExclusive, 2), 0);
  EXPECT_EQ(change_row(kLpUp, 2), -1);
  EXPECT_EQ(change_row(kLpDown, 2), -1);
}

// The reference discharge picks the curve with the largest reference at or
// below it, else the first.
TEST_F(PlantRampingStepRows, ReferenceDischargeChoosesTheCurve) {
  plant_.ramping_steps->curve(0).set_reference_value(10.0);
  auto steep = std::make_unique<XY>(Points{{0, 40}, {100, 50}}, 103, 103);
  steep->set_reference_value(20.0);
  plant_.ramping_steps->add(std::move(steep));
  for (const auto& [reference, first_rate] : {std::pair{5.0, -10.0}, std::pair{15.0, -10.0}, std::pair{25.0, -40.0}}) {
    tarq_test::fresh_program(*sys_);
    plant_.ramping_step_reference_discharge = series({reference, reference, reference});
    production(0);
    production(1);
    build();
    EXPECT_EQ(binary_terms(change_row(kLpUp)).front(), first_rate) << reference;
  }
}

// A curve whose only point lies at the plant's largest production leaves no
// interval for the previous production to lie in: no row of the block is
// built, where an exclusive row over no binaries would make the program
// infeasible.
TEST_F(PlantRampingStepRows, CurveWithoutIntervalBuildsNothing) {
  for (const double x : {100.0, 100.0 - 1e-7, 150.0}) {
    tarq_test::fresh_program(*sys_);
    steps({{x, 10}});
    production(0, 1.0);
    production(1, 1.0);
    build();
    EXPECT_EQ(block_row(lp_row::kPlantStepPowerRampingExclusive), -1) << x;
    EXPECT_EQ(block_row(lp_row::kPlantStepPowerRampingLb), -1) << x;
    EXPECT_EQ(change_row(kLpUp), -1) << x;
    EXPECT_EQ(lp_check_program(*sys_), "") << x;
  }
  // A single point below the largest production gives one interval up to it.
  tarq_test::fresh_program(*sys_);
  steps({{20, 10}});
  production(0);
  production(1);
  build();
  EXPECT_EQ(binary_terms(block_row(lp_row::kPlantStepPowerRampingLb)), (Values{-20}));
  EXPECT_EQ(binary_terms(block_row(lp_row::kPlantStepPowerRampingUb)), (Values{-100}));
}

// Exempted start-ups and shut-downs: in the full description each unit's
// start (stop) column lifts the change row by the unit's largest
// production; in the incremental one the right-hand side rises by it for a
// unit whose previous production started (stopped) in the step.
TEST_F(PlantRampingStepRows, StartingAndStoppingUnitsAreExempted) {
  add_turbine_curve(100, {10, 30}, {90, 90});
  generator_.gen_eff_curve = std::make_unique<XY>(Values{0, 100}, Values{98, 98}, 104, 103);
  plant_.gross_head = series({100, 100, 100});
  const double largest = TARQ_generator_max_production_at_head(&generator_, sys_.get(), 1, 0, true, 100.0);
  ASSERT_GT(largest, 0.0);
  ASSERT_LT(largest, 100.0);
  plant_.relax_ramping_steps_on_startup = series({1, 1, 1});
  plant_.relax_ramping_steps_on_shutdown = series({1, 1, 1});

  production(0);
  production(1);
  const int start = lp().add(lp_col::kGenStartup, 1, 0, 0, 0);
  const int stop = lp().add(lp_col::kGenStop, 1, 0, 0, 0);
  build();
  EXPECT_DOUBLE_EQ(lp().find_element(change_row(kLpUp), start), -largest);
  EXPECT_DOUBLE_EQ(lp().find_element(change_row(kLpDown), stop), -largest);
  EXPECT_EQ(lp().find_element(change_row(kLpUp), stop), 0.0);

  struct Case {
    Values previous;
    double up_rhs;
    double down_rhs;
  };
  sys_->settings->plant_code = 2;
  for (const Case& c : {Case{{0, 30, 30}, largest, 0.0}, Case{{30, 0, 0}, 0.0, largest}, Case{{30, 30, 30}, 0, 0}}) {
    tarq_test::fresh_program(*sys_);
    generator_.production = series(c.previous);
    production(0);
    production(1);
    build();
    EXPECT_DOUBLE_EQ(lp().get_rhs(change_row(kLpUp)), c.up_rhs) << c.previous[0];
    EXPECT_DOUBLE_EQ(lp().get_rhs(change_row(kLpDown)), c.down_rhs) << c.previous[0];
  }
}

// Production at step 1 is worth 1 per MW; step 0 is held at 60 or 40. From
// 60 (interval [50, 100], 20 MW/h) the plan reaches 80; from 40 (interval
// [0, 50], 10 MW/h) it reaches 50.
TEST_F(PlantRampingStepRows, SolvedMipRampsAtTheRateOfThePreviousInterval) {
  TimeResolution& axis = *sys_->time_resolution;
  axis.step_count = 2;
  axis.step_lengths = {1, 1};
  axis.total_length = 2;
  for (const auto& [start, reached, interval] : {std::tuple{60.0, 80.0, 1}, std::tuple{40.0, 50.0, 0}}) {
    tarq_test::fresh_program(*sys_);
    const int p0 = production(0);
    lp().set_bounds(p0, start, start);
    const int p1 = production(1, -1.0);
    build();
    ASSERT_LE(solve(), 3) << start;
    EXPECT_NEAR(tarq_test::solved(*sys_, p1), reached, 1e-6) << start;
    EXPECT_NEAR(tarq_test::solved(*sys_, binary(interval)), 1.0, 1e-6) << start;
    EXPECT_NEAR(tarq_test::solved(*sys_, binary(1 - interval)), 0.0, 1e-6) << start;
  }
}

}  // namespace
