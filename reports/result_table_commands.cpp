// The actions of the result table commands, registered with the command
// layer while the library loads: the writers sit above the commands. Each
// runs its writer once per scenario, scenario 0 first, and returns the
// worst status of the calls.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "core/tarq_sys.h"
#include "reports/report_file.h"
#include "reports/result_files.h"
#include "reports/result_tables.h"
#include "reports/sim_result_tables.h"

namespace {

constexpr int32_t kReturnSimres = 1001;
constexpr int32_t kSaveTables = 1022;
constexpr int32_t kSetRsvStorage = 1059;
constexpr int32_t kReturnTarqsimres = 1088;

constexpr int32_t kOptionGenerator = 70;  // "gen" and "generator"
constexpr int32_t kOptionAll = 105;
constexpr int kTableFlagCount = 9;
constexpr int kFlagsOfAll = 8;  // "all" selects every table but the after-treatment file

// The option of each position of the flag text of "save tables".
// clang-format off
constexpr int32_t kTableOptions[kTableFlagCount] = {
    122,  // rapport
    117,  // production
    107,  // reservoir
    121,  // gateflow
    118,  // thermal
    119,  // exchange
    120,  // economy
    70,   // generator
    123,  // dp
};
// clang-format on

std::string table_flags(const CommandCall& call) {
  std::string flags(kTableFlagCount, '0');
  if (call.option_given(kOptionAll)) std::fill_n(flags.begin(), kFlagsOfAll, '1');
  for (int k = 0; k < kTableFlagCount; ++k) {
    if (call.option_given(kTableOptions[k])) flags[static_cast<std::size_t>(k)] = '1';
  }
  return flags;
}

int scenario_count(const CommandCall& call) { return static_cast<int>(call.system->scenarios.size()); }

// "save tables [name] [/all /rapport ... /dp]": every scenario's tables
// under the name, each scenario's own with several scenarios. Without a
// table option nothing would be written: the command is refused naming the
// options.
int save_tables(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) return TARQ_refuse_without_results(call.system, "save tables");
  const std::string flags = table_flags(call);
  if (flags.find('1') == std::string::npos) {
    std::vector<int32_t> options{kOptionAll};
    options.insert(options.end(), std::begin(kTableOptions), std::end(kTableOptions));
    return TARQ_cmd_refuse_missing_option(call, options);
  }
  const char* name = TARQ_cmd_next_word(call.record);
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) {
    worst = std::max(worst, TARQ_print_result_files(call.system, flags.c_str(), name, ";", s));
  }
  return worst;
}

// "return simres [name] [/gen]".
int return_simres(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) return TARQ_refuse_without_results(call.system, "return simres");
  const char* name = TARQ_cmd_next_word(call.record);
  const bool generator = call.option_given(kOptionGenerator);
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) {
    worst = std::max(worst, TARQ_print_result_tables(call.system, name, generator, s));
  }
  return worst;
}

// "set rsv_storage [name]": the start-reservoir file of every scenario in
// turn, so the file holds the last.
int set_rsv_storage(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) return TARQ_refuse_without_results(call.system, "set rsv_storage");
  const char* word = TARQ_cmd_next_word(call.record);
  const std::string name = word != nullptr ? word : "2ndLast_rsv_res_Mm3";
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) worst = std::max(worst, TARQ_write_startres_file(call.system, name, s));
  return worst;
}

// "return tarqsimres [name] [/generator]": each scenario to its own file of
// the name, or every scenario in turn to standard output.
int return_tarqsimres(CommandCall& call) {
  const bool generator = call.option_given(kOptionGenerator);
  const char* name = TARQ_cmd_next_word(call.record);
  int worst = 0;
  for (int s = 0; s < scenario_count(call); ++s) {
    worst = std::max(worst, TARQ_print_sim_result_tables(call.system, name, generator, s));
  }
  return worst;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kReturnSimres, return_simres);
  TARQ_cmd_register_action(kSaveTables, save_tables);
  TARQ_cmd_register_action(kSetRsvStorage, set_rsv_storage);
  TARQ_cmd_register_action(kReturnTarqsimres, return_tarqsimres);
  return true;
}();

}  // namespace
