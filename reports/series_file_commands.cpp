// The actions of the commands that write result series files and the
// simulator's schedule file, registered with the command layer while the
// library loads: the writers sit above the commands. Each runs its writer
// once per scenario, scenario 0 first.
#include <cstdint>
#include <cstring>
#include <string>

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

// The name and range of the XML series commands. Every word is read in
// turn: a word that does not begin with '/' becomes the name (the last one
// wins), and each of the start, end and compression options given converts
// the word into its number (a word that does not convert leaves it).
struct SeriesRange {
  std::string name;
  bool named = false;
  int first = 0;
  int last = 0;
  int compress = 0;
  const char* name_or_null() const { return named ? name.c_str() : nullptr; }
};

// A word that begins with '/' is an option, unless it holds a further '/'
// (an absolute file name).
bool is_file_name(const char* word) { return word[0] != '/' || std::strchr(word + 1, '/') != nullptr; }

SeriesRange read_series_range(CommandCall& call) {
  SeriesRange range;
  while (const char* word = TARQ_cmd_next_word(call.record)) {
    if (is_file_name(word)) {
      range.name = word;
      range.named = true;
    }
    if (call.option_given(kOptionStart)) TARQ_cmd_convert_int(word, range.first);
    if (call.option_given(kOptionEnd)) TARQ_cmd_convert_int(word, range.last);
    if (call.option_given(kOptionCompress)) TARQ_cmd_convert_int(word, range.compress);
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
                                                                     range.first, range.last, s, range.compress != 0));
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
  const char* word = TARQ_cmd_next_word(call.record);
  const std::string name = word != nullptr ? word : "";
  const bool m3s = call.option_given(kOptionM3s);
  tarq_sys* system = call.system;
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    const std::string file_name =
        TARQ_scenario_file_name(system, TARQ_add_default_extension(name, "ascii", "optres_for_tarqsim"), s);
    status = TARQ_worst_status(status, TARQ_write_optres_file(system, file_name.c_str(), "\t", 0, 0, s, false, m3s));
  }
  return status;
}

// "save tarqsimseries <name>": each scenario to its own file of the name.
// The name is required: without one the series would run past on the
// console and no file would be saved.
int save_sim_series(CommandCall& call) {
  tarq_sys* system = call.system;
  const char* word = TARQ_cmd_next_word(call.record);
  if (word == nullptr || *word == '\0') {
    TARQ_cmd_refuse_missing_word(call, "a file name", "nothing is written");
    return 0;
  }
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    status = TARQ_worst_status(status, TARQ_write_sim_series_file(system, word, ";", kSeriesTextForm, 0, 0, s, false));
  }
  return status;
}

// "save xmltarqsimseries [name]": the simulated series as XML.
int save_sim_xml_series(CommandCall& call) {
  const SeriesRange range = read_series_range(call);
  tarq_sys* system = call.system;
  int status = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    status = TARQ_worst_status(status, TARQ_write_sim_xml_series_file(system, range.name_or_null(), ";", kSeriesXmlForm,
                                                                      range.first, range.last, s, range.compress != 0));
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
