// Production groups: making them, their plants, and their rows over plants
// whose generator production columns are made by hand; two of the programs
// solved through the solver plug-in against optima worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/connections/relations.h"
#include "core/object_record.h"
#include "core/values/unit_codes.h"
#include "objects/groups/production_group_lp.h"
#include "records/groups/production_group.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/groups/group_program.h"

namespace {

constexpr double kNone = 1e20;  // a column's unlimited upper bound

// Group "G" of the plants P0 and P1, related from the group's end.
class ProductionGroup : public tarq_test::GroupProgram {
 protected:
  void SetUp() override {
    p0 = &create<tarq_plant>("plant", "P0");
    p1 = &create<tarq_plant>("plant", "P1");
    group = TARQ_production_group_create(sys(), "G");
    ASSERT_TRUE(relate("production_group", "G", "plant", "P0"));
    ASSERT_TRUE(relate("production_group", "G", "plant", "P1"));
  }
  // The "Generator production" column of generator k of a plant at step t.
  int production(const tarq_plant& plant, int k, int t, double upper = kNone, double cost = 0.0) {
    return hand_column(lp_col::kGeneratorProduction, 0.0, upper, cost, t, 0, TARQ_plant_index(plant.record), k);
  }
  void build() { TARQ_production_groups_build_lp(sys(), 0); }
  int sum(int t) const { return lp().find(lp_col::kProductionGroupSumProduction, t, 0, group->group_index); }
  int row(LpRowKind<3> kind, int t) const { return lp().find(kind, t, 0, group->group_index); }
  int limit_penalty(int t, int direction) const {
    return lp().find(lp_col::kProductionGroupLimitPenalty, t, 0, group->group_index, direction);
  }
  double element(int row, int column) const { return lp().find_element(row, column); }

  tarq_plant* p0 = nullptr;
  tarq_plant* p1 = nullptr;
  tarq_production_group* group = nullptr;
};

TEST_F(ProductionGroup, MadeOncePerNameAndJoinedByPlantsOnly) {
  EXPECT_EQ(TARQ_production_group_create(sys(), "G"), group);
  tarq_production_group* second = TARQ_production_group_create(sys(), "H");
  EXPECT_EQ(group->group_index, 0);
  EXPECT_EQ(second->group_index, 1);
  EXPECT_EQ(lib_->FindObject("production_group", "H"), second);
  EXPECT_EQ(create<tarq_production_group>("production_group", "F").group_index, 2);

  EXPECT_EQ(group->member_records, (std::vector<ObjectRecord*>{p0->record, p1->record}));
  EXPECT_EQ(p1->production_groups, (std::vector<tarq_production_group*>{group}));
  auto& reservoir = create<tarq_reservoir>("reservoir", "R");
  ObjectRelation to_reservoir(9, second, &reservoir, 0);
  EXPECT_FALSE(second->connect(to_reservoir));
  EXPECT_TRUE(second->member_records.empty());
  ObjectRelation to_plant(10, second, p0, 0);
  EXPECT_TRUE(second->connect(to_plant));
  EXPECT_EQ(second->member_records, (std::vector<ObjectRecord*>{p0->record}));
  EXPECT_EQ(p0->production_groups, (std::vector<tarq_production_group*>{group, second}));
}

// P0 has two generators, P1 one that has no production column at step 1.
TEST_F(ProductionGroup, SumColumnIsTheGeneratorProductionOfItsPlants) {
  axis(2);
  group->max_p_limit = steps_of({100, 100});
  const std::vector<std::vector<int>> generators = {
      {production(*p0, 0, 0), production(*p0, 1, 0), production(*p1, 0, 0)},
      {production(*p0, 0, 1), production(*p0, 1, 1)}};
  build();
  for (int t = 0; t < 2; ++t) {
    const int balance = row(lp_row::kProductionGroupSumProduction, t);
    ASSERT_GE(balance, 0) << t;
    EXPECT_EQ(sense(balance), 'E');
    EXPECT_EQ(lp().get_rhs(balance), 0.0);
    EXPECT_EQ(element(balance, sum(t)), 1.0);
    EXPECT_EQ(lp().get_cost(sum(t)), 0.0);
    EXPECT_EQ(lp().get_lb(sum(t)), 0.0);
    EXPECT_EQ(lp().get_ub(sum(t)), kNone);
    for (const int column : generators[static_cast<std::size_t>(t)]) EXPECT_EQ(element(balance, column), -1.0) << t;
    EXPECT_EQ(coefficients(balance), 1 + static_cast<int>(generators[static_cast<std::size_t>(t)].size())) << t;
  }
  EXPECT_EQ(lp_check_program(sys()), "");
}

// Two four-hour steps: the maximum at the setting's cost and flagged off at
// step 1, the minimum at the group's own cost.
TEST_F(ProductionGroup, PowerLimitsWithTheirViolationColumns) {
  axis(2, 4);
  production(*p0, 0, 0);
  production(*p0, 0, 1);
  group->max_p_limit = steps_of({100, 100});
  group->max_p_limit_flag = steps_of({1, 0});
  group->min_p_limit = steps_of({20, 30});
  group->min_p_penalty_cost = steps_of({3, 5});
  build();
  const int max0 = row(lp_row::kProductionGroupMaxProduction, 0);
  ASSERT_GE(max0, 0);
  EXPECT_EQ(sense(max0), 'L');
  EXPECT_EQ(lp().get_rhs(max0), 100.0);
  EXPECT_EQ(element(max0, sum(0)), 1.0);
  EXPECT_EQ(element(max0, limit_penalty(0, 1)), -1.0);
  EXPECT_EQ(lp().get_cost(limit_penalty(0, 1)), 4 * 50000.0);
  EXPECT_EQ(lp().get_ub(limit_penalty(0, 1)), kNone);
  EXPECT_EQ(row(lp_row::kProductionGroupMaxProduction, 1), -1);
  EXPECT_EQ(limit_penalty(1, 1), -1);
  for (int t = 0; t < 2; ++t) {
    const int min = row(lp_row::kProductionGroupMinProduction, t);
    ASSERT_GE(min, 0) << t;
    EXPECT_EQ(sense(min), 'G');
    EXPECT_EQ(lp().get_rhs(min), t == 0 ? 20.0 : 30.0);
    EXPECT_EQ(element(min, sum(t)), 1.0);
    EXPECT_EQ(element(min, limit_penalty(t, 0)), 1.0);
    EXPECT_EQ(lp().get_cost(limit_penalty(t, 0)), 4 * (t == 0 ? 3.0 : 5.0));
  }
  EXPECT_EQ(lp().find(lp_row::kProductionGroupPeriodSum, 0, 0), -1);
  EXPECT_EQ(lp_check_program(sys()), "");
}

TEST_F(ProductionGroup, WithThePenaltyFlagOffTheLimitsAreHard) {
  axis(1);
  production(*p0, 0, 0);
  sys().settings->power_limit_penalty_flag = 0;
  group->max_p_limit = steps_of({100});
  group->min_p_limit = steps_of({20});
  group->max_p_penalty_cost = steps_of({25});
  build();
  EXPECT_GE(row(lp_row::kProductionGroupMaxProduction, 0), 0);
  EXPECT_GE(row(lp_row::kProductionGroupMinProduction, 0), 0);
  EXPECT_EQ(limit_penalty(0, 1), -1);
  EXPECT_EQ(limit_penalty(0, 0), -1);
}

// The energy-target row over 25 steps, the first 24 marked (by 1, or by 0.5,
// which marks as fully), on hourly and quarter-hour steps.
struct EnergyCase {
  const char* name;
  int length;
  int unit;
  double mark;
  double target;
  double coefficient;  // of each marked step's sum column; 0: no row
};

const EnergyCase kEnergyCases[] = {
    {"hourly", 1, unit::HOUR, 1.0, 2400.0, 1.0},
    {"quarter-hourly", 15, unit::MINUTE, 1.0, 2400.0, 0.25},
    {"half mark", 1, unit::HOUR, 0.5, 2400.0, 1.0},
    {"no target", 1, unit::HOUR, 1.0, 0.0, 0.0},
};

TEST_F(ProductionGroup, EnergyTargetOverTheMarkedSteps) {
  for (const EnergyCase& c : kEnergyCases) {
    SCOPED_TRACE(c.name);
    axis(25, c.length, c.unit);
    for (int t = 0; t < 25; ++t) production(*p0, 0, t);
    std::vector<double> marks(24, c.mark);
    marks.push_back(0.0);
    group->energy_target_period_flag = steps_of(marks);
    group->energy_target = c.target;
    group->energy_penalty_cost_up = 5.0;
    group->energy_penalty_cost_down = 7.0;
    build();
    const int target = lp().find(lp_row::kProductionGroupPeriodSum, 0, 0);
    const int excess = lp().find(lp_col::kProductionGroupPenalty, 0, 0, 1);
    const int shortfall = lp().find(lp_col::kProductionGroupPenalty, 0, 0, 0);
    EXPECT_GE(sum(24), 0);
    if (c.coefficient == 0.0) {
      EXPECT_EQ(target, -1);
      EXPECT_EQ(excess, -1);
      EXPECT_EQ(shortfall, -1);
      continue;
    }
    ASSERT_GE(target, 0);
    EXPECT_EQ(sense(target), 'E');
    EXPECT_EQ(lp().get_rhs(target), 2400.0);
    for (int t = 0; t < 24; ++t) EXPECT_EQ(element(target, sum(t)), c.coefficient) << t;
    EXPECT_EQ(element(target, sum(24)), 0.0);
    EXPECT_EQ(element(target, excess), -1.0);
    EXPECT_EQ(element(target, shortfall), 1.0);
    EXPECT_EQ(lp().get_cost(excess), 5.0);
    EXPECT_EQ(lp().get_cost(shortfall), 7.0);
    EXPECT_EQ(coefficients(target), 26);
    EXPECT_EQ(lp_check_program(sys()), "");
  }
}

TEST_F(ProductionGroup, WithoutPlantsOrInputsNothingIsBuilt) {
  axis(1);
  production(*p0, 0, 0);
  tarq_production_group* empty = TARQ_production_group_create(sys(), "Empty");
  empty->max_p_limit = steps_of({100});
  group->energy_target = 2400.0;
  group->energy_penalty_cost_up = 5.0;
  build();
  for (const int g : {0, 1}) EXPECT_EQ(lp().find(lp_col::kProductionGroupSumProduction, 0, 0, g), -1) << g;
  EXPECT_EQ(lp().find(lp_row::kProductionGroupPeriodSum, 0, 0), -1);
  EXPECT_EQ(lp().find(lp_row::kProductionGroupMaxProduction, 0, 0, 1), -1);
}

// One hourly step; P0 earns 30 and P1 20 per MWh, each up to 80 MW, and
// the group may produce 100 MW. At a violation cost of 25 only P0 fills and
// P1 makes up the rest (-2400 - 400); at 15, P1 earns 5 per MWh over the
// limit and runs full: 60 MW over, -2400 - 1600 + 900.
struct LimitCase {
  double violation_cost;
  double p1;
  double violation;
  double objective;
};

TEST_F(ProductionGroup, SolvedAgainstTheMaximumLimit) {
  for (const LimitCase c : {LimitCase{25, 20, 0, -2800}, LimitCase{15, 80, 60, -3100}}) {
    SCOPED_TRACE(c.violation_cost);
    axis(1);
    const int first = production(*p0, 0, 0, 80.0, -30.0);
    const int second = production(*p1, 0, 0, 80.0, -20.0);
    group->max_p_limit = steps_of({100});
    group->max_p_penalty_cost = steps_of({c.violation_cost});
    build();
    ASSERT_EQ(lp_check_program(sys()), "");
    ASSERT_TRUE(solve());
    EXPECT_NEAR(solved(first), 80.0, 1e-6);
    EXPECT_NEAR(solved(second), c.p1, 1e-6);
    EXPECT_NEAR(solved(sum(0)), 80.0 + c.p1, 1e-6);
    EXPECT_NEAR(solved(limit_penalty(0, 1)), c.violation, 1e-6);
    EXPECT_NEAR(objective(), c.objective, 1e-6);
  }
}

}  // namespace
