// The actions of "read model" and "add model", registered with the command
// layer while the library loads: the ASCII reader sits above the commands.
#include <cstdlib>
#include <functional>

#include "commands/command_actions.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_model_file.h"

namespace {

constexpr int32_t kReadModel = 1007;
constexpr int32_t kAddModel = 1017;

bool model_read_succeeded(int status) { return status == 0 || status == 3; }

// A read that failed changes nothing the handle knows of its model: a model
// read before stays present (the objects it made are still there), and
// without one there still is none.
void note_read(tarq_sys* sys, int status) {
  if (model_read_succeeded(status)) sys->model_read_ok = 1;
}

// Reads the file into the model; a file that is not there (message 1404), a
// folder or a file of blanks (message 3540) is refused before anything
// changes.
int read_file(tarq_sys* sys, const char* name, const std::function<void()>& before_reading) {
  int errors = 0;
  int warnings = 0;
  const int status =
      TARQ_read_model_file(sys, name, errors, warnings, {.before_reading = before_reading, .refuse_empty = true});
  note_read(sys, status);
  return status;
}

// "read model <file>": reads the model file into the model; the run mode
// chosen by "set code" /full is restored. The model read is another model:
// results of an earlier run are none of its own. ("add model" adds to the
// model run, such as the schedules a simulation replays, and keeps them.)
// Without a file name the command is refused and changes nothing.
int read_model(CommandCall& call) {
  tarq_sys* sys = call.system;
  const char* name = TARQ_cmd_next_word(call.record);
  if (name == nullptr || *name == '\0') {
    TARQ_cmd_refuse_missing_word(call, "a file name", "nothing is read");
    return 0;
  }
  return read_file(sys, name, [&] {
    if (sys->settings) sys->settings->plant_code = sys->saved_plant_code;
    sys->iterations_done = 0;
    sys->forget_optimisation_results();
    sys->forget_simulation_results();
    // The case name of the extra-data files comes from the model file name.
    if (std::getenv("TARQ_EXTRA_DATA") != nullptr) TARQ_set_model_name_suffix(sys, name);
  });
}

// "add model <file>": a further model file, only after a model was read;
// refused (message 1405, a failed command) before. Without a file name the
// command is refused as "read model" is.
int add_model(CommandCall& call) {
  tarq_sys* sys = call.system;
  if (sys->model_read_ok == 0) return TARQ_mess_print_mess(sys, kMessageNoModelToAddTo);
  const char* name = TARQ_cmd_next_word(call.record);
  if (name == nullptr || *name == '\0') {
    TARQ_cmd_refuse_missing_word(call, "a file name", "nothing is read");
    return 0;
  }
  return read_file(sys, name, [&] {
    sys->saved_plant_code = 0;
    if (sys->settings) sys->settings->plant_code = 0;
    sys->iterations_done = 0;
  });
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kReadModel, read_model);
  TARQ_cmd_register_action(kAddModel, add_model);
  return true;
}();

}  // namespace
