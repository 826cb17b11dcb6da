// Connecting a river to the objects below it, and making and finding rivers.
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/groups/discharge_group.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

// The static_casts rely on to_type naming the real type of relation.to; a type not handled here
// returns false and changes nothing.
bool tarq_river::connect(ObjectRelation& relation) {
  const std::string& other = relation.to_type;
  if (other == "river") {
    // Both ends are linked, since past flow is later passed down by following downstream_river
    // from river to river.
    downstream_river = static_cast<tarq_river*>(relation.to);
    downstream_river->upstream_rivers.push_back(this);
    return true;
  }
  if (other == "reservoir") {
    downstream_reservoir = static_cast<tarq_reservoir*>(relation.to);
    downstream_reservoir->incoming_rivers.push_back(this);
    return true;
  }
  // Only the group is told; neither downstream pointer of the river changes.
  if (other == "discharge_group") {
    TARQ_discharge_group_add_river(*static_cast<tarq_discharge_group*>(relation.to), *this);
    return true;
  }
  return false;
}

tarq_river* TARQ_river_find(const tarq_sys* system, std::string_view name) {
  return TARQ_find_named(system->rivers, name);
}

// A name already in use gives back its river rather than a second one.
tarq_river* TARQ_river_create(tarq_sys* system, std::string_view name) {
  return TARQ_find_or_create_named(*system, system->rivers, name);
}
