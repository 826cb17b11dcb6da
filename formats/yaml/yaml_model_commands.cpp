// The actions of "read yaml" and "print yaml", registered with the command
// layer while the library loads: the YAML loader and writer sit above the
// commands. Both reach the model through the interface handle.
#include <cstddef>
#include <exception>
#include <new>
#include <string>

#include <fmt/format.h>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "commands/option_codes.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_loader.h"

namespace {

namespace O = option_code;

constexpr int32_t kReadYaml = 1150;
constexpr int32_t kPrintYaml = 1135;

// The longest text of a refusal the message takes: its beginning says what
// was refused, its end where.
constexpr std::size_t kRefusalHead = 600;
constexpr std::size_t kRefusalTail = 300;

std::string fitted_refusal(const std::string& text) {
  if (text.size() <= kRefusalHead + kRefusalTail) return text;
  return text.substr(0, kRefusalHead) + " ... " + text.substr(text.size() - kRefusalTail);
}

// A refusal quotes the document in UTF-8; messages are 8-bit text
// (ISO-8859-1). A character beyond U+00FF is shown as \uXXXX. A text that
// is no UTF-8 is taken as 8-bit text already.
std::string message_text(const std::string& utf8) {
  std::string text;
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > utf8.size()) return utf8;
    unsigned int code = length == 1 ? byte : byte & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return utf8;
      code = (code << 6) | (next & 0x3F);
    }
    text += code <= 0xFF ? std::string(1, static_cast<char>(code)) : fmt::format("\\u{:04X}", code);
    i += length;
  }
  return text;
}

// "read yaml <file>": the whole file is loaded as one document, its commands
// run too. A file or document refused is reported as numbered error 3540
// with the reason (which names the key, the object and the place), and the
// command fails; the document is applied whole or not at all, so the model
// is as it was. A command of the document that failed has said why; the
// command fails with it. The run goes on or stops as after any failed
// command.
int read_yaml(CommandCall& call) {
  tarq_lib_system* handle = call.system->lib_system;
  if (handle == nullptr) throw TarqCoreException("The command 'read yaml' needs a model created through the interface");
  try {
    if (!TarqYaml::ReadYamlCommandFile(handle, TARQ_cmd_next_word(call.record))) return kMessageKindError;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    return TARQ_mess_print_mess(call.system, kMessageInputErrorText, fitted_refusal(message_text(error.what())).c_str());
  }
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
