// The actions of "read model" and "add model", registered with the command
// layer while the library loads: the ASCII reader sits above the commands.
#include <cstdio>
#include <cstdlib>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/command_number_word.h"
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

// "read model <file>": reads the model file into the model; the run mode
// chosen by "set code" /full is restored. Without a file name the command is
// refused and changes nothing.
int read_model(CommandCall& call) {
  tarq_sys* sys = call.system;
  const char* name = TARQ_cmd_next_word(call.record);
  if (name == nullptr || *name == '\0') {
    TARQ_cmd_refuse_missing_word(call, "a file name", "nothing is read");
    return 0;
  }
  if (sys->settings) sys->settings->plant_code = sys->saved_plant_code;
  sys->iterations_done = 0;
  // The case name of the extra-data files comes from the model file name.
  if (std::getenv("TARQ_EXTRA_DATA") != nullptr) TARQ_set_model_name_suffix(sys, name);
  int errors = 0;
  int warnings = 0;
  const int status = TARQ_read_model_file(sys, name, errors, warnings);
  sys->model_read_ok = model_read_succeeded(status) ? 1 : 0;
  return status;
}

// "add model <file>": a further model file, only after a model was read.
int add_model(CommandCall& call) {
  tarq_sys* sys = call.system;
  sys->saved_plant_code = 0;
  if (sys->settings) sys->settings->plant_code = 0;
  sys->iterations_done = 0;
  const char* name = TARQ_cmd_next_word(call.record);
  if (name == nullptr || sys->model_read_ok == 0) {
    if (name != nullptr) std::printf("%s\n", name);
    TARQ_mess_print_mess(sys, kMessageNoModelToAddTo);
    return 0;
  }
  int errors = 0;
  int warnings = 0;
  const int status = TARQ_read_model_file(sys, name, errors, warnings);
  if (!model_read_succeeded(status)) sys->model_read_ok = 0;
  return status;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kReadModel, read_model);
  TARQ_cmd_register_action(kAddModel, add_model);
  return true;
}();

}  // namespace
