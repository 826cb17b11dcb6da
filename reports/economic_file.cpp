/*
 * Prints the "eco" file: a table of load, exchange, income and operation cost per time step, their
 * sums, and the storage change of each reservoir. Load, trade and price arrive from the caller as
 * plain vectors, while the operation cost is worked out here from plant discharges and the
 * reservoirs' water-value differences. Those differences are fetched once, before the step loop,
 * and reused in each step. The storages come last, after the totals.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/connections/linked_slots.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "reports/report_file.h"
#include "reports/result_files.h"
#include "reports/water_value_differences.h"

namespace {

// m3/s over an hour in Mm3.
constexpr double kMm3PerM3sHour = 0.0036;

// A figure of two decimals (or `decimals`) as printed: never "-0.00".

double at(const std::vector<double>& values, int t) {
  // A vector shorter than the model's steps reads as zero beyond its end.
  return t < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(t)] : 0.0;
}
double series_at(const TimeSeries* series, int t, int s) {
  return series != nullptr && t >= 0 && t < series->point_count() ? series->get_value(t, s) : 0.0;
}


// The water the plants below each reservoir use in step t, valued at the
// reservoir's water-value difference.
double operation_cost(const tarq_sys* system, const std::vector<double>& differences, int t, int s, double hours) {
  double cost = 0.0;
  for (const auto& [r, record, reservoir] : entries_of<const tarq_reservoir>(system->object_tables.reservoirs)) {
    // The differences are matched to reservoirs by table position, so the walk stops at the first
    // reservoir without one.
    if (r >= static_cast<int>(differences.size())) break;
    for (const ObjectRecord* out : TARQ_linked_outputs(*record)) {
      if (out->kind != HKW_PLANT) continue;
      const auto* plant = static_cast<const tarq_plant*>(out->object);
      // A discharge of 100 m3/s over 2 hours is 0.72 Mm3; at a difference of 500 it costs 360.
      cost += series_at(plant->discharge.get(), t, s) * kMm3PerM3sHour * differences[static_cast<std::size_t>(r)] *
              hours;
    }
  }
  return cost;
}

void write_heads(std::FILE* file, const char* sep) {
  TARQ_fprintf(file, "%6s%s", "Time", sep);
  for (const char* head : {"Load", "Exchange", "Income sale", "Income", "Operation cost"}) {
    TARQ_fprintf(file, "%15s%s", head, sep);
  }
  // This row follows the widths of the figures: "hour " matches the five-digit offset and each
  // unit fills 14 characters. Load and exchange are in MW, the three money columns in Kr.
  TARQ_fprintf(file, "\nhour %s", sep);
  for (int i = 0; i < 2; ++i) TARQ_fprintf(file, "            MW%s", sep);
  for (int i = 0; i < 3; ++i) TARQ_fprintf(file, "            Kr%s", sep);
  TARQ_fprintf(file, "\n");
}

void write_storages(std::FILE* file, const tarq_sys* system, const char* sep, int steps, int s) {
  TARQ_fprintf(file, "\n\nName       Initial storage%s    Final storage%s    Delta storage%s\n", sep, sep, sep);
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    const double first = series_at(reservoir.storage.get(), 0, s);
    // Index `steps` is the point after the last step, so the storage series needs steps + 1
    // points; a shorter one prints a final storage of 0.
    const double last = series_at(reservoir.storage.get(), steps, s);
    TARQ_fprintf(file, "%16s%s%17.6f%s%17.6f%s%17.6f%s\n", reservoir.name.c_str(), sep, first, sep, last, sep,
                 last - first, sep);
  }
}

}  // namespace

int TARQ_write_economic_file(tarq_sys* system, const std::string& base, const EconomicSeries& series,
                             const std::string& sep_text, int s) {
  int status = 0;
  const std::string name = base + "eco";
  ReportFile file = TARQ_open_report_file(system, name, status);
  if (!file) return status;
  std::FILE* out = file.get();
  const char* sep = sep_text.c_str();
  const std::vector<double> differences = TARQ_reservoir_water_value_differences(system, s);
  // The differences are listed only in test runs, numbered from 0 as in the vector.
  if (system->settings->run_test != 0) {
    for (int i = 0; i < static_cast<int>(differences.size()); ++i) {
      const double difference = differences[static_cast<std::size_t>(i)];
      TARQ_fprintf(out, "Watervalue reservoir %d%s  %12.2f\n", i, sep, difference);
    }
  }
  TARQ_fprintf(out, "This file contains economic results based on endpoint conditions\n");
  TARQ_fprintf(out, "and information of marketprice. When a market is present all power\n");
  TARQ_fprintf(out, "is said to sold/bought to market price.\n\n");
  write_heads(out, sep);
  const TimeResolution* axis = system->time_resolution.get();
  // Without a time resolution the loop is skipped, and the axis is not dereferenced; heads, zero
  // sums and storages are still written.
  const int steps = axis != nullptr ? axis->step_count : 0;
  double exchange_sum = 0.0;
  double sale_sum = 0.0;
  double income_sum = 0.0;
  double cost_sum = 0.0;
  int offset = 0;
  for (int t = 0; t < steps; ++t) {
    const double length = axis->step_lengths[static_cast<std::size_t>(t)];
    // The sign is turned so that net sale is positive: buy 20 and sale -50 give 30. At price 300
    // and load 100, the sale income is 9000 and the total income 39000.
    const double e = -(at(series.buy, t) + at(series.sale, t));
    const double load = at(series.load, t);
    const double price = at(series.price, t);
    // Step lengths are in the axis's own time unit, and the cost formula needs hours.
    const double c = operation_cost(system, differences, t, s, TARQ_time_units_to_hours(length, axis->time_unit));
    TARQ_fprintf(out, "%5d%s%14.2f%s%14.2f%s%14.2f%s%14.2f%s%14.2f%s\n", offset, sep, load, sep, e, sep, price * e,
                 sep, (e + load) * price, sep, c, sep);
    exchange_sum += e;
    sale_sum += price * e;
    income_sum += (e + load) * price;
    cost_sum += c;
    // Advanced after the row is printed, so rows show the start of their step: lengths 1, 1, 2
    // give 0, 1, 2.
    offset += axis->step_lengths[static_cast<std::size_t>(t)];
  }
  TARQ_fprintf(out, "\nExchange balance%s    %15.2f%s\n", sep, exchange_sum, sep);
  TARQ_fprintf(out, "Income from sale%s      %15.2f%s\n", sep, sale_sum, sep);
  TARQ_fprintf(out, "Total income%s          %15.2f%s\n", sep, income_sum, sep);
  // No line end here, because the storage section begins with its own.
  TARQ_fprintf(out, "Total opr.cost%s        %15.2f%s", sep, cost_sum, sep);
  write_storages(out, system, sep, steps, s);
  return TARQ_close_report_file(system, file, name);
}
