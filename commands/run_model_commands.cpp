// The family of run and model commands. "read yaml" loads a YAML model
// document with its commands; the other commands of the family are not
// built yet and are refused.
#include "api/tarq_lib_system.h"
#include "commands/command_families.h"
#include "commands/command_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/yaml/yaml_loader.h"

namespace {

constexpr int32_t kReadYaml = 1150;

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
    case kReadYaml: return read_yaml(call);
    default: TARQ_cmd_not_available(call);
  }
}
