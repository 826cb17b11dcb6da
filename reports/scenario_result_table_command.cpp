// The action of "return scenario_result_table", registered with the command
// layer while the library loads: the report sits above the commands.
#include <cstdint>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "core/tarq_sys.h"
#include "reports/report_file.h"
#include "reports/scenario_result_table.h"

namespace {

constexpr int32_t kScenarioResultTable = 1097;

// "return scenario_result_table [name]": the table to the named file, or to
// standard output without a name; a file that cannot be created gives
// message 3460 and its kind. Refused before any optimisation.
int scenario_result_table(CommandCall& call) {
  if (!TARQ_has_optimisation_results(call.system)) {
    return TARQ_refuse_without_results(call.system, "return scenario_result_table");
  }
  const char* word = TARQ_cmd_next_word(call.record);
  return TARQ_write_scenario_result_table(call.system, word != nullptr ? word : "");
}

[[maybe_unused]] const bool scenario_result_table_registered = [] {
  TARQ_cmd_register_action(kScenarioResultTable, scenario_result_table);
  return true;
}();

}  // namespace
