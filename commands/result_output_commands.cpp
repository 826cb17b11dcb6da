// The family of result and model output commands. "print yaml" writes the
// model as a YAML document, "print ascii" in the attribute form of the ASCII
// model format, "save case" (and its list form) in the section form; the
// model writers sit above the command layer and register their actions. The
// other commands of the family are not built yet and are refused.
#include "commands/command_actions.h"
#include "commands/command_families.h"

namespace {

constexpr int32_t kPrintYaml = 1135;
constexpr int32_t kPrintAscii = 1156;
constexpr int32_t kSaveCase = 1021;
constexpr int32_t kSaveList = 1045;

}  // namespace

int TARQ_cmd_result_output(CommandCall& call) {
  if (call.id == kPrintYaml || call.id == kPrintAscii || call.id == kSaveCase || call.id == kSaveList) {
    return TARQ_cmd_run_registered(call);
  }
  TARQ_cmd_not_available(call);
}
