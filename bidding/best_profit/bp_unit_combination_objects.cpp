// The unit-combination objects the best-profit run publishes its
// combinations on: one per plant and set of generators, found by name,
// connected to its plant and kept in the plant's list by number of units.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/connect.h"
#include "api/tarq_lib_system.h"
#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/connections/relations.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/xyt.h"
#include "records/commitment/unit_combination.h"
#include "records/plant/plant.h"

namespace {

// Length of the result series; 0 while the system has no time resolution.
int step_count(const tarq_sys* system) { return system->time_resolution ? system->time_resolution->step_count : 0; }

// Sets one 0/1 flag per generator and counts the members: generators on, off, on give flags 1, 0,
// 1 and add 2 to n_units. The count is only added to, so an object must pass through here once.
void mark_members(BP::TARQ_UNIT_COMBINATION& object, const BpCombination& combination) {
  object.unit_is_in_comb.assign(combination.generators.size(), 0);
  for (std::size_t g = 0; g < combination.generators.size(); ++g) {
    if (!combination.generators[g]) continue;
    object.unit_is_in_comb[g] = 1;
    ++object.n_units;
  }
}

}  // namespace

// The name is the key by which bp_find_or_create_unit_combination looks objects up. Members are
// appended in generator order, numbered from 1: plant A with its first and third generators on
// gives A_G1_G3, and with none on A_offline.
std::string bp_unit_combination_name(const ObjectRecord* plant_record, const BpCombination& combination) {
  std::string name = plant_record->name;
  bool any = false;
  for (std::size_t g = 0; g < combination.generators.size(); ++g) {
    if (!combination.generators[g]) continue;
    name += fmt::format("_G{:d}", g + 1);
    any = true;
  }
  if (!any) name += "_offline";
  return name;
}

void bp_find_or_create_unit_combination(tarq_sys* system, ObjectRecord* plant_record,
                                        const BpCombination& combination) {
  tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  const std::string name = bp_unit_combination_name(plant_record, combination);
  const auto same_name = [&](const BP::TARQ_UNIT_COMBINATION* object) { return object->name == name; };
  // An object found by name is left as it is, so repeated calls for the same set add nothing.
  if (std::any_of(plant.unit_combinations.begin(), plant.unit_combinations.end(), same_name)) return;
  auto object = std::make_unique<BP::TARQ_UNIT_COMBINATION>(name);
  if (system->lib_system != nullptr) system->lib_system->RegisterObject(object.get(), nullptr);
  mark_members(*object, combination);
  // The plant's list holds a plain pointer; ownership passes to system->unit_combinations at the
  // end, and moving the unique_ptr leaves the object's address unchanged.
  plant.unit_combinations.push_back(object.get());
  object->plant = &plant;
  // Listed above already: the relation must not run the plant's connect again.
  if (ObjectRelation* relation = connect_objects(system, &plant, object.get(), RELATION_STANDARD, false)) {
    relation->applied = true;
  }
  const int steps = step_count(system);
  object->discharge = std::make_unique<XYT>(steps);
  object->marginal_cost = std::make_unique<XYT>(steps);
  object->average_cost = std::make_unique<XYT>(steps);
  system->unit_combinations.push_back(std::move(object));
}

// Orders by n_units, fewest first. The sort is stable: G1 and G2, added in that order, stay so and
// both come before G1_G2.
void bp_sort_unit_combinations(tarq_plant& plant) {
  std::stable_sort(plant.unit_combinations.begin(), plant.unit_combinations.end(),
                   [](const BP::TARQ_UNIT_COMBINATION* a, const BP::TARQ_UNIT_COMBINATION* b) {
                     return a->n_units < b->n_units;
                   });
}
