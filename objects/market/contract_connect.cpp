// A contract's connect: the busbar it trades at.
#include "core/connections/relations.h"
#include "records/market/contract.h"
#include "records/power_system/busbar.h"

bool tarq_contract::connect(ObjectRelation& relation) {
  if (relation.to == nullptr || relation.to_type != "busbar") return false;
  busbar = static_cast<tarq_busbar*>(relation.to);
  busbar->contracts.push_back(this);
  return true;
}
