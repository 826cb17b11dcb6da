// A production group and a volume constraint on a two-stage cascade, solved
// through the run driver and the solver plug-in: the construction pass
// builds their rows, and the plan keeps inside the limits that a first run
// without them broke, with the group's summed production written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/connections/relations.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_matrix.h"
#include "records/object_ranges.h"
#include "records/objective.h"
#include "records/generator/generator.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/solved_cascade.h"

namespace {

constexpr int kSteps = 3;

struct Plan {
  std::vector<double> production;  // summed over both plants, per step
  std::vector<double> storage;     // summed over both reservoirs, at the end of each step
};

Plan plan_of(const tarq_sys& sys) {
  Plan plan{std::vector<double>(kSteps, 0.0), std::vector<double>(kSteps, 0.0)};
  for (int t = 0; t < kSteps; ++t) {
    const auto i = static_cast<std::size_t>(t);
    for (const auto& unit : sys.generators) plan.production[i] += unit->solver_production->get_value(t, 0);
    for (const tarq_reservoir& reservoir : reservoirs_of(&sys)) {
      plan.storage[i] += reservoir.storage->get_value(t + 1, 0);
    }
  }
  return plan;
}

template <typename Owner, typename Member>
void join(Owner& owner, Member& member) {
  ObjectRelation relation(0, &owner, &member, 0);
  ASSERT_TRUE(owner.connect(relation));
}

// A first run without limits sells 46.8 MW at each step and stores about
// 0.05 Mm3 a step. Then, in turn: a hard cap of half that production on
// the group of both plants, which the plan meets exactly; and a minimum
// summed storage 0.04 Mm3 above the free plan's at each step, which the
// plan meets exactly by producing less in the first step, since a
// shortfall would cost 1e7 per Mm3.
TEST(GroupLimitsRun, ThePlanMeetsTheGroupCapAndTheVolumeFloor) {
  Plan free;
  {
    tarq_test::SolvedCascade cascade(2, 1, kSteps);
    ASSERT_TRUE(cascade.solve());
    free = plan_of(*cascade.system());
  }
  const double cap = 0.5 * free.production[0];
  ASSERT_GT(cap, 10.0);
  for (const bool capped : {true, false}) {
    SCOPED_TRACE(capped ? "group cap" : "volume floor");
    tarq_test::SolvedCascade cascade(2, 1, kSteps);
    tarq_sys& sys = *cascade.system();
    auto& plants = sys.object_tables.plants.slots;
    auto& reservoirs = sys.object_tables.reservoirs.slots;
    tarq_production_group& group = *TARQ_production_group_create(sys, "Both");
    tarq_volume_constraint& constraint = *TARQ_volume_constraint_create(sys, "Stored");
    for (std::size_t i = 0; i < 2; ++i) {
      join(group, *static_cast<tarq_plant*>(plants[i]->object));
      join(constraint, *static_cast<tarq_reservoir*>(reservoirs[i]->object));
    }
    if (capped) {
      sys.settings->power_limit_penalty_flag = 0;
      group.max_p_limit = cascade.flat_series(cap);
    } else {
      group.max_p_limit = cascade.flat_series(1000.0);
      constraint.min_vol = cascade.flat_series(0.0);
      for (int t = 0; t < kSteps; ++t) {
        constraint.min_vol->set_value(t, 0, free.storage[static_cast<std::size_t>(t)] + 0.04);
      }
    }
    ASSERT_TRUE(cascade.solve());
    const Plan held = plan_of(sys);
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      const auto i = static_cast<std::size_t>(t);
      EXPECT_NEAR(group.sum_production->get_value(t, 0), held.production[i], 1e-6);
      if (capped) {
        EXPECT_NEAR(held.production[i], cap, 1e-6);
      } else {
        EXPECT_NEAR(held.storage[i], free.storage[i] + 0.04, 1e-6);
      }
    }
    // The extra water is held back in the first step and kept after it.
    if (!capped) {
      EXPECT_LT(held.production[0], free.production[0] - 1.0);
    }
  }
}

// A floor no plan can reach is paid for at its penalty at every step; the
// accounted grand total still equals the solver's objective, the shortfall
// counted with the reservoir penalties.
TEST(GroupLimitsRun, AnUnreachableFloorIsPaidAndAccounted) {
  tarq_test::SolvedCascade cascade(2, 1, kSteps);
  tarq_sys& sys = *cascade.system();
  tarq_volume_constraint& constraint = *TARQ_volume_constraint_create(sys, "Stored");
  join(constraint, *static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[0]->object));
  constraint.min_vol = cascade.flat_series(1000.0);
  constraint.min_vol_penalty = cascade.flat_series(2.0);
  ASSERT_TRUE(cascade.solve());
  const double objective = sys.lp_problem->objective_value;
  const TARQ_OBJECTIVE& accounted = *sys.average_objective;
  EXPECT_NEAR(accounted.grand_total, objective, 1e-6 * std::abs(objective));
  EXPECT_GT(accounted.component_values[TARQ_objective_component_index("rsv_penalty")], 2.0 * 3 * 900.0);
}

}  // namespace
