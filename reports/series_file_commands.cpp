// The actions of the commands that write result series files and the
// simulator's schedule file, registered with the command layer while the
// library loads: the writers sit above the commands. Each runs its writer
// once per scenario, scenario 0 first.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_actions.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "commands/command_number_word.h"
#include "core/messages/messages.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "reports/report_file.h"
#include "reports/result_series_file.h"
#include "reports/sim_series_files.h"

namespace {

constexpr int32_t kSaveSeries = 1025;
constexpr int32_t kSaveXmlSeries = 1032;
constexpr int32_t kSaveOptres = 1086;
constexpr int32_t kSaveSimSeries = 1087;
constexpr int32_t kSaveSimXmlSeries = 1089;

constexpr int32_t kOptionCompress = 158;
constexpr int32_t kOptionM3s = 238;

int scenario_count(const tarq_sys* system) { return system->n_scenarios; }

// The name and range of the XML series commands, "save xmlseries [name]
// [/start N] [/end N] [/compress]": the steps from /start (from 0) up to, not
// including, /end (the horizon's end), each the whole number written after
// its option. /compress leaves repeated points out.
struct SeriesRange {
  std::string name;
  bool named = false;
  int first = 0;
  int last = 0;
  bool compress = false;
  const char* name_or_null() const { return named ? name.c_str() : nullptr; }
};

int model_steps(const tarq_sys* system) {
  return system->time_resolution ? system->time_resolution->step_count : 0;
}

// None, after the refusal, for a range that is none.
std::optional<SeriesRange> read_series_range(CommandCall& call) {
  const std::optional<StepRange> steps = TARQ_cmd_step_range(call, model_steps(call.system), "nothing is written");
  if (!steps) return std::nullopt;
  SeriesRange range;
  range.first = steps->first;
  range.last = steps->last;
  range.compress = call.option_given(kOptionCompress);
  if (const char* word = TARQ_cmd_next_word(call.record)) {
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
                                                                     system->results_iteration, ";", kSeriesTextForm, 0,
                                                                     0, s, false));
  }
  return status;
}

// "save xmlseries [name]": the XML form.
int save_xml_series(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!TARQ_has_optimisation_results(system)) return TARQ_refuse_without_results(system, "save xmlseries");
  const std::optional<SeriesRange> read = read_series_range(call);
  if (!read) return call.word_status;
  const SeriesRange& range = *read;
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    status = TARQ_worst_status(status, TARQ_write_result_series_file(system, range.name_or_null(),
                                                                     system->results_iteration, ";", kSeriesXmlForm,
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
  const std::optional<SeriesRange> read = read_series_range(call);
  if (!read) return call.word_status;
  const SeriesRange& range = *read;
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
