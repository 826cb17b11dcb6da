// The values the accounting puts on what the system must deliver: the loads
// of network areas and busbars and the reserve obligations, each valued at
// the list price of the markets that serve it over the step's hours.
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "lp/lp_build.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"
#include "results/accounting/objective_categories.h"

namespace {

using MarketList = std::vector<TARQ_MULTI_MARKET*>;

// Gives 0 when there is no time axis, so loops bounded by it do not run and hours_of, which needs
// the axis, is not reached.
int step_count(const tarq_sys* system) {
  return system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
}

double hours_of(const tarq_sys* system, int t) {
  const TimeResolution& axis = *system->time_resolution;
  return step_hours(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)]);
}

// A load series valued at the markets' list price, at the steps its flags allow.
double load_value(const tarq_sys* system, const TimeSeries* load, const TimeSeries* flags, const MarketList& markets,
                  int s) {
  // A step without a given value adds nothing. A load of 50 at a list price of 40 over a half-hour
  // step adds 50 x 40 x 0.5 = 1000.
  double value = 0.0;
  for (int t = 0; t < step_count(system); ++t) {
    const std::optional<double> given = lp_given_value(load, t, s, flags);
    if (given) value += *given * TARQ_market_list_price(markets, t, s) * hours_of(system, t);
  }
  return value;
}

double area_loads_value(const tarq_sys* system, int s) {
  const NetworkAreaTable* table = system->network_areas.get();
  if (table == nullptr) return 0.0;
  double value = 0.0;
  // The loads fill the table from the front, so the first empty slot ends the scan and a load
  // behind a gap would not be counted. Area numbers and flags are matched by slot and may be
  // shorter: the area is then 0 and the flags null.
  for (std::size_t slot = 0; slot < table->loads.size() && table->loads[slot] != nullptr; ++slot) {
    const int area = slot < table->area_numbers.size() ? table->area_numbers[slot] : 0;
    MarketList markets;
    for (const auto& market : system->markets) {
      if (market->market_kind == kEnergyMarket && market->prod_area == area) markets.push_back(market.get());
    }
    const TimeSeries* flags = slot < table->load_flags.size() ? table->load_flags[slot].get() : nullptr;
    value += load_value(system, table->loads[slot].get(), flags, markets, s);
  }
  return value;
}

double busbar_loads_value(const tarq_sys* system, int s) {
  double value = 0.0;
  for (const auto& busbar : system->busbars) {
    if (busbar->load == nullptr) continue;
    // The busbar names its own markets, so only the market kind is filtered here, whereas an
    // area's load has to search all markets for its area number.
    MarketList markets;
    for (TARQ_MULTI_MARKET* market : busbar->markets) {
      if (market->market_kind == kEnergyMarket) markets.push_back(market);
    }
    value += load_value(system, busbar->load.get(), nullptr, markets, s);
  }
  return value;
}

}  // namespace

double TARQ_objective_load_value(const tarq_sys* system, int s) {
  if (step_count(system) == 0) return 0.0;
  return area_loads_value(system, s) + busbar_loads_value(system, s);
}

double TARQ_objective_reserve_obligation_value(const tarq_sys* system, int s) {
  double value = 0.0;
  for (const auto& group : system->reserve_groups) {
    // Markets are gathered by reserve type so that an obligation is valued once per type, at a
    // price taken from all markets of that type, and not once per market. Two markets of one type
    // therefore do not double it. A type for which the group has no market is not visited and adds
    // nothing.
    std::map<int, MarketList> markets_by_type;
    for (TARQ_MULTI_MARKET* market : group->markets) markets_by_type[market->reserve_type].push_back(market);
    for (const auto& [type, markets] : markets_by_type) {
      const TimeSeries* obligation = group->obligation_series(type);
      if (obligation == nullptr) continue;
      for (int t = 0; t < step_count(system); ++t) {
        const double g = lp_value_or(obligation, t, s, kValueNotGiven);
        // The marker separates a missing obligation from a given one of 0; multiplied in, it would
        // distort the sum.
        if (g == kValueNotGiven) continue;
        value += g * TARQ_market_list_price(markets, t, s) * hours_of(system, t);
      }
    }
  }
  return value;
}
