/*
 * Looks a scenario up by its number and, when the system has none, creates, registers and appends
 * it, so a mere lookup can lengthen the list.
 */
#include "engine/scenario.h"

#include <fmt/format.h>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"

// Releases the series in the order common history, common scenario, probability.
tarq_scenario::~tarq_scenario() {
  common_history.reset();
  common_scenario.reset();
  probability.reset();
}

tarq_scenario* TARQ_get_scenario(tarq_sys* sys, std::int32_t n) {
  if (n < 1) return nullptr;
  for (const auto& scenario : sys->scenarios) {
    if (scenario->scenario_id == n) return scenario.get();
  }
  // Gaps are not filled: asking for 5 when only 1 exists appends S5 at index 1 and makes
  // n_scenarios 2.
  auto scenario = std::make_unique<tarq_scenario>(fmt::format("S{:d}", n), n);
  if (sys->lib_system != nullptr) sys->lib_system->RegisterObject(scenario.get(), nullptr);
  sys->scenarios.push_back(std::move(scenario));
  sys->n_scenarios = static_cast<int>(sys->scenarios.size());
  return sys->scenarios.back().get();
}
