// The two entry points of the result tables: "save tables" writes the
// tables its flags select into files of their own, "return simres" and
// "print result" write them all into one file or to standard output. Both
// keep the per-step production and consumption totals in the system object
// for the length of the call.
#include <algorithm>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "lp/run_hooks.h"
#include "reports/result_files.h"
#include "reports/result_tables.h"

namespace {

const char kTableSep[] = "  ";

// The per-step totals, zeroed for one call and emptied when it ends.
class StepTotals {
 public:
  explicit StepTotals(tarq_sys* system) : system_(system) {
    for (auto& values : system->result_arrays) values.assign(static_cast<std::size_t>(TARQ_table_steps(system)), 0.0);
  }
  ~StepTotals() {
    for (auto& values : system_->result_arrays) values.clear();
  }
  StepTotals(const StepTotals&) = delete;
  StepTotals& operator=(const StepTotals&) = delete;

 private:
  tarq_sys* system_;
};

// The tables need a time axis; each writer then writes what the model has
// (a model without reservoirs still has its market balance).
bool has_results_to_table(const tarq_sys* system) { return system->time_resolution != nullptr; }

// The base name up to its first '.' ("result" without one), scenario s's
// own with several scenarios, then '.'.
std::string file_prefix(const tarq_sys* system, const char* base, int s) {
  const std::string name = base == nullptr || *base == '\0' ? "result" : base;
  return TARQ_scenario_file_name(system, name.substr(0, name.find('.')), s) + ".";
}

// The delayed gate and plant discharges of one call go to the ".ifl" file
// together, the plants' appended to the gates': the file starts anew with
// every call, so that it holds that call's tables alone. A model without
// gates and plants has no such file.
int start_delayed_flow_file(tarq_sys* system, const std::string& prefix) {
  int status = 0;
  const std::string name = prefix + "ifl";
  ReportFile file = TARQ_open_report_file(system, name, status);
  return file ? TARQ_close_report_file(system, file, name) : status;
}

bool has_plants(const tarq_sys* system) { return system->object_tables.plants.count > 0; }

int write_all_tables(tarq_sys* system, std::FILE* out, const std::string& name, bool generator, int s) {
  const int limit = generator ? 0 : kTableUnitLimit;
  TARQ_sum_plant_production(system, limit, nullptr, s);
  TARQ_sum_plant_consumption(system, limit, nullptr, s);
  if (generator) {
    if (has_plants(system)) TARQ_write_plant_block_tables(system, out, name, nullptr, true, kTableSep, s);
    return TARQ_write_contract_table(system, out, kTableSep, s);
  }
  TARQ_write_reservoir_table(system, out, name, kTableSep, s);
  TARQ_write_tunnel_table(system, out, name, kTableSep, s);
  TARQ_write_gate_table(system, out, name, kTableSep, s);
  if (has_plants(system)) TARQ_write_plant_block_tables(system, out, name, nullptr, false, kTableSep, s);
  TARQ_write_contract_table(system, out, kTableSep, s);
  return TARQ_write_market_tables(system, out, name, nullptr, kTableSep, s);
}

[[maybe_unused]] const bool registered = [] {
  TARQ_run_hooks().print_result_tables = TARQ_print_result_tables;
  return true;
}();

}  // namespace

int TARQ_print_result_files(tarq_sys* system, const char* flags, const char* base, const char* sep, int s) {
  if (!has_results_to_table(system)) return 0;
  const std::string prefix = file_prefix(system, base, s);
  const int limit = TARQ_table_flag(flags, kGeneratorTable) ? 1 : kTableUnitLimit;
  const StepTotals totals(system);
  TARQ_sum_plant_production(system, limit, flags, s);
  TARQ_sum_plant_consumption(system, limit, flags, s);
  int worst = 0;
  const bool delayed_flows = has_plants(system) || system->object_tables.gates.count > 0;
  if (TARQ_table_flag(flags, kEconomyTable) && delayed_flows) worst = start_delayed_flow_file(system, prefix);
  if (TARQ_table_flag(flags, kReservoirTable)) {
    worst = std::max(worst, TARQ_write_reservoir_table(system, nullptr, prefix, sep, s));
  }
  if (TARQ_table_flag(flags, kGateflowTable)) worst = std::max(worst, TARQ_write_gate_table(system, nullptr, prefix, sep, s));
  if (TARQ_table_flag(flags, kEconomyTable)) worst = std::max(worst, TARQ_write_delayed_gate_table(system, prefix, sep, s));
  if (has_plants(system)) {
    worst = std::max(worst, TARQ_write_plant_block_tables(system, nullptr, prefix, flags, false, sep, s));
  }
  int status = TARQ_write_market_tables(system, nullptr, prefix, flags, sep, s);
  if (TARQ_table_flag(flags, kEconomyTable) && TARQ_table_flag(flags, kDpTable)) {
    status = std::max(status, TARQ_write_dp_file(system, prefix, flags, s));
  }
  return std::max(worst, status);
}

std::string TARQ_result_table_file_name(const tarq_sys* system, const std::string& name, int s) {
  std::string file_name = system->n_scenarios > 1 ? fmt::format("{:s}_{:04d}", name, s + 1) : name;
  if (file_name.find('.') == std::string::npos) file_name += ".result";
  return file_name;
}

int TARQ_print_result_tables(tarq_sys* system, const char* name, bool generator, int s) {
  if (!has_results_to_table(system)) return 0;
  const std::string given = name != nullptr ? name : "";
  TableOutput output(system, given.empty() ? stdout : nullptr, TARQ_result_table_file_name(system, given, s));
  if (output.out == nullptr) return output.status;
  const StepTotals totals(system);
  const int status = write_all_tables(system, output.out, given, generator, s);
  return TARQ_worst_status(status, TARQ_finish_table_output(system, output));
}
