// The markets: a reserve market needs its reserve group, an energy market a
// busbar when the system has busbars, neither limit may be negative, and a
// price must be given at every step it covers: a point without value (NaN in
// the input) would otherwise reach the program as a cost of 1e40.
// Model testing runs before the model preparation resolves market types
// ("test case" never prepares), so a market is judged by the kind its type
// resolves to; it stays unresolved.
// A market with a price and no limit trades without end: where its sale
// price lies above what the program pays for missing its balance, or its
// buy price below that cost's negative, or where it sells dearer than a
// market of the same balance buys, the program would trade power or
// reserve it does not have (or throw away what it is paid to take) without
// bound and has no optimum. The balance is an energy market's busbar,
// missed at the load penalty (global_settings load_penalty_cost), or a
// reserve market's group and type, missed either way at the group's
// shortfall penalty. Such a market is an error naming the market, the
// prices and the penalty, not an unbounded solve.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/series_values.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "objects/reserve/reserve_group_lp.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"
#include "testing/values/input_value_rules.h"

namespace {

// Message 3339 when the limit is negative at some step.
void check_limit(CheckFindings& findings, const TARQ_MULTI_MARKET& market, const TimeSeries* limit,
                 const char* name, int s) {
  if (TARQ_check_row_told(limit, s)) return;
  if (TARQ_check_first_step_where(findings.system(), limit, s, [](double v) { return v < 0.0; })) {
    findings.note(kMessageNegativeMarketValue, name, market.name.c_str());
  }
}

// An error at the first step where the price is not given.
void check_price(CheckFindings& findings, const TARQ_MULTI_MARKET& market, const TimeSeries* price, const char* name,
                 int s) {
  if (TARQ_check_row_told(price, s)) return;
  const std::optional<int> t = TARQ_first_point_not_given(price, s, TARQ_check_step_count(findings.system()));
  if (!t) return;
  findings.report_text(kMessageDiagnosisErrorText, "market " + market.name + ": the attribute " + name +
                                                       " is not given at " +
                                                       TARQ_check_series_step_text(findings.system(), price, *t, s) +
                                                       "; a price is needed at every step of the run.");
}

void check_market(CheckFindings& findings, const TARQ_MULTI_MARKET& market, bool has_busbars, int s) {
  const bool reserve = TARQ_market_kind(market).kind != kEnergyMarket;
  // The connections are the same in every scenario: told with the first.
  if (s == 0 && reserve && market.reserve_group == nullptr) {
    findings.note(kMessageReserveMarketWithoutGroup, market.name.c_str());
  }
  if (s == 0 && !reserve && has_busbars && market.busbar == nullptr) {
    findings.note(kMessageEnergyMarketWithoutBusbar, market.name.c_str());
  }
  check_limit(findings, market, market.max_sale.get(), "max_sale", s);
  check_limit(findings, market, market.max_buy.get(), "max_buy", s);
  check_price(findings, market, market.sale_price.get(), "sale_price", s);
  check_price(findings, market, market.buy_price.get(), "buy_price", s);
}

// The trade of an energy market at one step, as the program prices it,
// when the market trades without a limit that way.
struct UnlimitedTrade {
  std::optional<double> sale;  // the sale price, when sales have no limit
  std::optional<double> buy;   // the buy price, when buys have no limit
};

double value_or_zero(const TimeSeries* series, int t, int s) {
  if (series == nullptr || t >= series->point_count()) return 0.0;
  const double value = series->get_value(t, s);
  return is_given(value) ? value : 0.0;
}

// A price of the series at (t, s) that a program can carry; a price not
// given, or of 1e20 and more, is told by the checks of the input's numbers.
std::optional<double> price_at(const TimeSeries* price, int t, int s) {
  if (price == nullptr || t >= price->point_count()) return std::nullopt;
  const double value = price->get_value(t, s);
  if (!(std::fabs(value) < kLargestInputNumber)) return std::nullopt;
  return value;
}

// Whether a trade limit leaves the step without a bound. An energy market
// without the series (and with a price) trades without limit; a reserve
// market's missing series is a limit of 0. A point the series gives no value
// (NaN from the host) the program takes as no bound in both.
bool unlimited(const TARQ_MULTI_MARKET& market, const TimeSeries* limit, int t, int s) {
  if (limit == nullptr) return TARQ_market_kind(market).kind == kEnergyMarket;
  return t < limit->point_count() && !is_given(limit->get_value(t, s));
}

UnlimitedTrade unlimited_trade(const TARQ_MULTI_MARKET& market, int t, int s) {
  UnlimitedTrade trade;
  const std::optional<double> sale = price_at(market.sale_price.get(), t, s);
  const std::optional<double> buy = price_at(market.buy_price.get(), t, s);
  if (unlimited(market, market.max_sale.get(), t, s) && sale) {
    trade.sale = *sale - value_or_zero(market.sale_delta.get(), t, s);
  }
  if (unlimited(market, market.max_buy.get(), t, s) && buy) {
    trade.buy = *buy + value_or_zero(market.buy_delta.get(), t, s);
  }
  return trade;
}

// The balance a market trades in, and what the program pays per MWh the
// balance is missed, which bounds what an unlimited trade can earn: an
// energy market's busbar (else production area) and the load penalty; a
// reserve market's group and type and that group's shortfall penalty,
// paid either way. None for a reserve market without its group (told
// before).
struct TradeBalance {
  int kind = 0;   // 0 energy, else 1 + the reserve type
  int place = 0;  // the busbar or area; the reserve group's id
  bool operator==(const TradeBalance&) const = default;
};

std::optional<TradeBalance> balance_of(const TARQ_MULTI_MARKET& market) {
  const MarketKind kind = TARQ_market_kind(market);
  if (kind.kind == kEnergyMarket) {
    return TradeBalance{0, market.busbar != nullptr ? -1 - market.busbar->index : market.prod_area};
  }
  if (market.reserve_group == nullptr || kind.reserve_type < 0) return std::nullopt;
  return TradeBalance{1 + kind.reserve_type, market.reserve_group->group_id};
}

std::pair<double, std::string> missed_balance_cost(const tarq_sys& system, const TARQ_MULTI_MARKET& market, int t,
                                                   int s) {
  const MarketKind kind = TARQ_market_kind(market);
  if (kind.kind == kEnergyMarket) {
    const double penalty = system.settings->load_penalty_cost;
    return {penalty, fmt::format("the load penalty {:g} (global_settings load_penalty_cost)", penalty)};
  }
  const tarq_reserve_group& group = *market.reserve_group;
  const double penalty = TARQ_reserve_group_penalty_per_mwh(system, group, kind.reserve_type, t, s);
  return {penalty, fmt::format("the penalty {:g} of reserve_group {:s} for {:s}", penalty, group.name,
                               reserve_type_name(kind.reserve_type))};
}

// The first step at which a market's unlimited trade has no bound, told
// once per market.
void check_unlimited_trade(CheckFindings& findings, const tarq_sys& system, int s) {
  std::vector<std::pair<const TARQ_MULTI_MARKET*, TradeBalance>> markets;
  for (const auto& market : system.markets) {
    if (const std::optional<TradeBalance> balance = balance_of(*market)) markets.emplace_back(market.get(), *balance);
  }
  for (const auto& [market, balance] : markets) {
    if (TARQ_check_row_told(market->sale_price.get(), s) && TARQ_check_row_told(market->buy_price.get(), s)) continue;
    for (int t = 0; t < TARQ_check_step_count(findings.system()); ++t) {
      const UnlimitedTrade trade = unlimited_trade(*market, t, s);
      if (!trade.sale && !trade.buy) continue;
      const auto [penalty, cost] = missed_balance_cost(system, *market, t, s);
      const std::string at = TARQ_check_series_step_text(findings.system(), market->sale_price.get(), t, s);
      const char* what = balance.kind == 0 ? "power" : "reserve";
      std::string fault;
      if (trade.sale && *trade.sale > penalty) {
        fault = fmt::format("sells without a limit (no max_sale) at {:g} at {:s}, above {:s}: the program would sell "
                            "{:s} it does not have without end",
                            *trade.sale, at, cost, what);
      } else if (trade.buy && *trade.buy < -penalty) {
        fault = fmt::format("buys without a limit (no max_buy) at {:g} at {:s}, below minus {:s}: the program would be "
                            "paid to take {:s} without end",
                            *trade.buy, at, cost, what);
      } else if (trade.sale) {
        for (const auto& [other, other_balance] : markets) {
          const UnlimitedTrade bought = unlimited_trade(*other, t, s);
          if (other_balance != balance || !bought.buy || *bought.buy >= *trade.sale) continue;
          fault = other == market
                      ? fmt::format("sells without a limit (no max_sale) at {:g} at {:s}, above what it buys at "
                                    "without a limit ({:g}): the program would buy and sell without end",
                                    *trade.sale, at, *bought.buy)
                      : fmt::format("sells without a limit (no max_sale) at {:g} at {:s}, above what market {:s} buys "
                                    "at without a limit ({:g}): the program would trade between them without end",
                                    *trade.sale, at, other->name, *bought.buy);
          break;
        }
      }
      if (fault.empty()) continue;
      findings.report_text(kMessageDiagnosisErrorText, "market " + market->name + " " + fault + ".");
      break;
    }
  }
}

}  // namespace

int TARQ_check_markets(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const bool has_busbars = !system->busbars.empty();
  for (const auto& market : system->markets) check_market(findings, *market, has_busbars, s);
  check_unlimited_trade(findings, *system, s);
  return findings.status();
}
