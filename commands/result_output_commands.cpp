// The family of result and model output commands. "print yaml" writes the
// model as a YAML document, "print ascii" in the attribute form of the ASCII
// model format, "save case" (and its list form) in the section form; the
// other commands of the family are not built yet and are
// refused.
#include <string>

#include "commands/command_actions.h"
#include "commands/command_families.h"
#include "commands/command_record.h"
#include "commands/option_codes.h"
#include "core/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/yaml/yaml_emitter.h"

namespace {

namespace O = option_code;

constexpr int32_t kPrintYaml = 1135;
constexpr int32_t kPrintAscii = 1156;
constexpr int32_t kSaveCase = 1021;
constexpr int32_t kSaveList = 1045;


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

}  // namespace

int TARQ_cmd_result_output(CommandCall& call) {
  if (call.id == kPrintYaml) return print_yaml(call);
  // The model writers of the ASCII format sit above the command layer and
  // register their action.
  if (call.id == kPrintAscii || call.id == kSaveCase || call.id == kSaveList) return TARQ_cmd_run_registered(call);
  TARQ_cmd_not_available(call);
}
