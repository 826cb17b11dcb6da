// Time delays as whole time steps.
#include "objects/river/time_delay_steps.h"

#include <gtest/gtest.h>

#include "tests/support/reservoir_model.h"

namespace {

using tarq_test::ReservoirModel;

class TimeDelaySteps : public ReservoirModel {
 protected:
  // Delays in these tests are in minutes unless a test sets another unit.
  void SetUp() override { sys.settings->time_delay_unit = "MINUTE"; }
};

TEST_F(TimeDelaySteps, MinutesOnHourlyStepsOfAMinuteAxis) {
  set_axis({60, 60, 60, 60}, 3);
  // A delay is cut down to whole steps: 150 minutes is 2.5 steps and gives 2, 59 gives 0. Ten
  // steps from step 1 are limited to the 3 that remain.
  struct Case {
    double delay;
    int t;
    int steps;
  };
  const Case cases[] = {
      {120, 0, 2}, {150, 0, 2}, {59, 0, 0}, {60, 0, 1}, {0, 0, 0}, {-60, 0, 0},
      {600, 1, 3},  // past the horizon: the steps left
      {120, 4, 0},  // outside the horizon
  };
  for (const Case& c : cases) EXPECT_EQ(time_delay_steps(sys, c.delay, c.t), c.steps) << c.delay << " at " << c.t;
}

TEST_F(TimeDelaySteps, HourDelayOnQuarterHourSteps) {
  set_axis({15, 15, 15, 15, 15, 15}, 3);
  sys.settings->time_delay_unit = "HOUR";
  EXPECT_EQ(time_delay_steps(sys, 1.0, 0), 4);
}

TEST_F(TimeDelaySteps, OneStepOfAnotherLengthDisablesDelaysForGood) {
  set_axis({60, 60, 30, 60}, 3);
  EXPECT_EQ(time_delay_steps(sys, 0.0, 0), 0);  // no check without a positive delay
  EXPECT_EQ(sys.delay_steps_unchecked, 1);
  // The delay would fit the first two steps exactly, but the 30-minute step later on rules out
  // delays on the whole axis.
  EXPECT_EQ(time_delay_steps(sys, 120, 0), 0);
  EXPECT_EQ(sys.delay_steps_usable, 0);
  set_axis({60, 60, 60, 60}, 3);
  // The verdict is kept on the system, so even steps set afterwards do not bring delays back.
  EXPECT_EQ(time_delay_steps(sys, 120, 0), 0);
}

TEST_F(TimeDelaySteps, StepsCheckedOnceOnly) {
  set_axis({60, 60}, 3);
  EXPECT_EQ(time_delay_steps(sys, 60, 0), 1);
  EXPECT_EQ(sys.delay_steps_unchecked, 0);
  set_axis({60, 30, 60}, 3);
  // The check has already passed, so the uneven axis goes unnoticed.
  EXPECT_EQ(time_delay_steps(sys, 60, 0), 1);
}

}  // namespace
