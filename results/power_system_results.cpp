// The power system in one scenario's solution, in this order: markets,
// contracts, the load-penalty report, area prices, thermal units, busbars,
// DC and AC lines, batteries, wind and solar units.
#include <array>

#include "results/power_system_parts.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

constexpr std::array kPowerSystemParts = {
    TARQ_market_results,  TARQ_contract_results, TARQ_load_penalty_report, TARQ_area_price_results,
    TARQ_thermal_results, TARQ_busbar_results,   TARQ_line_results,        TARQ_battery_results,
    TARQ_renewable_results,
};

}  // namespace

int TARQ_results_power_system(ResultPass& pass) {
  for (const auto part : kPowerSystemParts) part(pass);
  return 0;
}
