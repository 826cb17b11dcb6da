// The family of run and model commands. It does "ignore data" (data the model
// reads skip), "set code" (the description of the next iterations), "quit"
// (ends a command file) and the check of "expand window" itself; every other
// command of the family goes to the action a layer above registered for it:
// "read model", "add model" and "read yaml" (the formats), "start sim",
// "expand window" and the lp_model commands (the run layer), "reset
// ownership" (the plant), "test case" (model testing) and "start tarqsim"
// (the simulator).
#include <cstdlib>
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "commands/command_actions.h"
#include "commands/command_families.h"
#include "commands/command_file_runner.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/command_table.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/ignore_data_entry.h"
#include "core/tarq_sys.h"

namespace {

constexpr int32_t kQuit = 1005;
constexpr int32_t kSetCode = 1008;
constexpr int32_t kIgnoreData = 1127;

// "ignore data <type> [<attribute> [<object> [<connected object>]]]": the
// words are kept as written, since the reader compares them exactly. Without
// a type the command is refused and nothing is added (a fifth word, which no
// field would hold, is refused before, as every word a command does not
// read is).
int ignore_data(CommandCall& call) {
  const char* type = TARQ_cmd_next_word(call.record);
  if (type == nullptr) {
    TARQ_cmd_refuse_missing_word(call, "an object type", "nothing is ignored");
    return 0;
  }
  auto entry = std::make_unique<IgnoreDataEntry>();
  entry->object_type = type;
  for (std::string* field : {&entry->attribute_name, &entry->object_name, &entry->connected_object_name}) {
    const char* word = TARQ_cmd_next_word(call.record);
    if (word == nullptr) break;
    *field = word;
  }
  call.system->ignore_data_list.push_back(std::move(entry));
  return 0;
}

constexpr int32_t kOptionFull = 81;
constexpr int32_t kOptionIncremental = 82;
constexpr int32_t kOptionCurveFitting = 83;  // not registered for "set code"; only a definition file gives it
constexpr int32_t kOptionHead = 84;
constexpr int32_t kOptionOff = 86;
constexpr int32_t kOptionJunction = 230;

// "set code": /full restarts the count in the full description (with curve
// fitting when option 83 comes too); /incremental switches to the
// incremental description only after full iterations or with online
// optimisation; /head switches head optimisation.
int set_code(CommandCall& call) {
  tarq_sys* system = call.system;
  tarq_global_settings& settings = *system->settings;
  if (call.option_given(kOptionFull)) {
    system->iterations_done = 0;
    settings.plant_code = system->saved_plant_code = call.option_given(kOptionCurveFitting) ? 1 : 0;
  } else if (call.option_given(kOptionIncremental)) {
    const bool online = system->lib_system != nullptr && system->lib_system->online_optimization;
    if (system->iterations_done > 0 || online) {
      system->iterations_done = 0;
      settings.plant_code = 2;
    } else {
      TARQ_mess_print_mess(system, kMessageDiagnosisWarningText,
                           "It is not permitted to run incremental iterations before full iterations without "
                           "activating the ONLINE_FUNCTIONALITY with the 'activate online_optimization' command");
    }
  } else if (call.option_given(kOptionHead)) {
    if (call.option_given(kOptionOff)) {
      settings.head_optimize = 0;
    } else if (call.option_given(kOptionJunction)) {
      settings.head_optimize_junction = 1;
    } else {
      settings.head_optimize = 1;
    }
  }
  return 0;
}

// "quit" ends a command file; the extra-data hook's point 0 runs first.
int quit(CommandCall& call) {
  int status = 0;
  if (call.extra_data != 0 && std::getenv("TARQ_EXTRA_DATA") != nullptr) {
    status = TARQ_cmd_run_extra_data(call.system, call.interactive, call.batch, 0);
  }
  if (call.decoder_mode()) *call.quit_requested = 1;
  return status;
}

// "expand window" needs water-value cuts; the reservoirs' schedule bands are
// opened by the action the run layer registers.
int expand_window(CommandCall& call) {
  if (call.system->cut_groups.empty()) return TARQ_mess_set_mess(call.system, kMessageExpandWindowNeedsCuts);
  return TARQ_cmd_run_registered(call);
}

}  // namespace

bool TARQ_cmd_run_model_acts_itself(int32_t code) { return code == kIgnoreData || code == kQuit || code == kSetCode; }

int TARQ_cmd_run_and_model(CommandCall& call) {
  switch (call.id) {
    case kIgnoreData: return ignore_data(call);
    case kQuit: return quit(call);
    case kSetCode: return set_code(call);
    case kCommandExpandWindow: return expand_window(call);
    default: return TARQ_cmd_run_registered(call);
  }
}
