/*
 * Ties the power of a production group's plants to one sum column per step and limits that column.
 * For each group with members and some input, the build function first makes the sum rows, then an
 * optional energy target over the flagged steps, and last the upper and lower power limits. The
 * target and limit rows find the sum column by key and leave its term out when it is missing, so
 * the sum rows have to come first.
 */
#include "objects/groups/production_group_lp.h"

#include <memory>
#include <optional>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "records/groups/production_group.h"

namespace {

// The upper and the lower power limit: the same row over the sum column,
// each with its own sense, penalty series and violation direction.
struct PowerLimit {
  std::unique_ptr<TimeSeries> tarq_production_group::*limit;
  std::unique_ptr<TimeSeries> tarq_production_group::*flag;
  std::unique_ptr<TimeSeries> tarq_production_group::*cost;
  LpRowKind<3> row;
  char sense;
  int direction;
};

const PowerLimit kPowerLimits[] = {
    {&tarq_production_group::max_p_limit, &tarq_production_group::max_p_limit_flag,
     &tarq_production_group::max_p_penalty_cost, lp_row::kProductionGroupMaxProduction, 'L', kLpUp},
    {&tarq_production_group::min_p_limit, &tarq_production_group::min_p_limit_flag,
     &tarq_production_group::min_p_penalty_cost, lp_row::kProductionGroupMinProduction, 'G', kLpDown},
};

bool has_inputs(const tarq_production_group& group) {
  return group.energy_target_period_flag != nullptr || group.max_p_limit != nullptr || group.min_p_limit != nullptr;
}

void limit_row(tarq_sys& system, LpBuilder& lp, const tarq_production_group& group, const PowerLimit& limit,
               int t, int s) {
  const std::optional<double> value = lp_given_value((group.*limit.limit).get(), t, s, (group.*limit.flag).get());
  // When no value comes back for the step, no row is made, which differs from a limit of 0.
  if (!value) return;
  const int g = group.group_index;
  const int row = lp.add(limit.row, t, s, g);
  lp.set_sense(row, limit.sense);
  lp.set_rhs(row, *value);
  const int sum = lp.find(lp_col::kProductionGroupSumProduction, t, s, g);
  if (sum >= 0) lp.add_element(row, sum, 1.0);
  const tarq_global_settings& settings = *system.settings;
  // With the penalty flag at 0 the row stands without a penalty column, so the limit is hard.
  if (settings.power_limit_penalty_flag == 0) return;
  const double cost = lp_value_or((group.*limit.cost).get(), t, s, settings.power_limit_penalty_cost);
  const int penalty = lp.find_or_add(lp_col::kProductionGroupLimitPenalty, t, s, g, limit.direction);
  // The cost counts per unit of power and hour: exceeding a maximum of 100 by 10 for 2 hours at a
  // cost of 5 adds 10 * 5 * 2 = 100 to the objective.
  lp.set_column(penalty, cost * lp.step_hours(t), kLpInfinity, 0.0);
  lp.add_element(row, penalty, limit.sense == 'L' ? -1.0 : 1.0);
}

}  // namespace

void TARQ_production_group_sum_rows(tarq_sys& system, const tarq_production_group& group, int s) {
  LpBuilder lp(system);
  const int g = group.group_index;
  for (int t = 0; t < lp.step_count(); ++t) {
    const int row = lp.add(lp_row::kProductionGroupSumProduction, t, s, g);
    lp.set_sense(row, 'E');
    lp.set_rhs(row, 0.0);
    const int sum = lp.find_or_add(lp_col::kProductionGroupSumProduction, t, s, g);
    lp.set_column(sum, 0.0, kLpInfinity, 0.0);
    lp.add_element(row, sum, 1.0);
    for (const ObjectRecord* plant : group.member_records) {
      const int p = TARQ_plant_index(plant);
      if (p < 0) continue;
      // The minus sign below makes the row read sum - productions = 0. A plant may have several
      // matching columns, and one with none adds nothing to the sum.
      for (const auto production : lp.query(lp_col::kGeneratorProduction, t, s, p, kLpAny)) {
        lp.add_element(row, production.number, -1.0);
      }
    }
  }
}

void TARQ_production_group_energy_target_row(tarq_sys& system, const tarq_production_group& group, int s) {
  LpBuilder lp(system);
  const int g = group.group_index;
  const int row = lp.add(lp_row::kProductionGroupPeriodSum, s, g);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, group.energy_target);
  for (int t = 0; t < lp.step_count(); ++t) {
    // Steps where the flag is absent or 0 are left out, so the target covers only the flagged part
    // of the horizon.
    if (lp_value_or(group.energy_target_period_flag.get(), t, s, 0.0) == 0.0) continue;
    const int sum = lp.find(lp_col::kProductionGroupSumProduction, t, s, g);
    if (sum >= 0) lp.add_element(row, sum, lp.power_to_energy(t, 1.0));
  }
  // The target row is an equality, so it needs a penalty in both directions; each has its own
  // cost, and the total may then miss the target either way.
  lp.add_penalty_pair(lp_col::kProductionGroupPenalty,
                      LpPenalty{row, group.energy_penalty_cost_up, group.energy_penalty_cost_down}, s, g);
}

void TARQ_production_group_limit_rows(tarq_sys& system, const tarq_production_group& group, int s) {
  LpBuilder lp(system);
  for (int t = 0; t < lp.step_count(); ++t) {
    for (const PowerLimit& limit : kPowerLimits) limit_row(system, lp, group, limit, t, s);
  }
}

void TARQ_production_groups_build_lp(tarq_sys& system, int s) {
  for (const auto& owned : system.production_groups) {
    const tarq_production_group& group = *owned;
    if (group.member_records.empty() || !has_inputs(group)) continue;
    TARQ_production_group_sum_rows(system, group, s);
    // A target of 0 counts as no target, so it does not force the flagged steps to zero
    // production; the sum and limit rows are handled all the same.
    if (group.energy_target_period_flag != nullptr && group.energy_target != 0.0) {
      TARQ_production_group_energy_target_row(system, group, s);
    }
    TARQ_production_group_limit_rows(system, group, s);
  }
}

int TARQ_production_groups_build_lp(const LpBuildCall& call) {
  TARQ_production_groups_build_lp(*call.system, call.scenario);
  return 0;
}
