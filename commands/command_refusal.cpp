#include "commands/command_refusal.h"

#include "commands/command_executor.h"
#include "core/messages.h"

namespace {
constexpr int kDecodeFailed = 1406;
}

int TARQ_cmd_refuse_options(const CommandCall& call) {
  const char* line = call.decoder_mode() && call.line != nullptr ? call.line : "";
  return TARQ_mess_set_mess(call.system, kDecodeFailed, line, 0);
}
