// The markets: a reserve market needs its reserve group, an energy market a
// busbar when the system has busbars, neither limit may be negative, and a
// price must be given at every step it covers: a point without value (NaN in
// the input) would otherwise reach the program as a cost of 1e40.
// Model testing runs before the model preparation resolves market types
// ("test case" never prepares), so a market is judged by the kind its type
// resolves to; it stays unresolved.
#include <memory>
#include <string>

#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

namespace {

constexpr int kReserveWithoutGroup = 3538;
constexpr int kEnergyWithoutBusbar = 3546;
constexpr int kNegativeLimit = 3339;
constexpr int kUnfitValue = 3535;

// Message 3339 at the first step where the limit is negative.
void check_limit(CheckFindings& findings, const TARQ_MULTI_MARKET& market, const TimeSeries* limit,
                 const char* name, int s) {
  if (limit == nullptr) return;
  const int n = TARQ_check_step_count(findings.system());
  for (int t = 0; t < n && t < limit->point_count(); ++t) {
    if (limit->get_value(t, s) >= 0.0) continue;
    findings.note(kNegativeLimit, name, market.name.c_str());
    return;
  }
}

// An error at the first step where the price is not given.
void check_price(CheckFindings& findings, const TARQ_MULTI_MARKET& market, const TimeSeries* price, const char* name,
                 int s) {
  if (price == nullptr) return;
  const int n = TARQ_check_step_count(findings.system());
  for (int t = 0; t < n && t < price->point_count(); ++t) {
    if (is_given(price->get_value(t, s))) continue;
    findings.report_text(kUnfitValue, "market " + market.name + ": the attribute " + name + " is not given at " +
                                          TARQ_check_step_text(findings.system(), t) +
                                          "; a price is needed at every step of the run.");
    return;
  }
}

void check_market(CheckFindings& findings, const TARQ_MULTI_MARKET& market, bool has_busbars, int s) {
  const bool reserve = TARQ_market_kind(market).kind != kEnergyMarket;
  if (reserve && market.reserve_group == nullptr) findings.note(kReserveWithoutGroup, market.name.c_str());
  if (!reserve && has_busbars && market.busbar == nullptr) findings.note(kEnergyWithoutBusbar, market.name.c_str());
  check_limit(findings, market, market.max_sale.get(), "max_sale", s);
  check_limit(findings, market, market.max_buy.get(), "max_buy", s);
  check_price(findings, market, market.sale_price.get(), "sale_price", s);
  check_price(findings, market, market.buy_price.get(), "buy_price", s);
}

}  // namespace

int TARQ_check_markets(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const bool has_busbars = !system->busbars.empty();
  for (const auto& market : system->markets) check_market(findings, *market, has_busbars, s);
  return findings.status();
}
