// Penalties the accounting takes from results rather than from LP costs:
// the split of gate and creek spill into physical and non-physical parts,
// and, in the incremental description, the penalties of plants left at 0.
#include <cstddef>
#include <memory>
#include <optional>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_schedule_rows.h"
#include "objects/plant/plant_state.h"
#include "records/object_ranges.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "results/accounting/objective_categories.h"
#include "results/penalties/plant_floor_penalties.h"
#include "results/waterways/overflow_report.h"
#include "run/run_driver.h"

namespace {

constexpr double kOff = 1e-6;  // a production or discharge this small counts as none

using Series = std::unique_ptr<TimeSeries> tarq_plant::*;

// What a plant is charged when its production, or its discharge, stays at
// 0: the penalties of two minimums and the shortfall of its schedule.
struct OffRule {
  Series result;
  PlantFloor floors[2];
  std::size_t components[2];
  Series schedule;
  Series schedule_flag;
};

// clang-format off
constexpr OffRule kOffRules[] = {
    {&tarq_plant::production, {PlantFloor::kProduction, PlantFloor::kConsumption},
     {TARQ_objective_component_index("plant_p_constr_penalty"), TARQ_objective_component_index("plant_consumption_penalty")},
     &tarq_plant::production_schedule, &tarq_plant::production_schedule_flag},
    {&tarq_plant::discharge, {PlantFloor::kDischarge, PlantFloor::kUpflow},
     {TARQ_objective_component_index("plant_q_constr_penalty"), TARQ_objective_component_index("plant_upflow_penalty")},
     &tarq_plant::discharge_schedule, &tarq_plant::discharge_schedule_flag},
};
// clang-format on
constexpr std::size_t kSchedule = TARQ_objective_component_index("plant_schedule_penalty");

double& component(TARQ_OBJECTIVE& objective, const char* name) {
  return objective.component_values[TARQ_objective_component_index(name)];
}

// The schedule penalty of a plant left at 0 below a flagged schedule, at
// the cost of falling short of it.
double schedule_shortfall(const tarq_sys* system, const TimeSeries* schedule, const TimeSeries* flags,
                          double cost_down, int t, int s) {
  if (system->settings->plant_schedule_penalty_flag == 0) return 0.0;
  const std::optional<double> value = lp_given_value(schedule, t, s, flags);
  return value ? *value * cost_down : 0.0;
}

}  // namespace

void TARQ_objective_spill_split(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  double physical_cost = 0.0;
  double nonphysical_cost = 0.0;
  TARQ_reservoir_overflow_totals(account.system, account.s, &physical_cost, &objective.physical_spill_volume,
                                 &nonphysical_cost, &objective.nonphysical_spill_volume);
  component(objective, "physical_spill_cost") = physical_cost * account.w;
  component(objective, "nonphysical_spill_cost") = nonphysical_cost * account.w;
  double creek_physical = 0.0;
  double creek_nonphysical = 0.0;
  TARQ_creek_intake_overflow_cost(account.system, account.s, &creek_physical, &creek_nonphysical);
  component(objective, "creek_physical_spill_cost") = creek_physical;
  component(objective, "creek_nonphysical_spill_cost") = creek_nonphysical;
}

void TARQ_objective_incremental_penalties(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  const tarq_sys* system = account.system;
  if (TARQ_is_full_mode(system) || system->time_resolution == nullptr) return;
  const int s = account.s;
  auto& values = objective.component_values;
  for (const auto& [p, record, plant] : entries_of<const tarq_plant>(system->object_tables.plants)) {
    double cost_up = 0.0;
    double cost_down = 0.0;
    TARQ_plant_schedule_penalty_costs(system, p, &cost_up, &cost_down);
    for (int t = 0; t < system->time_resolution->step_count; ++t) {
      if (TARQ_plant_state(plant, t, s, true) == kPlantUnavailable) continue;
      for (const OffRule& rule : kOffRules) {
        if (lp_value_or((plant.*rule.result).get(), t, s, 0.0) > kOff) continue;
        for (int k = 0; k < 2; ++k) values[rule.components[k]] += TARQ_plant_floor_penalty(system, plant, rule.floors[k], t, s);
        values[kSchedule] +=
            schedule_shortfall(system, (plant.*rule.schedule).get(), (plant.*rule.schedule_flag).get(), cost_down, t, s);
      }
    }
  }
}
