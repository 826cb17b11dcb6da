// The best split of a discharge over the free units' marginal curves, and
// the settings that switch dynamic PQ segmentation.
#include <gtest/gtest.h>

#include <vector>

#include "core/settings/global_settings.h"
#include "objects/commitment/best_split.h"
#include "objects/pq_curve/dynamic_pq_segmentation.h"
#include "tests/objects/production_model.h"

namespace {

// Two free units with the same straight marginal curve, one segment per m3/s.
BestSplit two_equal_units(double value_a, double value_b) {
  BestSplit split;
  split.free = {true, true};
  split.start = {0.0, 0.0};
  split.turn_off = {0.5, 0.5};
  split.curves.resize(2);
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i <= kMarginalSegments; ++i) {
      split.curves[k].discharge[i] = i;
      split.curves[k].value[i] = k == 0 ? value_a : value_b;
    }
  }
  return split;
}

TEST(BestSplit, MarginalTiesAlternateLessDischargeFirst) {
  struct Case {
    double value_b;
    double target;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {-1.0, 3.5, {2.0, 1.5}},       // equal: the first unit, then the one with less water, in turn
      {-1.0005, 3.5, {2.0, 1.5}},   // within less_distribution_eps: still in turn
      {-1.01, 3.5, {0.0, 3.5}},      // clearly cheaper: the second takes it all
  };
  for (const Case& c : cases) {
    double q[2] = {};
    TARQ_best_split(two_equal_units(-1.0, c.value_b), c.target, 0.001, q);
    EXPECT_EQ(std::vector<double>(q, q + 2), c.expected) << c.value_b;
  }
}

TEST(BestSplit, TooLittleWaterScalesTheMinimaDownAndStopsUnitsAtTheirTurnOffLimit) {
  BestSplit split = two_equal_units(-1.0, -1.0);
  split.start = {4.0, 0.8};
  split.free_minimum = 4.8;
  split.turn_off = {0.5, 0.5};
  double q[2] = {};
  TARQ_best_split(split, 2.4, 0.001, q);
  EXPECT_EQ(std::vector<double>(q, q + 2), (std::vector<double>{2.0, 0.0}));
  // No target: the starts stand.
  TARQ_best_split(split, 0.0, 0.001, q);
  EXPECT_EQ(std::vector<double>(q, q + 2), (std::vector<double>{4.0, 0.8}));
}

class DynamicSegmentation : public ProductionModel {};

TEST_F(DynamicSegmentation, ThePlantSeriesSwitchesItPerStep) {
  tarq_plant& p = plant("P");
  p.dyn_mip_pq_seg_flag = series({0.0, 1.0});
  p.dyn_pq_seg_flag = series({1.0, 0.0});
  EXPECT_FALSE(TARQ_dynamic_pq_segmentation(&sys, p, 0, 0));
  EXPECT_TRUE(TARQ_dynamic_pq_segmentation(&sys, p, 1, 0));
  sys.settings->plant_code = 2;
  EXPECT_TRUE(TARQ_dynamic_pq_segmentation(&sys, p, 0, 0));
  EXPECT_FALSE(TARQ_dynamic_pq_segmentation(&sys, p, 1, 0));
}

}  // namespace
