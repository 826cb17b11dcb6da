// The neighbour searches and the walk of the plant curve over hand-made
// combinations, and the checks of a stored plant curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_curve_storing.h"
#include "bidding/best_profit/bp_neighbour_search.h"
#include "core/time/time_steps.h"
#include "core/values/xyt.h"
#include "records/market/market.h"
#include "tests/support/best_profit_plant.h"

namespace bp_plant_curve_walk_test {

// A point of combination k at index i: production, discharge, average and
// marginal cost, with G1 taking up to 14 MW and G2 the rest.
BpPoint walk_point(int k, int i, double p, double q, double ac, double mc) {
  BpPoint point;
  point.index = i;
  point.combination = k;
  point.production = p;
  point.discharge = q;
  point.average_cost = ac;
  point.marginal_cost = mc;
  point.generator_productions = {std::min(p, 14.0), std::max(0.0, p - 14.0)};
  point.needle_combinations = {0, 0};
  return point;
}

// The hand case: {} at 0 MW, {G1} from 10 to 14 MW at 36, {G1, G2} from 14
// to 22 MW; G1 stops for 100, G2 starts for 50; the plant runs G1 at 12 MW.
BpPlantStep walk_hand_case() {
  BpPlantStep step;
  step.combinations.resize(3);
  step.combinations[0].generators = {false, false};
  step.combinations[0].best_profit_points = {walk_point(0, 0, 0, 0, 0, 0)};
  step.combinations[0].start_cost_up = 0.0;
  step.combinations[1].generators = {true, false};
  step.combinations[1].best_profit_points = {walk_point(1, 0, 10, 10, 36, 36), walk_point(1, 1, 12, 12, 36, 36),
                                             walk_point(1, 2, 14, 14, 36, 36)};
  step.combinations[1].start_cost_up = 50.0;
  step.combinations[1].stop_cost_down = 100.0;
  step.combinations[2].generators = {true, true};
  step.combinations[2].best_profit_points = {walk_point(2, 0, 14, 15, 540.0 / 14.0, 36),
                                             walk_point(2, 1, 18, 19, 38, 36),
                                             walk_point(2, 2, 22, 24, 864.0 / 22.0, 45)};
  step.running_combination = 1;
  step.combinations[1].running_point = 1;
  return step;
}

struct WalkRow {
  double production, price, commitment;
};

class BpPlantCurveWalk : public tarq_test::BestProfitPlant {
 protected:
  BpPlantCurveWalk() {
    if (!sys.settings) sys.settings = std::make_unique<tarq_global_settings>();
  }

  std::vector<WalkRow> walk(int mode) { return walk_rows(walk_hand_case(), mode); }
  // The curve walked from the running point of G1.
  std::vector<WalkRow> walk_rows(BpPlantStep step, int mode) {
    const BpPoint running =
        step.combinations[1].best_profit_points[static_cast<std::size_t>(step.combinations[1].running_point)];
    bp_walk_plant_curve(&sys, station, 0, 0, step, running, mode);
    std::vector<WalkRow> rows;
    for (const BpPoint& p : step.plant_points) rows.push_back({p.production, p.marginal_cost, p.commitment_cost});
    return rows;
  }
};

void expect_rows(const std::vector<WalkRow>& got, const std::vector<WalkRow>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k].production, want[k].production, 1e-6) << what << " point " << k;
    EXPECT_NEAR(got[k].price, want[k].price, 1e-6) << what << " point " << k;
    EXPECT_NEAR(got[k].commitment, want[k].commitment, 1e-6) << what << " point " << k;
  }
}

// Down to {} at the break-even (0 - 360 + 100) / (0 - 10) = 26 with G1's
// stop cost, up to {G1, G2} at (864 - 504 + 50) / (22 - 14) = 51.25 with
// G2's start cost; the price steps at 10 and 14 MW.
TEST_F(BpPlantCurveWalk, TheHandCaseWalksDownAndUpFromTheRunningPoint) {
  expect_rows(walk(0),
              {{0, 26, 100}, {10, 26, 0}, {10, 36, 0}, {12, 36, 0}, {14, 36, 0}, {14, 51.25, 0}, {22, 51.25, 50}},
              "mode 0");
  // Mode 2 takes the direct neighbour below at its own price.
  const std::vector<WalkRow> direct = walk(2);
  expect_rows({direct.begin(), direct.begin() + 4}, {{0, 0, 100}, {10, 0, 0}, {10, 36, 0}, {12, 36, 0}}, "mode 2");
  sys.settings->bp_no_vertical_step = 1;
  expect_rows(walk(0), {{0, 26, 100}, {10, 36, 0}, {12, 36, 0}, {14, 36, 0}, {22, 51.25, 50}}, "no vertical step");
}

TEST_F(BpPlantCurveWalk, TheGeneratorSharesAndDischargesTravelWithThePoints) {
  BpPlantStep step = walk_hand_case();
  const BpPoint running = step.combinations[1].best_profit_points[1];
  bp_walk_plant_curve(&sys, station, 0, 0, step, running, 0);
  const BpPoint& top = step.plant_points.back();
  EXPECT_EQ(top.discharge, 24.0);
  EXPECT_EQ(top.generator_productions, (std::vector<double>{14.0, 8.0}));
  EXPECT_EQ(top.combination, 2);
  EXPECT_EQ(step.plant_points[5].index, -1);  // the price step at 14 MW
  // The searches changed the lists; the running point keeps its price.
  EXPECT_EQ(step.combinations[1].best_profit_points[1].marginal_cost, 36.0);
}

TEST_F(BpPlantCurveWalk, AMarketPriceStandsInForTheRunningPriceOnlyWithAMarket) {
  sys.settings->bp_ref_mc_from_market = 1;
  const std::vector<WalkRow> rows = walk(0);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[3].price, 36.0);
  // With a market the running point starts at its sale price of 40: the
  // walk down prices G1's points at 40 too, and the listed running point
  // gets its own price back afterwards.
  sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("Spot"));
  sys.markets.back()->sale_price = tarq_test::series({40, 40, 40, 40, 40, 40});
  BpPlantStep step = walk_hand_case();
  const BpPoint running = step.combinations[1].best_profit_points[1];
  bp_walk_plant_curve(&sys, station, 0, 0, step, running, 0);
  const auto at_running = std::find_if(step.plant_points.begin(), step.plant_points.end(),
                                       [](const BpPoint& p) { return p.index == 1 && p.combination == 1; });
  ASSERT_NE(at_running, step.plant_points.end());
  EXPECT_EQ(at_running->marginal_cost, 40.0);
  EXPECT_EQ(step.combinations[1].best_profit_points[1].marginal_cost, 36.0);
  // A market without a sale price gives 0.
  sys.markets.back()->sale_price.reset();
  step = walk_hand_case();
  bp_walk_plant_curve(&sys, station, 0, 0, step, running, 2);
  EXPECT_EQ(step.plant_points.front().marginal_cost, 0.0);
}

// The hand case with G1's flat stretch at 36 in five points, 10 to 14 MW,
// and the plant running at 12 MW.
BpPlantStep walk_long_flat_case() {
  BpPlantStep step = walk_hand_case();
  std::vector<BpPoint>& flat = step.combinations[1].best_profit_points;
  flat.clear();
  for (int i = 0; i < 5; ++i) flat.push_back(walk_point(1, i, 10 + i, 10 + i, 36, 36));
  step.combinations[1].running_point = 2;
  return step;
}

// Marginal and average costs are ratios of differences and carry float
// noise: the hand cases with every price and average cost moved by up to
// 1e-12 either way (their equal prices of 36 no longer equal) walk as the
// exact ones do, in every mode, the same on every machine. Along the
// flat stretch every point stays on the curve: no move earns more there.
TEST_F(BpPlantCurveWalk, PricesApartByFloatNoiseWalkAsEqualPrices) {
  std::mt19937 random(89);
  std::uniform_real_distribution<double> noise(-1e-12, 1e-12);
  const std::vector<WalkRow> long_flat = {{0, 26, 100}, {10, 26, 0},    {10, 36, 0},      {11, 36, 0},
                                          {12, 36, 0},  {13, 36, 0},    {14, 36, 0},      {14, 51.25, 0},
                                          {22, 51.25, 50}};
  expect_rows(walk_rows(walk_long_flat_case(), 0), long_flat, "exact, long flat stretch");
  for (const bool long_stretch : {false, true}) {
    for (const int mode : {0, 1, 2}) {
      const std::vector<WalkRow> exact = walk_rows(long_stretch ? walk_long_flat_case() : walk_hand_case(), mode);
      for (int trial = 0; trial < 200; ++trial) {
        BpPlantStep step = long_stretch ? walk_long_flat_case() : walk_hand_case();
        for (BpCombination& combination : step.combinations) {
        for (BpPoint& point : combination.best_profit_points) {
            point.marginal_cost += noise(random);
            point.average_cost += noise(random);
          }
        }
        const std::string what = std::string(long_stretch ? "long" : "hand") + " case, mode " +
                                 std::to_string(mode) + ", trial " + std::to_string(trial);
        expect_rows(walk_rows(step, mode), exact, what.c_str());
        if (HasFailure()) return;
      }
    }
  }
}

// With nowhere to walk, the curve is the running point itself: G1 at 12 MW
// and 12 m3/s, average and marginal cost 36, and no commitment cost (the
// start of the walk costs nothing, whatever the point carried); the
// combination's own list keeps its price.
TEST_F(BpPlantCurveWalk, TheOnlyPointOfTheOnlyCombinationIsTheWholeCurve) {
  BpPlantStep step;
  step.combinations.resize(1);
  step.combinations[0].generators = {true, false};
  BpPoint only = walk_point(0, 0, 12, 12, 36, 36);
  only.commitment_cost = 7.0;
  step.combinations[0].best_profit_points = {only};
  for (int mode : {0, 1, 2}) {
    step.plant_points.clear();
    bp_walk_plant_curve(&sys, station, 0, 0, step, step.combinations[0].best_profit_points[0], mode);
    ASSERT_EQ(step.plant_points.size(), 1u) << mode;
    const BpPoint& p = step.plant_points[0];
    EXPECT_EQ(p.combination, 0) << mode;
    EXPECT_EQ(p.index, 0) << mode;
    EXPECT_EQ(p.production, 12.0) << mode;
    EXPECT_EQ(p.discharge, 12.0) << mode;
    EXPECT_EQ(p.average_cost, 36.0) << mode;
    EXPECT_EQ(p.marginal_cost, 36.0) << mode;
    EXPECT_EQ(p.commitment_cost, 0.0) << mode;
    EXPECT_EQ(p.generator_productions, (std::vector<double>{12.0, 0.0})) << mode;
    EXPECT_EQ(p.needle_combinations, (std::vector<int>{0, 0})) << mode;
    EXPECT_EQ(step.combinations[0].best_profit_points[0].marginal_cost, 36.0) << mode;
  }
}

// Searches from B = (12 MW, ac 30, mc 40) among A = (10 MW, ac, mc) below
// and C = (14 MW, ac 32, mc 45) above, in one combination.
TEST(BpNeighbourSearch, SearchesWithinACombinationByMode) {
  struct Case {
    int mode;
    bool up;
    double a_ac, a_mc;
    int found;  // index or -1
    double price;
    bool flagged;
  };
  const Case cases[] = {
      {0, false, 30, 30, 0, 30, false},  // even move: A at its own price
      {0, false, 31, 30, 0, 25, true},   // losing move: break-even (310 - 360) / (10 - 12)
      {0, false, 30, 50, 0, 30, true},   // dear and losing: break-even too
      {1, false, 30, 30, -1, 0, false},  // cheaper than c: the walk stops
      {1, false, 30, 50, -1, 0, false},  // earns less than c at 40: none
      {1, false, 20, 50, 0, 40, false},  // earns more at c's price
      {2, false, 31, 50, 0, 40, false},  // the neighbour, at c's price
      {0, true, 30, 30, 2, 45, false},
      {1, true, 30, 30, 2, 45, false},
      {2, true, 30, 30, 2, 45, false},
  };
  for (const Case& c : cases) {
    BpPlantStep step;
    step.combinations.resize(1);
    step.combinations[0].generators = {true, false};
    step.combinations[0].best_profit_points = {walk_point(0, 0, 10, 10, c.a_ac, c.a_mc),
                                               walk_point(0, 1, 12, 12, 30, 40), walk_point(0, 2, 14, 14, 32, 45)};
    const BpPoint from = step.combinations[0].best_profit_points[1];
    bool flagged = false;
    bool needles = false;
    const BpPoint* found = c.up ? bp_point_above(step, from, c.mode, flagged, needles)
                                : bp_point_below(step, from, c.mode, flagged, needles);
    const std::string what = "mode " + std::to_string(c.mode) + (c.up ? " up" : " down") + " A " +
                             std::to_string(c.a_ac) + "/" + std::to_string(c.a_mc);
    if (c.found < 0) {
      EXPECT_EQ(found, nullptr) << what;
      continue;
    }
    ASSERT_NE(found, nullptr) << what;
    EXPECT_EQ(found->index, c.found) << what;
    EXPECT_NEAR(found->marginal_cost, c.price, 1e-9) << what;
    EXPECT_EQ(flagged, c.flagged) << what;
    EXPECT_FALSE(needles) << what;
    // From the first point nothing lies below, in any mode.
    EXPECT_EQ(bp_point_below(step, step.combinations[0].best_profit_points[0], c.mode, flagged, needles), nullptr);
  }
}

TEST(BpNeighbourSearch, SearchesInNeighbouringCombinations) {
  BpPlantStep step = walk_hand_case();
  BpPoint from = step.combinations[1].best_profit_points[0];  // 10 MW at 36
  // The point at 0 MW first takes c's price: moving there loses the stop cost.
  EXPECT_EQ(bp_point_in_lower_combination(step, from, 0, -1e20, 36), nullptr);
  EXPECT_EQ(step.combinations[0].best_profit_points[0].marginal_cost, 36.0);
  step.combinations[1].stop_cost_down = 0.0;
  from.production = 10.0;
  from.average_cost = 40.0;  // dearer than nothing: leaving pays
  EXPECT_EQ(bp_point_in_lower_combination(step, from, 0, -1e20, 36), &step.combinations[0].best_profit_points[0]);
  // In mode 2 the first lower point below c, whatever it earns.
  EXPECT_EQ(bp_point_in_lower_combination(step, from, 2, 0, 0), &step.combinations[0].best_profit_points[0]);
  // A lower combination whose points all lie above c gives none.
  BpPoint low = step.combinations[2].best_profit_points[0];
  low.production = 5.0;
  for (int mode : {0, 2}) EXPECT_EQ(bp_point_in_lower_combination(step, low, mode, -1e20, 1e20), nullptr) << mode;
  // The fallbacks price the extreme point at the break-even with the cost.
  BpPoint top = step.combinations[1].best_profit_points[2];
  ASSERT_NE(bp_step_to_higher_combination(step, top, 50.0), nullptr);
  EXPECT_DOUBLE_EQ(step.combinations[2].best_profit_points[2].marginal_cost, 51.25);
  EXPECT_EQ(bp_step_to_higher_combination(step, step.combinations[2].best_profit_points[0], 0.0), nullptr);
  EXPECT_EQ(bp_step_to_lower_combination(step, step.combinations[0].best_profit_points[0], 0.0), nullptr);
  // The move profit and margin of the hand case's top point at 51.25.
  EXPECT_DOUBLE_EQ(bp_move_profit(top, step.combinations[2].best_profit_points[2], 51.25, 50.0), 0.0);
  EXPECT_NEAR(bp_point_margin(step.combinations[2].best_profit_points[2]), (51.25 - 864.0 / 22.0) * 22.0, 1e-9);
}

// From the running point (12 MW at 36) of the hand case into the
// neighbouring combinations, by mode: below the bounds are -1e20 to 36,
// above 36 to 1e20; the stop cost down is 100, the start cost up 50.
TEST(BpNeighbourSearch, SearchesIntoNeighbouringCombinationsByMode) {
  struct Case {
    int mode;
    bool up;
    double top_price;     // marginal cost of {G1, G2} at 22 MW
    double found;         // production of the point found; -1 none
    double price;         // its price afterwards
  };
  const Case cases[] = {
      {0, false, 45, -1, 0},   // stopping to 0 MW at 36 loses the stop cost
      {1, false, 45, -1, 0},   // 0 MW earns no more than the running point
      {2, false, 45, 0, 0},    // the first point below, at its own lower price
      {0, true, 45, -1, 0},    // no point earns the start cost at its price
      {0, true, 60, 22, 60},   // at 60 the move to 22 MW earns 118
      {1, true, 45, 22, 45},   // 22 MW earns (45 - 39.27) x 22 at its price
      {2, true, 45, 14, 36},   // the first point above
      {3, true, 45, -1, 0},    // no such mode
  };
  for (const Case& c : cases) {
    BpPlantStep step = walk_hand_case();
    step.combinations[2].best_profit_points[2].marginal_cost = c.top_price;
    const BpPoint from = step.combinations[1].best_profit_points[1];
    const BpPoint* found = c.up ? bp_point_in_higher_combination(step, from, c.mode, 36.0, 1e20)
                                : bp_point_in_lower_combination(step, from, c.mode, -1e20, 36.0);
    const std::string what = "mode " + std::to_string(c.mode) + (c.up ? " up" : " down") + " top at " +
                             std::to_string(c.top_price);
    if (c.found < 0) {
      EXPECT_EQ(found, nullptr) << what;
      continue;
    }
    ASSERT_NE(found, nullptr) << what;
    EXPECT_EQ(found->production, c.found) << what;
    EXPECT_NEAR(found->marginal_cost, c.price, 1e-9) << what;
  }
}

class BpPlantCurveCheck : public BpPlantCurveWalk {
 protected:
  // Stores a plant curve of (production, price, average cost, G1's share)
  // at step 0, G2 taking the rest, and checks it.
  std::vector<std::string> check(const std::vector<std::vector<double>>& rows) {
    BpPlantStep step;
    for (const std::vector<double>& row : rows) {
      BpPoint point = walk_point(0, 0, row[0], row[0], row[2], row[1]);
      point.generator_productions = {row[3], 0.0};
      point.generator_discharges = {row[0], 0.0};
      step.plant_points.push_back(point);
    }
    bp_build_unit_combinations(&sys, station, step, 0, 0);
    const std::size_t before = printed(1235).size();
    bp_check_plant_curve(&sys, station, 0, 0);
    return {printed(1235).begin() + static_cast<std::ptrdiff_t>(before), printed(1235).end()};
  }
  static bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
      if (text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(BpPlantCurveCheck, EachKindOfFaultIsReportedOnce) {
  sys.time_resolution = tarq_test::uniform_axis(6, 4, 1, "20240101000000000");
  const std::string decreasing =
      "Invalid point in best profit curve at plant Station time step 0 20240101000000000 point 2 decreasing bp "
      "production 5.000000, should be >= 10.000000.\n";
  EXPECT_EQ(check({{0, 36, 36, 0}, {10, 36, 36, 10}, {5, 36, 36, 5}}), std::vector<std::string>{decreasing});
  // Falling twice is still one report.
  EXPECT_EQ(check({{0, 36, 36, 0}, {10, 36, 36, 10}, {5, 36, 36, 5}, {3, 36, 36, 3}}),
            std::vector<std::string>{decreasing});
  EXPECT_TRUE(check({{10, 36, 36, 9.95}}).empty());
  const std::vector<std::string> short_sum = check({{10, 36, 36, 9.8}});
  ASSERT_EQ(short_sum.size(), 1u);
  EXPECT_TRUE(mentions(short_sum, "point 0 gen_p_sum 9.800000 does not match plant p 10.000000."));
  BpPlantStep empty;
  bp_build_unit_combinations(&sys, station, empty, 0, 0);
  bp_check_plant_curve(&sys, station, 0, 0);
  EXPECT_TRUE(mentions(printed(1235), "point -1 no points in bp_curve."));
}

// Rising from 0 to 10 MW at 20 earns 200 for 360 of cost.
TEST_F(BpPlantCurveCheck, LosingMovesAreReportedOnlyInTheDefaultMode) {
  const std::vector<std::vector<double>> losing = {{0, 10, 0, 0}, {10, 20, 36, 10}};
  EXPECT_TRUE(mentions(check(losing),
                       "point 1 reg_profit_up -160.000000 is negative from prod 0.000000 to 10.000000 "
                       "(ref_prod=0.000000)."));
  // Below the reference production the move down is judged: giving up
  // 10 MW at 30 saves 200 of cost.
  unit_at(0).production = tarq_test::series({50, 50, 50, 50, 50, 50});
  const std::vector<std::vector<double>> losing_down = {{0, 30, 0, 0}, {10, 40, 20, 10}};
  EXPECT_TRUE(mentions(check(losing_down),
                       "point 1 reg_profit_down -100.000000 is negative from prod 10.000000 to 0.000000 "
                       "(ref_prod=50.000000)."));
  for (int mode : {1, 2}) {
    sys.settings->bp_mode = mode;
    EXPECT_TRUE(check(losing_down).empty()) << mode;
    unit_at(0).production.reset();
    EXPECT_TRUE(check(losing).empty()) << mode;
    unit_at(0).production = tarq_test::series({50, 50, 50, 50, 50, 50});
  }
}

}  // namespace bp_plant_curve_walk_test
