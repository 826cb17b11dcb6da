// Registration of the command table into an interface handle, and the option
// lookup by the prefix rule.
#include <fmt/core.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "commands/command_descriptor.h"
#include "commands/command_row_lookup.h"
#include "commands/command_table.h"

// An exact name wins at once, even after longer names have matched as prefixes; otherwise the text
// must begin exactly one longer name. With options "up", "upper" and "down", "up" finds itself,
// "d" finds "down", and "u" fits two names and gives -1.
int CommandDescriptor::FindOption(std::string_view text) const {
  int prefix_matches = 0;
  int prefix_id = -1;
  for (const CommandOption& option : options) {
    if (option.name == text) return option.id;
    if (option.name.size() > text.size() && option.name.starts_with(text)) {
      ++prefix_matches;
      prefix_id = option.id;
    }
  }
  return prefix_matches == 1 ? prefix_id : -1;
}

int32_t TARQ_option_code(std::string_view word) {
  for (const OptionCodeRow& row : option_code_rows()) {
    if (row.word == word) return row.code;
  }
  return -1;
}

// The command's own row is searched first, so when several words share a code, the one this
// command uses is returned. Failing that, the first word with that code in the code table serves,
// and an unknown code gives an empty string.
std::string TARQ_option_word(int32_t command, int32_t code) {
  if (const CommandTableRow* row = find_command_row(command_table_rows(), command)) {
    std::string_view words = row->options;
    while (!words.empty()) {
      const size_t comma = words.find(',');
      const std::string_view word = words.substr(0, comma);
      if (TARQ_option_code(word) == code) return std::string(word);
      // The test for npos ends the loop: npos + 1 wraps to 0, so without it the last word would be
      // read again forever.
      words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
    }
  }
  for (const OptionCodeRow& row : option_code_rows()) {
    if (row.code == code) return std::string(row.word);
  }
  return {};
}

std::string TARQ_command_name(int32_t id) {
  const CommandTableRow* row = find_command_row(command_table_rows(), id);
  return row != nullptr ? std::string(row->name) : std::to_string(id);
}

void TARQ_lib_add_command_type(tarq_lib_system* lib, int32_t id, std::string_view name, std::string_view value_kind,
                               std::string_view version_added, std::span<const CommandOptionPair> options,
                               std::string_view description) {
  for (const char c : description) {
    // The cast matters where char is signed, as bytes from 0x80 up would then be negative and
    // pass. Throwing here leaves the handle unchanged.
    if (static_cast<unsigned char>(c) >= 0x80) {
      throw std::runtime_error(fmt::format("Got ASCII code-point over 0x7F in description for command '{:s}'", name));
    }
  }
  auto command = std::make_unique<CommandDescriptor>();
  command->id = id;
  command->name = name;
  command->value_kind = value_kind;
  command->version_added = version_added;
  command->description = description;
  command->options.reserve(options.size());
  for (const auto& [word, code] : options) command->options.push_back(CommandOption{std::string(word), code});
  // The handle takes ownership. Nothing looks for an id already present, so registering one twice
  // lists it twice.
  lib->command_types.push_back(std::move(command));
}

namespace {

// The option words of a table row with their codes, in row order.
std::vector<CommandOptionPair> row_options(std::string_view words) {
  std::vector<CommandOptionPair> options;
  while (!words.empty()) {
    const size_t comma = words.find(',');
    const std::string_view word = words.substr(0, comma);
    options.emplace_back(word, TARQ_option_code(word));
    words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
  }
  return options;
}

}  // namespace

// Registers the rows in table order. A refused description throws out of this loop, leaving the
// rows before it registered.
void TARQ_lib_init_command_types(tarq_lib_system* lib) {
  for (const CommandTableRow& row : command_table_rows()) {
    const auto options = row_options(row.options);
    TARQ_lib_add_command_type(lib, row.id, row.name, row.value_kind, row.version_added, options, row.description);
  }
}
