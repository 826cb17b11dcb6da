// Production function of a generator at a head: hydraulic power times the
// efficiencies, the Newton inverse with its caps and its limited failure
// reports, the turbine-only inverse, limits at a head with and without a
// time step, and the best-efficiency discharge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Turbine efficiency 80 % at 10 m3/s, 90 % at 20 m3/s (best), 85 % at 30 m3/s
// for a reference head of 100 m.
class UnitProduction : public UnitTest {
 protected:
  UnitProduction() { add_turbine_curve(100, {10, 20, 30}, {80, 90, 85}); }

  double p_to_q(double p) {
    return TARQ_generator_discharge_from_production(&generator_, sys_.get(), false, false, 100, p, 0);
  }
};

TEST_F(UnitProduction, WithoutGeneratorCurveProductionIsHydraulicPowerTimesTurbineEfficiency) {
  EXPECT_DOUBLE_EQ(TARQ_generator_production_from_discharge(&generator_, sys_.get(), 100, 20), g() * 0.9 * 20 * 100);
  EXPECT_EQ(TARQ_generator_production_from_discharge(&generator_, sys_.get(), 100, 0), 0.0);
  EXPECT_DOUBLE_EQ(TARQ_generator_total_efficiency(&generator_, sys_.get(), 100, 20), 0.9);
  // The inverse uses a generator efficiency of 1.
  EXPECT_NEAR(p_to_q(g() * 0.9 * 20 * 100), 20, 1e-4);
  EXPECT_NEAR(p_to_q(TARQ_generator_production_from_discharge(&generator_, sys_.get(), 100, 25)), 25, 1e-4);
  EXPECT_EQ(p_to_q(0), 0.0);
  EXPECT_EQ(TARQ_generator_discharge_from_production(&generator_, sys_.get(), false, false, 0, 10, 0), 0.0);
  EXPECT_EQ(messages(), "");
}

TEST_F(UnitProduction, GeneratorEfficiencyScalesBothDirections) {
  generator_.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{95, 95}, 104, 103);
  const double p = g() * 0.9 * 20 * 100 * 0.95;
  EXPECT_NEAR(TARQ_generator_production_from_discharge(&generator_, sys_.get(), 100, 20), p, 1e-9);
  EXPECT_NEAR(TARQ_generator_total_efficiency(&generator_, sys_.get(), 100, 20), 0.9 * 0.95, 1e-12);
  EXPECT_NEAR(p_to_q(p), 20, 1e-4);
}

TEST_F(UnitProduction, ProductionBeyondTheTurbineIsCappedAtItsLargestDischargeWithOneWarning) {
  EXPECT_EQ(p_to_q(100), 30.0);
  const std::string text = messages();
  EXPECT_EQ(occurrences(text, "P->Q conversion failed for G1.\n H_ref:   100.00 P:   100.00  Q:"), 1) << text;
  EXPECT_EQ(occurrences(text, "stationary point"), 0);
  EXPECT_EQ(sys_->run_status, 2);
}

TEST_F(UnitProduction, FlatCurveRestartsAtTheLargestDischargeThenReportsTheStationaryPoint) {
  generator_.turb_eff_curves = std::make_unique<XYN>();
  add_turbine_curve(100, {10, 30}, {0, 0});
  EXPECT_EQ(p_to_q(5), 30.0);
  const std::string text = messages();
  const auto failed = text.find("P->Q conversion failed for G1.");
  const auto stationary = text.find("P->Q calculation ended up in a stationary point\n");
  ASSERT_NE(failed, std::string::npos) << text;
  ASSERT_NE(stationary, std::string::npos) << text;
  EXPECT_LT(failed, stationary);
  EXPECT_EQ(occurrences(text, "P->Q conversion failed"), 1);
}

// A production beyond what the turbine gives fails at every step alike: the
// failure prints once per unit and run, with the capped discharge returned.
TEST_F(UnitProduction, AFailurePrintsOncePerUnitAndRunWithTheCap) {
  for (int i = 0; i < 11; ++i) EXPECT_EQ(p_to_q(100), 30.0);
  const std::string text = messages();
  EXPECT_EQ(occurrences(text, "P->Q conversion failed"), 1);
  EXPECT_NE(text.find(" Q:    30.00 "), std::string::npos) << text;
  sys_->report_counters.p_to_q_failed_3203.clear();  // as the next run starts
  EXPECT_EQ(p_to_q(100), 30.0);
  EXPECT_EQ(occurrences(messages(), "P->Q conversion failed"), 2);
}

TEST_F(UnitProduction, OscillatingGeneratorEfficiencyFailsWithTheMeanOfTheLastTwoIterates) {
  // P0 = 17.658 MW; at P0 the generator efficiency is 34.2 %, at the lower
  // iterate it is 100 %: the iteration swings between the two for ever.
  generator_.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 17, 18, 100},
                                                  std::vector<double>{100, 100, 0, 0}, 104, 103);
  const double p0 = g() * 0.9 * 20 * 100;
  const double low = p0 * 0.01 * (100 - 100 * (p0 - 17));
  EXPECT_NEAR(TARQ_generator_production_from_discharge(&generator_, sys_.get(), 100, 20), 0.5 * (p0 + low), 1e-9);
  EXPECT_EQ(occurrences(messages(), "Q->P conversion failed for G1.\n H_ref:   100.00"), 1) << messages();
}

TEST_F(UnitProduction, TurbineOnlyInverseReportsInsteadOfPrinting) {
  double q = -1;
  EXPECT_TRUE(TARQ_generator_turbine_discharge_for_production(&generator_, sys_.get(), false, 100,
                                                              g() * 0.9 * 20 * 100, 15, &q));
  EXPECT_NEAR(q, 20, 1e-4);
  EXPECT_TRUE(TARQ_generator_turbine_discharge_for_production(&generator_, sys_.get(), false, 100, 0, 15, &q));
  EXPECT_EQ(q, 0.0);
  // A flat curve restarts once from the largest discharge, then fails.
  generator_.turb_eff_curves = std::make_unique<XYN>();
  add_turbine_curve(100, {10, 30}, {0, 0});
  q = -1;
  EXPECT_FALSE(TARQ_generator_turbine_discharge_for_production(&generator_, sys_.get(), false, 100, 5, 15, &q));
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(messages(), "");
}

TEST_F(UnitProduction, WithoutTurbineCurvesTheGeneratorIsRefusedByName) {
  generator_.turb_eff_curves.reset();
  EXPECT_EQ(thrown_text([&] { TARQ_generator_production_from_discharge(&generator_, sys_.get(), 100, 20); }),
            "Generator G1 has no turbine efficiency curves");
  EXPECT_EQ(TARQ_generator_best_efficiency_discharge(&generator_, sys_.get(), -1, 0, false, 100), 0.0);
  EXPECT_FALSE(TARQ_generator_has_single_point_curve(&generator_));
}

// Static limits p_min 2, p_max 30 and flagged series limits at step 0.
class UnitLimits : public UnitProduction {
 protected:
  UnitLimits() {
    generator_.p_min = 2;
    generator_.p_max = 30;
    generator_.min_p_constr = series({5});
    generator_.max_p_constr = series({15});
    generator_.min_q_constr = series({12});
    generator_.max_q_constr = series({25});
  }
  tarq_generator* gen() { return &generator_; }
};

TEST_F(UnitLimits, WithoutTimeStepTheSeriesAreIgnored) {
  tarq_sys* s = sys_.get();
  EXPECT_EQ(TARQ_generator_min_discharge_at_head(gen(), s, -1, 0, false, 100), 10.0);
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(gen(), s, -1, 0, false, 100), 30.0);
  EXPECT_EQ(TARQ_generator_min_production_at_head(gen(), s, -1, 0, false, 100), 2.0);
  EXPECT_EQ(TARQ_generator_max_production_at_head(gen(), s, -1, 0, false, 100), 30.0);
  // With the other flag the static limits of the other kind still apply.
  EXPECT_DOUBLE_EQ(TARQ_generator_max_production_at_head(gen(), s, -1, 0, true, 100), g() * 0.85 * 30 * 100);
  EXPECT_DOUBLE_EQ(TARQ_generator_min_production_at_head(gen(), s, -1, 0, true, 100), g() * 0.8 * 10 * 100);
  generator_.p_min = 10;
  EXPECT_DOUBLE_EQ(TARQ_generator_min_discharge_at_head(gen(), s, -1, 0, true, 100), p_to_q(10));
  EXPECT_GT(p_to_q(10), 10.0);
}

TEST_F(UnitLimits, AtATimeStepFlaggedSeriesNarrowTheRange) {
  tarq_sys* s = sys_.get();
  EXPECT_EQ(TARQ_generator_min_discharge_at_head(gen(), s, 0, 0, false, 100), 12.0);
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(gen(), s, 0, 0, false, 100), 25.0);
  EXPECT_EQ(TARQ_generator_min_production_at_head(gen(), s, 0, 0, false, 100), 5.0);
  EXPECT_EQ(TARQ_generator_max_production_at_head(gen(), s, 0, 0, false, 100), 15.0);
  EXPECT_DOUBLE_EQ(TARQ_generator_max_discharge_at_head(gen(), s, 0, 0, true, 100), p_to_q(15));
  // A flag series that is off at the step switches its limit off.
  generator_.max_q_constr_flag = series({0});
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(gen(), s, 0, 0, false, 100), 30.0);
}

TEST_F(UnitLimits, HeadDependentDischargeCurvesApply) {
  generator_.min_discharge = std::make_unique<XY>(std::vector<double>{50, 150}, std::vector<double>{11, 13}, 102, 108);
  generator_.max_discharge = std::make_unique<XY>(std::vector<double>{50, 150}, std::vector<double>{29, 27}, 102, 108);
  EXPECT_DOUBLE_EQ(TARQ_generator_min_discharge_at_head(gen(), sys_.get(), -1, 0, false, 100), 12.0);
  EXPECT_DOUBLE_EQ(TARQ_generator_max_discharge_at_head(gen(), sys_.get(), -1, 0, false, 100), 28.0);
  EXPECT_EQ(TARQ_generator_min_discharge_curve(gen(), 0), generator_.min_discharge.get());
  EXPECT_EQ(TARQ_generator_max_discharge_curve(gen(), 3), generator_.max_discharge.get());
}

TEST_F(UnitLimits, ClampedBestEfficiencyLetsTheLowerLimitWin) {
  EXPECT_EQ(TARQ_generator_best_efficiency_discharge(gen(), sys_.get(), 0, 0, false, 100), 20.0);
  generator_.min_q_constr = series({25});
  generator_.max_q_constr = series({15});
  EXPECT_EQ(TARQ_generator_best_efficiency_discharge(gen(), sys_.get(), 0, 0, true, 100), 25.0);
}

TEST_F(UnitProduction, BestEfficiencyBetweenTwoReferenceHeadsIsInterpolated) {
  generator_.turb_eff_curves = std::make_unique<XYN>();
  add_turbine_curve(80, {10, 18, 30}, {80, 90, 85});
  add_turbine_curve(120, {10, 22, 30}, {80, 91, 85});
  EXPECT_DOUBLE_EQ(TARQ_generator_best_efficiency_discharge(&generator_, sys_.get(), -1, 0, false, 100), 20.0);
  EXPECT_DOUBLE_EQ(TARQ_generator_best_efficiency_discharge(&generator_, sys_.get(), -1, 0, false, 130), 22.0);
  // A head that is no number (a tunnel's start height given as NaN reaches
  // here) lies beside no curve: an exception, where the lookup crashed.
  EXPECT_EQ(thrown_text([&] {
              TARQ_generator_best_efficiency_discharge(&generator_, sys_.get(), -1, 0, false, std::nan(""));
            }),
            "No XY curves found above or below ref value nan");
}

TEST_F(UnitProduction, AffinitySwitchMovesTheBestPointWithTheHead) {
  sys_->settings->universal_affinity_flag = -1;
  generator_.affinity_eq_flag = 1;
  EXPECT_EQ(TARQ_generator_uses_affinity(&generator_, sys_.get()), 1);
  EXPECT_DOUBLE_EQ(TARQ_generator_best_efficiency_discharge(&generator_, sys_.get(), -1, 0, false, 144), 24.0);
  sys_->settings->universal_affinity_flag = 0;
  EXPECT_EQ(TARQ_generator_uses_affinity(&generator_, sys_.get()), 0);
  EXPECT_DOUBLE_EQ(TARQ_generator_best_efficiency_discharge(&generator_, sys_.get(), -1, 0, false, 144), 20.0);
}

// A conversion kept over a loop (the best point's candidates) moves from
// head to head within and across the turbine curves' references, both ways
// and with the affinity law on and off: every value equals a fresh
// conversion's.
TEST_F(UnitProduction, AConversionKeptOverALoopGivesEveryFreshValue) {
  add_turbine_curve(80, {8, 18, 28}, {78, 89, 84});
  add_turbine_curve(120, {12, 22, 34}, {81, 92, 86});
  generator_.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 20, 60}, std::vector<double>{95, 97.5, 98.2},
                                                  104, 103);
  std::vector<double> heads;
  for (double h = 70.0; h <= 130.0; h += 3.7) heads.push_back(h);
  for (const double h : {80.0, 100.0, 120.0, 99.999, 100.001}) heads.push_back(h);
  for (const int affinity : {0, 1}) {
    sys_->settings->universal_affinity_flag = affinity;
    for (int direction = 0; direction < 2; ++direction) {
      GeneratorProduction kept(generator_, *sys_);
      for (std::size_t i = 0; i < heads.size(); ++i) {
        const double q = 9.0 + 0.37 * static_cast<double>(i % 50);
        EXPECT_EQ(kept.at(heads[i], q), TARQ_generator_production_from_discharge(&generator_, sys_.get(), heads[i], q))
            << "affinity " << affinity << " head " << heads[i] << " q " << q;
      }
      std::reverse(heads.begin(), heads.end());
    }
  }
}

TEST_F(UnitProduction, SinglePointCurve) {
  EXPECT_FALSE(TARQ_generator_has_single_point_curve(&generator_));
  generator_.turb_eff_curves = std::make_unique<XYN>();
  add_turbine_curve(100, {20}, {90});
  EXPECT_TRUE(TARQ_generator_has_single_point_curve(&generator_));
}

}  // namespace
