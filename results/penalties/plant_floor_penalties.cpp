/*
 * Works out, from the results, the penalty of a plant that stays at 0 although a minimum applies.
 * One table row per PlantFloor holds the series, the cost function and the unit rule, so the three
 * functions share one code path and differ by row. The floor's enum value is the row index, so
 * kRules must keep the order of PlantFloor.
 */
#include "results/penalties/plant_floor_penalties.h"

#include <cstddef>
#include <optional>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_costs.h"
#include "records/plant/plant.h"

namespace {

using Series = std::unique_ptr<TimeSeries> tarq_plant::*;
using PenaltyCost = double (*)(const tarq_plant&, const tarq_sys*, int, int);

struct FloorRule {
  Series result;
  Series minimum;
  Series minimum_flag;
  PenaltyCost cost;
  // Set for discharge and upflow; production and consumption are charged on the minimum as it
  // stands.
  bool flow;  // a flow in m3/s, charged by the step's volume
  Series cost_series;
};

// clang-format off
constexpr FloorRule kRules[] = {
    {&tarq_plant::production,  &tarq_plant::min_p_constr,    &tarq_plant::min_p_constr_flag,    TARQ_plant_min_p_penalty_cost,           false, &tarq_plant::p_constr_penalty},
    {&tarq_plant::discharge,   &tarq_plant::min_q_constr,    &tarq_plant::min_q_constr_flag,    TARQ_plant_min_q_penalty_cost,           true,  &tarq_plant::q_constr_penalty},
    {&tarq_plant::consumption, &tarq_plant::min_consumption, &tarq_plant::min_consumption_flag, TARQ_plant_min_consumption_penalty_cost, false, &tarq_plant::consumption_penalty_cost},
    {&tarq_plant::upflow,      &tarq_plant::min_upflow,      &tarq_plant::min_upflow_flag,      TARQ_plant_min_upflow_penalty_cost,      true,  &tarq_plant::upflow_penalty_cost},
};
// clang-format on

const FloorRule& rule_of(PlantFloor floor) { return kRules[static_cast<std::size_t>(floor)]; }

}  // namespace

const TimeSeries* TARQ_plant_floor_result(const tarq_plant& plant, PlantFloor floor) {
  return (plant.*rule_of(floor).result).get();
}

// Charges the whole minimum as the shortfall without looking at the plant's result, so the caller
// must have found the plant at 0. A cost of 50 and a minimum of 20 give 1000 for production.
double TARQ_plant_floor_penalty(const tarq_sys* system, const tarq_plant& plant, PlantFloor floor, int t, int s) {
  const FloorRule& rule = rule_of(floor);
  const double cost = rule.cost(plant, system, t, s);
  if (cost == 0.0) return 0.0;
  const std::optional<double> minimum = lp_given_value((plant.*rule.minimum).get(), t, s, (plant.*rule.minimum_flag).get());
  if (!minimum || *minimum <= 0.0) return 0.0;
  if (!rule.flow) return cost * *minimum;
  const TimeResolution& axis = *system->time_resolution;
  return cost * flow_to_volume(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)], *minimum);
}

// Returns the owning pointer by reference, so a caller can put a series where there is none yet.
std::unique_ptr<TimeSeries>& TARQ_plant_floor_cost_series(tarq_plant& plant, PlantFloor floor) {
  return plant.*rule_of(floor).cost_series;
}
