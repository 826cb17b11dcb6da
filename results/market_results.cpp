// Markets and production areas in one scenario's solution: what each market
// sold and bought, the reserve obligation penalties of reserve markets, the
// load penalties of areas and their report, and the area prices.
#include <cstddef>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_index_registry.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/power_system/network_area_table.h"
#include "results/power_system_parts.h"
#include "results/reserve_group_series.h"
#include "results/result_pass.h"
#include "run/model_preparation.h"

namespace {


// The load-penalty series of area k, cleared at every step, then set from
// the area's busbar penalty columns that the solution uses.
void area_load_penalties(ResultPass& pass, int k) {
  NetworkAreaTable* table = pass.system.network_areas.get();
  const int slot = TARQ_find_area_slot(table, k);
  if (slot < 0 || pass.system.settings->load_penalty_flag == 0) return;
  if (static_cast<std::size_t>(slot) >= table->load_penalties.size()) return;
  TimeSeries* series = table->load_penalties[static_cast<std::size_t>(slot)].get();
  if (series == nullptr) return;
  for (int t = 0; t < pass.n; ++t) {
    TARQ_result_set(series, t, pass.s, 0.0);
    for (const LpQueryView::Record column : pass.lp.query(lp_col::kBusbarPenalty, t, pass.s, k, kLpAny)) {
      const double v = pass.x[column.number];
      if (v <= 0.0) continue;
      TARQ_result_set(series, t, pass.s, v);
      ++pass.load_count;
    }
  }
}

void energy_market(ResultPass& pass, TARQ_MULTI_MARKET& market, int m) {
  const int k = market.busbar != nullptr ? market.busbar->index : market.prod_area - 1;
  for (int t = 0; t < pass.n; ++t) {
    TARQ_result_set(market.sale.get(), t, pass.s, pass.value_or_zero(lp_col::kSale, t, pass.s, k, m));
    TARQ_result_set(market.buy.get(), t, pass.s, pass.value_or_zero(lp_col::kBuy, t, pass.s, k, m));
  }
  if (market.busbar == nullptr) area_load_penalties(pass, k);
}

// A reserve market's obligation penalty is also the violation of its reserve
// type in its group, until the group's own columns overwrite it.
void reserve_market(ResultPass& pass, TARQ_MULTI_MARKET& market, int m) {
  const int k = market.reserve_type;
  const int g = market.reserve_group != nullptr ? market.reserve_group->group_id : -1;
  TimeSeries* violation = market.reserve_group != nullptr && k >= 0 && k < 8
                              ? (market.reserve_group->*kReserveViolationSeries[static_cast<std::size_t>(k)]).get()
                              : nullptr;
  for (int t = 0; t < pass.n; ++t) {
    TARQ_result_set(market.sale.get(), t, pass.s, pass.value_or_zero(lp_col::kReserveSale, t, pass.s, k, g, m));
    TARQ_result_set(market.buy.get(), t, pass.s, pass.value_or_zero(lp_col::kReserveBuy, t, pass.s, k, g, m));
    const double v = pass.value_or_zero(lp_col::kReserveObligationPenalty, t, pass.s, k, g, kLpUp) +
                     pass.value_or_zero(lp_col::kReserveObligationPenalty, t, pass.s, k, g, kLpDown);
    TARQ_result_set(market.reserve_obligation_penalty.get(), t, pass.s, v);
    TARQ_result_set(violation, t, pass.s, v);
  }
}

// The price series of an area, made on the run's grid when it has none.
TimeSeries* area_price_series(ResultPass& pass, NetworkAreaTable& table, int slot) {
  std::unique_ptr<TimeSeries>& series = table.area_prices[static_cast<std::size_t>(slot)];
  if (series == nullptr) series = TARQ_zero_output_series(&pass.system, unit::NOK_MWH, false);
  return series.get();
}

}  // namespace

double TARQ_price_from_dual(const ResultPass& pass, int t, double scenario_dual) {
  const double factor = pass.time_unit() == unit::MINUTE ? 60.0 : 1.0;
  return factor * scenario_dual / pass.step_length(t);
}

void TARQ_market_results(ResultPass& pass) {
  const auto& markets = pass.system.markets;
  for (std::size_t m = 0; m < markets.size(); ++m) {
    TARQ_MULTI_MARKET& market = *markets[m];
    if (market.market_kind == kEnergyMarket) energy_market(pass, market, static_cast<int>(m));
    if (market.market_kind > kEnergyMarket) reserve_market(pass, market, static_cast<int>(m));
  }
}

// Only the first area's series is listed, whichever area the penalties
// came from.
void TARQ_load_penalty_report(ResultPass& pass) {
  if (pass.load_count <= 0) return;
  tarq_sys* system = &pass.system;
  pass.note(TARQ_mess_print_mess(system, kMessageLoadPenaltySummary, pass.load_count,
                                 system->settings->tarq_log_name.c_str()));
  const NetworkAreaTable* table = system->network_areas.get();
  if (table == nullptr) return;
  const TimeSeries* first = table->load_penalties.empty() ? nullptr : table->load_penalties.front().get();
  for (int t = 0; t < pass.n; ++t) {
    const double v = first != nullptr && t < first->point_count() ? first->get_value(t, pass.s) : 0.0;
    if (v == 0.0) continue;
    pass.note(TARQ_mess_print_mess(system, kMessageLoadPenaltyUsed, pass.step_text(t).c_str(), v,
                                   TARQ_keyword_text(first->y_unit, 0)));
  }
}

void TARQ_area_price_results(ResultPass& pass) {
  NetworkAreaTable* table = pass.system.network_areas.get();
  if (table == nullptr) return;
  const int areas = lp_index_area_count(&pass.system);
  for (int i = 0; i < areas; ++i) {
    const int slot = TARQ_find_area_slot(table, i);
    if (slot < 0 || static_cast<std::size_t>(slot) >= table->area_prices.size()) continue;
    for (int t = 0; t < pass.n; ++t) {
      const auto dual = pass.scenario_dual(lp_row::kBusbarPowerBalance, t, i);
      if (dual) TARQ_result_set(area_price_series(pass, *table, slot), t, pass.s, TARQ_price_from_dual(pass, t, *dual));
    }
  }
}
