// Reserve, discharge and production groups in one scenario's solution.
// Penalty costs are stored per scenario: cost x w x value.
#include <cstddef>

#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"
#include "results/reserve_group_series.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

void reserve_group_results(ResultPass& pass, tarq_reserve_group& group) {
  const int g = group.group_id;
  for (int t = 0; t < pass.n; ++t) {
    for (int k = 0; k < kReserveTypeCount; ++k) {
      const auto type = static_cast<std::size_t>(k);
      TARQ_result_set(group.*kReserveSlackSeries[type], t, pass.s, pass.value(lp_col::kReserveSlack, t, pass.s, g, k));
      TARQ_result_set(group.*kReserveViolationSeries[type], t, pass.s,
                      pass.value(lp_col::kReservePenalty, t, pass.s, g, k));
    }
  }
}

void discharge_group_step(ResultPass& pass, tarq_discharge_group& group, int g, int t) {
  const int s = pass.s;
  if (const auto volume = pass.value(lp_col::kDischargeGroupActualDischarge, t, s, g)) {
    TARQ_result_set(group.actual_discharge_m3s.get(), t, s,
                    volume_to_flow(pass.time_unit(), pass.step_length(t), *volume));
  }
  TARQ_result_set(group.accumulated_deviation_mm3, t, s, pass.value(lp_col::kDischargeGroupAccumulatedDeviation, t, s, g));
  TARQ_result_set(group.upper_penalty_mm3, t, s, pass.value(lp_col::kDischargeGroupPenalty, t, s, g, kLpUp));
  TARQ_result_set(group.lower_penalty_mm3, t, s, pass.value(lp_col::kDischargeGroupPenalty, t, s, g, kLpDown));
  TARQ_result_set(group.upper_slack_mm3, t, s, pass.value(lp_col::kDischargeGroupSlack, t, s, g, kLpUp));
  TARQ_result_set(group.lower_slack_mm3, t, s, pass.value(lp_col::kDischargeGroupSlack, t, s, g, kLpDown));
  TARQ_result_set(group.min_discharge_penalty, t, s,
                  pass.weighted_cost(lp_col::kDischargeGroupMinDischargePenalty, t, s, g));
  TARQ_result_set(group.max_discharge_penalty, t, s,
                  pass.weighted_cost(lp_col::kDischargeGroupMaxDischargePenalty, t, s, g));
  TARQ_result_set(group.ramping_up_penalty, t, s, pass.weighted_cost(lp_col::kDischargeGroupRampingPenalty, t, s, g, kLpUp));
  TARQ_result_set(group.ramping_down_penalty, t, s,
                  pass.weighted_cost(lp_col::kDischargeGroupRampingPenalty, t, s, g, kLpDown));
}

// The average-discharge penalties a scenario paid: cost x w x volume of its
// penalty columns in one direction.
double average_discharge_cost(ResultPass& pass, int g, int direction) {
  double cost = 0.0;
  for (const LpQueryView::Record column :
       pass.lp.query(lp_col::kDischargeGroupAverageDischargePenalty, kLpAny, pass.s, kLpAny, kLpAny, g, direction)) {
    cost += pass.lp.get_cost(column.number) * pass.w * pass.x[column.number];
  }
  return cost;
}

void discharge_group_results(ResultPass& pass, tarq_discharge_group& group, int g) {
  for (int t = 0; t < pass.n; ++t) discharge_group_step(pass, group, g, t);
  // Output members of their own, zero before the first scenario so that a
  // solve does not add to the solves before it: the costs they are paid at
  // are input and stay as given, or the next iteration would price the
  // rows at what this one paid (and a limit given without a cost, hard,
  // would get a slack).
  if (pass.s == 0) {
    group.min_average_discharge_penalty = 0.0;
    group.max_average_discharge_penalty = 0.0;
  }
  group.min_average_discharge_penalty += average_discharge_cost(pass, g, kLpDown);
  group.max_average_discharge_penalty += average_discharge_cost(pass, g, kLpUp);
}

void production_group_results(ResultPass& pass, tarq_production_group& group, int g) {
  const int s = pass.s;
  TARQ_result_set(group.energy_penalty_up, pass.n - 1, s, pass.weighted_cost(lp_col::kProductionGroupPenalty, s, g, kLpUp));
  TARQ_result_set(group.energy_penalty_down, pass.n - 1, s,
                  pass.weighted_cost(lp_col::kProductionGroupPenalty, s, g, kLpDown));
  for (int t = 0; t < pass.n; ++t) {
    TARQ_result_set(group.sum_production, t, s, pass.value(lp_col::kProductionGroupSumProduction, t, s, g));
    TARQ_result_set(group.max_p_penalty, t, s, pass.weighted_cost(lp_col::kProductionGroupLimitPenalty, t, s, g, kLpUp));
    TARQ_result_set(group.min_p_penalty, t, s,
                    pass.weighted_cost(lp_col::kProductionGroupLimitPenalty, t, s, g, kLpDown));
  }
}

}  // namespace

int TARQ_results_groups(ResultPass& pass) {
  for (const auto& group : pass.system.reserve_groups) reserve_group_results(pass, *group);
  const auto& discharge_groups = pass.system.discharge_groups;
  for (std::size_t g = 0; g < discharge_groups.size(); ++g) {
    discharge_group_results(pass, *discharge_groups[g], static_cast<int>(g));
  }
  const auto& production_groups = pass.system.production_groups;
  for (std::size_t g = 0; g < production_groups.size(); ++g) {
    production_group_results(pass, *production_groups[g], static_cast<int>(g));
  }
  return 0;
}
