// The generators' schedules from the reference production and from the
// optimised production, and which productions count as fixed.
#include "bidding/best_profit/ref_prod_schedules.h"

#include <gtest/gtest.h>

#include "core/values/not_given.h"
#include "records/scenario.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {

using tarq_test::series;

// Six hourly steps with a different reference at each, so a value read back tells which step it
// came from. No schedule or flag series is set here; each test adds those it needs.
class RefProdSchedules : public tarq_test::ModelTesting {
 protected:
  RefProdSchedules() : unit(generator(plant("Station"), "Station_G1")) {
    sys.time_resolution = tarq_test::hourly_axis(6);
    unit.ref_production = series({10, 20, 30, 50, 60, 70});
  }
  // Reads index 0 of the second dimension only and dereferences the pointer unchecked, so the
  // series must exist by then.
  static double at(const std::unique_ptr<TimeSeries>& s, int t) { return s->get_value(t, 0); }
  tarq_generator& unit;
};

TEST_F(RefProdSchedules, AFreeGeneratorFollowsItsReferenceAndMayDeviate) {
  // Step 4 loses its 60 while step 3 keeps its 50, which puts both cases in one run.
  unit.ref_production->set_value(4, 0, kValueNotGiven);
  bp_apply_prod_from_ref_prod(&sys, 0);
  EXPECT_EQ(at(unit.production_schedule, 3), 50.0);
  EXPECT_EQ(at(unit.production_schedule_flag, 3), 1.0);
  EXPECT_EQ(at(unit.schedule_deviation_flag, 3), 1.0);
  // A reference that is not given switches the schedule off.
  EXPECT_EQ(at(unit.production_schedule, 4), 0.0);
  // The flag carries the meaning here, as a schedule of 0 with its flag at 1 is a real schedule.
  EXPECT_EQ(at(unit.production_schedule_flag, 4), 0.0);
}

TEST_F(RefProdSchedules, AGivenScheduleHoldsTheGeneratorWhereItIsActive) {
  unit.production_schedule = series({5, 5, 5, 5, 5, 40});
  // Only step 5 is active: its 40 stays against a reference of 70 and may not be deviated from.
  // The inactive 5 at step 2 is overwritten by the reference of 30.
  unit.production_schedule_flag = series({0, 0, 0, 0, 0, 1});
  bp_apply_prod_from_ref_prod(&sys, 0);
  EXPECT_EQ(at(unit.production_schedule, 5), 40.0);
  EXPECT_EQ(at(unit.schedule_deviation_flag, 5), 0.0);
  EXPECT_EQ(at(unit.production_schedule, 2), 30.0);
  EXPECT_EQ(at(unit.schedule_deviation_flag, 2), 1.0);
}

TEST_F(RefProdSchedules, ADischargeScheduleHoldsWhereActiveAndTheReferenceFillsTheRest) {
  unit.discharge_schedule = series({8, 8, 8, 8, 8, 8});
  // Step 2 is the only one the discharge schedule leaves open, so only there does the reference
  // become a production schedule. At step 0 the production flag stays 0, so the generator is not
  // held by two schedules at once.
  unit.discharge_schedule_flag = series({1, 1, 0, 1, 1, 1});
  bp_apply_prod_from_ref_prod(&sys, 0);
  EXPECT_EQ(at(unit.production_schedule, 2), 30.0);
  EXPECT_EQ(at(unit.production_schedule_flag, 2), 1.0);
  EXPECT_EQ(at(unit.schedule_deviation_flag, 2), 1.0);
  EXPECT_EQ(at(unit.schedule_deviation_flag, 0), 0.0);
  EXPECT_EQ(at(unit.production_schedule_flag, 0), 0.0);
}

// Run for every scenario, a schedule derived in one pass must not hold the
// generator in the next: it stays free everywhere.
TEST_F(RefProdSchedules, DerivedSchedulesDoNotCountAsGivenInLaterScenarios) {
  TARQ_get_scenario(&sys, 2);
  bp_apply_prod_from_ref_prod_all(&sys);
  // After one pass the derived schedule has its flag at 1, just like a given one. If the next pass
  // took it for given, the deviation flag would drop to 0.
  for (int t = 0; t < 6; ++t) EXPECT_EQ(at(unit.schedule_deviation_flag, t), 1.0) << t;
  EXPECT_EQ(at(unit.production_schedule, 3), 50.0);
}

TEST_F(RefProdSchedules, ResultsBecomeTheScheduleAndDischargeSchedulesStopCounting) {
  unit.production = series({1, 2, 3, 4, 5, 6});
  unit.discharge_schedule = series({8, 8, 8, 8, 8, 8});
  unit.discharge_schedule_flag = series({1, 1, 1, 1, 1, 1});
  bp_schedule_from_result_production(&sys, 0);
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(at(unit.production_schedule, t), t + 1.0) << t;
    // Switched off through the flags, as an active discharge schedule would otherwise compete with
    // the new production schedule.
    EXPECT_EQ(at(unit.discharge_schedule_flag, t), 0.0) << t;
  }
  EXPECT_EQ(unit.production_schedule->y_unit, 104);
  EXPECT_EQ(at(unit.schedule_deviation_flag, 0), 1.0);
}

TEST_F(RefProdSchedules, UnflaggedStepsTakeTheReference) {
  unit.production_schedule = series({0, 0, 0, 0, 0, 0});
  // Step 0 is flagged, so its 0 stays and does not become 10. Steps 1 and 5 take 20 and 70, and
  // step 3 keeps its 0 because its reference is not given.
  unit.production_schedule_flag = series({1, 0, 1, 0, 1, 0});
  unit.ref_production->set_value(3, 0, kValueNotGiven);
  bp_fill_unscheduled_production(&sys, 0);
  EXPECT_EQ(at(unit.production_schedule, 0), 0.0);
  EXPECT_EQ(at(unit.production_schedule, 1), 20.0);
  EXPECT_EQ(at(unit.production_schedule, 3), 0.0);
  EXPECT_EQ(at(unit.production_schedule, 5), 70.0);
}

TEST_F(RefProdSchedules, FixedProductionFollowsTheActiveSchedule) {
  unit.production = series({1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(bp_unit_fixed_production(unit, 1, 0).fixed);
  unit.discharge_schedule = series({8, 8, 8, 8, 8, 8});
  // Without a flag series the discharge schedule counts as active. It fixes the unit at the
  // production result of step 1, which is 2, and not at the discharge of 8.
  const FixedProduction by_discharge = bp_unit_fixed_production(unit, 1, 0);
  EXPECT_TRUE(by_discharge.fixed);
  EXPECT_EQ(by_discharge.production, 2.0);
  // With both schedules present the production schedule decides, and its own value of 9 replaces
  // the result of 2.
  unit.production_schedule = series({9, 9, 9, 9, 9, 9});
  EXPECT_EQ(bp_unit_fixed_production(unit, 1, 0).production, 9.0);
}

}  // namespace
