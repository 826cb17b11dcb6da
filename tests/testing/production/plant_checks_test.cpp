// The plant sub-driver's head-loss curve checks: who may have head-loss
// curves, the reference levels against the reservoir's levels, and the shape
// of each curve.
#include "testing/production/plant_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "run/model_preparation.h"
#include "tests/support/model_testing_fixture.h"

namespace {

// Checks head-loss curves on a station linked between an upper reservoir with levels 90 to 100 and
// a lower one with levels 10 to 20. The constructor builds a plant that passes, and a test then
// gives it intake or tailrace curves and calls check(). That call prepares the run series and
// clears the counters before it runs the plant check, so the counts belong to one call. Printed
// messages pile up over the calls of a test, which is why repeated checks compare the last text of
// a number.
class PlantChecks : public tarq_test::ModelTesting {
 protected:
  PlantChecks() {
    upper_ = reservoir("Upper", 90.0, 100.0);
    lower_ = reservoir("Lower", 10.0, 20.0);
    station_ = plant("Station");
    TARQ_link_objects(upper_, station_);
    TARQ_link_objects(station_, lower_);
    // Levels from storage give the plant its head.
    for (ObjectRecord* record : {upper_, lower_}) {
      auto& r = *static_cast<tarq_reservoir*>(record->object);
      // A straight line from the lowest level at storage 0 to the highest at full storage: for
      // Upper, 90 when empty and 100 at max_vol.
      r.vol_head = std::make_unique<XY>(std::vector<double>{0.0, r.max_vol}, std::vector<double>{r.lrl, r.hrl}, 101,
                                        102);
    }
    station().penstock_loss = {0.0};
    usable_generator(station_, "Station_G1");
  }
  // The run's working series (the reservoirs' storage among them) are made
  // as the model test makes them.
  int check() {
    TARQ_init_run_series(&sys);
    errors = warnings = 0;
    return TARQ_check_plant(&sys, station_, 0, errors, warnings);
  }
  tarq_plant& station() { return plant_of(station_); }

  ObjectRecord* upper_ = nullptr;
  ObjectRecord* lower_ = nullptr;
  ObjectRecord* station_ = nullptr;
};

TEST_F(PlantChecks, PumpsMayHaveNoHeadLossAndNothingElseIsChecked) {
  pump(station_, "Station_P1");
  station().intake_loss = losses({{95.0, {0.0, 5.0}}});
  // This curve starts at flow 1 instead of 0, which the (0,0) rule would report on a plant without
  // pumps. Only 3521 may appear, so the pump must end the curve checks before that rule is
  // reached.
  station().tailrace_loss = losses({{15.0, {1.0, 5.0}}});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(printed(3521), (std::vector<std::string>{
                               "Plant Station has intake loss or/and tailrace loss, but it is not a pure-gen plant.\n"}));
  EXPECT_EQ(printed_numbers(), std::vector<int>{3521});
}

// One intake curve is not checked at all; the same curve as tailrace loss
// must start at (0, 0).
TEST_F(PlantChecks, ASingleIntakeCurveIsNotCheckedButATailraceCurveIs) {
  auto single = [] { return losses({{95.0, {0.0, 5.0}}}); };
  // A new curve is made for each side, because the plant owns its curves and the first one is
  // dropped by the reset below.
  station().intake_loss = single();
  station().intake_loss->curve(0).set_point(0, 0.0, 1.0);
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(errors, 0);
  station().intake_loss.reset();
  station().tailrace_loss = single();
  station().tailrace_loss->curve(0).set_point(0, 0.0, 1.0);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(printed(3528), (std::vector<std::string>{
                               "The tailrace loss xy curve number 1 on plant Station must have the point (0,0) as the "
                               "first entry.\n"}));
}

TEST_F(PlantChecks, HeadLossCurveFaults) {
  struct Case {
    const char* tn;
    bool intake;
    std::vector<std::pair<double, std::vector<double>>> curves;
    int message;
    std::string text;
  };
  // The intake cases need two curves, since a single one is not checked, while one is enough for
  // the tailrace. Equal flows already count as non-increasing: 0, 5, 5 fails at point 3, counted
  // from 1.
  const Case cases[] = {
      {"non-increasing intake", true, {{92.0, {0.0, 5.0, 9.0}}, {98.0, {0.0, 5.0, 5.0}}}, 3535,
       "XY numer 2 in the intake_loss of plant Station has a non-increasing x-vector from point 3\n"},
      {"intake below the levels", true, {{85.0, {0.0, 5.0}}, {98.0, {0.0, 5.0}}}, 3522,
       "The ref of head dependent intake loss in Plant Station is 85.000000, which is lower than the lowest water "
       "level of upstream reservoir Upper (90.000000).\n"},
      {"intake above the levels", true, {{92.0, {0.0, 5.0}}, {101.0, {0.0, 5.0}}}, 3523,
       "The ref of head dependent intake loss in Plant Station is 101.000000, which is higher than the highest water "
       "level of upstream reservoir Upper (100.000000).\n"},
      {"tailrace below the levels", false, {{5.0, {0.0, 5.0}}, {15.0, {0.0, 5.0}}}, 3524,
       "The ref of head dependent tailrace loss in Plant Station is 5.000000, which is lower than the lowest water "
       "level of downstream reservoir Lower (10.000000).\n"},
      {"non-increasing tailrace", false, {{12.0, {0.0, 0.0}}}, 3535,
       "XY numer 1 in the tailrace_loss of plant Station has a non-increasing x-vector from point 2\n"},
  };
  for (const Case& c : cases) {
    // Both sides are set in each case, so a faulty curve from the case before cannot add a second
    // error.
    station().intake_loss = c.intake ? losses(c.curves) : nullptr;
    station().tailrace_loss = c.intake ? nullptr : losses(c.curves);
    EXPECT_EQ(check(), 4) << c.tn;
    EXPECT_EQ(errors, 1) << c.tn;
    // Taking back() of an empty list is undefined, so the test must stop here if the message was
    // not printed.
    ASSERT_FALSE(printed(c.message).empty()) << c.tn;
    EXPECT_EQ(printed(c.message).back(), c.text) << c.tn;
  }
}

TEST_F(PlantChecks, CurvesWithinTheLevelsPass) {
  // The flows may differ between curves, here 5 and 6 at the second point, as long as they rise
  // within each curve.
  station().intake_loss = losses({{92.0, {0.0, 5.0, 9.0}}, {98.0, {0.0, 6.0, 9.0}}});
  station().tailrace_loss = losses({{12.0, {0.0, 5.0}}, {18.0, {0.0, 5.0}}});
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(printed_numbers().empty());
}

}  // namespace
