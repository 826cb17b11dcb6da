// Load distribution within a unit combination on the two-unit plant: which
// generator takes the slices, bounds, the head the others lose, and the
// raise with its verification.
#include "bidding/best_profit/bp_load_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bidding/best_profit/bp_plant_model.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/needle/needle_combination.h"
#include "tests/support/best_profit_plant.h"

namespace {

class BpLoadDistribution : public tarq_test::BestProfitPlant {
 protected:
  // Raises the combination from (P, q) to the target within lo and hi.
  bool raise(const BpCombination& combination, double target, std::vector<double> lo, std::vector<double> hi) {
    return bp_comb_raise_production(&sys, station, 0, 0, combination, P, target, -1.0, needles, q, heads, ratios, lo,
                                    hi, marginal);
  }
  bool raise(double target) { return raise(both_units(), target, {10.0, 4.0}, {14.0, 8.0}); }

  std::vector<double> P{10.0, 4.0};
  std::vector<double> q{10.0, 5.0};
  std::vector<double> heads = std::vector<double>(2);
  std::vector<double> ratios = std::vector<double>(2);
  std::vector<int> needles{-1, -1};
  double marginal = -1.0;
};

// G1 needs less water per MW, so it takes every slice up to its bound; then
// G2 takes the rest; beyond both bounds nothing moves.
TEST_F(BpLoadDistribution, SlicesGoToTheGeneratorOfLeastWaterPerMegawatt) {
  ASSERT_TRUE(raise(18.0));
  EXPECT_NEAR(P[0], 14.0, 1e-6);
  EXPECT_NEAR(P[1], 4.0, 1e-9);
  EXPECT_NEAR(q[0], 14.0, 1e-3);
  EXPECT_NEAR(q[1], 5.0, 1e-3);
  EXPECT_NEAR(marginal, 1.0, 1e-9);
  EXPECT_NEAR(heads[0], 125.0, 1e-12);

  ASSERT_TRUE(raise(22.0));
  EXPECT_NEAR(P[0], 14.0, 1e-6);
  EXPECT_NEAR(P[1], 8.0, 1e-6);
  EXPECT_NEAR(q[1], 10.0, 1e-3);
  EXPECT_NEAR(marginal, 1.25, 1e-9);

  const std::vector<double> before_P = P;
  const std::vector<double> before_q = q;
  EXPECT_FALSE(raise(30.0));
  EXPECT_EQ(P, before_P);
  EXPECT_EQ(q, before_q);
}

TEST_F(BpLoadDistribution, NothingToAddStillVerifies) {
  ASSERT_TRUE(raise(14.0));
  EXPECT_NEAR(P[0], 10.0, 1e-9);
  EXPECT_NEAR(P[1], 4.0, 1e-9);
  EXPECT_NEAR(q[1], 5.0, 1e-3);
  EXPECT_NEAR(marginal, 1.0, 1e-9);
}

// With a main loss of 0.001 s2/m5 at 60 m3/s the heads are 121.4 m. G2 runs
// at its largest discharge, and G1 (up to 10.5 m3/s) can take one slice of
// 0.35 MW only. G2 cannot make up the head that slice costs it: it loses
// D = 0.35 x (dP2 / dP1) x 1.5 and G1's slice shrinks by as much.
TEST_F(BpLoadDistribution, AGeneratorAtItsLargestDischargeGivesUpWhatItLoses) {
  station_plant().main_loss = {0.001};
  unit_at(0).turb_eff_curves = std::make_unique<XYN>();
  unit_at(0).turb_eff_curves->add(
      std::make_unique<XY>(std::vector<double>{5.0, 10.5}, std::vector<double>{80.0, 80.0}, 108, 103, 125.0));
  check_turb_eff_curves(&sys);
  std::vector<double> productions{9.712, 38.848};
  std::vector<double> flows{10.0, 50.0};
  std::vector<double> raised(2);
  const std::vector<double> lo{0.0, 0.0};
  const std::vector<double> hi{100.0, 100.0};
  bp_comb_distribute_load(&sys, station, 0, 0, both_units(), productions, 35.0, flows, ratios, raised, needles, lo, hi,
                          marginal);
  const double loss = -0.020967032106905956;
  EXPECT_NEAR(raised[1], 38.848 + loss, 1e-9);
  EXPECT_EQ(flows[1], 50.0);
  EXPECT_NEAR(raised[0], 9.712 + 0.35 + loss, 1e-9);
  EXPECT_NEAR(flows[0], 10.342176088600432, 1e-9);
  EXPECT_NEAR(marginal, 1.083204866175256, 1e-9);
}

// A plan with an unphysical intake leaves the plant a gross head below
// zero, where the productions stand at their lower bounds on no discharge
// (the inverse gives 0 m3/s at a head of 0 m or less) and a step of
// 0.01 m3/s gains nothing. Such a generator takes no slice, whatever is
// asked, instead of a slice divided by its zero gain, whose NaN ended
// "create bp_curves".
TEST_F(BpLoadDistribution, AGeneratorWhoseStepGainsNothingTakesNoSlice) {
  station_plant().gross_head = tarq_test::series({-5.0});
  const std::vector<double> lo{10.0, 4.0};
  const std::vector<double> hi{14.0, 8.0};
  for (const double asked : {0.0, 2.0}) {
    std::vector<double> productions{10.0, 4.0};
    std::vector<double> flows{0.0, 0.0};
    std::vector<double> raised(2);
    bp_comb_distribute_load(&sys, station, 0, 0, both_units(), productions, asked, flows, ratios, raised, needles, lo,
                            hi, marginal);
    EXPECT_EQ(raised, productions) << asked;
    EXPECT_EQ(flows, (std::vector<double>{0.0, 0.0})) << asked;
    EXPECT_FALSE(std::isnan(marginal)) << asked;
  }
}

// One generator alone takes the whole increase in 100 slices of 1/100,
// 1/99, ... of what remains, each turned into water at the slope where it
// starts (worked out by hand: 30.21071 m3/s, against 30.21263 for the exact
// inverse and 30.22 for a single slice).
TEST_F(BpLoadDistribution, ASingleGeneratorTakesEverySlice) {
  station_plant().main_loss = {0.001};
  BpCombination only_g1;
  only_g1.generators = {true, false};
  std::vector<double> productions{0.008 * 124.9 * 10.0, 0.0};
  std::vector<double> flows{10.0, 0.0};
  std::vector<double> raised(2);
  const std::vector<double> lo{0.0, 0.0};
  const std::vector<double> hi{100.0, 100.0};
  bp_comb_distribute_load(&sys, station, 0, 0, only_g1, productions, 20.0, flows, ratios, raised, needles, lo, hi,
                          marginal);
  EXPECT_NEAR(raised[0], 29.992, 1e-9);
  EXPECT_NEAR(flows[0], 30.21070941138693, 1e-7);
  EXPECT_EQ(raised[1], 0.0);
}

// A generator below its lower bound: the earlier operating point (10, 3) MW
// lifted by the 1 MW the combination has gained since, (10, 4) MW at
// 15 m3/s, needs less water per MW than the present 14 m3/s for 12 MW, and
// becomes the start; the 2 MW asked are then reached already.
TEST_F(BpLoadDistribution, AnEarlierPointWithLessWaterPerMegawattIsTheStart) {
  BpCombination combination = both_units();
  BpPoint earlier;
  earlier.production = 13.0;
  earlier.generator_productions = {10.0, 3.0};
  earlier.generator_discharges = {10.0, 3.75};
  BpPoint last = earlier;
  last.production = 14.0;
  combination.all_points = {earlier, last};
  std::vector<double> productions{10.0, 2.0};
  std::vector<double> flows{10.0, 4.0};
  std::vector<double> raised(2);
  const std::vector<double> lo{0.0, 3.0};
  const std::vector<double> hi{50.0, 50.0};
  bp_comb_distribute_load(&sys, station, 0, 0, combination, productions, 2.0, flows, ratios, raised, needles, lo, hi,
                          marginal);
  EXPECT_EQ(productions, (std::vector<double>{10.0, 4.0}));
  EXPECT_EQ(raised, (std::vector<double>{10.0, 4.0}));
  EXPECT_NEAR(flows[1], 5.0, 1e-3);
  // An earlier point outside the bounds leaves the start alone.
  productions = {10.0, 2.0};
  flows = {10.0, 4.0};
  const std::vector<double> tight{0.0, 3.5};
  bp_comb_distribute_load(&sys, station, 0, 0, combination, productions, 2.0, flows, ratios, raised, needles, tight,
                          hi, marginal);
  EXPECT_EQ(productions, (std::vector<double>{10.0, 2.0}));
  EXPECT_NEAR(raised[0] + raised[1], 14.0, 1e-9);
}

}  // namespace

namespace {

class BpNeedleLimits : public tarq_test::BestProfitPlant {};

// The limits of an assignment are the discharge limits' productions,
// narrowed by the generators' own production limits; the discharges of the
// smallest productions are returned.
TEST_F(BpNeedleLimits, AssignmentLimitsKeepDischargeAndProductionLimits) {
  unit_at(1).p_max = 30.0;
  BpCombination combination = both_units();
  combination.needle_assignments = {{0, 0}};
  const std::vector<std::vector<double>> starts =
      bp_comb_needle_limits(&sys, combination, station, 0, 0);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0][0], 10.0, 1e-3);
  EXPECT_NEAR(starts[0][1], 5.0, 1e-3);
  EXPECT_NEAR(combination.generator_min_production[0][1], 4.0, 1e-9);
  EXPECT_NEAR(combination.generator_max_production[0][0], 50.0, 1e-9);
  EXPECT_NEAR(combination.generator_max_production[0][1], 30.0, 1e-9);
  EXPECT_NEAR(combination.assignment_min_production[0], 14.0, 1e-9);
  EXPECT_NEAR(combination.assignment_max_production[0], 80.0, 1e-9);
}

}  // namespace

namespace {

// G1 as a Pelton generator of two needle combinations, 10 to 20 m3/s at 80 %
// and 20 to 50 m3/s at 90 %: each needle assignment has its own limits, and the
// needle combination it runs in is selected again afterwards.
TEST_F(BpNeedleLimits, EachNeedleAssignmentHasItsOwnLimits) {
  tarq_generator& pelton = pelton_g1();
  BpCombination combination = both_units();
  combination.has_needle_generators = true;
  combination.needle_assignments = {{0, 0}, {1, 0}};
  TARQ_generator_select_needle_comb(pelton, 0);
  const std::vector<std::vector<double>> starts = bp_comb_needle_limits(&sys, combination, station, 0, 0);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[1][0], 20.0, 1e-3);
  EXPECT_NEAR(combination.assignment_min_production[0], 14.0, 1e-6);
  EXPECT_NEAR(combination.assignment_max_production[0], 60.0, 1e-6);
  EXPECT_NEAR(combination.assignment_min_production[1], 22.5 + 4.0, 1e-6);
  EXPECT_NEAR(combination.assignment_max_production[1], 56.25 + 40.0, 1e-6);
  EXPECT_EQ(pelton.selected_needle_comb, 0);
  EXPECT_EQ(pelton.turb_eff_curves->curve(0).y().front(), 80.0);
  // Its best efficiency counts the needle combinations' curves, the lent
  // one's too.
  EXPECT_DOUBLE_EQ(bp_unit_best_efficiency(pelton), 0.9);
  TARQ_generator_select_needle_comb(pelton, 1);
  EXPECT_DOUBLE_EQ(bp_unit_best_efficiency(pelton), 0.9);
}

}  // namespace
