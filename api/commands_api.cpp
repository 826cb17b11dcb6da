// Command entry through the interface: command lines and command arrays are
// resolved against the handle's command table into a CommandRecord and run
// by the command executor; the executed-commands list and the command names
// are handed to the host.
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "commands/command_executor.h"
#include "commands/command_option_rules.h"
#include "commands/command_record.h"
#include "commands/command_refusal.h"
#include "commands/command_table.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/string_utils.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace {

// The replay program reads the executed commands into this many buffers of
// this size, whatever the host asked for.
constexpr int kReplayCommandLines = 1024;
constexpr int kReplayCommandLineSize = 10024;

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A word of the line: where it starts and how long it is.
struct WordSpan {
  size_t start;
  size_t length;
};

std::vector<WordSpan> split_words(std::string_view line) {
  std::vector<WordSpan> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    if (i > start) words.push_back(WordSpan{start, i - start});
  }
  return words;
}

// A word that begins with '/' is an option, unless it holds a further '/'
// (and no '='): no option name holds one, so it is an absolute file name
// ("print model /srv/plans/week.mps").
bool is_option_word(std::string_view word) {
  return word.front() == '/' && (word.find('/', 1) == std::string_view::npos || word.find('=') != std::string_view::npos);
}

// A command line is one line: text after a line end would be dropped
// without a word, so a line that goes on after one is refused. Line ends
// that close the line are allowed.
void refuse_second_line(std::string_view line) {
  const size_t end = line.find_first_of("\r\n");
  if (end == std::string_view::npos) return;
  if (line.find_first_not_of(" \t\r\n\f\v", end) == std::string_view::npos) return;
  throw TarqCoreException(R"(A command line may not go on after a line end: "{:s}")", line);
}

// Runs one command and prints what it left pending (a summary such as that
// of a model file read, or the report of a failure), as the command-file
// runner does after each line: the caller of the interface has no other way
// to see it. Answers whether the command's status is no failure. The line is
// kept among the executed commands only when the command worked.
bool run_record(tarq_lib_system* lib, CommandRecord& record, std::string logged) {
  const size_t position = lib->NoteExecutedCommand(std::move(logged));
  int quit_requested = 0;
  int status = 0;
  try {
    status = TARQ_execute_command(lib->core.get(), nullptr, &quit_requested, 0, 0, 0, &record);
  } catch (...) {
    lib->ForgetExecutedCommand(position);
    throw;
  }
  TARQ_mess_flush(lib->core.get());
  // A diagnosis error or an error fails the command.
  const bool worked = status < kMessageKindDiagnosisError;
  if (!worked) lib->ForgetExecutedCommand(position);
  return worked;
}

int option_or_throw(const CommandDescriptor& command, std::string_view option, std::string_view shown_option,
                    std::string_view shown_command) {
  const int id = command.FindOption(option);
  if (id == -1) throw TarqCoreException("{:s}", TARQ_unknown_option_text(shown_option, shown_command));
  return id;
}

// An option text with its value after '=' ("start=10"): the option and the
// value. An option that takes no value keeps the whole text, which then
// names no option.
struct OptionText {
  std::string_view option;
  std::optional<std::string> value;
};

OptionText split_option_value(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, equals), std::string(text.substr(equals + 1))};
}

// Resolves an option text that may carry its value after '='; a value given
// to an option that takes none leaves the text unknown.
int option_with_value_or_throw(const CommandDescriptor& command, std::string_view text, std::string_view shown_option,
                               std::string_view shown_command, std::optional<std::string>& value) {
  const OptionText split = split_option_value(text);
  if (split.value) {
    const int id = command.FindOption(split.option);
    if (id != -1 && TARQ_option_takes_value(id)) {
      value = split.value;
      return id;
    }
  }
  value.reset();
  return option_or_throw(command, text, shown_option, shown_command);
}

// The executed commands from the read cursor on that one call hands out.
size_t lines_to_hand_out(const tarq_lib_system* lib, int max) {
  const size_t remaining = lib->executed_commands.size() - std::min(lib->executed_commands_read, lib->executed_commands.size());
  return std::min(remaining, static_cast<size_t>(std::max(0, max)));
}

// Moves the cursor past the lines handed out, unless they were all that was
// left: then the same lines are handed out again by the next call.
void advance_read_cursor(tarq_lib_system* lib, size_t handed_out) {
  const size_t remaining = lib->executed_commands.size() - lib->executed_commands_read;
  if (handed_out < remaining) lib->executed_commands_read += handed_out;
}

// The list of buffers and each of its first n buffers are given.
bool line_buffers_given(char* const* lines, size_t n) {
  if (n == 0) return true;
  if (lines == nullptr) return false;
  return std::all_of(lines, lines + n, [](const char* line) { return line != nullptr; });
}

// What is wrong with the caller's count and array of option or value
// texts, as the refusal names it; empty when nothing is. A count without its
// array, a negative count or a null text would otherwise be run as fewer
// words than the caller gave.
std::string array_fault(std::string_view what, int count, const char* const* texts) {
  if (count < 0) return fmt::format(" the {:s} count is {:d}.", what, count);
  if (count > 0 && texts == nullptr) return fmt::format(" {:d} {:s}s are counted but the array is null.", count, what);
  for (int i = 0; i < count; ++i) {
    if (texts[i] == nullptr) return fmt::format(" {:s} {:d} is null.", what, i);
  }
  return {};
}

void write_replay_of_executed_commands(tarq_lib_system* lib) {
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  int nCommands{:d};\n", k);
  TARQ_replay_write(lib, "  char* commandList{:d}[{:d}];\n", k, kReplayCommandLines);
  TARQ_replay_write(lib, "  for (int i = 0; i < {:d}; i++)\n  {{\n", kReplayCommandLines);
  TARQ_replay_write(lib, "    commandList{:d}[i] = new char[{:d}];\n  }}\n", k, kReplayCommandLineSize);
  TARQ_replay_write(lib, "  TarqGetExecutedCommands(libSys, nCommands{:d}, commandList{:d}, {:d});\n", k, k,
                    kReplayCommandLines);
  TARQ_replay_write(lib, "  for (int i = 0; i < {:d}; i++)\n  {{\n", kReplayCommandLines);
  TARQ_replay_write(lib, "    delete[] commandList{:d}[i];\n  }}\n\n", k);
  TARQ_replay_next_variable(lib);
}

}  // namespace

bool TarqExecuteCommand(TarqSystem* libSys, const char* line) {
  if (line == nullptr) throw std::logic_error("TarqExecuteCommand: the command line is null");
  TARQ_check_handle(libSys);
  const std::string_view original(line);
  const std::string lowered = lower_case(original);
  TARQ_replay_write(libSys, "  TarqExecuteCommand(libSys, {:s});\n", replay_literal(original));
  ReplaySuspend suspend(libSys);
  refuse_second_line(original);

  const std::vector<WordSpan> spans = split_words(lowered);
  const auto word = [&](size_t i) { return std::string_view(lowered).substr(spans[i].start, spans[i].length); };
  if (spans.empty()) throw TarqCoreException(R"(Could not parse full command into words: "{:s}")", lowered);

  const CommandDescriptor* command = nullptr;
  size_t first_argument = 1;
  if (spans.size() >= 2) {
    const std::string pair = std::string(word(0)) + " " + std::string(word(1));
    command = libSys->FindCommandType(pair);
    first_argument = 2;
    if (command == nullptr) {
      command = libSys->FindCommandType(word(0));
      first_argument = 1;
    }
    if (command == nullptr) throw TarqCoreException(R"(Unknown command(s): "{:s}" / "{:s}")", pair, word(0));
  } else {
    command = libSys->FindCommandType(word(0));
    if (command == nullptr) throw TarqCoreException(R"(Unknown command: "{:s}")", word(0));
  }

  // Values keep their case where they name files or ignored data; everything else of the
  // line is lower-cased, and the line is logged as it is run.
  const bool keep_value_case = TARQ_command_keeps_value_case(command->id);
  std::string logged = lowered;
  std::vector<int32_t> options;
  std::vector<std::optional<std::string>> option_values;
  std::vector<std::string> values;
  // An option that takes a value and has none after '=' takes the word
  // written right after it.
  bool value_pending = false;
  for (size_t i = first_argument; i < spans.size(); ++i) {
    const std::string_view text = word(i);
    if (is_option_word(text)) {
      std::optional<std::string> value;
      options.push_back(option_with_value_or_throw(*command, text.substr(1), text.substr(1), command->name, value));
      value_pending = !value && TARQ_option_takes_value(options.back());
      option_values.push_back(std::move(value));
      continue;
    }
    std::string value_word(keep_value_case ? original.substr(spans[i].start, spans[i].length) : text);
    if (keep_value_case) logged.replace(spans[i].start, spans[i].length, value_word);
    if (value_pending) {
      option_values.back() = std::move(value_word);
      value_pending = false;
    } else {
      values.push_back(std::move(value_word));
    }
  }
  CommandRecord record(command->id, std::move(options), std::move(values), std::move(option_values));
  return run_record(libSys, record, std::move(logged));
}

bool TarqExecuteCommand(TarqSystem* libSys, const char* command, int option_count, const char* const* options,
                        int value_count, const char* const* values) {
  if (command == nullptr) throw std::logic_error("TarqExecuteCommand: the command is null");
  TARQ_check_handle(libSys);
  const int options_given = options == nullptr ? 0 : std::max(0, option_count);
  const int values_given = values == nullptr ? 0 : std::max(0, value_count);
  const std::string lowered = lower_case(command);

  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  char* optionList{:d}[{:d}];\n", k, std::max(1, options_given));
  TARQ_replay_write(libSys, "  char* objectList{:d}[{:d}];\n", k, std::max(1, values_given));
  const auto text_at = [](const char* const* texts, int i) { return texts[i] == nullptr ? "" : texts[i]; };
  for (int i = 0; i < options_given; ++i) {
    TARQ_replay_write(libSys, "  char option{:d}_{:d}[{:d} + 1];\n", k, i, std::strlen(text_at(options, i)));
    TARQ_replay_write(libSys, "  strcpy(option{:d}_{:d}, {:s});\n", k, i, replay_literal(text_at(options, i)));
    TARQ_replay_write(libSys, "  optionList{:d}[{:d}] = option{:d}_{:d};\n", k, i, k, i);
  }
  for (int i = 0; i < values_given; ++i) {
    TARQ_replay_write(libSys, "  char object{:d}_{:d}[{:d} + 1];\n", k, i, std::strlen(text_at(values, i)));
    TARQ_replay_write(libSys, "  strcpy(object{:d}_{:d}, {:s});\n", k, i, replay_literal(text_at(values, i)));
    TARQ_replay_write(libSys, "  objectList{:d}[{:d}] = object{:d}_{:d};\n", k, i, k, i);
  }
  TARQ_replay_write(libSys, "  TarqExecuteCommand(libSys, {:s}, {:d}, optionList{:d}, {:d}, objectList{:d});\n\n",
                    replay_literal(lowered), options_given, k, values_given, k);
  TARQ_replay_next_variable(libSys);
  ReplaySuspend suspend(libSys);
  if (const std::string fault = array_fault("option", option_count, options) + array_fault("value", value_count, values);
      !fault.empty()) {
    TARQ_refuse_call(libSys, fmt::format("Command \"{:s}\" not run:{:s}", lowered, fault));
    return false;
  }

  const CommandDescriptor* descriptor = libSys->FindCommandType(lowered);
  if (descriptor == nullptr) throw TarqCoreException(R"(Unknown command: "{:s}")", command);
  std::vector<int32_t> option_ids(static_cast<size_t>(options_given), 0);
  std::vector<std::optional<std::string>> option_values(static_cast<size_t>(options_given));
  std::string logged = lowered;
  for (int i = 0; i < options_given; ++i) {
    const std::string_view text(options[i] == nullptr ? "" : options[i]);
    if (text.empty()) continue;
    const std::string option = lower_case(text);
    option_ids[static_cast<size_t>(i)] =
        option_with_value_or_throw(*descriptor, option, text, command, option_values[static_cast<size_t>(i)]);
    logged += " /" + option;
  }
  for (int i = 0; i < values_given; ++i) {
    logged += " ";
    logged += values[i] == nullptr ? "" : values[i];
  }
  CommandRecord record(descriptor->id, std::move(option_ids), values_given, values, std::move(option_values));
  return run_record(libSys, record, std::move(logged));
}

void TarqLogCommand(TarqSystem* libSys, std::string command, std::vector<std::string> options,
                    std::vector<std::string> values) {
  TARQ_check_handle(libSys);
  const auto without_quotes = [](std::string text) {
    std::erase(text, '"');
    return text;
  };
  std::string text = command + " ";
  for (const std::string& option : options) text += "/" + without_quotes(option) + " ";
  for (const std::string& value : values) text += without_quotes(value) + " ";
  TARQ_mess_print_mess(libSys->core.get(), kMessageCommandEcho, text.c_str());
}

bool TarqGetExecutedCommands(TarqSystem* libSys, int& count, char** lines, int max) {
  TARQ_check_handle(libSys);
  write_replay_of_executed_commands(libSys);
  if (max < 0) {
    count = 0;
    return false;
  }
  const size_t handed_out = lines_to_hand_out(libSys, max);
  count = static_cast<int>(handed_out);
  if (!line_buffers_given(lines, handed_out)) return false;
  for (size_t i = 0; i < handed_out; ++i) {
    const std::string& line = libSys->executed_commands[libSys->executed_commands_read + i];
    std::memcpy(lines[i], line.c_str(), line.size() + 1);
  }
  advance_read_cursor(libSys, handed_out);
  return true;
}

bool TarqGetExecutedCommands(TarqSystem* libSys, int& count, char** lines, int max, int& line_size) {
  TARQ_check_handle(libSys);
  write_replay_of_executed_commands(libSys);
  if (max < 0) {
    count = 0;
    return false;
  }
  const size_t handed_out = lines_to_hand_out(libSys, max);
  size_t needed = 1;
  for (size_t i = 0; i < handed_out; ++i) {
    needed = std::max(needed, libSys->executed_commands[libSys->executed_commands_read + i].size() + 1);
  }
  count = static_cast<int>(handed_out);
  const bool fits = line_buffers_given(lines, handed_out) && line_size >= 0 && static_cast<size_t>(line_size) >= needed;
  if (!fits) {
    line_size = static_cast<int>(needed);
    return lines == nullptr;
  }
  for (size_t i = 0; i < handed_out; ++i) {
    const std::string& line = libSys->executed_commands[libSys->executed_commands_read + i];
    std::memcpy(lines[i], line.c_str(), line.size() + 1);
  }
  advance_read_cursor(libSys, handed_out);
  return true;
}

bool TarqGetExecutedCommands(TarqSystem* libSys, std::vector<std::string>& lines) {
  if (libSys == nullptr) return false;
  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  std::vector<std::string> executedCommands{:d};\n", k);
  TARQ_replay_write(libSys, "  TarqGetExecutedCommands(libSys, executedCommands{:d});\n\n", k);
  TARQ_replay_next_variable(libSys);
  if (&lines != &libSys->executed_commands) lines = libSys->executed_commands;
  return true;
}

bool TarqGetCommandTypesInSystem(TarqSystem* libSys, int& count, char** names) {
  TARQ_check_handle(libSys);
  const int k = TARQ_replay_variable(libSys);
  const size_t n = libSys->command_types.size();
  TARQ_replay_write(libSys, "\n  int nCommands{:d};\n", k);
  TARQ_replay_write(libSys, "  char* commandTypes{:d}[{:d}];\n", k, n);
  TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n    commandTypes{:d}[i] = new char[100];\n", n, k);
  TARQ_replay_write(libSys, "  TarqGetCommandTypesInSystem(libSys, nCommands{:d}, commandTypes{:d});\n", k, k);
  TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n    delete[] commandTypes{:d}[i];\n\n", n, k);
  TARQ_replay_next_variable(libSys);
  count = static_cast<int>(n);
  if (names == nullptr) return true;
  if (!line_buffers_given(names, n)) return false;
  for (size_t i = 0; i < n; ++i) {
    const std::string_view name = libSys->command_types[i]->name;
    std::memcpy(names[i], name.data(), name.size());
    names[i][name.size()] = '\0';
  }
  return true;
}
