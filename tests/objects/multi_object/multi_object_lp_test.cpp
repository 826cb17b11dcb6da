// The multi-object rows over member columns made by hand: per-step, period
// and ramping rows with their penalty columns, stepwise plant ramping, when
// ramping rows are built, the check of a solution and the programs solved
// through the solver plug-in against optima worked out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "tests/objects/multi_object/multi_object_fixture.h"
#include "tests/objects/plugin_solve.h"

namespace multi_object_lp_test {

using namespace multi_object_fixture;

class MultiObjectRows : public MultiObjectModel {
 protected:
  MultiObjectRows() : p1(plant("P1")), p2(plant("P2")) {}
  int group_row(int kind, int t, int n = 0) { return row(LpRowKind<3>{kind}, t, 0, n); }
  int step_penalty(int kind, int t, int direction, int n = 0) {
    return lp().find(lp_col::kTimeStepSumPenalty, kind, t, 0, n, direction);
  }
  int ramping_penalty(int kind, int t, int n = 0) { return lp().find(lp_col::kGroupRampingPenalty, kind, t, 0, n); }

  tarq_plant& p1;
  tarq_plant& p2;
};

// Kind 254 over {P1, P2} on 15-minute steps, 100 MW at step 0 and not given
// at step 1: one row at step 0 over every production column (each holds
// its production, whatever reference value it carries), with the penalty
// columns of the sense at 50 NOK/MWH over a quarter hour.
TEST_F(MultiObjectRows, PerStepRowsTakeThePenaltyColumnsOfTheirSense) {
  struct Case {
    char sense;
    bool up;
    bool down;
  };
  for (const Case c : {Case{'L', true, false}, Case{'G', false, true}, Case{'E', true, true}}) {
    SCOPED_TRACE(c.sense);
    sys.multi_object_restrictions.clear();
    hourly(2, 15);
    const std::vector<int> columns = {production(p1, 0, 0), production(p1, 0, 1), production(p2, 0)};
    lp().set_ref_value(columns[0], 20.0);
    production(p1, 1, 0, 0, 1e20, 1.0);
    MultiObjectRestriction& item =
        restriction(254, list({&p1, &p2}), c.sense, series_of({100, kValueNotGiven}, unit::MW));
    penalty(item, kPenaltyUp, 50, unit::NOK_MWH);
    penalty(item, kPenaltyDown, 50, unit::NOK_MWH);
    EXPECT_EQ(build(), 0);
    const int r = group_row(254, 0);
    ASSERT_GE(r, 0);
    EXPECT_EQ(sense(r), c.sense);
    EXPECT_DOUBLE_EQ(lp().get_rhs(r), 100.0);
    for (const int column : columns) EXPECT_EQ(element(r, column), 1.0);
    EXPECT_EQ(group_row(254, 1), -1) << "no value at step 1";
    const int up = step_penalty(254, 0, kLpUp);
    const int down = step_penalty(254, 0, kLpDown);
    EXPECT_EQ(up >= 0, c.up);
    EXPECT_EQ(down >= 0, c.down);
    if (c.up) {
      EXPECT_EQ(element(r, up), -1.0);
      EXPECT_DOUBLE_EQ(lp().get_cost(up), 12.5);
    }
    if (c.down) {
      EXPECT_EQ(element(r, down), 1.0);
      EXPECT_DOUBLE_EQ(lp().get_cost(down), 12.5);
    }
    EXPECT_EQ(item.penalty_up_result != nullptr, c.up);
    EXPECT_EQ(item.penalty_down_result != nullptr, c.down);
    EXPECT_EQ(item.rows, (std::vector<std::pair<int, int>>{{r, 0}}));
    EXPECT_EQ(lp_check_program(sys), "");
  }
}

// A penalty record with only an UP cost leaves the other direction hard: an
// empty slot makes no column that would cost nothing.
TEST_F(MultiObjectRows, AnEmptyPenaltySlotLeavesItsDirectionHard) {
  production(p1, 0);
  MultiObjectRestriction& item = restriction(254, list({&p1}), 'E', constant(100, unit::MW));
  penalty(item, kPenaltyUp, 50, unit::NOK_MWH);
  build();
  EXPECT_GE(step_penalty(254, 0, kLpUp), 0);
  EXPECT_EQ(step_penalty(254, 0, kLpDown), -1);
  EXPECT_EQ(item.penalty_down_result, nullptr);
}

// A gate whose schedule of 10 m3/s is flagged on counts with that flow: the
// row (in Mm3) is lowered by 0.036 over an hour.
TEST_F(MultiObjectRows, AScheduledGateLowersTheRowByItsFlow) {
  tarq_gate& spill = gate("Gate", 0);
  spill.function_set->schedule = series({10, 10, 10, 10}, unit::M3S);
  spill.function_set->schedule_flag = series({1, 1, 1, 1});
  restriction(255, list({&spill}), 'L', constant(50, unit::M3S));
  build();
  EXPECT_NEAR(lp().get_rhs(group_row(255, 0)), 0.18 - 0.036, 1e-12);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Kind 252 'G' 200 MWh over four hourly steps: the average power 50 over a
// quarter of each production column, less 40 MWh already accumulated.
TEST_F(MultiObjectRows, PeriodRowAveragesThePeriodLessTheAccumulatedValue) {
  std::vector<int> columns;
  for (int t = 0; t < 4; ++t) columns.push_back(production(p1, t));
  MultiObjectRestriction& item = restriction(252, list({&p1}), 'G', constant(200, unit::MWH));
  build();
  EXPECT_DOUBLE_EQ(lp().get_rhs(group_row(252, 0)), 50.0);
  for (const int column : columns) EXPECT_DOUBLE_EQ(element(group_row(252, 0), column), 0.25);

  hourly(4);
  for (int t = 0; t < 4; ++t) production(p1, t);
  item.initial_accumulated = std::make_unique<MultiObjectValue>(constant(40, unit::MWH));
  build();
  EXPECT_DOUBLE_EQ(lp().get_rhs(group_row(252, 0)), 40.0);
}

// Three intervals give three rows sharing restriction row number 0, each
// with its up then its down penalty column.
TEST_F(MultiObjectRows, PeriodIntervalsShareOneRowNumber) {
  for (int t = 0; t < 4; ++t) production(p1, t);
  MultiObjectRestriction& item = restriction(252, list({&p1}), 'L', constant(100, unit::MWH));
  interval(item, "20260101000000000", "20260101010000000");
  interval(item, "20260101010000000", "20260101030000000");
  interval(item, "20260101030000000", "20260101040000000");
  penalty(item, kPenaltyUp, 5, unit::NOK_MWH);
  penalty(item, kPenaltyDown, 7, unit::NOK_MWH);
  build();
  const std::vector<double> rhs = {100, 50, 100};
  for (int i = 0; i < 3; ++i) {
    const int r = group_row(252, i);
    ASSERT_GE(r, 0) << i;
    EXPECT_DOUBLE_EQ(lp().get_rhs(r), rhs[static_cast<std::size_t>(i)]) << i;
    const int up = lp().find(lp_col::kTimePeriodSumPenalty, 252, i, 0, 0, kLpUp);
    const int down = lp().find(lp_col::kTimePeriodSumPenalty, 252, i, 0, 0, kLpDown);
    ASSERT_GE(down, up) << "up is made first";
    EXPECT_EQ(element(r, up), -1.0);
    EXPECT_EQ(element(r, down), 1.0);
  }
  EXPECT_EQ(item.rows.size(), 3u);
  EXPECT_EQ(lp_check_program(sys), "");
}

// An interval that starts inside a step, or has no length, is reported and
// ends the restriction: no later interval is built (15-minute steps).
TEST_F(MultiObjectRows, AnIntervalOffTheStepsEndsTheRestriction) {
  struct Case {
    const char* start;
    const char* end;
  };
  for (const Case c : {Case{"20260101002000000", "20260101004500000"},
                       Case{"20260101003000000", "20260101003000000"}}) {
    SCOPED_TRACE(c.start);
    sys.multi_object_restrictions.clear();
    hourly(4, 15);
    for (int t = 0; t < 4; ++t) production(p1, t);
    MultiObjectRestriction& item = restriction(252, list({&p1}), 'L', constant(100, unit::MWH));
    interval(item, "20260101000000000", "20260101001500000");
    interval(item, c.start, c.end);
    interval(item, "20260101004500000", "20260101010000000");
    EXPECT_EQ(build(), 2);
    EXPECT_GE(group_row(252, 0), 0);
    EXPECT_EQ(group_row(252, 1), -1);
    EXPECT_EQ(group_row(252, 2), -1);
    EXPECT_EQ(printed(3288).back(), std::string("Invalid period for multi object restriction of name R (restriction "
                                                "number 1): ") +
                                        c.start + " to " + c.end + ".\nRestriction ignored\n");
  }
}

// Constant 10 MW per hour on 15-minute steps: P(j) - P(j-1) less the
// penalty at most 2.5; at step 0 the plant's initial instant value of 30 MW
// stands for P(-1), and without one step 0 has no row.
TEST_F(MultiObjectRows, SequentialRampingRowsPerStep) {
  hourly(3, 15);
  std::vector<int> columns;
  for (int t = 0; t < 3; ++t) columns.push_back(production(p1, t));
  MultiObjectRestriction& item = restriction(262, list({&p1}), 'L', constant(10, unit::MW));
  item.ramping_mode = kRampingSequential;
  penalty(item, kPenaltyUp, 40, unit::NOK_MWH);
  p1.record->initial_value = TARQ_alloc_initial_instant_value();
  (*p1.record->initial_value)->value = 30;
  (*p1.record->initial_value)->unit = unit::MW;
  build();
  EXPECT_DOUBLE_EQ(lp().get_rhs(group_row(262, 0)), 32.5);
  for (int j = 1; j < 3; ++j) {
    const int r = group_row(262, j);
    EXPECT_EQ(sense(r), 'L');
    EXPECT_DOUBLE_EQ(lp().get_rhs(r), 2.5);
    EXPECT_EQ(element(r, columns[static_cast<std::size_t>(j)]), 1.0);
    EXPECT_EQ(element(r, columns[static_cast<std::size_t>(j - 1)]), -1.0);
    EXPECT_EQ(element(r, ramping_penalty(262, j)), -1.0);
    EXPECT_DOUBLE_EQ(lp().get_cost(ramping_penalty(262, j)), 10.0);
  }
  EXPECT_EQ(lp_check_program(sys), "");

  (*p1.record->initial_value)->value = 1e40;
  hourly(3, 15);
  for (int t = 0; t < 3; ++t) production(p1, t);
  build();
  EXPECT_EQ(group_row(262, 0), -1);
  EXPECT_GE(group_row(262, 1), 0);
}

// Storage of a lake restricted over steps 4 to 9 (non-sequential): one row
// at step 9 comparing with step 3; from step 0 the start volume stands in;
// a limit in METER is a volume through the level slope; restrictions of
// the lake's own data price by the global volume ramping settings.
TEST_F(MultiObjectRows, NonSequentialStorageRamping) {
  hourly(10);
  tarq_reservoir& lake = reservoir("Lake");
  lake.max_vol = 100;
  lake.hrl = 10;
  lake.start_vol = 30;
  std::vector<int> storage;
  for (int t = 0; t < 10; ++t) storage.push_back(hand(lp_col::kReservoirStorage, 0.0, 100.0, 1.0, t, 0, lake.record->index));
  MultiObjectRestriction& item =
      restriction(268, list({&lake}), 'L', series_of({2, 2, 2, 2, 3, 2, 2, 2, 2, 2}, unit::MM3));
  item.ramping_mode = kRampingNonSequential;
  item.object_flag = 1;
  interval(item, "20260101040000000", "20260101100000000");
  sys.settings->volume_ramp_penalty_flag = 1;
  sys.settings->volume_ramp_penalty_cost = 0.5;
  build();
  for (int j = 4; j < 9; ++j) EXPECT_EQ(group_row(268, j), -1) << j;
  const int r = group_row(268, 9);
  ASSERT_GE(r, 0);
  EXPECT_DOUBLE_EQ(lp().get_rhs(r), 3.0);
  EXPECT_EQ(element(r, storage[9]), 1.0);
  EXPECT_EQ(element(r, storage[3]), -1.0);
  const int over = ramping_penalty(268, 9);
  EXPECT_DOUBLE_EQ(lp().get_cost(over), 50.0);
  EXPECT_DOUBLE_EQ(lp().get_ub(over), 5000.0);

  item.intervals.reset();
  interval(item, "20260101000000000", "20260101030000000");
  item.value = constant(1, unit::METER);
  hourly(10);
  storage.clear();
  for (int t = 0; t < 10; ++t) storage.push_back(hand(lp_col::kReservoirStorage, 0.0, 100.0, 1.0, t, 0, lake.record->index));
  build();
  const int first = group_row(268, 2);
  ASSERT_GE(first, 0);
  EXPECT_DOUBLE_EQ(lp().get_rhs(first), 10.0 + 30.0) << "1 m over a slope of 0.1 m/Mm3, from the start volume";
  EXPECT_EQ(element(first, storage[2]), 1.0);
  EXPECT_EQ(coefficients_of(first), 2);
  EXPECT_EQ(lp_check_program(sys), "");

  // A capacity in METER is the volume of that much level: 0.5 m, 5 Mm3.
  item.object_flag = 0;
  penalty(item, kPenaltyUp, 7, unit::NOK_MM3);
  penalty(item, kCapacityUp, 0.5, unit::METER);
  hourly(10);
  for (int t = 0; t < 10; ++t) hand(lp_col::kReservoirStorage, 0.0, 100.0, 1.0, t, 0, lake.record->index);
  build();
  EXPECT_DOUBLE_EQ(lp().get_cost(ramping_penalty(268, 2)), 7.0);
  EXPECT_DOUBLE_EQ(lp().get_ub(ramping_penalty(268, 2)), 5.0);
}

// "ramp_code": -1 never, 1 always; 0 not in the first full iteration, later
// only when the last solution breaks the restriction, and then for good.
TEST_F(MultiObjectRows, RampCodeChoosesWhenRampingRowsAreBuilt) {
  MultiObjectRestriction& item = restriction(262, list({&p1}), 'L', constant(10, unit::MW));
  p1.production = series({0, 5, 5, 5});
  struct Case {
    int ramp_code;
    int iteration;
    std::vector<double> result;
    bool built;
  };
  const std::vector<Case> cases = {
      {-1, 2, {0, 50, 50, 50}, false}, {0, 1, {0, 50, 50, 50}, false}, {0, 2, {0, 5, 5, 5}, false},
      {0, 2, {0, 50, 50, 50}, true},   {0, 3, {0, 5, 5, 5}, true},     {1, 1, {0, 5, 5, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ramp_code << " " << c.iteration);
    hourly(4);
    for (int t = 0; t < 4; ++t) production(p1, t);
    for (int t = 0; t < 4; ++t) p1.production->set_value(t, 0, c.result[static_cast<std::size_t>(t)]);
    build({c.iteration, true, c.ramp_code});
    EXPECT_EQ(group_row(262, 1) >= 0, c.built);
  }
  EXPECT_TRUE(item.built_in_run);
}

// An 'E' ramping restriction is refused with one warning naming it.
TEST_F(MultiObjectRows, EqualRampingIsNotBuilt) {
  production(p1, 0);
  production(p1, 1);
  restriction(262, list({&p1}), 'E', constant(10, unit::MW), "Even");
  EXPECT_EQ(build(), 2);
  build({2, true, 1});
  EXPECT_EQ(group_row(262, 1), -1);
  ASSERT_EQ(printed(3336).size(), 1u);
  EXPECT_NE(printed(3336)[0].find("Even"), std::string::npos);
}

// Two plants under 100 MW with a soft limit at 25 NOK/MWH: the dearer
// excess is not worth it (P1 80, P2 20, -2800); at 15 P2 runs full and pays
// 60 MW of excess (-3100). Only the up penalty series is made.
TEST_F(MultiObjectRows, SolvedSoftSumOfTwoPlants) {
  struct Case {
    double penalty;
    double p2;
    double excess;
    double objective;
  };
  for (const Case c : {Case{25, 20, 0, -2800}, Case{15, 80, 60, -3100}}) {
    SCOPED_TRACE(c.penalty);
    sys.multi_object_restrictions.clear();
    hourly(1);
    const int a = production(p1, 0, 0, 0, 80, -30);
    const int b = production(p2, 0, 0, 0, 80, -20);
    MultiObjectRestriction& item = restriction(254, list({&p1, &p2}), 'L', constant(100, unit::MW));
    penalty(item, kPenaltyUp, c.penalty, unit::NOK_MWH);
    build();
    EXPECT_EQ(lp_check_program(sys), "");
    ASSERT_LE(tarq_test::solve_by_plugin(sys), 3);
    EXPECT_NEAR(tarq_test::solved(sys, a), 80, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, b), c.p2, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, step_penalty(254, 0, kLpUp)), c.excess, 1e-6);
    EXPECT_NEAR(sys.lp_problem->objective_value, c.objective, 1e-6);
    EXPECT_NE(item.penalty_up_result, nullptr);
    EXPECT_EQ(item.penalty_down_result, nullptr);
  }
}

// Stepwise ramping of P1 (one generator of 100 MW, so B = 150) by the curve
// (0, 10), (50, 20) MW on hourly steps: the step-area rows of steps 0 and 1,
// the rates of the areas of step 0 in the first pass and of step 1 in the
// second (a new row number). With P(0) fixed at 60 (area 1, 20 MW an hour),
// a falling P(1) stops at 50, where area 1 holds at step 1 too; a rising one
// at 80.
TEST_F(MultiObjectRows, StepwiseRampingByAreas) {
  generator(p1, "G1").p_max = 100;
  struct Case {
    char sense;
    double cost;
    double p1_at_1;
  };
  for (const Case c : {Case{'G', 1, 50}, Case{'L', -1, 80}}) {
    SCOPED_TRACE(c.sense);
    sys.multi_object_restrictions.clear();
    hourly(2);
    const std::vector<int> p = {production(p1, 0, 0, 60, 60), production(p1, 1, 0, 0, 100, c.cost)};
    MultiObjectRestriction& item = restriction(262, list({&p1}), c.sense, curve({0, 50}, {10, 20}, unit::MW));
    item.ramping_mode = kRampingSequential;
    build();
    const double widen = c.sense == 'L' ? -1.0 : 1.0;
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(t);
      const int a0 = lp().find(lp_col::kRampingStepArea, t, 0, p1.plant_number, 0);
      const int a1 = lp().find(lp_col::kRampingStepArea, t, 0, p1.plant_number, 1);
      const int sum = row(lp_row::kPlantRampingStepSumArea259, t, 0, p1.plant_number);
      EXPECT_EQ(sense(sum), 'E');
      EXPECT_EQ(lp().get_rhs(sum), 1.0);
      EXPECT_EQ(element(sum, a0) + element(sum, a1), 2.0);
      const int lower = row(lp_row::kPlantRampingStepAreaLowerLimit, t, 0, p1.plant_number);
      EXPECT_EQ(sense(lower), 'G');
      EXPECT_EQ(element(lower, p[static_cast<std::size_t>(t)]), 1.0);
      EXPECT_EQ(element(lower, a1), -50.0);
      EXPECT_EQ(coefficients_of(lower), 2);
      const std::vector<double> upper_rhs = {200, 300};
      for (int i = 0; i < 2; ++i) {
        const int upper = row(lp_row::kPlantRampingStepAreaUpperLimit, t, 0, p1.plant_number, i);
        EXPECT_EQ(lp().get_rhs(upper), upper_rhs[static_cast<std::size_t>(i)]);
        EXPECT_EQ(element(upper, i == 0 ? a0 : a1), 150.0);
        EXPECT_EQ(element(upper, p[static_cast<std::size_t>(t)]), 1.0);
      }
      const int limit = group_row(262, 1, t);
      EXPECT_EQ(lp().get_rhs(limit), 0.0);
      EXPECT_EQ(element(limit, a0), widen * 10);
      EXPECT_EQ(element(limit, a1), widen * 20);
    }
    EXPECT_EQ(group_row(262, 0), -1);
    EXPECT_EQ(lp_check_program(sys), "");
    // The plant leaves the table for the solve: its generator has no curves
    // for the plant results written back.
    const ObjectRecordTable plants = sys.object_tables.plants;
    sys.object_tables.plants = {};
    const int solved = tarq_test::solve_by_plugin(sys);
    sys.object_tables.plants = plants;
    ASSERT_LE(solved, 3);
    EXPECT_NEAR(tarq_test::solved(sys, p[1]), c.p1_at_1, 1e-6);
  }
}

// The other step methods on an 'L' row of step 1 (P(0) produced 60): the
// line through the curve, 0.2 P + 10 an hour, raises the term of P(0)
// (P(1) - 1.2 P(0) <= 10); the known step of an incremental run without an
// area column widens the row by the rate of P(0)'s interval, 20.
TEST_F(MultiObjectRows, StepwiseRampingByLineAndKnownStep) {
  generator(p1, "G1").p_max = 100;
  p1.production = series({60, 60, 60});
  struct Case {
    int method;
    int plant_code;
    double previous_term;
    double rhs;
  };
  for (const Case c : {Case{2, 0, -1.2, 10}, Case{3, 2, -1, 20}}) {
    SCOPED_TRACE(c.method);
    sys.multi_object_restrictions.clear();
    sys.settings->plant_code = c.plant_code;
    p1.ramp_step_method = series({1.0 * c.method, 1.0 * c.method, 1.0 * c.method});
    p1.ramp_step_method_inc = series({1.0 * c.method, 1.0 * c.method, 1.0 * c.method});
    hourly(3);
    const std::vector<int> p = {production(p1, 0), production(p1, 1), production(p1, 2)};
    MultiObjectRestriction& item = restriction(262, list({&p1}), 'L', curve({0, 50}, {10, 20}, unit::MW));
    item.ramping_mode = kRampingSequential;
    build();
    const int r = group_row(262, 1);
    ASSERT_GE(r, 0);
    EXPECT_EQ(element(r, p[1]), 1.0);
    EXPECT_NEAR(element(r, p[0]), c.previous_term, 1e-12);
    EXPECT_NEAR(lp().get_rhs(r), c.rhs, 1e-12);
    EXPECT_EQ(lp().find(lp_col::kRampingStepArea, 0, 0, p1.plant_number, 0), -1);
  }
}

// Stepwise discharge ramping (kind 267) by the curve (0, 52), (10, 20) m3/s
// with the known step method of an incremental run, while P1's production
// schedule holds at step 0: the level of step 0 is the discharge the
// scheduled production takes at the gross head of 100 m on its generator
// (turbine 90 %, generator 100 %): Q = P / (9.81e-3 x 100 x 0.9). 50 MW takes
// 56.6 m3/s, in the interval of 52 (20 an hour); 40 MW takes 45.3, in the
// interval of 0 (10 an hour). The 'L' row of step 1 is widened by that rate.
TEST_F(MultiObjectRows, StepwiseDischargeRampingTakesTheScheduledProductionsDischarge) {
  tarq_generator& g1 = generator(p1, "G1");
  g1.p_min = 0.0;
  g1.p_max = 100.0;
  g1.p_nom = 100.0;
  g1.turb_eff_curves = std::make_unique<XYN>();
  g1.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{1.0, 100.0}, std::vector<double>{90.0, 90.0},
                                               unit::M3S, 103, 100.0));
  g1.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0.0, 100.0}, std::vector<double>{100.0, 100.0},
                                          unit::MW, 103);
  p1.penstock_loss = {0.0};
  g1.penstock = 1;
  p1.gross_head = series({100, 100, 100});
  p1.discharge = series({0, 0, 0});
  p1.production_schedule_flag = series({1, 0, 0});
  p1.ramp_step_method = series({3, 3, 3});
  p1.ramp_step_method_inc = series({3, 3, 3});
  sys.settings->plant_code = 2;
  const auto widened_rhs = [&](double scheduled) {
    sys.multi_object_restrictions.clear();
    hourly(3);
    p1.production_schedule = series({scheduled, scheduled, scheduled});
    MultiObjectRestriction& item = restriction(267, list({&p1}), 'L', curve({0, 52}, {10, 20}, unit::M3S));
    item.ramping_mode = kRampingSequential;
    build();
    const int r = group_row(267, 1);
    EXPECT_GE(r, 0);
    return r < 0 ? 0.0 : lp().get_rhs(r);
  };
  const double at_50 = widened_rhs(50.0);
  const double at_40 = widened_rhs(40.0);
  EXPECT_NEAR(at_50 - at_40, 20.0 - 10.0, 1e-9);
}

// Relaxations in the full description, where the generator has on-off
// columns: a start-up widens the 'L' row of step 1 by B = 150 unless the
// plant ran at step 0; a shut-down of setting 2 may use a help column
// (+B in the 'G' row) when the plant is off at step 1 and was in its
// lowest area at step 0.
TEST_F(MultiObjectRows, StartUpAndShutDownRelaxations) {
  generator(p1, "G1").p_max = 100;
  hourly(2);
  std::vector<int> on;
  for (int t = 0; t < 2; ++t) {
    production(p1, t);
    on.push_back(hand(lp_col::kGenOnOff, 0.0, 1.0, 1.0, t, 0, p1.plant_number, 0));
  }
  p1.relax_ramping_steps_on_startup = series({1, 1});
  p1.relax_ramping_steps_on_shutdown = series({2, 2});
  MultiObjectRestriction& up = restriction(262, list({&p1}), 'L', curve({0, 50}, {10, 20}, unit::MW), "up");
  MultiObjectRestriction& down = restriction(262, list({&p1}), 'G', curve({0, 50}, {10, 20}, unit::MW), "down");
  up.ramping_mode = down.ramping_mode = kRampingSequential;
  build();
  const int p = p1.plant_number;
  const auto plant_on = [&](int t) { return lp().find(lp_col::kWholePlantOnOff, t, 0, p); };
  for (int t = 0; t < 2; ++t) {
    const int tie = row(lp_row::kPlantOnOff, t, 0, p, 0);
    EXPECT_EQ(sense(tie), 'G');
    EXPECT_EQ(element(tie, plant_on(t)), 1.0);
    EXPECT_EQ(element(tie, on[static_cast<std::size_t>(t)]), -1.0);
  }
  const int rising = group_row(262, 1, 0);
  EXPECT_EQ(element(rising, plant_on(0)), 150.0);
  EXPECT_EQ(lp().get_rhs(rising), 150.0);

  const int falling = group_row(262, 1, 2);
  const int help = lp().find(lp_col::kRampingStepHelp, 1, 0, p);
  EXPECT_EQ(element(falling, help), 150.0);
  const int either = row(lp_row::kPlantRampingStepHelp1, 1, 0, p);
  EXPECT_EQ(lp().get_rhs(either), 1.0);
  EXPECT_EQ(element(either, help) + element(either, plant_on(1)), 2.0);
  const int lowest = row(lp_row::kPlantRampingStepSumArea261, 1, 0, p);
  EXPECT_EQ(element(lowest, help), 1.0);
  EXPECT_EQ(element(lowest, lp().find(lp_col::kRampingStepArea, 0, 0, p, 0)), -1.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// The first breach of the solution's results: 10 then 11.2 against 1 an
// hour, step by step as the rows compare them (a storage from the start
// volume at the end of each step, a plant's and a gate's values from the
// step before). A reservoir reports 1028, a plant 1029, a gate nothing.
TEST_F(MultiObjectRows, CheckReportsTheFirstBreach) {
  tarq_reservoir& lake = reservoir("Lake");
  lake.start_vol = 10;
  lake.storage = series({10, 11.2, 11.2, 11.2, 11.2});
  p1.production = series({10, 11.2, 11.2, 11.2});
  tarq_gate& outlet = gate("Outlet", 0);
  outlet.discharge = series({10, 11.2, 11.2, 11.2});
  MultiObjectRestriction& storage = restriction(268, list({&lake}), 'L', constant(1, unit::MM3));
  MultiObjectRestriction& power = restriction(262, list({&p1}), 'L', constant(1, unit::MW));
  MultiObjectRestriction& flow = restriction(267, list({&outlet}), 'L', constant(1, unit::M3S));
  MultiObjectRestriction& loose = restriction(262, list({&p1}), 'L', constant(2, unit::MW));
  for (MultiObjectRestriction* item : {&storage, &power, &flow, &loose}) item->ramping_mode = kRampingSequential;
  EXPECT_TRUE(TARQ_multi_object_ramping_violated(&sys, &storage, true, 0));
  EXPECT_EQ(printed(1028),
            (std::vector<std::string>{"Exceed reservoir sequential ramping Lake t = 1/1 01:00  (1.200 1.000).\n"
                                      "Direction up_down.\n"}));
  EXPECT_TRUE(TARQ_multi_object_ramping_violated(&sys, &power, true, 0));
  EXPECT_EQ(printed(1029), (std::vector<std::string>{"Exceed plant ramping P1 t = 1/1 01:00  (1.200 1.000).\n"}));
  EXPECT_TRUE(TARQ_multi_object_ramping_violated(&sys, &flow, true, 0));
  EXPECT_FALSE(TARQ_multi_object_ramping_violated(&sys, &loose, true, 0));
  EXPECT_EQ(printed(1028).size() + printed(1029).size(), 2u);
}

// Every kind with every unit it accepts binds at the value written, on
// hourly and quarter-hour steps, solved. The member's columns are made by
// hand in the units the builders use: generator discharge segments in m3/s,
// pump discharge segments, gate discharges and storages in Mm3 over the
// step, productions in MW.
// Each member quantity wants to grow (cost -1, or -2 at step 0 where the
// period total decides) and stops where the written limit binds:
// - sum_discharge 30 m3/s (in Mm3 rows: 30 x 0.0036 h), worked for a plant
//   and for a gate: 0.108 Mm3 in an hour, also where the gate's column
//   holds the change from its reference of 0.072 Mm3 (20 m3/s);
//   abs_sum_discharge likewise, a pump's 0.027 Mm3 in a quarter hour;
// - average_discharge 30 m3/s, or 0.216 Mm3 over two hours: 60 m3/s at
//   step 0 and none at step 1 (average 30);
// - discharge_ramping 10 m3/s per hour from 20 m3/s: 30 an hour later, 22.5
//   a quarter hour later; a gate's volume likewise;
// - the power and storage kinds, whose units the columns share: 100 MWh or
//   an average of 50 MW over two steps all at step 0; a storage column
//   holds the storage itself whatever the last plan's storage it carries as
//   its reference.
// The sum_discharge row of a plant once held it at 0.108 m3/s, and the
// storage ramping row once shifted the limit by the reference.
TEST_F(MultiObjectRows, EveryKindBindsAtTheValueWritten) {
  enum Member { kPlantDischarge, kPumpVolume, kGateVolume, kProduction, kStorage };
  struct Case {
    const char* tn;
    int kind;
    Member member;
    MultiObjectValue (*value)();
    int minutes;
    double reference;              // of every member column
    std::vector<double> lower;     // per step: bounds of the member quantity
    std::vector<double> upper;
    std::vector<double> expected;  // the solved quantity (column + reference)
  };
  const Case cases[] = {
      {"sum_discharge plant, hourly", 255, kPlantDischarge, [] { return constant(30, unit::M3S); }, 60, 0, {0, 0},
       {100, 100}, {30, 30}},
      {"sum_discharge plant, quarter hours", 255, kPlantDischarge, [] { return constant(30, unit::M3S); }, 15, 0,
       {0, 0}, {100, 100}, {30, 30}},
      {"sum_discharge gate from a reference", 255, kGateVolume, [] { return constant(30, unit::M3S); }, 60, 0.072,
       {-0.072, -0.072}, {0.928, 0.928}, {0.108, 0.108}},
      {"sum_discharge gate, hourly", 255, kGateVolume, [] { return constant(30, unit::M3S); }, 60, 0, {0, 0},
       {1, 1}, {0.108, 0.108}},
      {"sum_discharge gate, quarter hours", 255, kGateVolume, [] { return constant(30, unit::M3S); }, 15, 0, {0, 0},
       {1, 1}, {0.027, 0.027}},
      {"abs_sum_discharge plant", 256, kPlantDischarge, [] { return constant(30, unit::M3S); }, 30, 0, {0, 0},
       {100, 100}, {30, 30}},
      {"abs_sum_discharge pump, quarter hours", 256, kPumpVolume, [] { return constant(30, unit::M3S); }, 15, 0,
       {0, 0}, {1, 1}, {0.027, 0.027}},
      {"average_discharge plant in m3/s", 253, kPlantDischarge, [] { return constant(30, unit::M3S); }, 60, 0, {0, 0},
       {100, 100}, {60, 0}},
      {"average_discharge plant in m3/s, quarter hours", 253, kPlantDischarge,
       [] { return constant(30, unit::M3S); }, 15, 0, {0, 0}, {100, 100}, {60, 0}},
      {"average_discharge plant in Mm3", 253, kPlantDischarge, [] { return constant(0.216, unit::MM3); }, 60, 0,
       {0, 0}, {100, 100}, {60, 0}},
      {"average_discharge gate in m3/s", 253, kGateVolume, [] { return constant(30, unit::M3S); }, 60, 0, {0, 0},
       {1, 1}, {0.216, 0}},
      {"discharge_ramping plant, hourly", 267, kPlantDischarge, [] { return constant(10, unit::M3S); }, 60, 0,
       {20, 0}, {20, 100}, {20, 30}},
      {"discharge_ramping plant, quarter hours", 267, kPlantDischarge, [] { return constant(10, unit::M3S); }, 15, 0,
       {20, 0}, {20, 100}, {20, 22.5}},
      {"discharge_ramping gate, hourly", 267, kGateVolume, [] { return constant(10, unit::M3S); }, 60, 0,
       {0.072, 0}, {0.072, 1}, {0.072, 0.108}},
      {"sum_production_time_step", 254, kProduction, [] { return constant(50, unit::MW); }, 15, 0, {0, 0},
       {100, 100}, {50, 50}},
      {"sum_production_time_period in MWh", 252, kProduction, [] { return constant(100, unit::MWH); }, 60, 0, {0, 0},
       {100, 100}, {100, 0}},
      {"sum_production_time_period in MW", 252, kProduction, [] { return constant(50, unit::MW); }, 15, 0, {0, 0},
       {100, 100}, {100, 0}},
      {"power_ramping", 262, kProduction, [] { return constant(10, unit::MW); }, 15, 0, {20, 0}, {20, 100},
       {20, 22.5}},
      {"storage_ramping in Mm3", 268, kStorage, [] { return constant(2, unit::MM3); }, 60, 0, {10, 0}, {10, 100},
       {10, 12}},
      {"storage_ramping with the last plan's storage", 268, kStorage, [] { return constant(2, unit::MM3); }, 60, 15,
       {10, 0}, {10, 100}, {10, 12}},
  };
  tarq_gate& outlet = gate("Outlet", 0);
  tarq_reservoir& lake = reservoir("Lake");
  lake.start_vol = 10;  // the storage before step 0, which the ramping row of step 0 starts from
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tn);
    sys.multi_object_restrictions.clear();
    hourly(2, c.minutes);
    std::vector<int> columns;
    for (int t = 0; t < 2; ++t) {
      const double lo = c.lower[static_cast<std::size_t>(t)];
      const double hi = c.upper[static_cast<std::size_t>(t)];
      const double cost = c.kind == 253 || c.kind == 252 ? (t == 0 ? -2.0 : -1.0) : -1.0;
      switch (c.member) {
        case kPlantDischarge:
          columns.push_back(hand(lp_col::kGeneratorDischargeSegment, lo, hi, cost, t, 0, p1.plant_number, 0, 0));
          break;
        case kPumpVolume:
          columns.push_back(hand(lp_col::kPumpDischargeSegment, lo, hi, cost, t, 0, p1.plant_number, 0, 0));
          break;
        case kGateVolume: columns.push_back(hand(lp_col::kGateDischarge, lo, hi, cost, t, 0, outlet.record->index, 0)); break;
        case kProduction: columns.push_back(production(p1, t, 0, lo, hi, cost)); break;
        case kStorage: columns.push_back(hand(lp_col::kReservoirStorage, lo, hi, cost, t, 0, lake.record->index)); break;
      }
      lp().set_ref_value(columns.back(), c.reference);
    }
    ObjectRecordOwner* member = c.member == kGateVolume ? static_cast<ObjectRecordOwner*>(&outlet)
                                : c.member == kStorage  ? static_cast<ObjectRecordOwner*>(&lake)
                                                        : static_cast<ObjectRecordOwner*>(&p1);
    MultiObjectRestriction& item = restriction(c.kind, list({member}), 'L', c.value());
    item.ramping_mode = kRampingSequential;
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(lp_check_program(sys), "");
    ASSERT_LE(tarq_test::solve_by_plugin(sys), 3);
    // Only a gate's columns hold a change from their reference.
    const double offset = c.member == kGateVolume ? c.reference : 0.0;
    for (int t = 0; t < 2; ++t) {
      EXPECT_NEAR(tarq_test::solved(sys, columns[static_cast<std::size_t>(t)]) + offset,
                  c.expected[static_cast<std::size_t>(t)], 1e-9)
          << "step " << t;
    }
  }
}

// A soft sum_discharge of 30 m3/s priced p per hour and m3/s above it: a
// plant that gains 1 per m3/s (per step) goes to its 100 m3/s when p is
// 0.5 and pays 0.5 x 70 x the step's hours; at p = 2 it stays at 30 and
// pays nothing. The excess is reported in the row's Mm3: 70 m3/s over the
// step.
TEST_F(MultiObjectRows, ASoftSumDischargeIsPricedPerHourAndM3s) {
  struct Case {
    double price;
    int minutes;
    double discharge;
    double excess;     // Mm3
    double objective;  // of the step
  };
  for (const Case c : {Case{0.5, 60, 100, 0.252, -100 + 35}, Case{0.5, 15, 100, 0.063, -100 + 8.75},
                       Case{2, 60, 30, 0, -30}}) {
    SCOPED_TRACE(c.price);
    SCOPED_TRACE(c.minutes);
    sys.multi_object_restrictions.clear();
    hourly(1, c.minutes);
    const int q = hand(lp_col::kGeneratorDischargeSegment, 0.0, 100.0, -1.0, 0, 0, p1.plant_number, 0, 0);
    MultiObjectRestriction& item = restriction(255, list({&p1}), 'L', constant(30, unit::M3S));
    penalty(item, kPenaltyUp, c.price, unit::NOK_H_M3S);
    build();
    EXPECT_EQ(lp_check_program(sys), "");
    ASSERT_LE(tarq_test::solve_by_plugin(sys), 3);
    EXPECT_NEAR(tarq_test::solved(sys, q), c.discharge, 1e-9);
    EXPECT_NEAR(tarq_test::solved(sys, step_penalty(255, 0, kLpUp)), c.excess, 1e-9);
    EXPECT_NEAR(sys.lp_problem->objective_value, c.objective, 1e-6);
    ASSERT_NE(item.penalty_up_result, nullptr);
    EXPECT_EQ(item.penalty_up_result->y_unit, unit::MM3);
  }
}

}  // namespace multi_object_lp_test
