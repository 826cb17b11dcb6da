// Making production groups and joining plants to them.
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/groups/production_group.h"
#include "records/plant/plant.h"

tarq_production_group* TARQ_production_group_create(tarq_sys& system, std::string_view name) {
  return TARQ_find_or_create_named(system, system.production_groups, name, &tarq_production_group::group_index);
}

bool tarq_production_group::connect(ObjectRelation& relation) {
  // The type test must precede the static_cast, which checks nothing itself; a null or non-plant
  // target leaves both lists unchanged.
  if (relation.to == nullptr || relation.to_type != "plant") return false;
  auto& plant = *static_cast<tarq_plant*>(relation.to);
  // The group keeps the plant's record while the plant keeps the group itself. Joining twice would
  // add a second entry on both sides.
  member_records.push_back(plant.record);
  plant.production_groups.push_back(this);
  return true;
}
