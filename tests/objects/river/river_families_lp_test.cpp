// The optional families on a river's upstream flow: minimum and maximum
// flow with penalties, ramping (from the past flow at step 0), the priced
// peak flow, the flow cost by curve or constant, the flow schedule and the
// merging of steps into blocks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "tests/objects/river/river_program.h"

namespace {

using namespace tarq_test;

class RiverFamilies : public RiverProgram {
 protected:
  // Steps of 2 h, 1 h and 1 h.
  RiverFamilies() { set_axis({120, 60, 60}, 3); }
  int row(LpRowKind<3> kind, int t, int r = 0) { return lp().find(kind, t, 0, r); }
  int column(LpColumnKind<3> kind, int t, int r = 0) { return lp().find(kind, t, 0, r); }
  double cost(int column) { return matrix().get_cost(column); }
};

// Minimum rows where the flag is on, maximum rows from `max_flow` where its
// flag is on and else from `max_flow_const`; each penalty costs its series,
// or the setting without one, per hour of the step.
TEST_F(RiverFamilies, MinAndMaxFlowWithPenaltiesPerHour) {
  sys.settings->river_flow_penalty_cost = 7.0;
  tarq_river& limited = river("Limited");
  limited.min_flow = series({5.0, 6.0, 7.0});
  limited.min_flow_flag = series({1.0, 0.0, 1.0});
  limited.min_flow_penalty_cost = series({100.0, 200.0, 300.0});
  limited.max_flow_const = 50.0;
  tarq_river& flagged = river("Flagged");
  flagged.max_flow = series({40.0, 41.0, 42.0});
  flagged.max_flow_flag = series({1.0, 0.0, 1.0});
  flagged.max_flow_const = 50.0;
  build();
  EXPECT_EQ(row(lp_row::kRiverMinFlow, 1), -1);
  for (int t : {0, 2}) {
    SCOPED_TRACE(t);
    const int minimum = row(lp_row::kRiverMinFlow, t);
    EXPECT_EQ(matrix().get_row_sense(minimum), 'G');
    EXPECT_EQ(matrix().get_rhs(minimum), 5.0 + t);
    const int penalty = column(lp_col::kRiverMinFlowPenalty, t);
    expect_terms(minimum, {{u(t), 1.0}, {penalty, 1.0}});
    EXPECT_EQ(cost(penalty), t == 0 ? 200.0 : 300.0);
  }
  const double hours[] = {2.0, 1.0, 1.0};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int maximum = row(lp_row::kRiverMaxFlow, t);
    EXPECT_EQ(matrix().get_row_sense(maximum), 'L');
    EXPECT_EQ(matrix().get_rhs(maximum), 50.0);
    const int penalty = column(lp_col::kRiverMaxFlowPenalty, t);
    expect_terms(maximum, {{u(t), 1.0}, {penalty, -1.0}});
    EXPECT_EQ(cost(penalty), 7.0 * hours[t]);
    EXPECT_EQ(matrix().get_ub(penalty), 1e20);
  }
  EXPECT_EQ(matrix().get_rhs(row(lp_row::kRiverMaxFlow, 0, 1)), 40.0);
  EXPECT_EQ(row(lp_row::kRiverMaxFlow, 1, 1), -1);  // the series' flag is off; the constant does not step in
  EXPECT_EQ(matrix().get_rhs(row(lp_row::kRiverMaxFlow, 2, 1)), 42.0);
  EXPECT_EQ(program_fault(), "");
}

// Ramping bounds the change from the previous step by the earlier step's
// hours x `ramp_scale_factor` x the limit. Step 0 has rows only with a past
// flow, against its mean over the first step's hours before the start.
TEST_F(RiverFamilies, RampingFromThePreviousStepOrThePastFlow) {
  sys.settings->ramp_scale_factor = 1.5;
  sys.settings->gate_ramp_penalty_cost = 9.0;
  for (const char* name : {"NoPast", "Past"}) {
    tarq_river& r = river(name);
    r.ramping_up = series({2.0, 3.0, 4.0});
    r.ramping_up_penalty_cost = series({11.0, 11.0, 11.0});
    r.ramping_down = series({1.0, 1.0, 1.0});
  }
  tarq_river& past = *TARQ_river_find(&sys, "Past");
  past.past_upstream_flow = series({0.0});
  past.past_upstream_flow->set_history({-240, -60}, {10.0, 20.0});
  build();
  EXPECT_EQ(row(lp_row::kRiverRampingUp, 0, 0), -1);
  EXPECT_EQ(row(lp_row::kRiverRampingDown, 0, 0), -1);
  // Up: 2 h x 1.5 x 3 after the 2-hour step 0, 1 h x 1.5 x 4 after step 1.
  const int up1 = row(lp_row::kRiverRampingUp, 1);
  expect_terms(up1, {{u(1), 1.0}, {u(0), -1.0}, {column(lp_col::kRiverRampUpPenalty, 1), -1.0}});
  EXPECT_EQ(matrix().get_row_sense(up1), 'L');
  EXPECT_EQ(matrix().get_rhs(up1), 9.0);
  EXPECT_EQ(matrix().get_rhs(row(lp_row::kRiverRampingUp, 2)), 6.0);
  EXPECT_EQ(cost(column(lp_col::kRiverRampUpPenalty, 1)), 11.0);
  const int down1 = row(lp_row::kRiverRampingDown, 1);
  expect_terms(down1, {{u(1), 1.0}, {u(0), -1.0}, {column(lp_col::kRiverRampDownPenalty, 1), 1.0}});
  EXPECT_EQ(matrix().get_row_sense(down1), 'G');
  EXPECT_EQ(matrix().get_rhs(down1), -3.0);
  EXPECT_EQ(cost(column(lp_col::kRiverRampDownPenalty, 1)), 9.0);
  // The past flow's mean over the 2 h before the start is 15.
  const int up0 = row(lp_row::kRiverRampingUp, 0, 1);
  expect_terms(up0, {{u(0, 1), 1.0}, {column(lp_col::kRiverRampUpPenalty, 0, 1), -1.0}});
  EXPECT_EQ(matrix().get_rhs(up0), 15.0 + 2.0 * 1.5 * 2.0);
  EXPECT_EQ(matrix().get_rhs(row(lp_row::kRiverRampingDown, 0, 1)), 15.0 - 2.0 * 1.5 * 1.0);
  EXPECT_EQ(program_fault(), "");
}

// The peak flow is at least |u(t)| at every step and is the sum of the
// segments of its cost curve; a curve of one point has one unbounded
// segment at its cost.
TEST_F(RiverFamilies, PeakFlowThroughItsCostSegments) {
  river("One").peak_flow_cost_curve = points({{0.0, 40.0}});
  river("Three").peak_flow_cost_curve = points({{0.0, 1.0}, {10.0, 2.0}, {25.0, 5.0}});
  build();
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const int peak = lp().find(lp_col::kRiverPeakFlow, 0, r);
    std::map<int, double> sum{{peak, 1.0}};
    for (int k = 0; k < (r == 0 ? 1 : 3); ++k) sum[lp().find(lp_col::kRiverPeakFlowSeg, 0, r, k)] = -1.0;
    expect_terms(lp().find(lp_row::kRiverPeakFlowSum307, 0, r), sum);
    for (int t = 0; t < 3; ++t) {
      expect_terms(lp().find(lp_row::kRiverPeakFlowSum308, t, 0, r, 1), {{peak, 1.0}, {u(t, r), -1.0}});
      expect_terms(lp().find(lp_row::kRiverPeakFlowSum308, t, 0, r, 0), {{peak, 1.0}, {u(t, r), 1.0}});
      EXPECT_EQ(matrix().get_row_sense(lp().find(lp_row::kRiverPeakFlowSum308, t, 0, r, 0)), 'G');
    }
  }
  const int one = lp().find(lp_col::kRiverPeakFlowSeg, 0, 0, 0);
  EXPECT_EQ(cost(one), 40.0);
  EXPECT_EQ(matrix().get_ub(one), 1e20);
  const double widths[] = {10.0, 15.0, 1e20};
  const double costs[] = {1.0, 2.0, 5.0};
  for (int k = 0; k < 3; ++k) {
    const int segment = lp().find(lp_col::kRiverPeakFlowSeg, 0, 1, k);
    EXPECT_EQ(matrix().get_ub(segment), widths[k]) << k;
    EXPECT_EQ(cost(segment), costs[k]) << k;
  }
  EXPECT_EQ(program_fault(), "");
}

// The flow cost curve wins over the `flow_cost` series, which wins over
// `flow_cost_const`; every cost is per hour of the step, the curve's scaled
// by `cost_curve_scaling`.
TEST_F(RiverFamilies, FlowCostByCurveElseSeriesElseConstant) {
  tarq_river& by_curve = river("Curve");
  by_curve.flow_cost_curve = points({{0.0, 3.0}, {20.0, 6.0}});
  by_curve.cost_curve_scaling = series({2.0, 2.0, 2.0});
  tarq_river& by_series = river("Series");
  tarq_river& by_constant = river("Constant");
  for (tarq_river* r : {&by_curve, &by_series, &by_constant}) r->flow_cost_const = 0.5;
  for (tarq_river* r : {&by_curve, &by_series}) r->flow_cost = series({8.0, 8.0, 8.0});
  build();
  const double hours[] = {2.0, 1.0, 1.0};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int absolute = column(lp_col::kRiverAbsFlow, t, 0);
    EXPECT_EQ(cost(absolute), 0.0);
    expect_terms(lp().find(lp_row::kRiverAbsFlow, t, 0, 0, 1), {{absolute, 1.0}, {u(t), -1.0}});
    expect_terms(lp().find(lp_row::kRiverAbsFlow, t, 0, 0, 0), {{absolute, 1.0}, {u(t), 1.0}});
    const int first = lp().find(lp_col::kRiverAbsFlowSeg, t, 0, 0, 0);
    const int last = lp().find(lp_col::kRiverAbsFlowSeg, t, 0, 0, 1);
    expect_terms(row(lp_row::kRiverAbsFlowSum, t), {{absolute, 1.0}, {first, -1.0}, {last, -1.0}});
    EXPECT_EQ(cost(first), 3.0 * 2.0 * hours[t]);
    EXPECT_EQ(matrix().get_ub(first), 20.0);
    EXPECT_EQ(cost(last), 6.0 * 2.0 * hours[t]);
    EXPECT_EQ(matrix().get_ub(last), 1e20);
    EXPECT_EQ(cost(column(lp_col::kRiverAbsFlow, t, 1)), 8.0 * hours[t]);
    EXPECT_EQ(cost(column(lp_col::kRiverAbsFlow, t, 2)), 0.5 * hours[t]);
    EXPECT_EQ(row(lp_row::kRiverAbsFlowSum, t, 1), -1);
  }
  EXPECT_EQ(program_fault(), "");
}

// Steps with a scheduled flow hold u(t) + shortfall - excess at it, both
// deviations costing the setting per hour without a series of the river.
TEST_F(RiverFamilies, FlowScheduleWithPenalisedDeviations) {
  sys.settings->river_flow_schedule_penalty_cost = 4.0;
  river("R").flow_schedule = series({20.0, 1e40, 30.0});
  build();
  EXPECT_EQ(row(lp_row::kRiverFlowSchedule, 1), -1);
  for (int t : {0, 2}) {
    SCOPED_TRACE(t);
    const int schedule = row(lp_row::kRiverFlowSchedule, t);
    const int shortfall = lp().find(lp_col::kRiverFlowSchedulePenalty, t, 0, 1, 0);
    const int excess = lp().find(lp_col::kRiverFlowSchedulePenalty, t, 0, 0, 0);
    expect_terms(schedule, {{u(t), 1.0}, {shortfall, 1.0}, {excess, -1.0}});
    EXPECT_EQ(matrix().get_rhs(schedule), t == 0 ? 20.0 : 30.0);
    EXPECT_EQ(cost(shortfall), 4.0 * (t == 0 ? 2.0 : 1.0));
    EXPECT_EQ(cost(excess), cost(shortfall));
  }
}

// Merged steps follow the last solution: a step joins the block of its
// predecessor when its flow lies within the tolerance of the block's first
// step; a tolerance of 1e40 leaves the step out without starting a block.
TEST_F(RiverFamilies, BlocksMergeAroundTheFlowOfTheirFirstStep) {
  set_axis({60, 60, 60, 60}, 3);
  sys.settings->merge_blocks = 1;
  tarq_river& exact = river("Exact");
  exact.flow = series({10.0, 10.0, 10.5, 10.5});
  exact.flow_block_merge_tolerance = series({0.0, 0.0, 0.0, 0.0});
  tarq_river& skipping = river("Skipping");
  skipping.flow = series({10.0, 50.0, 10.8, 11.5});
  skipping.flow_block_merge_tolerance = series({1.0, 1e40, 1.0, 1.0});
  build();
  const auto merged = [&](int r) {
    std::vector<int> steps;
    for (int t = 0; t < 4; ++t) {
      if (row(lp_row::kRiverFlowMerge, t, r) >= 0) steps.push_back(t);
    }
    return steps;
  };
  EXPECT_EQ(merged(0), (std::vector<int>{1, 3}));
  EXPECT_EQ(merged(1), (std::vector<int>{2}));
  expect_terms(row(lp_row::kRiverFlowMerge, 2, 1), {{u(2, 1), 1.0}, {u(1, 1), -1.0}});
  // Nothing to merge around in the first program, nor with merging off.
  sys.test_model = 1;
  build();
  EXPECT_TRUE(merged(0).empty());
  sys.test_model = 0;
  sys.settings->merge_blocks = 0;
  build();
  EXPECT_TRUE(merged(0).empty());
}

}  // namespace
