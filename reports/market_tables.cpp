// The market tables of one scenario: the balance of load, trade, contracts
// and the plants' production and consumption, and the exchange file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "reports/result_files.h"
#include "reports/result_tables.h"
#include "reports/system_totals.h"

namespace {

constexpr int kEnergyMarket = 0;

double at(const std::vector<double>& values, int t) {
  return t < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(t)] : 0.0;
}

void add_series(std::vector<double>& values, const TimeSeries* series, int s) {
  for (int t = 0; t < static_cast<int>(values.size()); ++t) {
    values[static_cast<std::size_t>(t)] += TARQ_table_value(series, t, s);
  }
}

// The heads of the balance table, each with its separator right-justified.
void write_balance_heads(std::FILE* out, const char* sep, bool own_file) {
  const int width = own_file ? 17 : 16;
  for (const char* head : {"Load", "Buy", "Sale", "Contracts", "Total prod.", "Total cons.", "Increment cost"}) {
    std::fprintf(out, "%*s", width, (std::string(head) + sep).c_str());
  }
  std::fprintf(out, "%*s", own_file ? 11 : 10, (std::string("Balance") + sep).c_str());
  std::fprintf(out, "\nhour%s ", sep);
  for (int i = 0; i < 6; ++i) std::fprintf(out, "          MW  %s", sep);
  std::fprintf(out, "      Kr/MWh%s", sep);
  for (int i = 0; i < 2; ++i) std::fprintf(out, "      MW%s", sep);
}

}  // namespace

MarketFigures TARQ_market_figures(tarq_sys* system, int s) {
  const auto steps = static_cast<std::size_t>(TARQ_table_steps(system));
  MarketFigures figures{std::vector<double>(steps), std::vector<double>(steps), std::vector<double>(steps),
                        std::vector<double>(steps), std::vector<double>(steps), std::vector<double>(steps)};
  TARQ_total_network_load(system, figures.load, &figures.price, s);
  if (const NetworkAreaTable* areas = system->network_areas.get()) {
    for (const auto& penalty : areas->load_penalties) add_series(figures.load_penalty, penalty.get(), s);
  }
  for (const auto& market : system->markets) {
    if (market->market_kind != kEnergyMarket) continue;
    add_series(figures.buy, market->buy.get(), s);
    add_series(figures.sale, market->sale.get(), s);
  }
  TARQ_total_contract_trade(system, figures.contracts, s);
  return figures;
}

int TARQ_write_balance_table(tarq_sys* system, std::FILE* stream, const MarketFigures& figures,
                             const std::string& base, const char* sep) {
  if (!system->time_resolution) return 0;
  TableOutput output(system, stream, base + "rap");
  if (output.out == nullptr) return output.status;
  std::FILE* out = output.out;
  std::fprintf(out,
               "\n\nLoad, buy, sale, contracts, total production, total consumption, incremental cost and "
               "balance\nTime%s",
               sep);
  write_balance_heads(out, sep, output.own);
  const std::vector<double>& production = system->result_arrays[0];
  const std::vector<double>& consumption = system->result_arrays[1];
  double largest = 0.0;
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    const double load = at(figures.load, t);
    const double buy = at(figures.buy, t);
    const double sale = at(figures.sale, t);
    const double contracts = at(figures.contracts, t);
    const double balance = at(production, t) - at(consumption, t) + buy + sale + contracts - load +
                           at(figures.load_penalty, t);
    largest = std::max(largest, std::fabs(balance));
    TARQ_write_time_label(out, system, t, sep);
    for (const double value : {load, buy, sale, contracts, at(production, t), at(consumption, t)}) {
      std::fprintf(out, "%14.2f%s", TARQ_printed_figure(value, 2), sep);
    }
    std::fprintf(out, "%12.2f%s%10.2f%s", TARQ_printed_figure(at(figures.price, t), 2), sep,
                 TARQ_printed_figure(balance, 2), sep);
  }
  std::fprintf(out, "\n\nMax. unbalance %10.2f MW\n%s", largest, sep);
  return output.close();
}

int TARQ_write_exchange_file(tarq_sys* system, const std::string& base, const MarketFigures& figures,
                             const char* sep) {
  if (!system->time_resolution) return 0;
  TableOutput output(system, nullptr, base + "exc");
  if (output.out == nullptr) return output.status;
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    std::fprintf(output.out, "%10.2f%s\n", TARQ_printed_figure(at(figures.buy, t) + at(figures.sale, t), 2), sep);
  }
  return output.close();
}

int TARQ_write_market_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                             const char* sep, int s) {
  if (!system->time_resolution || system->object_tables.reservoirs.count < 1) return 0;
  const MarketFigures figures = TARQ_market_figures(system, s);
  if (stream != nullptr) return TARQ_write_balance_table(system, stream, figures, base, sep);
  int status = 0;
  if (TARQ_table_flag(flags, kRapportTable)) {
    status = std::max(status, TARQ_write_balance_table(system, nullptr, figures, base, sep));
  }
  if (TARQ_table_flag(flags, kExchangeTable)) status = std::max(status, TARQ_write_exchange_file(system, base, figures, sep));
  if (TARQ_table_flag(flags, kEconomyTable)) {
    const EconomicSeries economic{figures.buy, figures.sale, figures.load, figures.price};
    status = std::max(status, TARQ_write_economic_file(system, base, economic, sep, s));
  }
  return status;
}
