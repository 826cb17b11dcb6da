/*
 * Builds the texts that say why a command line was refused. Option refusals take the typed line
 * or, for a resolved record, the command's name, join it with a reason, set the pending message
 * and return that call's result. The decode failure text is joined the same way but only returned
 * as a string.
 */
#include "commands/command_refusal.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "commands/command_executor.h"
#include "commands/command_table.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"

namespace {

constexpr int kNotUnique = 898;
constexpr int kNotFound = 899;

// The longest word a refusal quotes whole.
constexpr size_t kQuotedWordMax = 40;
// The room of the text that 1406 quotes: line and reason together stay
// within the length of a message whatever was typed.
constexpr size_t kRefusalTextMax = 900;

// The limit counts the kept text only; a shortened result is three characters longer because of
// the dots.
std::string cut(std::string_view text, size_t length) {
  if (text.size() <= length) return std::string(text);
  return std::string(text.substr(0, length)) + "...";
}

// The first two words of a line that are not options, as typed (each cut).
std::vector<std::string> command_words(const char* line) {
  std::vector<std::string> words;
  std::istringstream stream(line == nullptr ? "" : line);
  std::string word;
  while (words.size() < 2 && stream >> word) {
    // Stops at the first option instead of skipping it: "save /x tables" yields only "save".
    if (word.front() == '/') break;
    words.push_back(cut(word, kQuotedWordMax));
  }
  return words;
}

// "<line>: <reason>", the line cut so that the whole fits a message.
std::string line_and_reason(std::string_view line, std::string_view reason) {
  // The 5 covers ": " and the dots of a cut line. A reason of 95 characters leaves room for 800,
  // so the longest result is 800 + 3 + 2 + 95 = 900; from 895 characters on, the line gets no
  // room.
  const size_t room = kRefusalTextMax > reason.size() + 5 ? kRefusalTextMax - reason.size() - 5 : 0;
  if (reason.empty()) return cut(line, room);
  if (line.empty()) return std::string(reason);
  return fmt::format("{:s}: {:s}", cut(line, room), reason);
}

}  // namespace

int TARQ_cmd_refuse_options(const CommandCall& call, std::string_view reason) {
  const std::string line = call.decoder_mode() ? std::string(call.line == nullptr ? "" : call.line)
                                               : TARQ_command_name(call.id);
  const std::string text = line_and_reason(line, reason);
  return TARQ_mess_set_mess(call.system, kMessageCommandDecodeFailed, text.c_str(), 0);
}

int TARQ_cmd_refuse_missing_option(const CommandCall& call, std::span<const int32_t> options) {
  return TARQ_cmd_refuse_options(call, "the option " + TARQ_cmd_options_text(call, options) + " is missing");
}

int TARQ_cmd_refuse_missing_option(const CommandCall& call, std::initializer_list<int32_t> options) {
  return TARQ_cmd_refuse_missing_option(call, std::span<const int32_t>(options.begin(), options.size()));
}

std::string TARQ_cmd_options_text(const CommandCall& call, std::span<const int32_t> options) {
  std::vector<std::string> words;
  for (const int32_t code : options) {
    const std::string word = TARQ_option_word(call.id, code);
    // A code with no known word is shown as its number, such as "/777", so the refusal still names
    // something.
    words.push_back("/" + (word.empty() ? std::to_string(code) : word));
  }
  if (words.empty()) return {};
  if (words.size() == 1) return words.front();
  std::string text = words[0];
  // The bound stops short of the last word, which " or " introduces; with two words the loop does
  // not run.
  for (size_t i = 1; i + 1 < words.size(); ++i) text += ", " + words[i];
  return text + " or " + words.back();
}

std::string TARQ_cmd_options_text(const CommandCall& call, std::initializer_list<int32_t> options) {
  return TARQ_cmd_options_text(call, std::span<const int32_t>(options.begin(), options.size()));
}

std::string TARQ_cmd_decode_failure_text(const char* line, int code, std::string_view errors) {
  const std::string_view typed(line == nullptr ? "" : line);
  const std::vector<std::string> words = command_words(line);
  std::string reason;
  // A line that is empty or starts with an option yields no words; it fails all three tests and
  // takes the decoder's text, so words[0] is not read from an empty list.
  if (code == kNotFound && words.size() == 2) {
    reason = fmt::format(R"(Unknown command(s): "{:s} {:s}" / "{:s}")", words[0], words[1], words[0]);
  } else if (code == kNotFound && words.size() == 1) {
    reason = fmt::format(R"(Unknown command: "{:s}")", words[0]);
  } else if (code == kNotUnique && !words.empty()) {
    const std::string command = words.size() == 2 ? words[0] + " " + words[1] : words[0];
    reason = fmt::format(R"("{:s}" may be more than one command)", command);
  } else {
    // The decoder's own text of its newest error; it puts a line end before
    // each.
    reason = errors;
    while (!reason.empty() && (reason.front() == '\n' || reason.front() == ' ')) reason.erase(0, 1);
    // The leading line ends had to go first, or find would stop at position 0 and leave nothing.
    // Of two errors on separate lines only the first remains, cut at 80 characters.
    reason = cut(reason.substr(0, reason.find('\n')), kQuotedWordMax * 2);
  }
  return line_and_reason(typed, reason);
}

std::string TARQ_unknown_option_text(std::string_view option, std::string_view command) {
  return fmt::format(R"(Unknown option: "{:s}" for command: "{:s}")", option, command);
}
