// Making volume constraints and joining reservoirs to them.
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/groups/volume_constraint.h"
#include "records/reservoir/reservoir.h"

tarq_volume_constraint* TARQ_volume_constraint_find(const tarq_sys& system, std::string_view name) {
  // Unlike the create function below, this takes the system as const and so only looks up.
  return TARQ_find_named(system.volume_constraints, name);
}

tarq_volume_constraint* TARQ_volume_constraint_create(tarq_sys& system, std::string_view name) {
  return TARQ_find_or_create_named(system, system.volume_constraints, name);
}

bool tarq_volume_constraint::connect(ObjectRelation& relation) {
  // Any target that is not a reservoir is refused before the unchecked cast.
  if (relation.to == nullptr || relation.to_type != "reservoir") return false;
  // The link is one-way: the reservoir is not told. limit_row walks this list, so a reservoir
  // joined twice would be visited twice in each row.
  reservoirs.push_back(static_cast<tarq_reservoir*>(relation.to));
  return true;
}
