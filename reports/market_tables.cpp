// The market tables of one scenario: the power balance of every source and
// sink (loads, trade, contracts, plants, the busbars' other units and the
// lines' losses), and the exchange file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/network_area_table.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "reports/result_files.h"
#include "reports/result_tables.h"
#include "reports/system_totals.h"

namespace {

// Only markets of exactly this kind enter the buy and sale figures; others are passed over.
constexpr int kEnergyMarket = 0;

// Steps beyond the vector's end count as zero, so a shorter result array still gives a full table.
double at(const std::vector<double>& values, int t) {
  return t < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(t)] : 0.0;
}

// Adds onto what the vector holds, so several sources can be summed by repeated calls. The
// vector's length sets the steps covered: it must be sized beforehand, as an empty one stays
// empty.
void add_series(std::vector<double>& values, const TimeSeries* series, int s, double sign = 1.0) {
  for (int t = 0; t < static_cast<int>(values.size()); ++t) {
    values[static_cast<std::size_t>(t)] += sign * TARQ_table_value(series, t, s);
  }
}

void subtract_series(std::vector<double>& values, const TimeSeries* series, int s) {
  add_series(values, series, s, -1.0);
}

// The heads of the balance table, each with its separator right-justified.
void write_balance_heads(std::FILE* out, const char* sep, bool own_file) {
  const int width = own_file ? 17 : 16;
  for (const char* head : {"Load", "Buy", "Sale", "Contracts", "Total prod.", "Total cons.", "Increment cost"}) {
    // Head and separator are joined before padding, so the width covers both and the separator
    // stays next to its head.
    TARQ_fprintf(out, "%*s", width, (std::string(head) + sep).c_str());
  }
  TARQ_fprintf(out, "%*s", own_file ? 11 : 10, (std::string("Balance") + sep).c_str());
  TARQ_fprintf(out, "\nhour%s ", sep);
  for (int i = 0; i < 6; ++i) TARQ_fprintf(out, "          MW  %s", sep);
  TARQ_fprintf(out, "      Kr/MWh%s", sep);
  for (int i = 0; i < 2; ++i) TARQ_fprintf(out, "      MW%s", sep);
}

// The busbars' share of the balance, each busbar's power-balance row summed
// over the busbars: their loads and the deficit less the excess that keeps
// a row feasible; thermal, wind and solar power and battery discharging
// produce, battery charging and the lines' losses consume (a line's flow
// leaves one busbar and enters the other). The price is the first busbar's,
// as it is the first area's in a model of areas.
void add_power_system(tarq_sys* system, MarketFigures& figures, int s) {
  // These sums come on top of what the areas have already put into the figures. A deficit of 5 and
  // an excess of 2 raise the load penalty by 3.
  for (const auto& busbar : system->busbars) {
    add_series(figures.load, busbar->load.get(), s);
    add_series(figures.load_penalty, busbar->power_deficit.get(), s);
    subtract_series(figures.load_penalty, busbar->power_excess.get(), s);
  }
  const NetworkAreaTable* areas = system->network_areas.get();
  const bool area_price = areas != nullptr && !areas->area_prices.empty() && areas->area_prices[0] != nullptr;
  // The busbar price replaces the figures instead of adding to them, and only when the first area
  // has no price series. It must therefore run after the network load has filled the price.
  if (!area_price && !system->busbars.empty() && system->busbars.front()->energy_price) {
    const TimeSeries* price = system->busbars.front()->energy_price.get();
    for (int t = 0; t < static_cast<int>(figures.price.size()); ++t) {
      figures.price[static_cast<std::size_t>(t)] = TARQ_table_value(price, t, s);
    }
  }
  for (const auto& unit : system->thermal_units) add_series(figures.other_production, unit->production.get(), s);
  for (const auto& unit : system->wind_units) add_series(figures.other_production, unit->power_delivered.get(), s);
  for (const auto& unit : system->solar_units) add_series(figures.other_production, unit->power_delivered.get(), s);
  // Charging is booked as consumption and discharging as production, both as positive amounts, so
  // the two stay visible separately in the totals.
  for (const auto& battery : system->batteries) {
    add_series(figures.other_production, battery->power_discharge.get(), s);
    add_series(figures.other_consumption, battery->power_charge.get(), s);
  }
  // Generic because AC and DC lines are different types that share the two loss series. Losses in
  // both directions are added.
  const auto add_losses = [&](const auto& lines) {
    for (const auto& line : lines) {
      add_series(figures.other_consumption, line->forward_loss.get(), s);
      add_series(figures.other_consumption, line->backward_loss.get(), s);
    }
  };
  add_losses(system->ac_lines);
  add_losses(system->dc_lines);
}

}  // namespace

// Gathers the figures of scenario s that the balance table, the exchange file and the economic
// file share. Areas are summed first, then markets and contracts, and the busbars last, since they
// may overwrite the price.
MarketFigures TARQ_market_figures(tarq_sys* system, int s) {
  const auto steps = static_cast<std::size_t>(TARQ_table_steps(system));
  // One vector of zeros per figure, given by position. A vector added to the struct needs its own
  // entry here: left empty, it would take in nothing from add_series and read as zero in the
  // tables.
  MarketFigures figures{std::vector<double>(steps), std::vector<double>(steps), std::vector<double>(steps),
                        std::vector<double>(steps), std::vector<double>(steps), std::vector<double>(steps),
                        std::vector<double>(steps), std::vector<double>(steps)};
  TARQ_total_network_load(system, figures.load, &figures.price, s);
  if (const NetworkAreaTable* areas = system->network_areas.get()) {
    for (const auto& penalty : areas->load_penalties) add_series(figures.load_penalty, penalty.get(), s);
  }
  for (const auto& market : system->markets) {
    // Other markets' trade is left out, so it appears in neither the balance nor the exchange.
    if (market->market_kind != kEnergyMarket) continue;
    add_series(figures.buy, market->buy.get(), s);
    add_series(figures.sale, market->sale.get(), s);
  }
  TARQ_total_contract_trade(system, figures.contracts, s);
  add_power_system(system, figures, s);
  return figures;
}

// Besides the figures this reads the system's result arrays 0 and 1 as production and consumption,
// so they must be filled before the call. The figures must belong to the same scenario as those
// arrays.
int TARQ_write_balance_table(tarq_sys* system, std::FILE* stream, const MarketFigures& figures,
                             const std::string& base, const char* sep) {
  if (!system->time_resolution) return 0;
  TableOutput output(system, stream, base + "rap");
  if (output.out == nullptr) return output.status;
  std::FILE* out = output.out;
  TARQ_fprintf(out,
               "\n\nLoad, buy, sale, contracts, total production, total consumption, incremental cost and "
               "balance\nTime%s",
               sep);
  write_balance_heads(out, sep, output.own);
  double largest = 0.0;
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    // The system's own array is joined with thermal, wind, solar and battery power, so the column
    // shows the whole production.
    const double production = at(system->result_arrays[0], t) + at(figures.other_production, t);
    const double consumption = at(system->result_arrays[1], t) + at(figures.other_consumption, t);
    const double load = at(figures.load, t);
    const double buy = at(figures.buy, t);
    const double sale = at(figures.sale, t);
    const double contracts = at(figures.contracts, t);
    // Sale enters with its own sign, negative when power leaves: production 120, consumption 10,
    // buy 20, sale -50 and load 80 balance to 0. A load of 85 with a deficit of 5 also gives 0,
    // because the penalty covers the unserved part.
    const double balance = production - consumption + buy + sale + contracts - load + at(figures.load_penalty, t);
    // The absolute value lets a shortage count like a surplus: balances of 4 and -12 give 12.
    largest = std::max(largest, std::fabs(balance));
    TARQ_write_time_label(out, system, t, sep);
    for (const double value : {load, buy, sale, contracts, production, consumption}) {
      TARQ_fprintf(out, "%14.2f%s", value, sep);
    }
    TARQ_fprintf(out, "%12.2f%s%10.2f%s", at(figures.price, t), sep, balance, sep);
  }
  TARQ_fprintf(out, "\n\nMax. unbalance %10.2f MW\n%s", largest, sep);
  return output.close();
}

// One bare figure per step, without heads or time labels, so the line number is the only key to
// the step. Buy 20 and sale -50 print -30.00, the opposite sign of the exchange column in the
// economic file.
int TARQ_write_exchange_file(tarq_sys* system, const std::string& base, const MarketFigures& figures,
                             const char* sep) {
  if (!system->time_resolution) return 0;
  TableOutput output(system, nullptr, base + "exc");
  if (output.out == nullptr) return output.status;
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    TARQ_fprintf(output.out, "%10.2f%s\n", at(figures.buy, t) + at(figures.sale, t), sep);
  }
  return output.close();
}

int TARQ_write_market_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                             const char* sep, int s) {
  if (!system->time_resolution) return 0;
  const MarketFigures figures = TARQ_market_figures(system, s);
  // With a stream only the balance table is written there and the flags are not looked at; the
  // separate files are made only without one.
  if (stream != nullptr) return TARQ_write_balance_table(system, stream, figures, base, sep);
  int status = 0;
  if (TARQ_table_flag(flags, kRapportTable)) {
    // Keeping the largest status lets the remaining tables be written after one fails, while the
    // caller still gets a nonzero result if any status was positive.
    status = std::max(status, TARQ_write_balance_table(system, nullptr, figures, base, sep));
  }
  if (TARQ_table_flag(flags, kExchangeTable)) status = std::max(status, TARQ_write_exchange_file(system, base, figures, sep));
  if (TARQ_table_flag(flags, kEconomyTable)) {
    // Filled by position: buy, sale, load, price. Swapping two would still compile, since they are
    // passed as the same type.
    const EconomicSeries economic{figures.buy, figures.sale, figures.load, figures.price};
    status = std::max(status, TARQ_write_economic_file(system, base, economic, sep, s));
  }
  return status;
}
