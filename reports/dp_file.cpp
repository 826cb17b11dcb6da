/*
 * Writes the "dp" text file: a head with the start time, the step count and a generator count,
 * then blocks for the generators of the plants below each reservoir. For a generator it prints
 * production limits, start and stop costs and its turbine curve as pairs of production and
 * discharge, followed by a row of water values per step. The head of the plant at step 0 picks the
 * curve and enters the production figures. Data flows one way, from the solved system to the file;
 * only the status comes back.
 */
#include <algorithm>
#include <string>

#include "core/connections/linked_slots.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/reservoir/reservoir.h"
#include "reports/report_file.h"
#include "reports/result_files.h"

namespace {

// Zero-based position in the flag text, so a text of eight characters or fewer leaves the file
// unwritten.
constexpr std::size_t kDpFlag = 8;
constexpr int kNoTimeStep = -1;

const char kHeader[] = "# Data for after-treatment of productionplans\n# with dynamic programming.\n\n";

// A missing series or a step past its end reads as 0.0, so rows keep their full number of steps.
double value_or_zero(const TimeSeries* series, int t, int s) {
  return series != nullptr && t < series->point_count() ? series->get_value(t, s) : 0.0;
}

// Generators of the plants that are a reservoir's first output.
int counted_generators(const ObjectRecordTable& reservoirs) {
  // A plant that is the first output of two reservoirs is counted under both: with 3 generators it
  // adds 6.
  int count = 0;
  for (const ObjectRecord* record : records_of(reservoirs)) {
    if (record->n_outputs < 1) continue;
    if (const tarq_plant* plant = plant_if_any(record->outputs[0])) count += plant->num_gen;
  }
  return count;
}

// The turbine curve that holds at head h: the largest reference at or below
// it, else the first.
const XY* curve_at_head(const tarq_generator& generator, double h) {
  // With references 80 and 100, head 90 takes the curve of 80, and head 70 finds none at or below
  // and falls back to the first in the list. Null comes back only when the generator has no
  // curves.
  const XYN* curves = generator.turb_eff_curves.get();
  if (curves == nullptr || curves->empty()) return nullptr;
  const XY* curve = curves->nearest_at_or_below(h);
  return curve != nullptr ? curve : &curves->curve(0);
}

void write_generator(std::FILE* file, tarq_sys* system, const char* outlet_name, tarq_generator& generator, int g,
                     double h) {
  const XY* curve = curve_at_head(generator, h);
  // The point count closes the first line, so a reader knows how many pairs follow; without a
  // curve it is 0 and the pair line stays empty.
  const int n = curve != nullptr ? curve->point_count() : 0;
  TARQ_fprintf(file, "%s,%4d,%10.2f,%10.2f,%10.2f,%10.2f,%2d,%4d,\n", outlet_name, g,
               TARQ_generator_max_production_at_head(&generator, system, kNoTimeStep, 0, true, h),
               TARQ_generator_min_production_at_head(&generator, system, kNoTimeStep, 0, true, h),
               TARQ_generator_start_cost(generator, 0, 0), TARQ_generator_stop_cost(generator, 0, 0), 0, n);
  for (int i = 0; i < n; ++i) {
    // The curve's x values are the discharges; the production is computed from each at head h.
    const double q = curve->x()[static_cast<std::size_t>(i)];
    TARQ_fprintf(file, "%10.2f, %10.2f,", TARQ_generator_production_from_discharge(&generator, system, h, q), q);
  }
  TARQ_fprintf(file, "\n");
}

// The water-value result of the reservoir less that of the reservoir right
// below the plant, where there is one.
void write_water_values(std::FILE* file, const tarq_reservoir& reservoir, const ObjectRecord& plant, int steps,
                        int s) {
  // The kind is checked before the object is cast. With a null first output, or one that is no
  // reservoir, the reservoir's own values are printed undiminished.
  const ObjectRecord* below = plant.outputs[0];
  const tarq_reservoir* next =
      below != nullptr && below->kind == HKW_RESERVOIR ? static_cast<const tarq_reservoir*>(below->object) : nullptr;
  for (int t = 0; t < steps; ++t) {
    // A value of 250 here and 180 in the reservoir below prints 70.00.
    double value = value_or_zero(reservoir.water_value_global_result.get(), t, s);
    if (next != nullptr) value -= value_or_zero(next->water_value_global_result.get(), t, s);
    TARQ_fprintf(file, "%10.2f,", value);
  }
  TARQ_fprintf(file, "\n\n");
}

void write_reservoir(std::FILE* file, tarq_sys* system, const ObjectRecord* record, int steps, int s) {
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  for (const ObjectRecord* output : TARQ_linked_outputs(*record)) {
    const tarq_plant* plant = plant_if_any(output);
    if (plant == nullptr) continue;
    const double h = value_or_zero(plant->eff_head.get(), 0, s);
    // Generators are numbered from 1 in the file but stored from 0; the second bound keeps the
    // index inside the list when num_gen is larger.
    for (int g = 1; g <= plant->num_gen && g <= static_cast<int>(plant->generators.size()); ++g) {
      write_generator(file, system, output->name, *plant->generators[static_cast<std::size_t>(g - 1)], g, h);
      write_water_values(file, reservoir, *output, steps, s);
    }
  }
}

}  // namespace

int TARQ_write_dp_file(tarq_sys* system, const std::string& base, const std::string& flags, int s) {
  const ObjectRecordTable& reservoirs = system->object_tables.reservoirs;
  // The length test must come before the character is read. These tests precede the opening, so an
  // unwanted file is not created and 0 is returned.
  if (flags.size() <= kDpFlag || flags[kDpFlag] != '1' || reservoirs.count < 1 || !system->time_resolution) return 0;
  int status = 0;
  const std::string name = base + "dp";
  ReportFile file = TARQ_open_report_file(system, name, status);
  if (!file) return status;
  const int steps = system->time_resolution->step_count;
  std::fputs(kHeader, file.get());
  TARQ_fprintf(file.get(), "%s,\n", system->time_resolution->start_time.c_str());
  TARQ_fprintf(file.get(), "%4d,\n%4d,\n\n", steps, counted_generators(reservoirs));
  for (const ObjectRecord* record : records_of(reservoirs)) write_reservoir(file.get(), system, record, steps, s);
  TARQ_fprintf(file.get(), "\n");
  return TARQ_close_report_file(system, file, name);
}
