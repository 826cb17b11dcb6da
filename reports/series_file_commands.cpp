// The actions of the commands that write result series files and the
// simulator's schedule file, registered with the command layer while the
// library loads: the writers sit above the commands. Each runs its writer
// once per scenario, scenario 0 first.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "commands/command_actions.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "commands/command_number_word.h"
#include "core/messages/messages.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"
#include "reports/report_file.h"
#include "reports/result_series_file.h"
#include "reports/sim_series_files.h"

namespace {

constexpr int32_t kSaveSeries = 1025;
constexpr int32_t kSaveXmlSeries = 1032;
constexpr int32_t kSaveOptres = 1086;
constexpr int32_t kSaveSimSeries = 1087;
constexpr int32_t kSaveSimXmlSeries = 1089;

constexpr int32_t kOptionStart = 54;
constexpr int32_t kOptionEnd = 55;
constexpr int32_t kOptionCompress = 158;
constexpr int32_t kOptionM3s = 238;

int scenario_count(const tarq_sys* system) { return system->n_scenarios; }

// The name and range of the XML series commands, "save xmlseries [name]
// [/start N] [/end N] [/compress]". The numbers among the words go in turn
// to /start and /end in the order these options were given (/start first
// when the command came through the decoder, which keeps no order); any
// other word is the name, the last one winning. /compress leaves repeated
// points out. A number without an option to take it is a name, so that a
// file may be named by digits alone.
struct SeriesRange {
  std::string name;
  bool named = false;
  int first = 0;
  int last = 0;
  bool compress = false;
  const char* name_or_null() const { return named ? name.c_str() : nullptr; }
};

// A word that begins with '/' is an option, unless it holds a further '/'
// (an absolute file name).
bool is_file_name(const char* word) { return word[0] != '/' || std::strchr(word + 1, '/') != nullptr; }

// The fields of the range options given, in the order given.
std::vector<int*> range_fields(const CommandCall& call, SeriesRange& range) {
  std::vector<int32_t> order;
  if (call.record != nullptr) {
    order.assign(call.record->option_ids.begin(), call.record->option_ids.begin() + call.record->option_count);
  } else {
    for (const int32_t option : {kOptionStart, kOptionEnd}) {
      if (call.option_given(option)) order.push_back(option);
    }
  }
  std::vector<int*> fields;
  for (const int32_t option : order) {
    int* field = option == kOptionStart ? &range.first : option == kOptionEnd ? &range.last : nullptr;
    if (field != nullptr && std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  }
  return fields;
}

SeriesRange read_series_range(CommandCall& call) {
  SeriesRange range;
  range.compress = call.option_given(kOptionCompress);
  const std::vector<int*> fields = range_fields(call, range);
  std::size_t filled = 0;
  while (const char* word = TARQ_cmd_next_word(call.record)) {
    if (!is_file_name(word)) continue;
    int number = 0;
    if (filled < fields.size() && TARQ_cmd_convert_int(word, number)) {
      *fields[filled++] = number;
      continue;
    }
    range.name = word;
    range.named = true;
  }
  return range;
}

// "save series [name]": the text form over the whole horizon, each
// scenario to its own file of the name (standard output without one, every
// scenario in turn). The worst status of the scenarios.
int save_series(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!TARQ_has_optimisation_results(system)) return TARQ_refuse_without_results(system, "save series");
  const char* word = TARQ_cmd_next_word(call.record);
  const std::string name = word != nullptr ? word : "";
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    status = TARQ_worst_status(status, TARQ_write_result_series_file(system, word != nullptr ? name.c_str() : nullptr,
                                                                     system->iterations_done, ";", kSeriesTextForm, 0,
                                                                     0, s, false));
  }
  return status;
}

// "save xmlseries [name]": the XML form.
int save_xml_series(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!TARQ_has_optimisation_results(system)) return TARQ_refuse_without_results(system, "save xmlseries");
  const SeriesRange range = read_series_range(call);
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    status = TARQ_worst_status(status, TARQ_write_result_series_file(system, range.name_or_null(),
                                                                     system->iterations_done, ";", kSeriesXmlForm,
                                                                     range.first, range.last, s, range.compress));
  }
  return status;
}

// "save optres_for_tarqsim [name] [/m3s]": the schedule file, tab-separated.
// The worst status of the scenarios, so that a file that could not be
// written is not reported as success.
int save_optres(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) {
    return TARQ_refuse_without_results(call.system, "save optres_for_tarqsim");
  }
  tarq_sys* system = call.system;
  // The schedules are those of a watercourse's units and gates below its
  // reservoirs: without a reservoir the file would be empty.
  if (system->object_tables.reservoirs.count < 1) {
    return TARQ_refuse_nothing_to_write(system, "save optres_for_tarqsim", "the model has no reservoirs");
  }
  const char* word = TARQ_cmd_next_word(call.record);
  const std::string name = word != nullptr ? word : "";
  const bool m3s = call.option_given(kOptionM3s);
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    const std::string file_name =
        TARQ_scenario_file_name(system, TARQ_add_default_extension(name, "ascii", "optres_for_tarqsim"), s);
    status = TARQ_worst_status(status, TARQ_write_optres_file(system, file_name.c_str(), "\t", 0, 0, s, false, m3s));
  }
  return status;
}

// Refuses a writer of simulated series before any simulation, and on a
// model without a watercourse, which the series are about; 0 otherwise.
int refuse_without_simulated_series(tarq_sys* system, const char* command) {
  if (!TARQ_has_simulation_results(system)) return TARQ_refuse_without_simulation(system, command);
  if (!TARQ_has_watercourse(system)) {
    return TARQ_refuse_nothing_to_write(system, command, "the model has no watercourse");
  }
  return 0;
}

// "save tarqsimseries [name]": each scenario to its own file of the name
// (standard output without one, every scenario in turn), as "save series".
int save_sim_series(CommandCall& call) {
  tarq_sys* system = call.system;
  if (const int refused = refuse_without_simulated_series(system, "save tarqsimseries")) return refused;
  const char* word = TARQ_cmd_next_word(call.record);
  const char* name = word != nullptr && *word != '\0' ? word : nullptr;
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    if (!TARQ_scenario_simulated(system, s)) {
      TARQ_skip_unsimulated_scenario(system, "save tarqsimseries", s);
      continue;
    }
    status = TARQ_worst_status(status, TARQ_write_sim_series_file(system, name, ";", kSeriesTextForm, 0, 0, s, false));
  }
  return status;
}

// "save xmltarqsimseries [name]": the simulated series as XML.
int save_sim_xml_series(CommandCall& call) {
  tarq_sys* system = call.system;
  if (const int refused = refuse_without_simulated_series(system, "save xmltarqsimseries")) return refused;
  const SeriesRange range = read_series_range(call);
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    if (!TARQ_scenario_simulated(system, s)) {
      TARQ_skip_unsimulated_scenario(system, "save xmltarqsimseries", s);
      continue;
    }
    status = TARQ_worst_status(status, TARQ_write_sim_xml_series_file(system, range.name_or_null(), ";", kSeriesXmlForm,
                                                                      range.first, range.last, s, range.compress));
  }
  return status;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kSaveSeries, save_series);
  TARQ_cmd_register_action(kSaveXmlSeries, save_xml_series);
  TARQ_cmd_register_action(kSaveOptres, save_optres);
  TARQ_cmd_register_action(kSaveSimSeries, save_sim_series);
  TARQ_cmd_register_action(kSaveSimXmlSeries, save_sim_xml_series);
  return true;
}();

}  // namespace
