// Choosing a Pelton generator's needle combination for a production, a
// discharge or a schedule, and the discharge markers of a schedule.
#include <gtest/gtest.h>

#include <string>

#include "core/values/gravity.h"
#include "objects/generator/generator_schedule.h"
#include "objects/needle/needle_comb_choice.h"
#include "tests/objects/production_model.h"

namespace {

// Checks the choice of needle combination against two discharge ranges with a gap between them.
// Expected productions are computed from discharges at one fixed head and efficiency, so a case
// can be placed inside a range, on its edge or in the gap. The warning switch decides whether a
// production in the gap gives -1 or the nearest combination with a message. The last test needs no
// needle combinations and reads schedule markers from a single curve.
constexpr double kNeedleHead = 100.0;

class NeedleCombChoice : public ProductionModel {
 protected:
  // Production at 90 % efficiency and head 100 for discharge q.
  static double production(double q) { return 0.001 * TARQ_get_gravity() * 0.9 * q * kNeedleHead; }

  // A Pelton generator whose needle combination 0 runs 1 to 2 m3/s and
  // combination 1 runs 3 to 4 m3/s, both at 90 %.
  tarq_generator& pelton() { return ProductionModel::pelton(plant("P"), "G", kNeedleHead); }
  // Fixes the time step at 0 and the head at the one the curves were built for, so tests vary only
  // the warning switch and the production.
  int for_production(tarq_generator& g, bool warn, double p) {
    return TARQ_generator_best_needle_comb_for_production(&sys, g, 0, 0, warn, kNeedleHead, p);
  }
};

TEST_F(NeedleCombChoice, ProductionJustAboveTheMaximumIsCovered) {
  tarq_generator& g = pelton();
  // The production lies 0.001 above what 2 m3/s gives, outside combination 0's range, yet it is
  // accepted within a tolerance.
  EXPECT_EQ(for_production(g, false, production(2.0) + 0.001), 0);
  EXPECT_EQ(for_production(g, false, production(3.5)), 1);
  EXPECT_EQ(g.turb_eff_curves, nullptr);  // every lending given back
  EXPECT_EQ(TARQ_generator_best_needle_comb_for_discharge(&sys, g, 0, 0, kNeedleHead, 1.5), 0);
  // The upper edge of 4.0 belongs to the range, whereas 2.5 falls between 2 and 3 and gives -1.
  EXPECT_EQ(TARQ_generator_best_needle_comb_for_discharge(&sys, g, 0, 0, kNeedleHead, 4.0), 1);
  EXPECT_EQ(TARQ_generator_best_needle_comb_for_discharge(&sys, g, 0, 0, kNeedleHead, 2.5), -1);
}

TEST_F(NeedleCombChoice, AForbiddenZoneIsReportedOncePerSystem) {
  tarq_generator& g = pelton();
  // A discharge of 2.45 is 0.45 above combination 0's top and 0.55 below combination 1's bottom.
  const double gap = production(2.45);  // nearer to combination 0's range
  EXPECT_EQ(for_production(g, false, gap), -1);
  EXPECT_TRUE(printed(1233).empty());
  EXPECT_EQ(for_production(g, true, gap), 0);
  // The discharge 2.9 lies nearest combination 1. This second hit still picks a combination but
  // adds no message, so the count below stays 1.
  EXPECT_EQ(for_production(g, true, production(2.9)), 1);
  ASSERT_EQ(printed(1233).size(), 1u);
  EXPECT_EQ(printed(1233)[0], "Schedule in forbidden zone Unit G at Time 1/3 00:00 Schedule " +
                                  std::to_string(gap) + ".\n");
}

TEST_F(NeedleCombChoice, TheScheduleChoosesTheNeedleCombination) {
  tarq_generator& g = pelton();
  EXPECT_EQ(TARQ_generator_scheduled_needle_comb(&sys, g, 0, 0, true, kNeedleHead), -1);  // no schedule
  g.discharge_schedule = series({3.5, 0.0});
  EXPECT_EQ(TARQ_generator_scheduled_needle_comb(&sys, g, 0, 0, true, kNeedleHead), 1);
  // The discharge 0.0 at step 1 lies below both ranges and still gives combination 0, not -1.
  EXPECT_EQ(TARQ_generator_scheduled_needle_comb(&sys, g, 1, 0, true, kNeedleHead), 0);
  // The discharge schedule still asks for 3.5 at step 0, which would give combination 1; the
  // result 0 shows that the production schedule goes first.
  g.production_schedule = series({production(1.5)});
  EXPECT_EQ(TARQ_generator_scheduled_needle_comb(&sys, g, 0, 0, true, kNeedleHead), 0);
  EXPECT_EQ(TARQ_generator_scheduled_needle_comb(&sys, generator("O"), 0, 0, true, kNeedleHead), -1);
}

TEST_F(NeedleCombChoice, DischargeMarkersStandForPointsAtTheHead) {
  tarq_plant& p = plant("Q");
  tarq_generator& g = generator("H");
  connect(p, g);
  // Set far above the roughly 2.5 MW that 3 m3/s gives, so this limit does not cut the largest
  // discharge.
  g.p_max = 100.0;
  // The efficiency peaks at the middle point, so the best point, 2.0, differs from both the
  // largest discharge, 3.0, and the smallest, 1.0.
  g.turb_eff_curves = curves({curve(kNeedleHead, {1.0, 2.0, 3.0}, {80.0, 90.0, 85.0})});
  g.discharge_schedule = series({1e42, 1e41, 1e43});
  const auto value_at = [&](int t) {
    int kind = 0;
    double value = 0.0;
    TARQ_generator_schedule(&sys, g, t, 0, &kind, &value, kNeedleHead);
    EXPECT_EQ(kind, 2);
    return value;
  };
  EXPECT_DOUBLE_EQ(value_at(0), 3.0);
  EXPECT_DOUBLE_EQ(value_at(1), 2.0);
  EXPECT_DOUBLE_EQ(value_at(2), 1.0);
}

}  // namespace
