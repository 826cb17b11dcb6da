// Contract lookup and creation; see contracts.h.
#include "objects/market/contracts.h"

#include <string>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "objects/naming/named_objects.h"
#include "records/market/contract.h"

tarq_contract* TARQ_contract_find(const tarq_sys* system, std::string_view name) {
  return TARQ_find_named(system->contracts, name);
}

tarq_contract* TARQ_contract_create(tarq_sys* system, std::string_view name) {
  // A new contract starts with the not-given mark, which makes the LP build begin its ramping rows
  // at step 1: at step 0 there is no earlier trade to measure the change from.
  return TARQ_find_or_create_named(*system, system->contracts, name, &tarq_contract::index,
                                   [](tarq_contract& made) { made.initial_trade = kValueNotGiven; });
}
