// Contract lookup and creation; see contracts.h.
#include "objects/market/contracts.h"

#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "records/market/contract.h"

tarq_contract* TARQ_contract_find(const tarq_sys* system, std::string_view name) {
  for (const auto& contract : system->contracts) {
    if (contract->name == name) return contract.get();
  }
  return nullptr;
}

tarq_contract* TARQ_contract_create(tarq_sys* system, std::string_view name) {
  if (tarq_contract* existing = TARQ_contract_find(system, name)) return existing;
  auto contract = std::make_unique<tarq_contract>(std::string(name));
  contract->index = static_cast<int>(system->contracts.size());
  contract->initial_trade = kValueNotGiven;
  if (system->lib_system != nullptr) system->lib_system->RegisterObject(contract.get(), nullptr);
  system->contracts.push_back(std::move(contract));
  return system->contracts.back().get();
}
