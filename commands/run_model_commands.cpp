// The family of run and model commands. "read model" and "add model" read
// ASCII model files, "ignore data" lists data those reads skip, "read yaml"
// loads a YAML model document with its commands; the other commands of the
// family are not built yet and are refused.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "commands/command_families.h"
#include "commands/command_record.h"
#include "core/global_settings.h"
#include "core/ignore_data_entry.h"
#include "core/input_files.h"
#include "core/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/ascii/ascii_model_file.h"
#include "formats/yaml/yaml_loader.h"

namespace {

constexpr int32_t kReadModel = 1007;
constexpr int32_t kAddModel = 1017;
constexpr int32_t kIgnoreData = 1127;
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
    case kReadModel: return read_model(call);
    case kAddModel: return add_model(call);
    case kIgnoreData: return ignore_data(call);
    case kReadYaml: return read_yaml(call);
    default: TARQ_cmd_not_available(call);
  }
}
