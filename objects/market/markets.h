// Markets of a system: creation and lookup by name, the resolution of a
// market's "market_type" into its kind and reserve type, the first energy
// and bidding markets, and the price that values a load over markets.
#pragma once

#include <span>
#include <string>
#include <string_view>

class TARQ_MULTI_MARKET;
class tarq_reserve_group;
class tarq_sys;
struct LpBuildCall;

inline constexpr int kMarketUnresolved = -1;
inline constexpr int kEnergyMarket = 0;

// Files the market with the reserve group and points it at the group, from
// whichever side the relation was made.
void TARQ_market_join_reserve_group(TARQ_MULTI_MARKET& market, tarq_reserve_group& group);

// The market of that name (exact comparison), or null.
TARQ_MULTI_MARKET* TARQ_market_find(const tarq_sys* system, std::string_view name);
// The market of that name; a new one (unresolved, "ENERGY", area 1,
// registered with the system's handle when it has one, appended to the
// market list) when there is none.
TARQ_MULTI_MARKET* TARQ_market_create(tarq_sys* system, std::string_view name);

// The kind, reserve type and type name of a market.
struct MarketKind {
  int kind = kEnergyMarket;  // 0 energy, 1-8 the reserve markets
  int reserve_type = -1;     // -1 for energy, else 0-7
  std::string type_name = "ENERGY";
};

// What a market is: its own kind when resolved; for an unresolved market the
// kind its "market_type" resolves to ("market_type" upper-cased and matched
// with the eight reserve names, kind = reserve type + 1; "ENERGY" in any
// case, or no text, "ENERGY", kind 0; any other text kind 0 with the text
// kept as written, which model testing refuses). The market is not changed,
// so model testing, which runs without a model preparation, judges markets
// as the run will see them.
MarketKind TARQ_market_kind(const TARQ_MULTI_MARKET& market);
// Whether a "market_type" text is "ENERGY" in any case.
bool TARQ_market_type_is_energy(std::string_view text);

// Resolves an unresolved market as TARQ_market_kind says. A resolved market
// is left as it is.
void TARQ_market_resolve_type(TARQ_MULTI_MARKET* market);

// The model preparation's step: every market of the system in list order.
int TARQ_resolve_market_types(const LpBuildCall& call);

// The first market in list order of kind 0 (an unresolved market is no
// energy market), or null.
TARQ_MULTI_MARKET* TARQ_first_energy_market(const tarq_sys* system);
// The first energy market that has a "bid_flag" series, or null.
TARQ_MULTI_MARKET* TARQ_first_bidding_energy_market(const tarq_sys* system);

// The price of a load at (t, s) over the markets: the first "load_price"
// given; else the mean of the smallest sale price and the largest buy
// price, either alone when the other is missing; 0 without any.
double TARQ_market_list_price(std::span<TARQ_MULTI_MARKET* const> markets, int t, int s);
