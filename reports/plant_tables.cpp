// Plant tables: the per-unit table of one plant, the plants three to a block
// (combined form), and the per-step production and consumption totals. The
// simulated twins read the "sim_" series and add each generator's effective
// head.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "reports/result_tables.h"

namespace {

constexpr int kNeedleGenerator = 8;  // a generator with needle combinations
// Block starts advance by this step, so seven plants give blocks of three, three and one.
constexpr std::size_t kBlockSize = 3;

// The plant's four results, optimised or simulated.
struct PlantSeries {
  const TimeSeries* production;
  const TimeSeries* discharge;
  const TimeSeries* consumption;
  const TimeSeries* upflow;
};
// The pointers are borrowed from the plant's own smart pointers, so a PlantSeries must not outlive
// the plant or be kept across a change of its results. Both table forms fetch their columns here,
// which keeps the choice of source in one place.
PlantSeries plant_series(const tarq_plant& plant, ResultSource source) {
  if (source == ResultSource::kSimulated) {
    return {plant.sim_production.get(), plant.sim_discharge.get(), plant.sim_consumption.get(),
            plant.sim_upflow.get()};
  }
  return {plant.production.get(), plant.discharge.get(), plant.consumption.get(), plant.upflow.get()};
}

// Shared by the combined and the per-unit form, so a change of width here shifts both. It writes
// no line break: the caller has already put the time label on the line, and more columns may
// follow.
void write_plant_values(std::FILE* out, const PlantSeries& series, const char* sep, int t, int s) {
  TARQ_fprintf(out, " %7.2f%s  %7.2f%s  %7.2f%s  %7.2f %s  ", TARQ_table_value(series.production, t, s), sep,
               TARQ_table_value(series.discharge, t, s), sep, TARQ_table_value(series.consumption, t, s), sep,
               TARQ_table_value(series.upflow, t, s), sep);
}

// Writes the three heading lines: names, quantities and units. Their loops must visit generators
// and then pumps in the same order as write_unit_row, or the headings no longer stand over their
// values.
void write_unit_heads(std::FILE* out, const tarq_plant& plant, bool simulated, const char* sep) {
  TARQ_fprintf(out, "\nPlant production/consumption and discharge/upflow.%s\nTime%s ", sep, sep);
  // With a two-space separator the 14 + 32 characters here equal the 46 (10 + 11 + 11 + 14) that
  // write_plant_values prints, so the first unit heading starts where the unit columns do.
  TARQ_fprintf(out, "%14s%32s", plant.name.c_str(), "");
  // Units are numbered by their position in the plant's list, not by an id, and the count starts
  // again at 1 for the pumps.
  int k = 0;
  for (const tarq_generator* g : plant.generators) {
    // The fixed part is 25 characters, the width of a generator's production and discharge in
    // write_unit_row with a two-space separator. A needle generator gets ten more for its extra
    // column.
    TARQ_fprintf(out, "   G-%1d%19s%s", ++k, "", g->type == kNeedleGenerator ? "          " : "");
  }
  k = 0;
  // A pump heading takes 23 characters, matching its two values in write_unit_row under a
  // two-space separator.
  for (std::size_t p = 0; p < plant.pumps.size(); ++p) TARQ_fprintf(out, "   P-%1d%17s", ++k, "");
  TARQ_fprintf(out, "Eff_head%s  Head_loss%s", sep, sep);

  TARQ_fprintf(out, "\n    %sProduction%sDischarge%sConsumption%sUpflow%s", sep, sep, sep, sep, sep);
  for (const tarq_generator* g : plant.generators) {
    TARQ_fprintf(out, "%sProduction%sDischarge%s", sep, sep, sep);
    const bool needles = g->type == kNeedleGenerator;
    if (simulated) {
      if (needles) TARQ_fprintf(out, "Needle%s", sep);
      TARQ_fprintf(out, "Eff_head%s", sep);
    } else if (needles) {
      TARQ_fprintf(out, "          ");
    }
  }
  for (std::size_t p = 0; p < plant.pumps.size(); ++p) TARQ_fprintf(out, "%sConsumption%sUpflow%s", sep, sep, sep);

  TARQ_fprintf(out, "\nhour%s", sep);
  TARQ_fprintf(out, "%s  MW    %s  m3/sec %s    MW     %sm3/sec%s", sep, sep, sep, sep, sep);
  for (const tarq_generator* g : plant.generators) {
    TARQ_fprintf(out, "%s    MW   %s   m3/sec %s", sep, sep, sep);
    if (g->type == kNeedleGenerator) TARQ_fprintf(out, "NEEDLE_COMB%s", sep);
    if (simulated) TARQ_fprintf(out, "   meter %s", sep);
  }
  for (std::size_t p = 0; p < plant.pumps.size(); ++p) TARQ_fprintf(out, "%s    MW     %sm3/sec%s", sep, sep, sep);
  TARQ_fprintf(out, "     meter%s     meter%s", sep, sep);
}

// Continues the line begun by write_plant_values. The optional columns depend on the same two
// conditions as the headings, the needle type and `simulated`, so a new column has to be added in
// both functions.
void write_unit_row(std::FILE* out, const tarq_plant& plant, bool simulated, const char* sep, int t, int s) {
  for (const tarq_generator* g : plant.generators) {
    // Both branches name existing members of one type, so the conditional yields a reference to
    // the chosen smart pointer and no ownership moves before get().
    const TimeSeries* production = (simulated ? g->sim_production : g->production).get();
    const TimeSeries* discharge = (simulated ? g->sim_discharge : g->discharge).get();
    TARQ_fprintf(out, " %7.2f%s  %7.2f%s    ", TARQ_table_value(production, t, s), sep,
                 TARQ_table_value(discharge, t, s), sep);
    if (g->type == kNeedleGenerator) {
      // The combination is held as a floating-point series value and printed without decimals.
      TARQ_fprintf(out, " %3.0f     %s", TARQ_table_value(g->committed_out.get(), t, s), sep);
    }
    if (simulated) TARQ_fprintf(out, " %7.2f%s   ", TARQ_table_value(g->sim_eff_head.get(), t, s), sep);
  }
  for (const tarq_pump* p : plant.pumps) {
    const TimeSeries* consumption = (simulated ? p->sim_consumption : p->consumption).get();
    const TimeSeries* upflow = (simulated ? p->sim_upflow : p->upflow).get();
    TARQ_fprintf(out, " %7.2f%s %7.2f%s   ", TARQ_table_value(consumption, t, s), sep, TARQ_table_value(upflow, t, s),
                 sep);
  }
  // The plant's own effective head and head loss close the row in both modes; `simulated` does not
  // change which series they come from.
  TARQ_fprintf(out, " %7.2f%s   %7.2f%s", TARQ_table_value(plant.eff_head.get(), t, s), sep,
               TARQ_table_value(plant.head_loss.get(), t, s), sep);
}

// Which plants get what: a column in a combined block when they have at
// most `generators` generators and `pumps` pumps; a per-unit table when they
// have at least as many of either.
struct BlockRules {
  // Also turns the meaning of the two limits round: they are upper bounds for a combined column
  // and lower bounds for a per-unit table.
  bool per_unit;
  int generators;
  int pumps;
  bool columns_allowed;  // no flag text was given
};

void write_combined_block(std::FILE* out, tarq_sys* system, const std::vector<tarq_plant*>& block,
                          const BlockRules& rules, ResultSource source, const char* sep, int s) {
  std::vector<const tarq_plant*> shown;
  for (const tarq_plant* plant : block) {
    // Both limits must hold. A plant that fails either leaves no gap, because headings and rows
    // both run over `shown`.
    if (rules.columns_allowed && plant->num_gen <= rules.generators && plant->num_pump <= rules.pumps) {
      shown.push_back(plant);
    }
  }
  TARQ_fprintf(out, "\n\nPlant production/consumption and discharge/upflow.%s\nTime%s ", sep, sep);
  for (const tarq_plant* plant : shown) TARQ_fprintf(out, "%14s%32s", plant->name.c_str(), "");
  TARQ_fprintf(out, "\n    ");
  for (std::size_t i = 0; i < shown.size(); ++i) {
    TARQ_fprintf(out, "%sProduction%sDischarge%sConsumption%sUpflow%s", sep, sep, sep, sep, sep);
  }
  // A block without columns ends after its title lines, with no unit line and no time rows.
  if (shown.empty()) return;
  TARQ_fprintf(out, "\nhour%s", sep);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    TARQ_fprintf(out, "%s    MW    %s  m3/sec %s    MW     %sm3/sec%s", sep, sep, sep, sep, sep);
  }
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    // The time label is written once per step, and each shown plant then adds its group of four
    // values to that same line.
    TARQ_write_time_label(out, system, t, sep);
    for (const tarq_plant* plant : shown) write_plant_values(out, plant_series(*plant, source), sep, t, s);
  }
}

int write_blocks(std::FILE* out, tarq_sys* system, const BlockRules& rules, ResultSource source, const char* sep,
                 int s) {
  const auto plants = TARQ_table_objects<tarq_plant>(system->object_tables.plants);
  int status = 0;
  // A plant count that is a multiple of three ends with an empty block.
  for (std::size_t first = 0; first <= plants.size(); first += kBlockSize) {
    // The end is capped at the plant count: with seven plants the third block starts at 6 and ends
    // at min(9, 7) = 7, so it holds one plant.
    const auto last = plants.begin() + static_cast<std::ptrdiff_t>(std::min(first + kBlockSize, plants.size()));
    const std::vector<tarq_plant*> block(plants.begin() + static_cast<std::ptrdiff_t>(first), last);
    if (!rules.per_unit) {
      write_combined_block(out, system, block, rules, source, sep, s);
      continue;
    }
    // An empty last block writes nothing in this mode, since the headings belong to each plant's
    // own table.
    for (const tarq_plant* plant : block) {
      // Either count is enough. A limit of 0 lets every plant through, while a limit of 1 drops a
      // plant that has neither generators nor pumps.
      if (plant->num_gen >= rules.generators || plant->num_pump >= rules.pumps) {
        status = TARQ_write_plant_table(system, out, *plant, sep, s, source);
      }
    }
  }
  return status;
}

// Adds the member series of the plants whose unit count is at most `limit`,
// then, where the flags allow, of the others.
int sum_plants(tarq_sys* system, std::vector<double>& totals, int limit, const char* flags, int s,
               std::unique_ptr<TimeSeries> tarq_plant::*member, int tarq_plant::*count) {
  // The totals are added to, never cleared here, so what they held before the call stays in the
  // sums. Without a time axis they are left as they were.
  if (!system->time_resolution) return 0;
  const auto plants = TARQ_table_objects<tarq_plant>(system->object_tables.plants);
  const bool all = flags == nullptr || TARQ_table_flag(flags, kGeneratorTable);
  // Bounded by the array as well as the horizon, so a short totals array is filled only as far as
  // it reaches.
  const int steps = std::min(TARQ_table_steps(system), static_cast<int>(totals.size()));
  for (int t = 0; t < steps; ++t) {
    for (const tarq_plant* plant : plants) {
      if (plant->*count <= limit) totals[static_cast<std::size_t>(t)] += TARQ_table_value((plant->*member).get(), t, s);
    }
  }
  if (!all) return 0;
  for (int t = 0; t < steps; ++t) {
    for (const tarq_plant* plant : plants) {
      // The test is the exact opposite of the first pass, so no plant is added twice. With limit
      // 3, a plant counting 2 is added above and one counting 5 only here.
      if (plant->*count > limit) totals[static_cast<std::size_t>(t)] += TARQ_table_value((plant->*member).get(), t, s);
    }
  }
  return 0;
}

}  // namespace

// Each step must run in the order label, plant values, unit columns, because the three calls build
// one line between them. The plant is not checked against any limit; write_blocks does that before
// calling.
int TARQ_write_plant_table(tarq_sys* system, std::FILE* stream, const tarq_plant& plant, const char* sep, int s,
                           ResultSource source) {
  if (!system->time_resolution || stream == nullptr) return 0;
  const bool simulated = source == ResultSource::kSimulated;
  write_unit_heads(stream, plant, simulated, sep);
  int status = 0;
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    status = TARQ_write_time_label(stream, system, t, sep);
    write_plant_values(stream, plant_series(plant, source), sep, t, s);
    write_unit_row(stream, plant, simulated, sep, t, s);
  }
  TARQ_fprintf(stream, "\n\n");
  return status;
}

// Settles the separator, the destination and the rules first, then runs write_blocks once at most.
// A given stream takes its form from `generator`; without one, `flags` decides the form and the
// file name.
int TARQ_write_plant_block_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                                  bool generator, const char* sep, int s, ResultSource source) {
  const bool simulated = source == ResultSource::kSimulated;
  // Only the local pointer changes. Simulated tables ignore the caller's separator altogether.
  if (simulated || sep == nullptr || *sep == '\0') sep = "  ";
  if (!system->time_resolution || system->object_tables.plants.count < 1) return 0;
  if (simulated && stream == nullptr && flags == nullptr) return 0;
  int status = 0;
  std::string file_name;
  // These rules stand when a stream is given. Limits of 0 in the per-unit form give every plant a
  // table; otherwise kTableUnitLimit bounds the combined columns.
  BlockRules rules{generator, generator ? 0 : kTableUnitLimit, generator ? 0 : kTableUnitLimit, flags == nullptr};
  if (stream == nullptr) {
    const bool per_unit = TARQ_table_flag(flags, kGeneratorTable);
    // One file at most: when both flags are set the per-unit form wins, so base "run" gives
    // "rungen" and no "runpro". With neither flag the name stays empty and the block below is
    // skipped.
    if (TARQ_table_flag(flags, kProductionTable) || per_unit) file_name = base + (per_unit ? "gen" : "pro");
    const int limit = per_unit ? 1 : kTableUnitLimit;
    rules = {per_unit, limit, limit, flags == nullptr};
  }
  if (stream != nullptr || !file_name.empty()) {
    TableOutput output(system, stream, file_name);
    status = output.out != nullptr ? write_blocks(output.out, system, rules, source, sep, s) : output.status;
    // close() is called even when the output did not open, and the larger of the two statuses is
    // kept, so a later 0 cannot hide an earlier failure.
    status = std::max(status, output.close());
  }
  // Independent of the file above: the economy flag alone is enough, and the table gets its own
  // output from `base`.
  if (stream == nullptr && !simulated && TARQ_table_flag(flags, kEconomyTable)) {
    status = std::max(status, TARQ_write_delayed_plant_table(system, base, sep, s));
  }
  return status;
}

// Generators decide which side of `limit` a plant falls on, and the sums go to result array 0.
int TARQ_sum_plant_production(tarq_sys* system, int limit, const char* flags, int s) {
  return sum_plants(system, system->result_arrays[0], limit, flags, s, &tarq_plant::production, &tarq_plant::num_gen);
}

// Pumps are counted here instead of generators, and the sums go to result array 1.
int TARQ_sum_plant_consumption(tarq_sys* system, int limit, const char* flags, int s) {
  return sum_plants(system, system->result_arrays[1], limit, flags, s, &tarq_plant::consumption,
                    &tarq_plant::num_pump);
}
