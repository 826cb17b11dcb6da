// Markets of a system; see markets.h.
#include "objects/market/markets.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "objects/naming/named_objects.h"
#include "records/market/market.h"
#include "records/reserve/reserve_type_names.h"


TARQ_MULTI_MARKET* TARQ_market_find(const tarq_sys* system, std::string_view name) {
  return TARQ_find_named(system->markets, name);
}

TARQ_MULTI_MARKET* TARQ_market_create(tarq_sys* system, std::string_view name) {
  // No initialiser is passed, so a new market keeps its record's defaults and stays unresolved
  // until TARQ_market_resolve_type runs.
  return TARQ_find_or_create_named(*system, system->markets, name);
}

MarketKind TARQ_market_kind(const TARQ_MULTI_MARKET& market) {
  if (market.market_kind != kMarketUnresolved) {
    return {market.market_kind, market.reserve_type, market.market_type};
  }
  const ReserveTypeParse parsed = reserve_type_from_name(market.market_type);
  // Kind 0 is taken by energy, so reserve types shift up by one: type 2 becomes kind 3. The
  // table's spelling of the name replaces the text as written.
  if (parsed.type >= 0) return {parsed.type + 1, parsed.type, std::string(reserve_type_name(parsed.type))};
  MarketKind energy;
  // A type no market has keeps its text, so that model testing can refuse
  // it by name instead of trading energy in its place.
  if (!market.market_type.empty() && !TARQ_market_type_is_energy(market.market_type)) {
    energy.type_name = market.market_type;
  }
  return energy;
}

bool TARQ_market_type_is_energy(std::string_view text) {
  constexpr std::string_view kEnergy = "ENERGY";
  if (text.size() != kEnergy.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast matters because toupper is undefined for negative char values. The equal lengths
    // checked above keep the index inside kEnergy.
    if (std::toupper(static_cast<unsigned char>(text[i])) != kEnergy[i]) return false;
  }
  return true;
}

void TARQ_market_resolve_type(TARQ_MULTI_MARKET* market) {
  if (market->market_kind != kMarketUnresolved) return;
  // Worked out in full before any field is written: TARQ_market_kind returns the stored fields as
  // soon as market_kind is set.
  MarketKind resolved = TARQ_market_kind(*market);
  market->market_kind = resolved.kind;
  market->reserve_type = resolved.reserve_type;
  market->market_type = std::move(resolved.type_name);
}

int TARQ_resolve_market_types(const LpBuildCall& call) {
  for (const auto& market : call.system->markets) TARQ_market_resolve_type(market.get());
  return 0;
}

TARQ_MULTI_MARKET* TARQ_first_energy_market(const tarq_sys* system) {
  for (const auto& market : system->markets) {
    // Compares the stored kind, so TARQ_resolve_market_types must have run first; an unresolved
    // market holds -1 and is passed over.
    if (market->market_kind == kEnergyMarket) return market.get();
  }
  return nullptr;
}

TARQ_MULTI_MARKET* TARQ_first_bidding_energy_market(const tarq_sys* system) {
  for (const auto& market : system->markets) {
    if (market->market_kind == kEnergyMarket && market->bid_flag != nullptr) return market.get();
  }
  return nullptr;
}

double TARQ_market_list_price(std::span<TARQ_MULTI_MARKET* const> markets, int t, int s) {
  // The not-given value and its negative serve as "none seen yet", so that zero and negative
  // prices still count as given.
  double lowest_sale = kValueNotGiven;
  double highest_buy = -kValueNotGiven;
  for (const TARQ_MULTI_MARKET* market : markets) {
    // A load price ends the search at once, even when earlier markets have already supplied sale
    // or buy prices.
    if (const auto load_price = lp_given_value(market->load_price.get(), t, s)) return *load_price;
    if (const auto sale = lp_given_value(market->sale_price.get(), t, s)) lowest_sale = std::min(lowest_sale, *sale);
    if (const auto buy = lp_given_value(market->buy_price.get(), t, s)) highest_buy = std::max(highest_buy, *buy);
  }
  const bool has_buy = highest_buy > -kValueNotGiven;
  // Sale prices 40 and 30 with buy prices 20 and 25 give (30 + 25) / 2 = 27.5; without a buy price
  // the result is 30.
  if (lowest_sale < kValueNotGiven) return has_buy ? (lowest_sale + highest_buy) / 2.0 : lowest_sale;
  return has_buy ? highest_buy : 0.0;
}
