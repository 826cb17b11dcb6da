/*
 * Turns command names and options into the text the command decoder reads, and loads it from
 * memory. Both text builders feed command_records one command at a time, with a lambda that
 * supplies its options, and wrap the joined records with header_form. The loaders pass the result
 * to cd_init_text.
 */
#include "commands/decoder_definitions.h"

#include <string_view>

#include "api/tarq_lib_system.h"
#include "commands/command_decoder.h"
#include "commands/command_table.h"
#include "core/string_utils.h"

namespace {

// The records of one command.
// `for_each_option(add)` calls add(name, code) for every option in order.
template <typename ForEachOption>
std::string command_records(int id, std::string_view name, ForEachOption for_each_option) {
  std::string records = "1 " + std::to_string(id) + " 0\n";
  const std::size_t blank = name.find(' ');
  // The split is at the first blank only: "log file" gives "2 LOG" and "2 FILE", but a third word
  // would stay in the second record. Without a blank the second part is empty and gets no record.
  for (const std::string_view word : {name.substr(0, blank), blank == std::string_view::npos
                                                                 ? std::string_view()
                                                                 : name.substr(blank + 1)}) {
    if (word.empty()) continue;
    records += "2 " + upper_case(word) + "\n";
  }
  for_each_option([&records](std::string_view option, int code) {
    records += "3 " + upper_case(option) + " " + std::to_string(code) + " 1\n";
  });
  return records;
}

std::string header_form(const std::string& records) {
  // A C preprocessor skips the records because of the "#if 0".
  return std::string(_cd_comfile_ident) + "\n#if 0\n" + records + "#endif\n";
}

}  // namespace

std::string decoder_definition_text(const tarq_lib_system& lib) {
  std::string records;
  for (const auto& command : lib.command_types) {
    records += command_records(command->id, command->name, [&command](auto add) {
      for (const CommandOption& option : command->options) add(option.name, option.id);
    });
  }
  return header_form(records);
}

std::string decoder_definition_text() {
  std::string records;
  for (const CommandTableRow& row : command_table_rows()) {
    records += command_records(row.id, row.name, [&row](auto add) {
      std::string_view words = row.options;
      // "lp,lpmin" yields "lp", then "lpmin"; a trailing comma adds no option, but a doubled one
      // passes an empty word to add.
      while (!words.empty()) {
        const std::size_t comma = words.find(',');
        const std::string_view word = words.substr(0, comma);
        add(word, TARQ_option_code(word));
        words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
      }
    });
  }
  return header_form(records);
}

int load_decoder_definitions(const tarq_lib_system& lib) {
  return cd_init_text(decoder_definition_text(lib).c_str(), 1);
}

int TARQ_cmd_ensure_decoder_definitions() {
  // Definitions already loaded, from whichever source, stay in force.
  if (cd_definitions_loaded() != 0) return 0;
  return cd_init_text(decoder_definition_text().c_str(), 1);
}
