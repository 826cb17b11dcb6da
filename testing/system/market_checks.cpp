// The markets: a reserve market needs its reserve group, an energy market a
// busbar when the system has busbars, neither limit may be negative, and a
// price must be given at every step it covers: a point without value (NaN in
// the input) would otherwise reach the program as a cost of 1e40.
// Model testing runs before the model preparation resolves market types
// ("test case" never prepares), so a market is judged by the kind its type
// resolves to; it stays unresolved.
#include <memory>
#include <optional>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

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

}  // namespace

int TARQ_check_markets(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const bool has_busbars = !system->busbars.empty();
  for (const auto& market : system->markets) check_market(findings, *market, has_busbars, s);
  return findings.status();
}
