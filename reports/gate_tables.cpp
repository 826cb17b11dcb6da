// Gate discharge tables: the discharges of the gates and the branch flows of
// junctions and junction gates, and the delayed gate and plant discharges of
// the ".ifl" file.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_delay.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "records/gate/gate.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "reports/result_tables.h"

namespace {

// Columns per block: few when the table goes into a shared stream, up to 100 in a file of its own.
constexpr std::size_t kStreamPage = 6;
constexpr std::size_t kFilePage = 100;

// The unit text and the figures have equal widths, 16 characters here and 12 for plants; change
// both together or the columns drift apart.
constexpr ColumnLayout kGateColumns{16, 16, 12, "          m3/sec%s", "%16.2f%s"};
constexpr ColumnLayout kPlantColumns{12, 12, 12, "      m3/sec%s", "%12.2f%s"};

// Gates come first, then two columns per junction and two per junction gate, both branches under
// the same name. The source switches only the gates' series; the branch flows are the same for
// either. The columns hold plain pointers to series the system owns, so they must not outlive it.
std::vector<TableColumn> gate_columns(const tarq_sys* system, ResultSource source) {
  std::vector<TableColumn> columns;
  for (const tarq_gate& gate : gates_of(system)) {
    columns.push_back({gate.name, (source == ResultSource::kSimulated ? gate.sim_discharge : gate.discharge).get()});
  }
  for (const tarq_junction& junction : junctions_of(system)) {
    for (std::size_t branch = 0; branch < 2; ++branch) {
      columns.push_back({junction.name, junction.input_flows[branch].get()});
    }
  }
  for (const tarq_junction_gate& gate : junction_gates_of(system)) {
    for (std::size_t branch = 0; branch < 2; ++branch) columns.push_back({gate.name, gate.branch_flows[branch].get()});
  }
  return columns;
}

// The discharge of scenario s as it arrives below: moved by the delay and
// spread by the shape, on the model's steps.
std::unique_ptr<TimeSeries> delayed_series(const tarq_sys* system, const TimeSeries* discharge, int delay,
                                           const XY* shape, int s) {
  // The time resolution is dereferenced unchecked; the callers return early when there is none.
  const TimeResolution& axis = *system->time_resolution;
  const int steps = axis.step_count;
  auto source = std::make_unique<TimeSeries>(1, 0, 0, axis.start_time.c_str(), axis.time_unit, 0, 0, unit::NONE, steps,
                                             false);
  // Copied before any discharge is filled in. The delayed flow is added to this series, so a later
  // copy would carry the undelayed discharge along with it.
  auto delayed = std::make_unique<TimeSeries>(*source);
  int offset = 0;
  for (int t = 0; t < steps; ++t) {
    source->set_offset(t, offset);
    delayed->set_offset(t, offset);
    // Scenario s is stored as scenario 0 of the work series, which is why readers of the result
    // ask for scenario 0.
    source->set_value(t, 0, TARQ_table_value(discharge, t, s));
    offset += axis.step_lengths[static_cast<std::size_t>(t)];
  }
  // Needs the offsets and values of every step in place, so it follows the loop.
  TARQ_add_delayed_series(system, source.get(), delayed.get(), axis, 0, delay, shape);
  return delayed;
}

}  // namespace

int TARQ_write_gate_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s,
                          ResultSource source) {
  const std::vector<TableColumn> columns = gate_columns(system, source);
  // With no columns nothing is opened, so an empty table leaves no file behind.
  if (!system->time_resolution || columns.empty()) return 0;
  TableOutput output(system, stream, base + "gfl");
  if (output.out == nullptr) return output.status;
  const std::size_t page = output.own ? kFilePage : kStreamPage;
  TARQ_fprintf(output.out, "Gate discharge.%s \nTime%s", sep, sep);
  // The simulated table keeps the second name line once a name was cut.
  bool cut_seen = false;
  // Fourteen columns on a stream give blocks of 6, 6 and 2; the minimum keeps the last block
  // within the list.
  for (std::size_t first = 0; first < columns.size(); first += page) {
    // Optimised tables decide on the second name line afresh for each block.
    if (source == ResultSource::kOptimised) cut_seen = false;
    TARQ_write_named_columns(output.out, system, columns, first, std::min(page, columns.size() - first), kGateColumns,
                             sep, s, cut_seen);
    TARQ_fprintf(output.out, "\n");
  }
  return output.close();
}

int TARQ_write_delayed_gate_table(tarq_sys* system, const std::string& base, const char* sep, int s) {
  const auto gates = TARQ_table_objects<tarq_gate>(system->object_tables.gates);
  if (!system->time_resolution || gates.empty()) return 0;
  // Owns the delayed series while `columns` points into them, so it must live until the table is
  // written. The series stay where they are when the vector grows.
  std::vector<std::unique_ptr<TimeSeries>> delayed;
  std::vector<TableColumn> columns;
  for (const tarq_gate* gate : gates) {
    delayed.push_back(delayed_series(system, gate->discharge.get(), gate->time_delay, gate->shape_discharge.get(), s));
    columns.push_back({gate->name, delayed.back().get()});
  }
  TableOutput output(system, nullptr, base + "ifl");
  if (output.out == nullptr) return output.status;
  TARQ_fprintf(output.out, "\n\nGates:%s \nTime;", sep);
  bool cut_seen = false;
  // All gates go in one block, without paging. The scenario is 0 because each series already holds
  // just the chosen one.
  TARQ_write_named_columns(output.out, system, columns, 0, columns.size(), kGateColumns, sep, 0, cut_seen);
  return output.close();
}

// Series are paired with plants by position, so the caller must pass them in plant table order.
// The shorter list sets the number of columns: 5 plants and 3 series give 3.
int TARQ_write_plant_discharge_table(tarq_sys* system, const std::string& base, const char* sep,
                                     const std::vector<const TimeSeries*>& series, int s) {
  if (!system->time_resolution) return 0;
  // Append mode keeps what the ".ifl" file already holds, such as the gate table, so the plants
  // follow below it.
  TableOutput output(system, nullptr, base + "ifl", "a+");
  if (output.out == nullptr) return output.status;
  std::vector<TableColumn> columns;
  const auto plants = TARQ_table_objects<tarq_plant>(system->object_tables.plants);
  for (std::size_t p = 0; p < plants.size() && p < series.size(); ++p) columns.push_back({plants[p]->name, series[p]});
  TARQ_fprintf(output.out, "\n\nPlants:%s \nTime%s", sep, sep);
  bool cut_seen = false;
  TARQ_write_named_columns(output.out, system, columns, 0, columns.size(), kPlantColumns, sep, s, cut_seen);
  return output.close();
}

// Builds one delayed series per plant and leaves the printing to TARQ_write_plant_discharge_table.
// `delayed` keeps the series alive through that call, and scenario 0 is passed since s was already
// picked out.
int TARQ_write_delayed_plant_table(tarq_sys* system, const std::string& base, const char* sep, int s) {
  if (!system->time_resolution) return 0;
  std::vector<std::unique_ptr<TimeSeries>> delayed;
  std::vector<const TimeSeries*> series;
  for (const tarq_plant& plant : plants_of(system)) {
    delayed.push_back(delayed_series(system, plant.discharge.get(), plant.time_delay, plant.shape_discharge.get(), s));
    series.push_back(delayed.back().get());
  }
  return TARQ_write_plant_discharge_table(system, base, sep, series, 0);
}
