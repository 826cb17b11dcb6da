#include "commands/command_refusal.h"

#include <string>
#include <string_view>

#include <fmt/core.h>

#include "commands/command_executor.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"

int TARQ_cmd_refuse_options(const CommandCall& call) {
  const std::string line = TARQ_cmd_quoted_line(call.decoder_mode() ? call.line : nullptr);
  return TARQ_mess_set_mess(call.system, kMessageCommandDecodeFailed, line.c_str(), 0);
}

std::string TARQ_unknown_option_text(std::string_view option, std::string_view command) {
  return fmt::format(R"(Unknown option: "{:s}" for command: "{:s}")", option, command);
}
