// The unit combination's connect operation: the plant it belongs to.
#include "core/connections/relations.h"
#include "records/commitment/unit_combination.h"
#include "records/plant/plant.h"

namespace BP {

// Leaves the plant's list alone: the plant outlives its combinations only
// when the system object ends, which destroys both.
TARQ_UNIT_COMBINATION::~TARQ_UNIT_COMBINATION() = default;

bool TARQ_UNIT_COMBINATION::connect(ObjectRelation& relation) {
  if (relation.to_type != "plant" || relation.to == nullptr) return false;
  auto* owner = static_cast<tarq_plant*>(relation.to);
  owner->unit_combinations.push_back(this);
  plant = owner;
  return true;
}

}  // namespace BP
