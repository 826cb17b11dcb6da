// The area, market and case-balance sections of the result file: area
// prices, every market's sale and purchase, the energy markets' totals, the
// contracts' volume and the balance of production, consumption, trade and
// load per written step.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "reports/result_sections.h"

namespace {

int model_steps(const tarq_sys* system) {
  return system->time_resolution ? system->time_resolution->step_count : 0;
}

// An energy market's trade enters the case totals; an unresolved market
// counts as the energy market it is by default.
bool is_energy_market(const TARQ_MULTI_MARKET& market) { return market.market_kind <= 0; }

// Sum of the areas' loads at every model step of the scenario.
std::vector<double> total_load(const SectionOutput& out) {
  std::vector<double> load(static_cast<std::size_t>(model_steps(out.system)), 0.0);
  const NetworkAreaTable* areas = out.system->network_areas.get();
  if (areas == nullptr) return load;
  for (const auto& series : areas->loads) {
    if (!series) continue;
    for (int t = 0; t < static_cast<int>(load.size()) && t < series->point_count(); ++t) {
      load[static_cast<std::size_t>(t)] += series->get_value(t, out.scenario);
    }
  }
  return load;
}

// A per-point total of the range with the point times of `times`.
std::unique_ptr<TimeSeries> range_total(const SectionOutput& out, const TimeSeries& times, int y_unit) {
  auto total = TARQ_result_work_series(out.system, times.point_count(), y_unit, false);
  for (int k = 0; k < times.point_count(); ++k) total->set_offset(k, times.offset(k));
  return total;
}

// Adds the series' points of the range into the total.
void add_range(const SectionOutput& out, const TimeSeries* series, TimeSeries& total) {
  if (series == nullptr) return;
  std::unique_ptr<TimeSeries> sliced;
  TimeSeries::slice(sliced, *series, out.system, out.from, out.to, false);
  for (int k = 0; k < sliced->point_count() && k < total.point_count(); ++k) {
    total.add_to_value(k, 0, sliced->get_value(k, out.scenario));
  }
}

void write_area_prices(const SectionOutput& out) {
  const NetworkAreaTable* areas = out.system->network_areas.get();
  if (areas == nullptr || areas->area_prices.empty()) return;
  for (std::size_t i = 0; i < areas->loads.size() && i < areas->area_prices.size(); ++i) {
    const TimeSeries* price = areas->area_prices[i].get();
    TARQ_write_series_section(out, price, "AREA", nullptr, static_cast<int>(i) + 1, "incr_cost");
    if (i == 0) TARQ_write_series_section(out, price, "CASE", nullptr, kNoSectionIndex, "incr_cost");
  }
}

void write_market(const SectionOutput& out, const TARQ_MULTI_MARKET& market, int number) {
  if (out.xml) {
    TARQ_write_series_section(out, market.sale.get(), "MULTI_MARKET", market.name.c_str(), number, "sale");
    TARQ_write_series_section(out, market.buy.get(), "MULTI_MARKET", market.name.c_str(), number, "buy");
    return;
  }
  const std::string section = is_energy_market(market) ? std::string("AREA") : market.market_type;
  TARQ_write_series_section(out, market.sale.get(), section.c_str(), nullptr, number, "sale", true);
  TARQ_write_series_section(out, market.buy.get(), section.c_str(), nullptr, number, "buy", true);
}

}  // namespace

int TARQ_write_area_market_sections(const SectionOutput& out, const TimeSeries& production,
                                    const TimeSeries& consumption, int case_index) {
  const std::vector<double> load = total_load(out);
  write_area_prices(out);
  auto sale = range_total(out, production, 104);
  auto buy = range_total(out, production, 104);
  int number = 0;
  for (const auto& market : out.system->markets) {
    write_market(out, *market, ++number);
    if (!is_energy_market(*market)) continue;
    add_range(out, market->sale.get(), *sale);
    add_range(out, market->buy.get(), *buy);
  }
  TARQ_write_result_section(out, *sale, "CASE", nullptr, kNoSectionIndex, "sale");
  TARQ_write_result_section(out, *buy, "CASE", nullptr, kNoSectionIndex, "buy");
  std::unique_ptr<TimeSeries> volume;
  if (!out.system->contracts.empty()) {
    volume = range_total(out, production, 104);
    for (const auto& contract : out.system->contracts) add_range(out, contract->trade.get(), *volume);
    TARQ_write_result_section(out, *volume, "CASE", nullptr, kNoSectionIndex, "volume");
  }
  auto balance = range_total(out, production, 104);
  const int s = out.scenario;
  for (int k = 0; k < balance->point_count(); ++k) {
    const std::size_t t = static_cast<std::size_t>(out.from + k);
    double value = production.get_value(k, s) - consumption.get_value(k, s) + buy->get_value(k, 0) +
                   sale->get_value(k, 0) - (t < load.size() ? load[t] : 0.0);
    if (volume) value += volume->get_value(k, 0);
    balance->set_value(k, 0, value);
  }
  return TARQ_write_result_section(out, *balance, "CASE", nullptr, case_index, "balance");
}
