// Connecting a river to the objects below it, and making and finding rivers.
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "records/groups/discharge_group.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

bool tarq_river::connect(ObjectRelation& relation) {
  const std::string& other = relation.to_type;
  if (other == "river") {
    downstream_river = static_cast<tarq_river*>(relation.to);
    downstream_river->upstream_rivers.push_back(this);
    return true;
  }
  if (other == "reservoir") {
    downstream_reservoir = static_cast<tarq_reservoir*>(relation.to);
    downstream_reservoir->incoming_rivers.push_back(this);
    return true;
  }
  if (other == "discharge_group") {
    TARQ_discharge_group_add_river(*static_cast<tarq_discharge_group*>(relation.to), *this);
    return true;
  }
  return false;
}

tarq_river* TARQ_river_find(const tarq_sys* system, std::string_view name) {
  for (const auto& river : system->rivers) {
    if (river->name == name) return river.get();
  }
  return nullptr;
}

tarq_river* TARQ_river_create(tarq_sys* system, std::string_view name) {
  if (tarq_river* found = TARQ_river_find(system, name)) return found;
  auto river = std::make_unique<tarq_river>(std::string(name));
  river->index = static_cast<int>(system->rivers.size());
  if (system->lib_system != nullptr) system->lib_system->RegisterObject(river.get(), nullptr);
  system->rivers.push_back(std::move(river));
  return system->rivers.back().get();
}
