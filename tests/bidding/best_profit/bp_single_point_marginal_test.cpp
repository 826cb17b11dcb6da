// A combination that can run at one production only: its point still costs
// the water of its last MW, so the plant curve does not offer that
// production for nothing.
#include <gtest/gtest.h>

#include <vector>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_curve_run.h"
#include "core/values/xyt.h"
#include "tests/support/one_unit_bp_plant.h"

namespace bp_single_point_marginal_test {

using SinglePointMarginal = tarq_test::OneUnitBpPlant;

// G1 takes 1 m3/s more per MW at 10 MW: 10000 x 0.0036 = 36 per MWh.
TEST_F(SinglePointMarginal, TheOnlyPointOfACombinationKeepsItsMarginalCost) {
  BpPlantStep step;
  bp_build_candidate_combinations(station, step, 0, 0, 3, true);
  ASSERT_EQ(step.combinations.size(), 2u);
  for (int c = 0; c < 2; ++c) bp_compute_plant(&sys, station, step, c, 0, 0);
  const std::vector<BpPoint>& points = step.combinations[1].all_points;
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].production, 10.0, 1e-6);
  EXPECT_NEAR(points[0].marginal_cost, 36.0, 1e-6);
  EXPECT_NEAR(points[0].average_cost, 36.0, 1e-6);
  // Stopping pays off below (0 - 360 + 100) / (0 - 10) = 26; above it the
  // plant runs at 10 MW, from 36 on at its marginal cost.
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  const XY* curve = plant_p().best_profit_mc->find_time_index(0);
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->point_count(), 3);
  const double prices[] = {26.0, 26.0, 36.0};
  const double productions[] = {0.0, 10.0, 10.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(curve->y()[static_cast<std::size_t>(i)], prices[i], 1e-6) << i;
    EXPECT_NEAR(curve->x()[static_cast<std::size_t>(i)], productions[i], 1e-6) << i;
  }
}

}  // namespace bp_single_point_marginal_test
