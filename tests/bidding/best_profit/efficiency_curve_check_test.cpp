// The efficiency-curve check that every optimisation runs first: the faults
// it refuses with their texts, what a Pelton generator leaves to its needle
// combinations, and the splines it leaves behind.
#include "bidding/best_profit/efficiency_curve_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/needle/needle_combination.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Builds rising points from (10, 90) in steps of 10 and 1: two points give (10, 90) and (20, 91).
// A count of 1 gives the curve that the check refuses as too short.
std::unique_ptr<XY> efficiency(int points) {
  std::vector<double> x;
  std::vector<double> y;
  for (int i = 0; i < points; ++i) {
    x.push_back(10.0 * (i + 1));
    y.push_back(90.0 + i);
  }
  return std::make_unique<XY>(x, y, 108, 103, 50.0);
}

std::unique_ptr<XYN> turbine_curves(int points) {
  auto curves = std::make_unique<XYN>();
  curves->add(efficiency(points));
  return curves;
}

// Starts from a generator that passes the check, so each test breaks one thing at a time. Its name
// ends in the single Latin-1 byte C5, which the messages must turn into the UTF-8 pair C3 85.
class EfficiencyCurveCheck : public tarq_test::ModelTesting {
 protected:
  EfficiencyCurveCheck() : unit(generator(plant("Station"), "G\xC5")) {
    unit.gen_eff_curve = efficiency(2);
    unit.turb_eff_curves = turbine_curves(3);
  }
  // Gives the text of the exception, or "no exception" when the check passes.
  std::string check() {
    return thrown_text([&] { check_turb_eff_curves(&sys); });
  }
  tarq_generator& unit;
};

TEST_F(EfficiencyCurveCheck, FaultsAreNamedInUtf8) {
  unit.gen_eff_curve = efficiency(1);
  EXPECT_EQ(check(), "The gen_eff_curve on generator G\xC3\x85 has too few points (1)");
  unit.gen_eff_curve.reset();  // a generator curve is optional
  // The first turbine curve still has three points, so the refusal shows that the later curves of
  // the set are examined too.
  unit.turb_eff_curves->add(efficiency(1));
  EXPECT_EQ(check(), "A curve in turb_eff_curves on generator G\xC3\x85 has too few points (1)");
  unit.turb_eff_curves.reset();
  EXPECT_EQ(check(), "Generator G\xC3\x85 has no turb_eff_curves");
}

TEST_F(EfficiencyCurveCheck, APeltonGeneratorLeavesItsTurbineCurvesToItsNeedleCombinations) {
  unit.type = kPeltonGeneratorType;
  unit.turb_eff_curves.reset();
  // The combination is only put in the system's list, with no relation to the unit, and the check
  // still reaches it.
  sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>("Station_G1_N1"));
  EXPECT_EQ(check(), "Needle_combination Station_G1_N1 has no turb_eff_curves");
  sys.needle_combs.back()->turb_eff_curves = turbine_curves(1);
  EXPECT_EQ(check(), "A curve in turb_eff_curves on needle_combination Station_G1_N1 has too few points (1)");
  // Two points are the fewest that pass.
  sys.needle_combs.back()->turb_eff_curves = turbine_curves(2);
  EXPECT_EQ(check(), "no exception");
  EXPECT_TRUE(sys.needle_combs.back()->turb_eff_curves->curve(0).has_spline_coefficients());
}

TEST_F(EfficiencyCurveCheck, EveryCurveHasItsSplineAfterwards) {
  // Called directly, so that an unexpected exception fails the test instead of becoming a text.
  check_turb_eff_curves(&sys);
  EXPECT_TRUE(unit.gen_eff_curve->has_spline_coefficients());
  EXPECT_TRUE(unit.turb_eff_curves->curve(0).has_spline_coefficients());
}

}  // namespace
