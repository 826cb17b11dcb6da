// The actions of the commands that run the optimisation, describe and
// change the LP program or change the reservoirs' schedule bands: "start
// sim", "reset lp_model", "set lp_row", "set lp_var" and "expand window".
// They need the run driver, the LP program or the reservoirs' behaviour,
// which the command layer may not include, so they are registered with the
// command layer while the library loads.
#include <optional>

#include "commands/command_actions.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/command_table.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_index_texts.h"
#include "objects/reservoir/reservoir_limits_lp.h"
#include "records/lp_model.h"
#include "run/run_driver.h"

namespace {

constexpr int32_t kStartSim = 1003;
constexpr int32_t kOptionAll = 105;
constexpr int32_t kResetLpModel = 1140;
constexpr int32_t kSetLpRow = 1144;
constexpr int32_t kSetLpVar = 1145;

// "start sim [n]": n further iterations (1 without a number); a word that is
// no count, or a count below 1, fails the command with an error and nothing
// runs. A run that failed fails the command (status 5, after the run's
// numbered error), so that a command file or host stops there; every further
// "start sim" is refused until the system object is made anew.
int start_sim(CommandCall& call) {
  tarq_sys* system = call.system;
  if (!system->last_run_ok) {
    return TARQ_mess_print_mess(system, kMessageDiagnosisErrorText,
                                "Aborting start_sim command due to previous errors");
  }
  int count = 1;
  if (const char* word = TARQ_cmd_next_word(call.record)) {
    const std::optional<double> given = TARQ_cmd_number_word(
        call, word,
        {.conversion = ValueConversion::kInteger,
         .floor = ValueFloor::kAboveZero,
         .outcome = "the run does not start",
         .fails_command = true});
    if (!given) return call.word_status;
    count = static_cast<int>(*given);
  }
  try {
    system->last_run_ok = TARQ_optimize(system, call.extra_data, call.interactive, call.batch, count);
  } catch (const TarqCoreException& error) {
    // A model the program cannot be built from (a bound below the other)
    // fails the run as any other failure does: the caller gets an answer
    // and a numbered error, not an exception. The run left the results as
    // it found them.
    system->last_run_ok = false;
    return TARQ_mess_print_mess(system, kMessageErrorText, error.what());
  }
  return system->last_run_ok ? 0 : kMessageKindError;
}

// "expand window /all" opens the band of every reservoir, "expand window
// <name> ..." that of each named one; without either nothing changes.
int expand_window(CommandCall& call) {
  if (call.option_given(kOptionAll)) return TARQ_reset_reservoir_slack_end(*call.system, "");
  int status = 0;
  while (const char* name = TARQ_cmd_next_word(call.record)) {
    status = TARQ_worst_status(status, TARQ_reset_reservoir_slack_end(*call.system, name));
  }
  return status;
}

int reset_lp_model(CommandCall& call) {
  lp_describe_indices(*call.system->lp_model, *call.system);
  return 0;
}

int set_lp_row(CommandCall& call) {
  call.system->lp_model->add_row(call.system);
  return 0;
}

int set_lp_var(CommandCall& call) {
  call.system->lp_model->add_var(call.system);
  return 0;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kStartSim, start_sim);
  TARQ_cmd_register_action(kCommandExpandWindow, expand_window);
  TARQ_cmd_register_action(kResetLpModel, reset_lp_model);
  TARQ_cmd_register_action(kSetLpRow, set_lp_row);
  TARQ_cmd_register_action(kSetLpVar, set_lp_var);
  return true;
}();

}  // namespace
