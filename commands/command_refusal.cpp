#include "commands/command_refusal.h"

#include <string>
#include <string_view>

#include "commands/command_executor.h"
#include "core/messages.h"

namespace {

constexpr int kDecodeFailed = 1406;
// Longest part of the line the message quotes: a message holds at most 999
// characters, and a refusal must not fail because the line is long.
constexpr std::size_t kQuotedLineMax = 900;

}  // namespace

int TARQ_cmd_refuse_options(const CommandCall& call) {
  std::string line = call.decoder_mode() && call.line != nullptr ? call.line : "";
  if (line.size() > kQuotedLineMax) line = line.substr(0, kQuotedLineMax) + "...";
  return TARQ_mess_set_mess(call.system, kDecodeFailed, line.c_str(), 0);
}
