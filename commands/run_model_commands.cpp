// The family of run and model commands: "read model" and "add model" read
// ASCII model files, "ignore data" lists data those reads skip, "start sim"
// runs the optimisation (its action and those of the lp_model commands are
// registered by the run layer), "set code" chooses the description of the next
// iterations, "quit" ends a command file, "reset ownership" restores the
// owned shares (its action is registered by the plant layer), "read yaml" loads a YAML model document with its commands,
// "test case" checks the model (its action is registered by model testing),
// and the lp_model commands describe and change the program. The commands
// whose work is not part of the library yet (the simulator) are refused.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "commands/command_actions.h"
#include "commands/command_families.h"
#include "commands/command_file_runner.h"
#include "commands/command_record.h"
#include "core/global_settings.h"
#include "core/ignore_data_entry.h"
#include "core/input_files.h"
#include "core/messages.h"
#include "core/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/ascii/ascii_model_file.h"
#include "formats/yaml/yaml_loader.h"

namespace {

constexpr int32_t kStartSim = 1003;
constexpr int32_t kQuit = 1005;
constexpr int32_t kReadModel = 1007;
constexpr int32_t kSetCode = 1008;
constexpr int32_t kAddModel = 1017;
constexpr int32_t kExpandWindow = 1026;
constexpr int32_t kTestCase = 1033;
constexpr int32_t kIgnoreData = 1127;
constexpr int32_t kResetOwnership = 1130;
constexpr int32_t kResetLpModel = 1140;
constexpr int32_t kSetLpRow = 1144;
constexpr int32_t kSetLpVar = 1145;
constexpr int32_t kReadYaml = 1150;
constexpr int kNoModelToAddTo = 1405;

bool model_read_succeeded(int status) { return status == 0 || status == 3; }

// "read model <file>": reads the model file into the model; the run mode
// chosen by "set code" /full is restored.
int read_model(CommandCall& call) {
  tarq_sys* sys = call.system;
  if (sys->settings) sys->settings->plant_code = sys->saved_plant_code;
  sys->iterations_done = 0;
  const char* name = TARQ_cmd_next_word(call.record);
  if (name == nullptr) return 0;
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
    TARQ_mess_print_mess(sys, kNoModelToAddTo);
    return 0;
  }
  int errors = 0;
  int warnings = 0;
  const int status = TARQ_read_model_file(sys, name, errors, warnings);
  if (!model_read_succeeded(status)) sys->model_read_ok = 0;
  return status;
}

// "ignore data <type> [<attribute> [<object> [<connected object>]]]": the
// words are kept as written, since the reader compares them exactly.
int ignore_data(CommandCall& call) {
  const char* type = TARQ_cmd_next_word(call.record);
  if (type == nullptr) return 0;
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

constexpr int kDiagnosisWarning = 3336;
constexpr int kNoCuts = 1211;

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
      TARQ_mess_print_mess(system, kDiagnosisWarning,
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
  if (call.system->cut_groups.empty()) return TARQ_mess_set_mess(call.system, kNoCuts);
  return TARQ_cmd_run_registered(call);
}

// "read yaml <file>": the whole file is loaded as one document, its commands
// run too. Faults of the file or the document are thrown and pass through.
int read_yaml(CommandCall& call) {
  tarq_lib_system* handle = call.system->lib_system;
  if (handle == nullptr) throw TarqCoreException("The command 'read yaml' needs a model created through the interface");
  TarqYaml::ReadYamlCommandFile(handle, TARQ_cmd_next_word(call.record));
  return 0;
}

}  // namespace

int TARQ_cmd_run_and_model(CommandCall& call) {
  switch (call.id) {
    case kStartSim: return TARQ_cmd_run_registered(call);
    case kReadModel: return read_model(call);
    case kAddModel: return add_model(call);
    case kIgnoreData: return ignore_data(call);
    case kQuit: return quit(call);
    case kSetCode: return set_code(call);
    case kExpandWindow: return expand_window(call);
    case kTestCase:
    case kResetOwnership:
    case kResetLpModel:
    case kSetLpRow:
    case kSetLpVar: return TARQ_cmd_run_registered(call);
    case kReadYaml: return read_yaml(call);
    default: TARQ_cmd_not_available(call);
  }
}
