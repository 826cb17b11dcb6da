/*
 * Gives report writers their closing step, their scenario file names, and the checks and messages
 * used when there is nothing to write. The checks only read state on the system, and a writer is
 * expected to ask them before it calls the matching refusal. Refusals return what the message call
 * returns, while the skip for a single scenario warns and returns 0, so a loop over scenarios can
 * go on.
 */
#include "reports/report_file.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"

int TARQ_finish_report_output(tarq_sys* system, ReportFile& own_file, std::FILE* stream, const std::string& name) {
  if (own_file) return TARQ_close_report_file(system, own_file, name);
  return TARQ_check_report_stream(system, stream, "standard output");
}

std::string TARQ_scenario_file_name(const tarq_sys* system, const std::string& name, int s) {
  if (system->n_scenarios <= 1) return name;
  const std::size_t folder_end = name.rfind('/');
  const std::size_t own_start = folder_end == std::string::npos ? 0 : folder_end + 1;
  // A dot counts only within the file's own name. For s = 1, "out/plant.txt" becomes
  // "out/plant_0002.txt", but "run.1/plant" becomes "run.1/plant_0002", as its dot lies in the
  // folder part.
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < own_start) dot = name.size();
  std::string scenario_name = name;
  scenario_name.insert(dot, fmt::format("_{:04d}", s + 1));
  return scenario_name;
}

bool TARQ_has_optimisation_results(const tarq_sys* system) { return system->results_valid; }

int TARQ_refuse_without_results(tarq_sys* system, const char* command) {
  const std::string text = fmt::format("{:s}: there are no results to write; run an optimisation first", command);
  return TARQ_mess_print_mess(system, kMessageErrorText, text.c_str());
}

bool TARQ_has_watercourse(const tarq_sys* system) {
  const ObjectTables& tables = system->object_tables;
  for (const ObjectRecordTable* table : {&tables.reservoirs, &tables.plants, &tables.gates, &tables.junctions,
                                         &tables.tunnels, &tables.junction_gates, &tables.creek_intakes}) {
    if (table->count > 0) return true;
  }
  return false;
}

bool TARQ_has_simulation_results(const tarq_sys* system) { return system->sim_results_present != 0; }

bool TARQ_scenario_simulated(const tarq_sys* system, int s) {
  const std::vector<char>& simulated = system->sim_scenarios_simulated;
  // The bounds are tested before the element is read, so a scenario beyond the end of the list
  // counts as not simulated.
  return s >= 0 && static_cast<std::size_t>(s) < simulated.size() && simulated[static_cast<std::size_t>(s)] != 0;
}

int TARQ_skip_unsimulated_scenario(tarq_sys* system, const char* command, int s) {
  // Scenarios count from 0 in the code and from 1 in messages, matching the file names.
  const std::string reason = fmt::format("the last simulation did not run scenario {:d}; nothing is written for it", s + 1);
  TARQ_mess_print_mess(system, kMessageSkippingCommand, command, reason.c_str());
  return 0;
}

int TARQ_refuse_without_simulation(tarq_sys* system, const char* command) {
  const std::string text =
      fmt::format("{:s}: there are no simulated results to write; run \"start tarqsim\" first", command);
  return TARQ_mess_print_mess(system, kMessageErrorText, text.c_str());
}

int TARQ_refuse_nothing_to_write(tarq_sys* system, const char* command, const std::string& reason) {
  const std::string text = fmt::format("{:s}: {:s}; nothing written", command, reason);
  return TARQ_mess_print_mess(system, kMessageErrorText, text.c_str());
}
