/*
 * Fills the objective figures of each scenario and their probability-weighted average from the
 * solved program, and returns the average's grand total. Each scenario is cleared, given its LP
 * and query sums and the terms computed from results, and then totalled. Its components are
 * weighted into the average, whose totals are derived from its own components. Objective terms and
 * component values share one index, and the average has to be reset once before the scenario loop
 * because it accumulates.
 */
#include "results/accounting/objective_breakdown.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstddef>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "records/objective.h"
#include "results/accounting/objective_categories.h"
#include "results/accounting/objective_terms.h"
#include "results/production/plant_recompute.h"
#include "results/result_pass.h"

namespace {

constexpr std::size_t kPhysicalSpillCost = TARQ_objective_component_index("physical_spill_cost");
constexpr std::size_t kNonphysicalSpillCost = TARQ_objective_component_index("nonphysical_spill_cost");
constexpr std::size_t kCreekPhysicalSpillCost = TARQ_objective_component_index("creek_physical_spill_cost");
constexpr std::size_t kCreekNonphysicalSpillCost = TARQ_objective_component_index("creek_nonphysical_spill_cost");

// The accounted figures of an objective (not the simulated ones) become 0.
void reset_accounted(TARQ_OBJECTIVE& objective) {
  objective.times_of_wrong_pq_uploading = 0;
  for (double* value : {&objective.physical_spill_volume, &objective.nonphysical_spill_volume,
                        &objective.grand_total, &objective.total, &objective.sum_penalties,
                        &objective.minor_penalties, &objective.major_penalties, &objective.sum_ramping_penalty,
                        &objective.rsv_end_value_relative}) {
    *value = 0.0;
  }
  // Components from kAccountedCount on keep their values, as does solver_status.
  std::fill_n(objective.component_values.begin(), kAccountedCount, 0.0);
}

double group_sum(const TARQ_OBJECTIVE& objective, std::size_t first, std::size_t count) {
  double sum = 0.0;
  for (std::size_t k = first; k < first + count; ++k) sum += objective.component_values[k];
  return sum;
}

// The coupling penalties over all columns of their kinds, unweighted: the
// columns tie scenarios together and belong to none of them.
void coupling_penalties(tarq_sys* system, const double* x, const double* cost, TARQ_OBJECTIVE& average) {
  // Term k belongs to component k, and a coupling term is read through its first kind only. The
  // result goes straight into the average after its reset; the scenarios are added later and leave
  // it standing.
  const std::span<const ObjectiveTerm> terms = TARQ_objective_terms();
  for (std::size_t k = 0; k < terms.size(); ++k) {
    if (terms[k].source == ObjectiveSource::kCoupling) {
      average.component_values[k] = TARQ_objective_kind_total(system, x, cost, terms[k].kinds[0]);
    }
  }
}

// Has to follow TARQ_objective_lp_sums: two components are added to what it collected, while the
// directly assigned ones discard whatever they held. Load and reserve obligation values are
// negated, so a value of 200 enters the cost as -200.
void economic_terms(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  const tarq_sys* system = account.system;
  const int s = account.s;
  auto& values = objective.component_values;
  TARQ_objective_end_values(account, objective);
  values[TARQ_objective_component_index("load_value")] = -TARQ_objective_load_value(system, s);
  values[TARQ_objective_component_index("reserve_oblig_value")] = -TARQ_objective_reserve_obligation_value(system, s);
  // Added to the start perturbation costs and to the battery charge and
  // discharge costs the LP sums collected.
  values[TARQ_objective_component_index("startup_costs")] += TARQ_objective_startup_costs(system, s);
  values[TARQ_objective_component_index("production_cost")] +=
      TARQ_objective_production_cost(system, s) + TARQ_objective_discharge_segment_costs(account);
  values[TARQ_objective_component_index("sum_feeding_fee")] = TARQ_objective_feeding_fee(system, s);
  values[TARQ_objective_component_index("sum_discharge_fee")] = TARQ_objective_discharge_fee(system, s);
}

// The figures of scenario objective O: every LP and query sum, the terms
// computed from results, the totals.
void account_scenario(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  reset_accounted(objective);
  TARQ_wrong_pq_uploading_total(account.system, &objective.times_of_wrong_pq_uploading);
  TARQ_objective_lp_sums(account, objective);
  TARQ_objective_query_sums(account, objective);
  economic_terms(account, objective);
  TARQ_objective_spill_split(account, objective);
  TARQ_objective_incremental_penalties(account, objective);
  // Comes last because it derives its figures from the components; a component changed afterwards
  // would be missing from the totals.
  TARQ_objective_totals(objective);
}

// Adds a scenario's figures into the average with the scenario's probability.
void add_to_average(const TARQ_OBJECTIVE& scenario, double p, TARQ_OBJECTIVE& average) {
  average.times_of_wrong_pq_uploading += scenario.times_of_wrong_pq_uploading;
  average.physical_spill_volume += p * scenario.physical_spill_volume;
  average.nonphysical_spill_volume += p * scenario.nonphysical_spill_volume;
  average.rsv_end_value_relative += p * scenario.rsv_end_value_relative;
  // Totals are not averaged here but derived later from the averaged components. Two scenarios at
  // probability 0.5 with 100 and 60 in a component give 80.
  for (std::size_t k = 0; k < kAccountedCount; ++k) average.component_values[k] += p * scenario.component_values[k];
}

}  // namespace

void TARQ_create_scenario_objectives(tarq_sys* system) {
  // The list only grows: a repeated call adds nothing, and a smaller scenario count leaves the
  // surplus objectives in place. Names count from 1, as in scen_1, scen_2.
  while (static_cast<int>(system->scenario_objectives.size()) < system->n_scenarios) {
    const std::string name = fmt::format("scen_{:d}", system->scenario_objectives.size() + 1);
    auto objective = TARQ_make_objective(name.c_str());
    // Room is made before the registration, so the later push_back cannot fail on memory and leave
    // the library holding a pointer to a destroyed objective.
    system->scenario_objectives.reserve(system->scenario_objectives.size() + 1);
    if (system->lib_system != nullptr) system->lib_system->RegisterObject(objective.get(), nullptr);
    system->scenario_objectives.push_back(std::move(objective));
  }
}

void TARQ_objective_totals(TARQ_OBJECTIVE& objective) {
  const auto& values = objective.component_values;
  // These four components are taken out of the minor sum again: a group sum of 100 with splits of
  // 7, 3, 0 and 0 leaves 90. The subtraction relies on all four lying in the minor range.
  const double spill_splits = values[kPhysicalSpillCost] + values[kNonphysicalSpillCost] +
                              values[kCreekPhysicalSpillCost] + values[kCreekNonphysicalSpillCost];
  objective.minor_penalties = group_sum(objective, kMinorFirst, kMinorCount) - spill_splits;
  objective.major_penalties = group_sum(objective, kMajorFirst, kMajorCount);
  objective.sum_ramping_penalty = 0.0;
  const std::span<const ObjectiveTerm> terms = TARQ_objective_terms();
  for (std::size_t k = 0; k < terms.size(); ++k) {
    if (terms[k].ramping) objective.sum_ramping_penalty += values[k];
  }
  objective.sum_penalties = objective.major_penalties + objective.minor_penalties;
  objective.total = group_sum(objective, kEconomicFirst, kEconomicCount);
  // With an economic sum of -500, major penalties of 20 and minor ones of 5, sum_penalties is 25
  // and the grand total -475.
  objective.grand_total = objective.total + objective.sum_penalties;
}

double TARQ_objective_breakdown(tarq_sys* system, const double* x, const double* cost) {
  TARQ_create_scenario_objectives(system);
  TARQ_OBJECTIVE& average = *system->average_objective;
  reset_accounted(average);
  coupling_penalties(system, x, cost, average);
  for (int s = 0; s < system->n_scenarios; ++s) {
    TARQ_OBJECTIVE& objective = *system->scenario_objectives[static_cast<std::size_t>(s)];
    const double w = TARQ_scenario_factor(*system, s);
    if (&objective != &average) objective.solver_status = average.solver_status;
    account_scenario(ScenarioAccount{system, x, cost, s, w}, objective);
    // The factor scales a scenario's costs up, so its reciprocal is the probability: w = 4 gives
    // 0.25.
    add_to_average(objective, 1.0 / w, average);
    TARQ_objective_totals(average);
  }
  TARQ_objective_totals(average);
  return average.grand_total;
}
