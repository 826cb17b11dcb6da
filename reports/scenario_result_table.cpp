/*
 * Prints a model's results as plain text blocks in which each row is a time step and each column a
 * scenario, so that scenarios can be compared side by side. The entry function picks the stream
 * and has a TableWriter write reservoirs, plants, units, gates, markets and network totals in that
 * order. The writer works out the row labels and the scenario count once, and all blocks share
 * them. A block is a title, then rows that ask a callback for the value at a step and scenario,
 * then usually an empty line.
 */
#include "reports/scenario_result_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/power_system/network_area_table.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "reports/report_file.h"
#include "reports/system_totals.h"

namespace {

// The value of a result at (t, s); 0 where the object has no such series
// or the series no such point.
double value_or_zero(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  // Only t is checked here, and s goes to the series as it is. A series of 3 points on an axis of
  // 5 steps prints 0 in the last two rows, so a printed 0 can also mean that there is no value.
  return series != nullptr && t < series->point_count() ? series->get_value(t, s) : 0.0;
}

// One block's values: step (or point) t, scenario s.
using BlockValues = std::function<double(int t, int s)>;

// A block of one result series of an object class: the title's three
// words and the series.
template <typename Object>
struct SeriesBlock {
  const char* object;
  const char* quantity;
  const char* unit;
  // A pointer to member, so one constant table serves each object of the class. It is bound to an
  // object only when a row is read, and the series it leads to may be null.
  std::unique_ptr<TimeSeries> Object::*series;
};

// clang-format off
constexpr SeriesBlock<tarq_reservoir> kReservoirBlocks[] = {
  {"Reservoir", "MarginalCost",        "NOK/MM3", &tarq_reservoir::water_value_global_result},
  {"Reservoir", "Penalty",             "Mm3",     &tarq_reservoir::penalty},
  {"Reservoir", "TacticalPenaltyDown", "Mm3",     &tarq_reservoir::tactical_penalty_down},
  {"Reservoir", "TacticalPenaltyUp",   "Mm3",     &tarq_reservoir::tactical_penalty_up},
  {"Reservoir", "Inflow",              "m3/s",    &tarq_reservoir::inflow},
};
// The plant series are split over three tables because the pumping blocks are written only for
// plants with pumps and stand between these and the penalties.
constexpr SeriesBlock<tarq_plant> kPlantProductionBlocks[] = {
  {"Plant", "Production", "MW",   &tarq_plant::production},
  {"Plant", "Discharge",  "m3/s", &tarq_plant::discharge},
};
constexpr SeriesBlock<tarq_plant> kPlantPumpingBlocks[] = {
  {"Plant", "Consumption", "MW",   &tarq_plant::consumption},
  {"Plant", "Upflow",      "m3/s", &tarq_plant::upflow},
};
constexpr SeriesBlock<tarq_plant> kPlantPenaltyBlocks[] = {
  {"Plant", "MinPPenalty", "MW",   &tarq_plant::min_p_penalty},
  {"Plant", "MaxPPenalty", "MW",   &tarq_plant::max_p_penalty},
  {"Plant", "MinQPenalty", "m3/s", &tarq_plant::min_q_penalty},
  {"Plant", "MaxQPenalty", "m3/s", &tarq_plant::max_q_penalty},
};
constexpr SeriesBlock<tarq_generator> kGeneratorBlocks[] = {
  {"Generator", "Production", "MW",   &tarq_generator::production},
  {"Generator", "Discharge",  "m3/s", &tarq_generator::discharge},
};
constexpr SeriesBlock<tarq_pump> kPumpBlocks[] = {
  {"Pump", "Consumption", "MW",   &tarq_pump::consumption},
  {"Pump", "Upflow",      "m3/s", &tarq_pump::upflow},
};
constexpr SeriesBlock<tarq_gate> kGateBlocks[] = {
  {"Gate", "Discharge",   "m3/s", &tarq_gate::discharge},
  {"Gate", "MinQPenalty", "m3/s", &tarq_gate::min_q_penalty},
  {"Gate", "MaxQPenalty", "m3/s", &tarq_gate::max_q_penalty},
};
// clang-format on

struct MarketBlock {
  const char* quantity;
  std::unique_ptr<TimeSeries> TARQ_MULTI_MARKET::*series;
};
constexpr MarketBlock kMarketBlocks[] = {
    {"Sale", &TARQ_MULTI_MARKET::sale},
    {"Buy", &TARQ_MULTI_MARKET::buy},
    {"SalePrice", &TARQ_MULTI_MARKET::sale_price},
    {"BuyPrice", &TARQ_MULTI_MARKET::buy_price},
};

class TableWriter {
 public:
  // A label is the time at the end of its step, summed from the step lengths. On a minute axis it
  // is rounded up to whole hours: four steps of 15 minutes and a fifth give 1, 1, 1, 1, 2. On
  // other axes the sum is printed as it is, so lengths 1, 1, 2 give 1, 2, 4. Without a time axis
  // there are no labels, and blocks shrink to a title and a header.
  TableWriter(tarq_sys& system, std::FILE* out) : system_(system), out_(out) {
    const TimeResolution* axis = system.time_resolution.get();
    const int steps = axis != nullptr ? axis->step_count : 0;
    long sum = 0;
    for (int t = 0; t < steps; ++t) {
      sum += axis->step_lengths[static_cast<std::size_t>(t)];
      labels_.push_back(static_cast<int>(axis->time_unit == unit::MINUTE ? (sum + 59) / 60 : sum));
    }
    scenarios_ = static_cast<int>(system.scenarios.size());
  }

  // The title of an object's block: the three words, then the object's name
  // (and unit number), each followed by the separator.
  void title(const char* object, const char* quantity, const char* unit, const std::string& name) {
    TARQ_fprintf(out_, "%s %s %s %s \n", object, quantity, unit, name.c_str());
  }
  // The unit number n is printed as given, so callers pass it counted from 1.
  void title(const char* object, const char* quantity, const char* unit, const std::string& name, int n) {
    TARQ_fprintf(out_, "%s %s %s %s %d \n", object, quantity, unit, name.c_str(), n);
  }
  void title(const std::string& line) { TARQ_fprintf(out_, "%s\n", line.c_str()); }

  // The header and a row per step (after a row labelled 0 holding point 0
  // when `first_point`, the steps reading points t + 1).
  void rows(const BlockValues& value, bool first_point = false) {
    std::fputs("Time ", out_);
    // Scenarios are numbered from 1 in the header, while the callbacks get them counted from 0.
    for (int i = 1; i <= scenarios_; ++i) TARQ_fprintf(out_, "%s      Scenario%d ", i <= 10 ? " " : "", i);
    std::fputc('\n', out_);
    // For a series that also holds the state before the first step. With 3 steps, the row labelled
    // 0 reads point 0 and the step rows read points 1 to 3, so each row shows the state at the
    // time of its label.
    const int shift = first_point ? 1 : 0;
    if (first_point) row(0, [&](int s) { return value(0, s); });
    for (std::size_t t = 0; t < labels_.size(); ++t) {
      row(labels_[t], [&](int s) { return value(static_cast<int>(t) + shift, s); });
    }
  }
  void empty_line() { std::fputc('\n', out_); }

  // The blocks of an object's series, each followed by an empty line but
  // the last when `closed` is false.
  template <typename Object>
  void series_blocks(std::span<const SeriesBlock<Object>> blocks, const Object& object, const std::string& name,
                     bool closed = true) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const SeriesBlock<Object>& block = blocks[i];
      title(block.object, block.quantity, block.unit, name);
      rows([&](int t, int s) { return value_or_zero(object.*block.series, t, s); });
      // Leaving out the last empty line lets the caller continue directly with another group of
      // blocks.
      if (closed || i + 1 < blocks.size()) empty_line();
    }
  }

  void reservoirs();
  void plants();
  void units();
  void gates();
  void markets();
  void network();

 private:
  // The widths are minimums: a label above 9999 or a very large value pushes the rest of its row
  // to the right and is not cut.
  void row(int label, const std::function<double(int s)>& value) {
    TARQ_fprintf(out_, "%4d ", label);
    for (int s = 0; s < scenarios_; ++s) TARQ_fprintf(out_, "%16.7f ", value(s));
    std::fputc('\n', out_);
  }
  // Per-step totals of a scenario from one of the system totals.
  std::vector<std::vector<double>> per_scenario(
      const std::function<void(std::vector<double>& values, std::vector<double>& prices, int s)>& total,
      std::vector<std::vector<double>>* prices_out = nullptr) {
    // The totals come a whole scenario at a time, but rows are printed step by step across
    // scenarios, so everything is collected first, indexed by scenario and then step. Each vector
    // reaches the callback zeroed and one element per step long, which lets the callback simply
    // add to it.
    std::vector<std::vector<double>> values(static_cast<std::size_t>(scenarios_));
    std::vector<std::vector<double>> prices(static_cast<std::size_t>(scenarios_));
    for (int s = 0; s < scenarios_; ++s) {
      values[static_cast<std::size_t>(s)].assign(labels_.size(), 0.0);
      prices[static_cast<std::size_t>(s)].assign(labels_.size(), 0.0);
      total(values[static_cast<std::size_t>(s)], prices[static_cast<std::size_t>(s)], s);
    }
    // The callback gets a price vector even when the caller wants no prices; the prices are then
    // dropped.
    if (prices_out != nullptr) *prices_out = std::move(prices);
    return values;
  }
  void total_block(const char* title_line, const std::vector<std::vector<double>>& values) {
    title(title_line);
    // The indexes are unchecked. They hold because per_scenario sizes the vectors from the same
    // labels and rows runs here without the extra first point, which would read one element too
    // far.
    rows([&](int t, int s) { return values[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)]; });
    empty_line();
  }

  tarq_sys& system_;
  // Not owned: the caller opens the stream, keeps it open while the writer is in use and finishes
  // it.
  std::FILE* out_;
  // One label per time step; its size is also the number of step rows in each block.
  std::vector<int> labels_;
  int scenarios_ = 0;
};

void TableWriter::reservoirs() {
  for (const tarq_reservoir& reservoir : reservoirs_of(&system_)) {
    const std::string& name = reservoir.name;
    title("Reservoir", "storage", "Mm3", name);
    // Storage is the one series printed with a row for point 0, the content at the start.
    rows([&](int t, int s) { return value_or_zero(reservoir.storage, t, s); }, true);
    empty_line();
    title("Reservoir", "head", "Meter", name);
    // Depends on the reservoir alone, so it is taken once and subtracted from each level.
    const double adjustment = reservoir_adjustment(reservoir);
    rows([&](int t, int s) {
      // The level is computed from the storage volume. Where the storage has no value the volume
      // counts as 0, so the row shows the level for volume 0 less the adjustment, which need not
      // be 0.
      return reservoir_level_from_volume(reservoir, value_or_zero(reservoir.storage, t, s)) - adjustment;
    });
    empty_line();
    series_blocks<tarq_reservoir>(kReservoirBlocks, reservoir, name);
  }
}

void TableWriter::plants() {
  for (const tarq_plant& plant : plants_of(&system_)) {
    const std::string& name = plant.name;
    // The pumping blocks follow the discharge block without an empty line.
    const bool pumps = !plant.pumps.empty();
    series_blocks<tarq_plant>(kPlantProductionBlocks, plant, name, !pumps);
    if (pumps) series_blocks<tarq_plant>(kPlantPumpingBlocks, plant, name);
    series_blocks<tarq_plant>(kPlantPenaltyBlocks, plant, name);
  }
}

void TableWriter::units() {
  for (const tarq_plant& plant : plants_of(&system_)) {
    // Generic over the block table and the unit list, so generators and pumps share it. A unit's
    // blocks stay together before the next unit begins. Units have no name in the title: they
    // carry the plant's name and their position, and pumps start again at 1.
    const auto unit_blocks = [&](const auto& blocks, const auto& units) {
      for (std::size_t n = 0; n < units.size(); ++n) {
        for (const auto& block : blocks) {
          title(block.object, block.quantity, block.unit, plant.name, static_cast<int>(n) + 1);
          rows([&](int t, int s) { return value_or_zero((*units[n]).*block.series, t, s); });
          empty_line();
        }
      }
    };
    unit_blocks(kGeneratorBlocks, plant.generators);
    unit_blocks(kPumpBlocks, plant.pumps);
  }
}

void TableWriter::gates() {
  for (const tarq_gate& gate : gates_of(&system_)) {
    series_blocks<tarq_gate>(kGateBlocks, gate, gate.name);
  }
}

void TableWriter::markets() {
  for (std::size_t n = 0; n < system_.markets.size(); ++n) {
    const TARQ_MULTI_MARKET& market = *system_.markets[n];
    for (const MarketBlock& block : kMarketBlocks) {
      // The number is the position among all markets, not within the type: a type that first
      // occurs in third place is printed with 3.
      TARQ_fprintf(out_, "%s %zu %s\n", market.market_type.c_str(), n + 1, block.quantity);
      rows([&](int t, int s) { return value_or_zero(market.*block.series, t, s); });
      empty_line();
    }
  }
}

void TableWriter::network() {
  std::vector<std::vector<double>> prices;
  // One pass gives both load and price, and the prices are kept for the block that follows the
  // load.
  const auto load = per_scenario([&](std::vector<double>& values, std::vector<double>& price,
                                     int s) { TARQ_total_network_load(&system_, values, &price, s); },
                                 &prices);
  total_block("Network Load MW", load);
  total_block("Network LoadIncrementalCost NOK/MW", prices);
  const NetworkAreaTable* areas = system_.network_areas.get();
  // This block appears only when at least one area has a penalty series, whereas the other network
  // blocks are always written.
  const bool penalties =
      areas != nullptr && std::any_of(areas->load_penalties.begin(), areas->load_penalties.end(),
                                      [](const std::unique_ptr<TimeSeries>& series) { return series != nullptr; });
  if (penalties) {
    total_block("Network LoadPenalty NOK/MW",
                per_scenario([&](std::vector<double>& values, std::vector<double>&, int s) {
                  // The areas are summed per step: 1.5 and 2.0 print as 3.5, and an area without a
                  // series adds 0. The areas pointer cannot be null here, since the condition
                  // above has tested it.
                  for (const auto& series : areas->load_penalties) {
                    for (std::size_t t = 0; t < values.size(); ++t) {
                      values[t] += value_or_zero(series, static_cast<int>(t), s);
                    }
                  }
                }));
  }
  total_block("Network Contracts MW", per_scenario([&](std::vector<double>& values, std::vector<double>&, int s) {
                TARQ_total_contract_trade(&system_, values, s);
              }));
}

}  // namespace

int TARQ_write_scenario_result_table(tarq_sys* system, const std::string& file_name) {
  ReportFile file;
  std::FILE* out = stdout;
  // "res" becomes "res.txt", while "res.out" stays as it is. An empty name selects standard
  // output, and no file is opened.
  const std::string name = file_name.find('.') == std::string::npos ? file_name + ".txt" : file_name;
  if (!file_name.empty()) {
    int status = 0;
    file = TARQ_open_report_file(system, name, status);
    if (!file) return status;
    out = file.get();
  }
  TableWriter writer(*system, out);
  // The order of these calls is the order of the blocks in the output.
  writer.reservoirs();
  writer.plants();
  writer.units();
  writer.gates();
  writer.markets();
  writer.network();
  return TARQ_finish_report_output(system, file, out, name);
}
