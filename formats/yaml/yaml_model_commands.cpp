// The actions of "read yaml" and "print yaml", registered with the command
// layer while the library loads: the YAML loader and writer sit above the
// commands. Both reach the model through the interface handle.
#include <string>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/option_codes.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_loader.h"

namespace {

namespace O = option_code;

constexpr int32_t kReadYaml = 1150;
constexpr int32_t kPrintYaml = 1135;

// "read yaml <file>": the whole file is loaded as one document, its commands
// run too. Faults of the file or the document are thrown and pass through.
int read_yaml(CommandCall& call) {
  tarq_lib_system* handle = call.system->lib_system;
  if (handle == nullptr) throw TarqCoreException("The command 'read yaml' needs a model created through the interface");
  TarqYaml::ReadYamlCommandFile(handle, TARQ_cmd_next_word(call.record));
  return 0;
}

// "print yaml [name]": the whole model to the named file, or to the file the
// setting tarq_yaml_log_name names. A file that cannot be written is
// reported by message 3460, whose kind is the command's status. The writer
// reads the model through the interface handle; without one nothing could
// be written, which is not a success.
int print_yaml(CommandCall& call) {
  tarq_lib_system* handle = call.system->lib_system;
  if (handle == nullptr) {
    throw TarqCoreException("The command 'print yaml' needs a model created through the interface");
  }
  const char* word = TARQ_cmd_next_word(call.record);
  const std::string file_name = word != nullptr ? word : call.system->settings->tarq_yaml_log_name;
  const TarqYaml::EmitFlags flags{call.option_given(O::kInputOnly), call.option_given(O::kOutputOnly),
                                  call.option_given(O::kCompressTxy), call.option_given(O::kCompressConnection)};
  return TarqYaml::WriteYamlFile(handle, file_name.c_str(), flags);
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kReadYaml, read_yaml);
  TARQ_cmd_register_action(kPrintYaml, print_yaml);
  return true;
}();

}  // namespace
