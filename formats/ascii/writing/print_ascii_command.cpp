// The action of "print ascii", registered with the command layer while the
// library loads: the writer sits above the commands.
#include <string>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/option_codes.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/ascii/writing/ascii_model_writer.h"

namespace {

namespace O = option_code;

constexpr int32_t kPrintAscii = 1156;

// "print ascii [name]": the model in the attribute form, to the named file
// (".ascii" appended to a name without '.'; "tarq_model.ascii" without a
// name), or split over several files named after it with /multiple_files.
// The command's status is the writer's: a file that cannot be written gives
// message 3460 with the system's reason and its kind.
int print_ascii(CommandCall& call) {
  if (call.system->lib_system == nullptr) {
    throw TarqCoreException("The command 'print ascii' needs a model created through the interface");
  }
  const char* word = TARQ_cmd_next_word(call.record);
  std::string file_name = word != nullptr ? word : "tarq_model.ascii";
  if (file_name.find('.') == std::string::npos) file_name += ".ascii";
  const bool input_only = call.option_given(O::kInputOnly);
  const bool compress = call.option_given(O::kCompressTxy);
  if (call.option_given(O::kMultipleFiles)) return write_ascii_model_split(call.system, file_name, input_only, compress);
  return write_ascii_model(call.system, file_name, input_only, compress);
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kPrintAscii, print_ascii);
  return true;
}();

}  // namespace
