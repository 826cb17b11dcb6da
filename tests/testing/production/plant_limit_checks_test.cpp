// The plant limit checks: what they repair (and that a second test finds
// nothing left), penstocks, schedule overlaps, crossed constraints,
// constraints against schedules, the shape-discharge curve, the plant's
// constraints against its generators, and consumption and upflow limits.
#include "testing/production/plant_limit_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "testing/production/plant_checks.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;

// Runs the plant limit checks on a model with one fault at a time and verifies status, counters,
// message texts and any value the check repairs. Most tests call one check directly, while the
// repair test goes through the whole model test twice. Limits and schedules are series over hourly
// steps counted from 0, so a fault at step 2 is reported at 02:00. The status is 0 for a pass, 2
// for a warning and 4 for an error. Messages pile up in the model, so later parts of a test
// compare the last text or the number of texts.
class PlantLimitChecks : public ::testing::Test {
 protected:
  // The default time unit 4 agrees with the model's time resolution; a curve given in unit 3 is
  // refused with 3475.
  static std::unique_ptr<XY> shape(std::vector<double> x, std::vector<double> y, int x_unit = 4) {
    return std::make_unique<XY>(x, y, x_unit, 103);
  }
  // Builds a series that is the same at every step except t, so that a fault sits at one known
  // step and the time in the message can be foretold.
  static std::unique_ptr<TimeSeries> at_step(int t, double value, double elsewhere) {
    auto series = MalformedModel::constant(elsewhere);
    series->set_value(t, 0, value);
    return series;
  }
  // Runs a check that sets its counters.
  template <typename Check>
  int run(Check check) {
    // Starting at -1 shows whether the check sets its counters itself: one that only added a
    // warning would end at 0 instead of 1.
    e = w = -1;
    return check(&m.sys, m.p, e, w);
  }

  MalformedModel m;
  // This reference is taken from m, so m must be declared before it; members are initialised in
  // the order of their declaration.
  tarq_generator& g1 = m.g1();
  int e = -1;
  int w = -1;
};

TEST_F(PlantLimitChecks, RepairsStayInTheModelAndASecondTestFindsNothingToMend) {
  tarq_generator& g2 = m.add_generator("G2", 1);
  // At step 2 the limits are only 0.005 apart, less than 0.01, so each is moved outwards by 0.01:
  // the minimum from 50 to 49.99 and the maximum from 50.005 to 50.015. The gap is then 0.025,
  // which a second test leaves alone.
  g1.min_p_constr = at_step(2, 50.0, 10.0);
  g1.max_p_constr = at_step(2, 50.005, 40.0);
  // Lowering 0.005 by 0.01 would make the minimum negative, so it stays as it is and only the
  // maximum moves, from 0.01 to 0.02.
  g2.min_p_constr = at_step(4, 0.005, 10.0);
  g2.max_p_constr = at_step(4, 0.01, 40.0);
  m.plant().max_p_penalty_cost = MalformedModel::constant(100.0);
  m.plant().max_p_penalty_cost->set_value(2, 0, -5.0);
  // The weights sum to 4 and are divided by that sum, which gives 0.25, 0.25 and 0.5.
  m.plant().shape_discharge = shape({0.0, 1.0, 2.0}, {1.0, 1.0, 2.0});

  EXPECT_EQ(m.test(), 2);
  EXPECT_EQ(m.errors, 0);
  EXPECT_EQ(m.warnings, 2);
  EXPECT_EQ(m.printed(3272), (std::vector<std::string>{"Plant P: Negative penalty cost      -5.00.\nPenalty cost set to "
                                                       "zero.\n"}));
  EXPECT_EQ(m.printed(3275), (std::vector<std::string>{"Plant P: Shape discharge weights sum to       4.00.\nDischarge "
                                                       "shape weights recalculated to sum to one.\n"}));
  EXPECT_EQ(m.printed_numbers(), (std::vector<int>{3205, 3272, 3275}));
  // Used after both tests, so that it also shows that the second one does not widen the limits or
  // scale the weights again. Step 3 stands for the steps that had no fault.
  auto repaired = [&] {
    EXPECT_DOUBLE_EQ(g1.min_p_constr->get_value(2, 0), 49.99);
    EXPECT_DOUBLE_EQ(g1.max_p_constr->get_value(2, 0), 50.015);
    EXPECT_DOUBLE_EQ(g2.min_p_constr->get_value(4, 0), 0.005);
    EXPECT_DOUBLE_EQ(g2.max_p_constr->get_value(4, 0), 0.02);
    EXPECT_EQ(g1.min_p_constr->get_value(3, 0), 10.0);
    EXPECT_EQ(m.plant().max_p_penalty_cost->get_value(2, 0), 0.0);
    EXPECT_EQ(m.plant().shape_discharge->y(), (std::vector<double>{0.25, 0.25, 0.5}));
  };
  repaired();

  EXPECT_EQ(m.test(), 0);
  EXPECT_EQ(m.warnings, 0);
  // Still one text each from the first test, since the texts are not cleared in between.
  EXPECT_EQ(m.printed(3272).size(), 1u);
  EXPECT_EQ(m.printed(3275).size(), 1u);
  repaired();
}

TEST_F(PlantLimitChecks, ShapeDischargeCurves) {
  struct Case {
    const char* tn;
    std::vector<double> x;
    std::vector<double> y;
    int x_unit;
    int status;
    // The length of this list is also the expected sum of errors and warnings, so each message
    // listed must be counted once.
    std::vector<int> printed;
    std::string last_text;  // of the last message printed
    // Weights change only where the check can mend them: -1 and 1 become 0 and 1, which already
    // sum to one and need no scaling. Weights that sum to 0 cannot be scaled and stay as they are.
    std::vector<double> weights_after;
  };
  // The step is the difference between the first two times, and its whole part is tested against
  // the interval of 1. A step of 1.5 counts as 1 there and gets only the message about fractions
  // (3473). A step of 0.5 counts as 0 and gets 3474 as well, while 2 is whole but too long and
  // gets 3474 alone.
  const Case cases[] = {
      {"a negative weight", {0.0, 1.0}, {-1.0, 1.0}, 4, 2, {3274},
       "Plant P: Negative shape weights      -1.00.\nDischarge shape weight set to zero.\n", {0.0, 1.0}},
      {"all weights 0", {0.0, 1.0}, {0.0, 0.0}, 4, 4, {3470}, "Plant P: XY shape discharge function sums to zero.\n",
       {0.0, 0.0}},
      {"a fractional step of 1.5 divides the interval as 1", {0.0, 1.5, 3.0}, {0.5, 0.25, 0.25}, 4, 4, {3473},
       "Plant P: shape discharge, timesteps must be integer\n", {0.5, 0.25, 0.25}},
      {"a step below 1 divides nothing", {0.0, 0.5, 1.0}, {0.5, 0.25, 0.25}, 4, 4, {3473, 3474},
       "Plant P: shape discharge timestep,       0.50, do not agree with basic time interval of time resolution in "
       "the optimization; 1\n",
       {0.5, 0.25, 0.25}},
      {"a step of 2 on hourly steps", {0.0, 2.0}, {0.5, 0.5}, 4, 4, {3474},
       "Plant P: shape discharge timestep,       2.00, do not agree with basic time interval of time resolution in "
       "the optimization; 1\n",
       {0.5, 0.5}},
      {"times in minutes", {0.0, 1.0}, {0.5, 0.5}, 3, 4, {3475},
       "Plant P: shape discharge and Time resolution in the optimization has different time unit \n", {0.5, 0.5}},
      {"a first time of 1", {1.0, 2.0}, {0.5, 0.5}, 4, 4, {3471},
       "Plant P: shape discharge first time x(0) not zero, but       1.00\nMust be 0\n", {0.5, 0.5}},
      {"uneven times", {0.0, 1.0, 3.0}, {0.5, 0.25, 0.25}, 4, 4, {3472},
       "Plant P: shape discharge, timediff between time    1.00 and    3.00  do not agree with\ntimediff of the two "
       "first elements \n",
       {0.5, 0.25, 0.25}},
  };
  for (const Case& c : cases) {
    // A new model for each case keeps the printed numbers free of messages from earlier cases.
    MalformedModel model;
    model.plant().shape_discharge = shape(c.x, c.y, c.x_unit);
    int errors = -1;
    int warnings = -1;
    EXPECT_EQ(TARQ_check_shape_discharge(&model.sys, model.p, errors, warnings), c.status) << c.tn;
    EXPECT_EQ(model.printed_numbers(), c.printed) << c.tn;
    EXPECT_EQ(model.printed(c.printed.back()).back(), c.last_text) << c.tn;
    EXPECT_EQ(errors + warnings, static_cast<int>(c.printed.size())) << c.tn;
    EXPECT_EQ(model.plant().shape_discharge->y(), c.weights_after) << c.tn;
  }
}

TEST_F(PlantLimitChecks, Penstocks) {
  auto check = [&] { return run(TARQ_check_penstocks); };
  // The penstocks are counted by the entries of this list, so an empty list means 0 penstocks,
  // below the least allowed number of 1.
  m.plant().penstock_loss.clear();
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(m.printed(3419).back(), "Plant P. Invalid number of penstocks 0. \nShould have 1 <= #penstocks <= 1.\n");

  m.add_generator("G2", 1);
  // With a second generator in the plant two penstocks are accepted, but no unit uses number 2,
  // which is a warning and not an error.
  m.plant().penstock_loss = {0.0, 0.0};
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(m.printed(3209), (std::vector<std::string>{"Plant P: 2 penstocks specified, penstock number 2 never "
                                                       "used.\n"}));

  m.add_pump("P1", 0).penstock = 0;
  // Back to one entry, so the valid numbers run from 1 to 1 and the pump's 0 falls outside them.
  m.plant().penstock_loss = {0.0};
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(m.printed(3423), (std::vector<std::string>{"Plant P, pump 1: Penstock number 0 given.\nMust have 1 <= "
                                                       "penstock <= 1.\n"}));
}

TEST_F(PlantLimitChecks, ScheduleConflicts) {
  auto check = [&] {
    e = w = -1;
    return TARQ_check_plant_schedule_conflicts(&m.sys, m.p, 0, e, w);
  };
  tarq_pump& pump = m.add_pump("P1", 1);
  pump.consumption_schedule = MalformedModel::constant(30.0);
  // The flags of the two schedules meet at steps 2 and 5. Both steps count as errors, but only the
  // first is printed; step 1 has a consumption schedule alone and is no conflict.
  pump.consumption_schedule_flag = MalformedModel::on_at({1, 2, 5});
  pump.upflow_schedule = MalformedModel::constant(8.0);
  pump.upflow_schedule_flag = MalformedModel::on_at({2, 5});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(e, 2);
  EXPECT_EQ(m.printed(3520), (std::vector<std::string>{"Consumption schedule 30.000000 MW and upflow schedule "
                                                       "8.000000 M3S for P exist at the same time at time 1/1 "
                                                       "02:00.\n"}));

  // Flags are not looked at for the reservoir test.
  pump.upflow_schedule.reset();
  m.plant().discharge_schedule = MalformedModel::constant(8.0);
  // No step is flagged, yet the warning is expected, because for this test it is enough that plant
  // and reservoir both have a schedule series.
  m.plant().discharge_schedule_flag = MalformedModel::on_at({});
  static_cast<tarq_reservoir*>(m.up->object)->schedule = MalformedModel::constant(95.0);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(m.printed(3223), (std::vector<std::string>{"Plant P and Reservoir Up both have schedules.\nMake sure they "
                                                       "are not inconcistent.\n"}));
}

TEST_F(PlantLimitChecks, CrossedPlantConstraintsAndTheRemovedFlagUse) {
  auto check = [&] {
    e = w = -1;
    return TARQ_check_plant_min_max_constraints(&m.sys, m.p, 0, e, w);
  };
  m.plant().min_p_constr = at_step(5, 60.0, 10.0);
  // A flag of 2 asks for the removed use, but it is reported only once the maximum exists too. The
  // check right below, with the minimum alone, must return 0.
  m.plant().min_p_constr_flag = MalformedModel::constant(2.0);
  EXPECT_EQ(check(), 0) << "one of the pair alone";
  m.plant().max_p_constr = MalformedModel::constant(50.0);
  EXPECT_EQ(check(), 2);
  // One warning is for the crossing at step 5, 60 against 50, and one for the flag.
  EXPECT_EQ(w, 2);
  EXPECT_EQ(m.printed(3262), (std::vector<std::string>{"Plant P : Invalid constraints at time step 1/1 05:00.\nMin "
                                                       "constraint 60.000000, max constraint 50.000000. \n"}));
  EXPECT_EQ(m.printed(3336), (std::vector<std::string>{
                                 "Plant P: Using max/min_p_constr_flag > 1 to model the addition of reserves to plant "
                                 "max and min constraints has been removed in TARQ 16.2.0. See the new commands and "
                                 "attributes related to 'plant min/max reserve strategy' in the TARQ documentation "
                                 "for details\n"}));
  // The flag is reported but not changed, so the caller's value is still in the model after the
  // check.
  EXPECT_EQ(m.plant().min_p_constr_flag->get_value(0, 0), 2.0);

  // A flag of 1.99 does not bring the message that 2 did, so the count of 3336 stays at 1 below.
  m.plant().min_p_constr_flag = MalformedModel::constant(1.99);
  m.plant().min_q_constr = at_step(1, 9.0, 1.0);
  m.plant().max_q_constr = at_step(1, 8.0, 10.0);
  m.plant().max_q_constr->set_value(2, 0, 0.5);
  EXPECT_EQ(check(), 2);
  // The crossing in production at step 5 is still there, and the discharge limits add step 1 with
  // 9 against 8 and step 2 with 1 against 0.5.
  EXPECT_EQ(w, 3);
  EXPECT_EQ(m.printed(3336).size(), 1u);
  EXPECT_EQ(m.printed(3262).back(), "Plant P : Invalid constraints at time step 1/1 02:00.\nMin constraint 1.000000, "
                                    "max constraint 0.500000. \n");
}

TEST_F(PlantLimitChecks, ConstraintsAgainstSchedules) {
  auto check = [&] {
    e = w = -1;
    return TARQ_check_constraints_against_schedule(&m.sys, m.p, 0, e, w);
  };
  m.plant().max_p_constr = MalformedModel::constant(40.0);
  m.plant().production_schedule = MalformedModel::constant(40.0);
  // The comparison is strict: 40 against 40 passes, and 41 at step 3 is the first value to be
  // reported.
  EXPECT_EQ(check(), 0) << "a schedule equal to its maximum";
  m.plant().production_schedule->set_value(3, 0, 41.0);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(m.printed(3263), (std::vector<std::string>{"Plant P : Invalid constraint/schedule at time step 1/1 "
                                                       "03:00.\nMax constraint 40.000000, schedule 41.000000. \n"}));

  // The discharge pair is compared first on each side: the maximum side
  // takes the discharge, the minimum side the production.
  m.plant().max_q_constr = MalformedModel::constant(10.0);
  // Once a maximum discharge and a discharge schedule exist, the maximum side compares only those,
  // so the 41 against 40 at step 3 is not reported again. The two new texts are for step 6, 12
  // above 10, and step 8, where the production of 40 lies below the minimum of 45.
  m.plant().discharge_schedule = at_step(6, 12.0, 5.0);
  m.plant().min_p_constr = at_step(8, 45.0, 5.0);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(m.printed(3263).size(), 3u);
  EXPECT_EQ(m.printed(3263)[1], "Plant P : Invalid constraint/schedule at time step 1/1 06:00.\nMax constraint "
                                "10.000000, schedule 12.000000. \n");
  EXPECT_EQ(m.printed(3263)[2], "Plant P : Invalid constraint/schedule at time step 1/1 08:00.\nMin constraint "
                                "45.000000, schedule 40.000000. \n");

  g1.min_p_constr = at_step(1, 30.0, 0.0);
  g1.production_schedule = MalformedModel::constant(20.0);
  // Step 0 is flagged as well but has a minimum of 0, so the schedule of 20 breaks the limit only
  // at step 1, where the minimum is 30.
  g1.production_schedule_flag = MalformedModel::on_at({0, 1});
  EXPECT_EQ(TARQ_check_generator_constraints_against_schedule(&m.sys, &g1, 0, e, w), 2);
  EXPECT_EQ(m.printed(3263).back(), "Generator G1 : Invalid constraint/schedule at time step 1/1 01:00.\nMin "
                                    "constraint 30.000000, schedule 20.000000. \n");

  auto& up = *static_cast<tarq_reservoir*>(m.up->object);
  up.max_vol_constr = MalformedModel::constant(6.0);
  // The volume of 7 at step 2 is above the maximum of 6 from the start, but it is reported only
  // after the flags are set. The plant's schedules above needed no flags.
  up.schedule = at_step(2, 7.0, 5.0);
  EXPECT_EQ(TARQ_check_constraints_against_schedule(&m.sys, m.up, 0, e, w), 0) << "a reservoir schedule needs flags";
  up.schedule_flag = MalformedModel::constant(1.0);
  EXPECT_EQ(TARQ_check_constraints_against_schedule(&m.sys, m.up, 0, e, w), 2);
  EXPECT_EQ(m.printed(3263).back(), "Reservoir Up : Invalid constraint/schedule at time step 1/1 02:00.\nMax "
                                    "constraint 6.000000, schedule 7.000000. \n");
}

TEST_F(PlantLimitChecks, PlantConstraintsAgainstTheGenerators) {
  // The check takes one argument more than run() passes, so the lambda fills in the 0.
  auto check = [&] { return run([](tarq_sys* s, ObjectRecord* p, int& e, int& w) {
    return TARQ_check_plant_unit_limits(s, p, 0, e, w);
  }); };
  // A schedule fixes the generator, so its least and greatest production are both 30. The plant's
  // minimum of 40 cannot be reached at any step, but only step 0 is flagged and gives a warning.
  g1.production_schedule = MalformedModel::constant(30.0);
  m.plant().min_p_constr = MalformedModel::constant(40.0);
  m.plant().min_p_constr_flag = MalformedModel::on_at({0});
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(m.printed(3264), (std::vector<std::string>{"Plant P : Invalid plant production constraint at time step "
                                                       "1/1 00:00.\nSum generator production: min 30.000000, max "
                                                       "30.000000 \nplant->min_p_constr 40.000000 \n"}));

  g1.production_schedule.reset();
  // The same for discharge: a fixed 20 exceeds the plant's maximum of 10, reported for the flagged
  // step 4 alone.
  g1.discharge_schedule = MalformedModel::constant(20.0);
  m.plant().min_p_constr.reset();
  m.plant().max_q_constr = MalformedModel::constant(10.0);
  m.plant().max_q_constr_flag = MalformedModel::on_at({4});
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(m.printed(3527), (std::vector<std::string>{"Plant P : Invalid plant discharge constraint at time step "
                                                       "1/1 04:00.\nSum generator discharge: min 20.000000, max "
                                                       "20.000000 \nplant->max_q_constr 10.000000 \n"}));

  // Without an intake there is no head to evaluate the generators at.
  m.p->inputs[0] = nullptr;
  // The limits still conflict as before, so the status 0 and the unchanged number of texts show
  // that the comparison was skipped.
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(m.printed(3527).size(), 1u);
}

// A generator whose crossed constraints lie less than 0.01 apart is
// reported and pushed apart as well.
TEST_F(PlantLimitChecks, CrossedGeneratorConstraintsAreReportedThenPushedApart) {
  // The minimum lies 0.005 above the maximum. The message gives the values as they were, and
  // afterwards each limit is moved by 0.01, to 19.995 and 20.01, so that they no longer cross.
  g1.min_p_constr = at_step(0, 20.005, 10.0);
  g1.max_p_constr = at_step(0, 20.0, 40.0);
  EXPECT_EQ(run([](tarq_sys* s, ObjectRecord* p, int& e, int& w) { return TARQ_check_plant_unit_limits(s, p, 0, e, w); }),
            2);
  EXPECT_EQ(m.printed(3262), (std::vector<std::string>{"Plant G1 : Invalid constraints at time step 1/1 00:00.\nMin "
                                                       "constraint 20.005000, max constraint 20.000000. \n"}));
  EXPECT_DOUBLE_EQ(g1.min_p_constr->get_value(0, 0), 19.995);
  EXPECT_DOUBLE_EQ(g1.max_p_constr->get_value(0, 0), 20.01);
}

// Gives the model a pump for the limits on consumption and upflow. The pump is added after the
// base class has built m, which the reference needs.
class ConsumptionLimits : public PlantLimitChecks {
 protected:
  // Adds to the counters, which start at 0 here.
  int check() {
    e = w = 0;
    return TARQ_check_plant_consumption_limits(&m.sys, m.p, 0, e, w);
  }
  tarq_pump& pump = m.add_pump("P1", 1);
};

TEST_F(ConsumptionLimits, NegativeLimitsCountOnlyWhereFlagged) {
  m.plant().max_consumption = MalformedModel::constant(-1.0);
  m.plant().max_consumption_flag = MalformedModel::on_at({});
  EXPECT_EQ(check(), 0);
  m.plant().max_consumption_flag->set_value(3, 0, 1.0);
  // This limit has no flag series and counts as switched on. It is negative at each step but gives
  // one warning, so together with the flagged maximum the count is 2.
  m.plant().min_upflow = MalformedModel::constant(-2.0);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(m.printed(3336), (std::vector<std::string>{"PLANT P: Negative value for max consumption.\n",
                                                       "PLANT P: Negative value for min upflow.\n"}));
}

TEST_F(ConsumptionLimits, APumpScheduleInTheOtherQuantityGetsAHintUnlessTheLimitIsSoft) {
  // A global flag of 1 makes the consumption limit soft, and the pump's upflow schedule is then
  // accepted without a hint. With 0 the limit is hard and the hint appears.
  m.sys.settings->plant_max_consumption_penalty_flag = 1;
  m.plant().max_consumption = MalformedModel::constant(50.0);
  pump.upflow_schedule = MalformedModel::constant(8.0);
  EXPECT_EQ(check(), 0);
  m.sys.settings->plant_max_consumption_penalty_flag = 0;
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(m.printed(3345), (std::vector<std::string>{"PLANT P: upflow schedule might be in conflict with consumption "
                                                       "limits. Consider using soft consumption constraints.\n"}));
  // Any other global flag lets the plant's own flag decide per step.
  m.sys.settings->plant_max_consumption_penalty_flag = 2;
  m.plant().max_consumption_penalty_flag = MalformedModel::constant(1.0);
  EXPECT_EQ(check(), 0);

  // The opposite pairing, with a limit on upflow and a schedule for consumption. The old limit and
  // schedule are removed first, so that the hint can only come from the new pair.
  m.plant().max_consumption.reset();
  pump.upflow_schedule.reset();
  m.plant().max_upflow = MalformedModel::constant(20.0);
  pump.consumption_schedule = MalformedModel::constant(30.0);
  EXPECT_EQ(check(), 2);
  // The hint raises the status to 2 but is not counted as an error or a warning.
  EXPECT_EQ(e + w, 0);
  EXPECT_EQ(m.printed(3345).back(), "PLANT P: consumption schedule might be in conflict with upflow limits. Consider "
                                    "using soft upflow constraints.\n");
}

}  // namespace
