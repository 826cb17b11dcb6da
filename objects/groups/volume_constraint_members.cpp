// Making volume constraints and joining reservoirs to them.
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "records/groups/volume_constraint.h"
#include "records/reservoir/reservoir.h"

tarq_volume_constraint* TARQ_volume_constraint_find(const tarq_sys& system, std::string_view name) {
  for (const auto& constraint : system.volume_constraints) {
    if (constraint->name == name) return constraint.get();
  }
  return nullptr;
}

tarq_volume_constraint* TARQ_volume_constraint_create(tarq_sys& system, std::string_view name) {
  if (tarq_volume_constraint* found = TARQ_volume_constraint_find(system, name)) return found;
  auto constraint = std::make_unique<tarq_volume_constraint>(std::string(name));
  constraint->index = static_cast<int>(system.volume_constraints.size());
  tarq_volume_constraint* made = constraint.get();
  system.volume_constraints.push_back(std::move(constraint));
  if (system.lib_system != nullptr) system.lib_system->RegisterObject(made, nullptr);
  return made;
}

bool tarq_volume_constraint::connect(ObjectRelation& relation) {
  if (relation.to == nullptr || relation.to_type != "reservoir") return false;
  reservoirs.push_back(static_cast<tarq_reservoir*>(relation.to));
  return true;
}
