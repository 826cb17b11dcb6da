// Making production groups and joining plants to them.
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "records/groups/production_group.h"
#include "records/plant/plant.h"

tarq_production_group* TARQ_production_group_create(tarq_sys& system, std::string_view name) {
  for (const auto& group : system.production_groups) {
    if (group->name == name) return group.get();
  }
  auto group = std::make_unique<tarq_production_group>(std::string(name));
  group->group_index = static_cast<int>(system.production_groups.size());
  tarq_production_group* made = group.get();
  system.production_groups.push_back(std::move(group));
  if (system.lib_system != nullptr) system.lib_system->RegisterObject(made, nullptr);
  return made;
}

bool tarq_production_group::connect(ObjectRelation& relation) {
  if (relation.to == nullptr || relation.to_type != "plant") return false;
  auto& plant = *static_cast<tarq_plant*>(relation.to);
  member_records.push_back(plant.record);
  plant.production_groups.push_back(this);
  return true;
}
