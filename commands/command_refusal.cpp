#include "commands/command_refusal.h"

#include <string>
#include <string_view>

#include "commands/command_executor.h"
#include "core/messages/messages.h"

namespace {

constexpr int kDecodeFailed = 1406;

}  // namespace

int TARQ_cmd_refuse_options(const CommandCall& call) {
  const std::string line = TARQ_cmd_quoted_line(call.decoder_mode() ? call.line : nullptr);
  return TARQ_mess_set_mess(call.system, kDecodeFailed, line.c_str(), 0);
}
