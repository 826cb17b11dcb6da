// A market's connect: a reserve group or a busbar.
#include "core/relations.h"
#include "objects/market/busbar.h"
#include "objects/market/market.h"
#include "objects/market/reserve_group.h"

bool TARQ_MULTI_MARKET::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "reserve_group") {
    reserve_group = static_cast<tarq_reserve_group*>(relation.to);
    reserve_group->markets.push_back(this);
    return true;
  }
  if (relation.to_type == "busbar") {
    busbar = static_cast<tarq_busbar*>(relation.to);
    busbar->markets.push_back(this);
    return true;
  }
  return false;
}
