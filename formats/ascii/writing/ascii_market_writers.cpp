// The writers of the MULTI_MARKET, CONTRACT and NETWORK sections. Each
// writes what the model reader reads back into the same objects: market
// series as attribute lines that name the market, a contract's trade curves
// with the time text each curve was stored at, and one NETWORK block per
// load and per load flag.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"
#include "formats/ascii/reading/ascii_section_names.h"
#include "formats/ascii/sections/ascii_market_sections.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "objects/plant/plant_units.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"

namespace {

using MarketSeries = std::unique_ptr<TimeSeries> TARQ_MULTI_MARKET::*;
struct MarketSeriesRow {
  MarketSeries series;
  const char* code;
};
// clang-format off
constexpr MarketSeriesRow kMarketSeries[] = {
    {&TARQ_MULTI_MARKET::buy_price,  "price_buy"},
    {&TARQ_MULTI_MARKET::sale_price, "price_sale"},
    {&TARQ_MULTI_MARKET::load_price, "load_price"},
    {&TARQ_MULTI_MARKET::max_buy,    "max_buy"},
    {&TARQ_MULTI_MARKET::max_sale,   "max_sale"},
};
// clang-format on

}  // namespace

// Each market is declared first, so that a market without series is made as
// well; its series follow without a scenario word, which would make a series
// the same in every scenario differ per scenario (the rows of one that
// differs follow all objects as attribute lines).
void TARQ_write_market_series(tarq_sys* sys, std::FILE* file, const char* s, int scenario) {
  for (const auto& market : sys->markets) {
    const std::string name = ascii_section_name(market->name);
    TARQ_fprintf(file, "\nMULTI_MARKET%sdeclaration%s%s%s\n", s, s, name.c_str(), s);
    for (const MarketSeriesRow& row : kMarketSeries) {
      const TimeSeries* series = ((*market).*row.series).get();
      if (series == nullptr) continue;
      TARQ_fprintf(file, "\nMULTI_MARKET%s%s%s%s%s\n", s, row.code, s, name.c_str(), s);
      write_txy_block(file, *series, s, scenario);
    }
  }
}

void TARQ_write_contract_curves(tarq_sys* sys, std::FILE* file, const char* s) {
  for (const auto& contract : sys->contracts) {
    TARQ_fprintf(file, "\nCONTRACT%strade_curve%s%s%s\n", s, s, ascii_section_name(contract->name).c_str(), s);
    const XYT* curves = contract->trade_curve.get();
    const int count = curves != nullptr ? curves->size() : 0;
    TARQ_fprintf(file, "#Num_func;\n");
    TARQ_fprintf(file, "%d%s\n", count, s);
    for (int i = 0; i < count; ++i) {
      TARQ_fprintf(file, "#Start_time;\n");
      TARQ_fprintf(file, "%s\n", curves->time_text_at(i).c_str());
      write_xy_block(file, curves->curve_at(i), s);
    }
    TARQ_fprintf(file, "\n");
  }
}

void TARQ_write_network_sections(tarq_sys* sys, const NetworkAreaTable* table, std::FILE* file, const char* s,
                                 int scenario) {
  if (table == nullptr) return;
  const std::size_t areas = static_cast<std::size_t>(std::max(0, TARQ_max_production_area(sys, scenario)));
  for (std::size_t i = 0; i < areas && i < table->loads.size(); ++i) {
    if (!table->loads[i]) continue;
    const int area = i < table->area_numbers.size() ? table->area_numbers[i] : static_cast<int>(i) + 1;
    TARQ_fprintf(file, "\n#;Area Number;Type;\n");
    TARQ_fprintf(file, "NETWORK%s%6d%sload%s\n", s, area, s, s);
    TARQ_fprintf(file, "#Load for area:%4d;\n", area);
    write_txy_block(file, *table->loads[i], s, scenario);
  }
  // The reader takes one flag block per line, into the slot the number
  // names: each flag series gets a line of its own.
  for (std::size_t j = 0; j < table->load_flags.size() && table->load_flags[j]; ++j) {
    const int slot_number = static_cast<int>(j) + 1;
    TARQ_fprintf(file, "\n#;Slot Number;Type;\n");
    TARQ_fprintf(file, "NETWORK%s%6d%sload_flag%s\n", s, slot_number, s, s);
    TARQ_fprintf(file, "#Load flag for area:%4d;\n", slot_number);
    write_txy_block(file, *table->load_flags[j], s, scenario);
  }
}
