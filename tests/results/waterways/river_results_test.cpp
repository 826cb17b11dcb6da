// River results after a solve: flows from the river's columns, the gate
// that passes the flow, penalty costs, the physical flow over each step by
// Simpson's rule, and the water still in transit at the end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/river/river_hydraulics.h"
#include "records/river/river.h"
#include "results/waterways/river_results.h"
#include "tests/results/results_model.h"

namespace {

class RiverResults : public tarq_test::ResultsModel {
 protected:
  RiverResults() : river(*TARQ_river_create(&sys, "R")) {}

  // Flow and downstream flow columns for every step.
  void flows(const std::vector<double>& up, const std::vector<double>& down) {
    for (int t = 0; t < 3; ++t) {
      column(up[static_cast<size_t>(t)], lp_col::kRiverUpstreamFlow, t, 0, river.index);
      column(down[static_cast<size_t>(t)], lp_col::kRiverDownstreamFlow, t, 0, river.index);
    }
  }
  // A bed 10 m wide at its bottom (100 m) and 20 m at 2 m depth, below a
  // reservoir whose levels are given per point.
  tarq_reservoir& bed_below(std::initializer_list<double> levels) {
    river.upstream_elevation = 100.0;
    river.width_depth_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{10.0, 0.0}, {20.0, 2.0}},
                                                   -1, -1);
    tarq_reservoir& above = reservoir("Above");
    above.head = series(levels);
    river.upstream_reservoir = &above;
    return above;
  }

  tarq_river& river;
};

TEST_F(RiverResults, FlowsGateAtTheBottomAndDelayedWaterWithHistory) {
  river.upstream_elevation = 50.0;
  river.delayed_water_vol_from_historic_flow = 0.25;
  flows({10.0, 20.0, 30.0}, {5.0, 15.0, 25.0});
  TARQ_river_results(&sys, x(), 0);
  EXPECT_EQ(values(river.flow), (std::vector<double>{10.0, 20.0, 30.0}));
  EXPECT_EQ(values(river.downstream_flow), (std::vector<double>{5.0, 15.0, 25.0}));
  EXPECT_EQ(values(river.physical_flow), (std::vector<double>{10.0, 20.0, 30.0}));  // no level description
  EXPECT_EQ(values(river.gate_position), (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(values(river.gate_height), (std::vector<double>{50.0, 50.0, 50.0}));
  EXPECT_EQ(values(river.solver_gate_height), (std::vector<double>{50.0, 50.0, 50.0}));
  EXPECT_EQ(river.delayed_water_vol, 0.25);

  column(0.5, lp_col::kRiverDelayedWater, 0, river.index);
  column(51.5, lp_col::kRiverApproximateGateHeight, 1, 0, river.index);
  TARQ_river_results(&sys, x(), 0);
  EXPECT_EQ(river.delayed_water_vol, 0.75);
  EXPECT_EQ(values(river.solver_gate_height), (std::vector<double>{50.0, 51.5, 50.0}));
}

TEST_F(RiverResults, PenaltyCostsAndThePeakAtTheLastLargestFlow) {
  const int r = river.index;
  flows({-30.0, 10.0, 30.0}, {0.0, 0.0, 0.0});
  costed(2.0, 3.0, lp_col::kRiverMinFlowPenalty, 0, 0, r);
  costed(1.0, 4.0, lp_col::kRiverMaxFlowPenalty, 1, 0, r);
  costed(1.0, 5.0, lp_col::kRiverRampUpPenalty, 2, 0, r);
  costed(2.0, 1.0, lp_col::kRiverRampDownPenalty, 2, 0, r);
  costed(1.0, 2.0, lp_col::kRiverGateRampingPenalty, 1, 0, 1, r);
  costed(1.0, 7.0, lp_col::kRiverGateRampingPenalty, 1, 0, 0, r);
  costed(3.0, 1.0, lp_col::kRiverGateAdjustment, 0, 0, r);
  costed(1.0, 6.0, lp_col::kRiverFlowSchedulePenalty, 2, 0, 1, r);
  costed(2.0, 6.0, lp_col::kRiverFlowSchedulePenalty, 2, 0, 0, r);
  column(30.0, lp_col::kRiverPeakFlow, 0, r);
  costed(10.0, 2.0, lp_col::kRiverPeakFlowSeg, 0, r, 0);
  costed(5.0, 4.0, lp_col::kRiverPeakFlowSeg, 0, r, 1);
  // A flow cost counts only where the river has one: the column alone is
  // not read.
  costed(30.0, 1.0, lp_col::kRiverAbsFlow, 2, 0, r);
  TARQ_river_results(&sys, x(), 0);
  EXPECT_EQ(values(river.min_flow_penalty), (std::vector<double>{6.0, 0.0, 0.0}));
  EXPECT_EQ(values(river.max_flow_penalty), (std::vector<double>{0.0, 4.0, 0.0}));
  EXPECT_EQ(values(river.ramping_up_penalty), (std::vector<double>{0.0, 0.0, 5.0}));
  EXPECT_EQ(values(river.ramping_down_penalty), (std::vector<double>{0.0, 0.0, 2.0}));
  EXPECT_EQ(values(river.gate_ramping_penalty), (std::vector<double>{0.0, 9.0, 0.0}));
  EXPECT_EQ(values(river.gate_adjustment_penalty), (std::vector<double>{3.0, 0.0, 0.0}));
  EXPECT_EQ(values(river.flow_schedule_penalty), (std::vector<double>{0.0, 0.0, 18.0}));
  EXPECT_EQ(values(river.peak_flow_penalty), (std::vector<double>{0.0, 0.0, 40.0}));
  EXPECT_EQ(values(river.flow_penalty), (std::vector<double>{0.0, 0.0, 0.0}));

  river.flow_cost_const = 1.0;
  TARQ_river_results(&sys, x(), 0);
  EXPECT_EQ(values(river.flow_penalty), (std::vector<double>{0.0, 0.0, 30.0}));
  river.flow_cost_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, 1.0}}, -1, -1);
  costed(20.0, 0.5, lp_col::kRiverAbsFlowSeg, 2, 0, r, 0);
  costed(10.0, 2.0, lp_col::kRiverAbsFlowSeg, 2, 0, r, 1);
  TARQ_river_results(&sys, x(), 0);
  EXPECT_EQ(values(river.flow_penalty), (std::vector<double>{0.0, 0.0, 30.0}));
}

TEST_F(RiverResults, PhysicalFlowBySimpsonsRuleOverTheLevelsOfEachStep) {
  bed_below({100.5, 101.5, 101.5, 100.0});
  flows({1.0, 2.0, 3.0}, {0.0, 0.0, 0.0});
  TARQ_river_results(&sys, x(), 0);
  const auto q = [this](double level) { return river_flow_from_levels(river, level, 100.0); };
  const std::vector<double> physical = values(river.physical_flow);
  EXPECT_DOUBLE_EQ(physical[0], (q(100.5) + 4.0 * q(101.0) + q(101.5)) / 6.0);
  EXPECT_DOUBLE_EQ(physical[1], q(101.5));
  EXPECT_DOUBLE_EQ(physical[2], (q(101.5) + 4.0 * q(100.75) + q(100.0)) / 6.0);

  // Over a submerged weir the level below counts: from 101.5 m above to
  // 101.0 m below the flow is reduced, and it runs back up where the level
  // below is the higher one.
  tarq_reservoir& below = reservoir("Below");
  below.head = series({101.0, 101.0, 101.0, 102.0});
  river.downstream_reservoir = &below;
  river.submerged_weir = 1;
  TARQ_river_results(&sys, x(), 0);
  const auto weir = [this](double up, double down) { return river_submerged_weir_flow(river, up, down, 100.0); };
  EXPECT_DOUBLE_EQ(values(river.physical_flow)[1], weir(101.5, 101.0));
  EXPECT_LT(values(river.physical_flow)[1], q(101.5));
  EXPECT_DOUBLE_EQ(values(river.physical_flow)[2],
                   (weir(101.5, 101.0) + 4.0 * weir(100.75, 101.5) + weir(100.0, 102.0)) / 6.0);
  EXPECT_LT(values(river.physical_flow)[2], 0.0);

  // Delta-head curves take precedence.
  below.head = series({99.5, 99.5, 99.5, 99.5});
  river.delta_head_ref_down_flow_curve = std::make_unique<XYN>();
  auto line = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 10.0}}, -1, -1);
  river.delta_head_ref_down_flow_curve->add(std::move(line));
  TARQ_river_results(&sys, x(), 0);
  EXPECT_DOUBLE_EQ(values(river.physical_flow)[0], 15.0);  // linear in the mean difference of 1.5 m
}

TEST_F(RiverResults, AnOptimisedGatePassesTheSolvedFlowAtTheMixedLevel) {
  bed_below({102.0, 103.0, 103.0, 103.0});
  river.gate_opening_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 2.0}},
                                                   -1, -1);
  river.gate_opening_schedule = series({1e40, 0.25, 1e40});
  river.implicit_factor = 1.0;  // the level at the end of the step
  const double through_one_metre = river_flow_from_levels(river, 103.0, 101.0);
  flows({through_one_metre, 99.0, 0.0}, {0.0, 0.0, 0.0});
  TARQ_river_results(&sys, x(), 0);
  const std::vector<double> height = values(river.gate_height);
  EXPECT_NEAR(height[0], 101.0, 1e-3);
  EXPECT_NEAR(values(river.gate_position)[0], 0.5, 1e-3);
  EXPECT_DOUBLE_EQ(height[1], 100.5);  // scheduled
  EXPECT_DOUBLE_EQ(values(river.gate_position)[1], 0.25);
  EXPECT_DOUBLE_EQ(height[2], 102.0);  // no flow: the gate at its highest
  // The physical flow over the gate's crest.
  EXPECT_DOUBLE_EQ(values(river.physical_flow)[1], river_flow_from_levels(river, 103.0, 100.5));
}

}  // namespace
