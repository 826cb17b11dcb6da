// Discharge groups: finding and making them, their members, and their rows
// over reservoirs A -> G -> B on an hourly axis.
#include <gtest/gtest.h>

#include <memory>

#include "core/connections/relations.h"
#include "core/values/not_given.h"
#include "core/values/unit_codes.h"
#include "core/values/xyt.h"
#include "objects/groups/discharge_group_lp.h"
#include "records/groups/discharge_group.h"
#include "records/plant/plant.h"
#include "records/river/river.h"
#include "tests/objects/gate_fixture.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kHourlyMm3PerM3s;


// These tests build linear programs for discharge groups and check row coefficients, right-hand
// sides, costs and the presence of rows, without solving anything. The fixture sets up two
// reservoirs, a gate between them and a group "K" holding that gate. A test then sets limit series
// on the group, calls build_groups(), and looks rows and columns up by kind, step and group index.
// Inputs have to be set before the build, since the build turns them into rows. Flows are given in
// m3/s, while the discharge columns hold Mm3 per step, so many expected numbers carry the hourly
// factor 0.0036.
class DischargeGroup : public tarq_test::GateProgram {
 protected:
  explicit DischargeGroup(int steps = 1)
      : GateProgram(steps), a(reservoir("A")), b(reservoir("B")), g(gate("G", a, &b)) {
    g.discharge = series(std::vector<double>(static_cast<std::size_t>(steps + 1), 0.0));
    group = TARQ_discharge_group_create(sys(), "K");
    TARQ_discharge_group_add_gate(*group, g);
  }
  // The order matters: the group's sum row takes up the gate's discharge columns, so the gate
  // program is built first.
  void build_groups() {
    build();
    TARQ_discharge_group_build_lp(sys(), 0);
  }
  // Gives -1 when the program has no such row, which the tests use to assert that a limit was left
  // out; column() below does the same.
  int row(LpRowKind<3> kind, int t = 0) { return lp().find(kind, t, 0, group->index); }
  int column(LpColumnKind<3> kind, int t = 0) { return lp().find(kind, t, 0, group->index); }
  double element(int row, int column) { return lp().find_element(row, column); }

  // Members are initialised in declaration order, so a and b have to stay above g, whose
  // initialiser uses both.
  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_gate& g;
  tarq_discharge_group* group = nullptr;
};

TEST_F(DischargeGroup, FoundByNameOrMadeAndFiledWithTheHandle) {
  EXPECT_EQ(TARQ_discharge_group_create(sys(), "K"), group);
  // Lookup is case-sensitive, and a miss gives null without making a group.
  EXPECT_EQ(TARQ_discharge_group_find(sys(), "k"), nullptr);
  tarq_discharge_group* other = TARQ_discharge_group_create(sys(), "K2");
  EXPECT_EQ(other->index, 1);
  EXPECT_EQ(TARQ_discharge_group_find(sys(), "K2"), other);
  EXPECT_NE(other->entry, nullptr);
  EXPECT_EQ(other->max_average_discharge_penalty_cost, 1e40);
}

TEST_F(DischargeGroup, AMemberRelatedFromEitherEndIsOneMemberListedBothWays) {
  tarq_discharge_group& k2 = *TARQ_discharge_group_create(sys(), "K2");
  // The same pair is related once from each end. Both calls report success, yet the gate must
  // appear once in k2 and k2 once in the gate's list, behind the group from the fixture.
  ObjectRelation from_gate(0, &g, &k2, 0);
  ObjectRelation from_group(1, &k2, &g, 0);
  EXPECT_TRUE(g.connect(from_gate));
  EXPECT_TRUE(k2.connect(from_group));
  ASSERT_EQ(k2.gates.size(), 1u);
  EXPECT_EQ(k2.gates[0], g.record);
  EXPECT_EQ(g.discharge_groups, (std::vector<tarq_discharge_group*>{group, &k2}));
  tarq_plant plant("P");
  tarq_river river("R");
  ObjectRelation to_plant(2, &k2, &plant, 0);
  ObjectRelation to_river(3, &k2, &river, 0);
  ObjectRelation to_reservoir(4, &k2, &a, 0);
  EXPECT_TRUE(k2.connect(to_plant));
  EXPECT_TRUE(k2.connect(to_river));
  // A reservoir is not a valid member, so the relation is refused.
  EXPECT_FALSE(k2.connect(to_reservoir));
  EXPECT_EQ(plant.discharge_groups, (std::vector<tarq_discharge_group*>{&k2}));
  EXPECT_EQ(river.discharge_groups, (std::vector<tarq_discharge_group*>{&k2}));
}

TEST_F(DischargeGroup, ActualDischargeDeviationAndUpperBand) {
  group->weighted_discharge_m3s = series({10});
  group->initial_deviation_mm3 = 0.5;
  group->max_accumulated_deviation_mm3_up = series({1.0});
  group->max_accumulated_deviation_mm3_up_flag = series({1});
  build_groups();
  const int actual = column(lp_col::kDischargeGroupActualDischarge);
  const int deviation = column(lp_col::kDischargeGroupAccumulatedDeviation);
  const int sum = row(lp_row::kDischargeGroupDischargeSum);
  EXPECT_EQ(element(sum, actual), 1.0);
  // The gate's discharge is split over three segment columns. With -1 on each and 0 on the right,
  // the row reads actual discharge = sum of the segments.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(element(sum, lp().find(lp_col::kGateDischarge, 0, 0, 0, k)), -1.0) << k;
  EXPECT_EQ(lp().get_rhs(sum), 0.0);
  const int accumulated = row(lp_row::kDischargeGroupAccumulatedDeviation);
  EXPECT_EQ(element(accumulated, deviation), 1.0);
  EXPECT_EQ(element(accumulated, actual), -1.0);
  // The row reads deviation - actual = initial deviation - planned volume, here 0.5 - 10 * 0.0036
  // = 0.464 Mm3.
  EXPECT_NEAR(lp().get_rhs(accumulated), 0.5 - 10 * kHourlyMm3PerM3s, 1e-12);
  const int upper = row(lp_row::kDischargeGroupUpperMaxAccumulatedDeviation);
  // The last key picks the side of the band: 1 is upper, 0 is lower.
  const int slack = lp().find(lp_col::kDischargeGroupSlack, 0, 0, 0, 1);
  const int penalty = lp().find(lp_col::kDischargeGroupPenalty, 0, 0, 0, 1);
  EXPECT_EQ(element(upper, deviation), 1.0);
  EXPECT_EQ(element(upper, slack), 1.0);
  EXPECT_EQ(element(upper, penalty), -1.0);
  // No penalty cost was given, so the default of 1e6 per Mm3 applies.
  EXPECT_EQ(lp().get_cost(penalty), 1e6);
  EXPECT_EQ(lp().get_rhs(upper), 1.0);
  EXPECT_EQ(row(lp_row::kDischargeGroupLowerMaxAccumulatedDeviation), -1);
  EXPECT_EQ(lp_check_program(sys()), "");
}

TEST_F(DischargeGroup, AFixedGateFlowIsThePointOnTheRightHandSide) {
  g.function_set->schedule = series({20}, unit::M3S);
  build_groups();
  const int sum = row(lp_row::kDischargeGroupDischargeSum);
  // A scheduled flow is a constant, so it moves across the equality with a positive sign: 20 *
  // 0.0036 = 0.072 Mm3.
  EXPECT_NEAR(lp().get_rhs(sum), 20 * kHourlyMm3PerM3s, 1e-12);
}

TEST_F(DischargeGroup, WithoutMembersNothingIsBuilt) {
  // The fixture has already added the gate, so it is removed here; the series below are set so
  // that only the lack of members can explain the missing rows.
  group->gates.clear();
  group->weighted_discharge_m3s = series({10});
  group->max_accumulated_deviation_mm3_up = series({1.0});
  build_groups();
  EXPECT_EQ(column(lp_col::kDischargeGroupActualDischarge), -1);
  EXPECT_EQ(row(lp_row::kDischargeGroupAccumulatedDeviation), -1);
}

class DischargeGroupSteps : public DischargeGroup {
 protected:
  // TEST_F default-constructs its fixture, so a different step count needs a class of its own.
  DischargeGroupSteps() : DischargeGroup(3) {}
};

// Only the lower band given, flagged off at step 1: the deviation rows come
// at every step, the lower band where flagged on, the upper band never.
TEST_F(DischargeGroupSteps, BandsFollowTheirSeriesAndFlags) {
  group->max_accumulated_deviation_mm3_down = series({2, 2, 2});
  group->max_accumulated_deviation_mm3_down_flag = series({1, 0, 1});
  build_groups();
  for (int t = 0; t < 3; ++t) {
    EXPECT_GE(row(lp_row::kDischargeGroupAccumulatedDeviation, t), 0) << t;
    EXPECT_EQ(row(lp_row::kDischargeGroupUpperMaxAccumulatedDeviation, t), -1) << t;
    EXPECT_EQ(row(lp_row::kDischargeGroupLowerMaxAccumulatedDeviation, t) >= 0, t != 1) << t;
  }
  const int lower = row(lp_row::kDischargeGroupLowerMaxAccumulatedDeviation, 2);
  // The lower band mirrors the upper one: the limit is negated to -2, and slack and penalty swap
  // signs.
  EXPECT_EQ(lp().get_rhs(lower), -2.0);
  EXPECT_EQ(element(lower, lp().find(lp_col::kDischargeGroupSlack, 2, 0, 0, 0)), -1.0);
  EXPECT_EQ(element(lower, lp().find(lp_col::kDischargeGroupPenalty, 2, 0, 0, 0)), 1.0);
  // Each deviation carries on from the previous step's through this -1. That is why step 1 needs
  // its deviation row even with its band flagged off: step 2 builds on it.
  EXPECT_EQ(element(row(lp_row::kDischargeGroupAccumulatedDeviation, 1),
                    column(lp_col::kDischargeGroupAccumulatedDeviation, 0)),
            -1.0);
  EXPECT_EQ(lp_check_program(sys()), "");
}

TEST_F(DischargeGroupSteps, MinimumPenaltySeriesIsPerFlowTheDefaultPerVolume) {
  group->min_discharge_m3s = series({5, 5, 5});
  group->min_discharge_penalty_cost = series({36, 36, 36});
  group->max_discharge_m3s = series({50, 50, 50});
  group->max_discharge_m3s_flag = series({0, 1, 1});
  build_groups();
  const int minimum = row(lp_row::kDischargeGroupMinDischarge, 0);
  EXPECT_NEAR(lp().get_rhs(minimum), 5 * kHourlyMm3PerM3s, 1e-12);
  // A cost of 36 per m3/s becomes 36 / 0.0036 = 10000 per Mm3, whereas the default 1e6 is used
  // unconverted.
  EXPECT_NEAR(lp().get_cost(column(lp_col::kDischargeGroupMinDischargePenalty, 0)), 10000.0, 1e-6);
  EXPECT_EQ(row(lp_row::kDischargeGroupMaxDischarge, 0), -1);
  const int maximum = row(lp_row::kDischargeGroupMaxDischarge, 1);
  EXPECT_EQ(element(maximum, column(lp_col::kDischargeGroupMaxDischargePenalty, 1)), -1.0);
  EXPECT_EQ(lp().get_cost(column(lp_col::kDischargeGroupMaxDischargePenalty, 1)), 1e6);
}

// A step a series leaves without a value (NaN from the host): a limit has
// no row there, a penalty cost takes the default; the other steps keep
// theirs.
TEST_F(DischargeGroupSteps, AStepWithoutAValueHasNoLimitAndTheDefaultCost) {
  group->max_discharge_m3s = series({50, kValueNotGiven, 50});
  group->min_discharge_m3s = series({5, 5, 5});
  group->min_discharge_penalty_cost = series({36, kValueNotGiven, 36});
  group->ramping_up_m3s = series({4, 4, kValueNotGiven});
  // Step 2 has a cost but no ramping limit, so it gets no row; step 1 has a limit but no cost, so
  // it gets the default.
  group->ramping_up_penalty_cost = series({kValueNotGiven, kValueNotGiven, 9});
  build_groups();
  EXPECT_GE(row(lp_row::kDischargeGroupMaxDischarge, 0), 0);
  EXPECT_EQ(row(lp_row::kDischargeGroupMaxDischarge, 1), -1);
  EXPECT_NEAR(lp().get_cost(column(lp_col::kDischargeGroupMinDischargePenalty, 0)), 10000.0, 1e-6);
  EXPECT_EQ(lp().get_cost(column(lp_col::kDischargeGroupMinDischargePenalty, 1)), 1e6);
  const int ramp = lp().find(lp_row::kDischargeGroupRamping, 1, 0, 0, 1);
  ASSERT_GE(ramp, 0);
  EXPECT_EQ(lp().get_rhs(ramp), 4.0);
  EXPECT_EQ(lp().get_cost(lp().find(lp_col::kDischargeGroupRampingPenalty, 1, 0, 0, 1)), 1e6);
  EXPECT_EQ(lp().find(lp_row::kDischargeGroupRamping, 2, 0, 0, 1), -1);
  EXPECT_EQ(lp_check_program(sys()), "");
}

TEST_F(DischargeGroupSteps, RampingStartsAtStepOneWithoutHistory) {
  group->ramping_up_m3s = series({4, 4, 4});
  build_groups();
  // A ramp compares a step with the one before it, and step 0 has no earlier discharge to compare
  // with.
  EXPECT_EQ(lp().find(lp_row::kDischargeGroupRamping, 0, 0, 0, 1), -1);
  const int ramp = lp().find(lp_row::kDischargeGroupRamping, 1, 0, 0, 1);
  ASSERT_GE(ramp, 0);
  EXPECT_EQ(lp().get_rhs(ramp), 4.0);
  // Ramping rows are kept in m3/s, so the volume columns are scaled by 1 / 0.0036, about 277.8,
  // and the limit of 4 stands unconverted on the right.
  EXPECT_NEAR(element(ramp, column(lp_col::kDischargeGroupActualDischarge, 1)), 1 / kHourlyMm3PerM3s, 1e-6);
  EXPECT_NEAR(element(ramp, column(lp_col::kDischargeGroupActualDischarge, 0)), -1 / kHourlyMm3PerM3s, 1e-6);
  EXPECT_EQ(lp().get_cost(lp().find(lp_col::kDischargeGroupRampingPenalty, 1, 0, 0, 1)), 1e6);
}

// Periods from step 0: 90 minutes end inside step 1 and sum step 0 only;
// 600 minutes end beyond the horizon and sum every step. The costs left as
// made keep the rows hard; a given cost prices the penalty per Mm3.
TEST_F(DischargeGroupSteps, AveragePeriodsSumTheWholeStepsTheyCover) {
  group->max_average_discharge = std::make_unique<XYT>();
  group->max_average_discharge->add_at_step(&sys(), curve({{90, 10}, {600, 20}}), 0);
  build_groups();
  // The first key follows the curve's points, 0 for 90 and 1 for 600, and the third is the period
  // length in minutes.
  const int short_period = lp().find(lp_row::kDischargeGroupAverageDischarge, 0, 0, 90, 0, 0, 1);
  const int long_period = lp().find(lp_row::kDischargeGroupAverageDischarge, 1, 0, 600, 0, 0, 1);
  ASSERT_GE(short_period, 0);
  ASSERT_GE(long_period, 0);
  // The right-hand side uses the full period, 10 m3/s over 90 * 60 s = 0.054 Mm3, although only
  // step 0 is summed.
  EXPECT_NEAR(lp().get_rhs(short_period), 90 * 10 * 60 / 1e6, 1e-12);
  EXPECT_EQ(element(short_period, column(lp_col::kDischargeGroupActualDischarge, 0)), 1.0);
  EXPECT_EQ(element(short_period, column(lp_col::kDischargeGroupActualDischarge, 1)), 0.0);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(element(long_period, column(lp_col::kDischargeGroupActualDischarge, t)), 1.0);
  EXPECT_EQ(lp().find(lp_col::kDischargeGroupAverageDischargePenalty, 0, 0, 90, 0, 0, 1), -1);
  // Replaces the 1e40 a new group starts with. The program has to be built again before the
  // penalty column exists, priced at 36 / 0.0036 = 10000.
  group->max_average_discharge_penalty_cost = 36;
  build_groups();
  const int penalty = lp().find(lp_col::kDischargeGroupAverageDischargePenalty, 0, 0, 90, 0, 0, 1);
  EXPECT_NEAR(lp().get_cost(penalty), 10000.0, 1e-9);
  EXPECT_EQ(element(lp().find(lp_row::kDischargeGroupAverageDischarge, 0, 0, 90, 0, 0, 1), penalty), -1.0);
}

}  // namespace
