// A market's connect: a reserve group or a busbar.
#include "core/connections/relations.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"

void TARQ_market_join_reserve_group(TARQ_MULTI_MARKET& market, tarq_reserve_group& group) {
  market.reserve_group = &group;
  group.markets.push_back(&market);
}

bool TARQ_MULTI_MARKET::connect(ObjectRelation& relation) {
  // Refused before the casts below, whose results are dereferenced.
  if (relation.to == nullptr) return false;
  if (relation.to_type == "reserve_group") {
    TARQ_market_join_reserve_group(*this, *static_cast<tarq_reserve_group*>(relation.to));
    return true;
  }
  // The type text alone decides the static_cast, so it must match the real class of relation.to.
  if (relation.to_type == "busbar") {
    busbar = static_cast<tarq_busbar*>(relation.to);
    busbar->markets.push_back(this);
    return true;
  }
  // Another target type changes nothing on the market and is reported as not connected.
  return false;
}
