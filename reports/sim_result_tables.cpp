/*
 * Prints the tables of a simulated run by handing the shared table writers one fixed source, the
 * simulated series. The thin functions add little beyond that source, so a change of layout
 * belongs in the shared writers. The print function at the end picks one output, passes its stream
 * through the thin functions in table order and merges the plant tables' status with that of
 * finishing the output.
 */
#include "reports/sim_result_tables.h"

#include <cstdio>
#include <string>

#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "reports/result_tables.h"

namespace {

constexpr ResultSource kSim = ResultSource::kSimulated;

// Any dot in the name keeps the suffix away: "sim" becomes "sim.result", "sim.txt" stays as it is.
// An empty name gives ".result", but the print function then passes stdout along with it.
std::string sim_file_name(const std::string& name) {
  return name.find('.') == std::string::npos ? name + ".result" : name;
}

}  // namespace

int TARQ_write_sim_reservoir_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep,
                                   int s) {
  return TARQ_write_reservoir_table(system, stream, base, sep, s, kSim);
}

int TARQ_write_sim_tunnel_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s) {
  return TARQ_write_tunnel_table(system, stream, base, sep, s, kSim);
}

int TARQ_write_sim_gate_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s) {
  return TARQ_write_gate_table(system, stream, base, sep, s, kSim);
}

int TARQ_write_sim_plant_block_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                                      bool generator, int s) {
  return TARQ_write_plant_block_tables(system, stream, base, flags, generator, "  ", s, kSim);
}

int TARQ_write_sim_plant_table(tarq_sys* system, std::FILE* stream, const tarq_plant& plant, const char* sep, int s) {
  return TARQ_write_plant_table(system, stream, plant, sep, s, kSim);
}

int TARQ_print_sim_result_tables(tarq_sys* system, const char* name, bool generator, int s) {
  if (!system->time_resolution) return 0;
  const std::string given = name != nullptr ? name : "";
  const std::string file_name = TARQ_scenario_file_name(system, sim_file_name(given), s);
  TableOutput output(system, given.empty() ? stdout : nullptr, file_name);
  if (output.out == nullptr) return output.status;
  if (!generator) {
    TARQ_write_sim_reservoir_table(system, output.out, "", "", s);
    TARQ_write_sim_tunnel_table(system, output.out, "", "", s);
    TARQ_write_sim_gate_table(system, output.out, "", "", s);
  }
  const int status = TARQ_write_sim_plant_block_tables(system, output.out, "", nullptr, generator, s);
  // The output is finished whatever the plant tables returned, and the worse of the two statuses
  // is reported.
  return TARQ_worst_status(status, TARQ_finish_table_output(system, output));
}
