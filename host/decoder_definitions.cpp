/*
 * Builds a definition text from the handle's command table and passes it to the decoder through a
 * short-lived file. Each command becomes a block of numbered records, the blocks are joined
 * between a fixed head and tail, and the loader writes, loads and deletes the result.
 */
#include "host/decoder_definitions.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "commands/command_decoder.h"

namespace {

// The decoder reads definition lines in pieces of this many characters.
constexpr std::size_t kDefinitionPiece = 39;

std::string upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return result;
}

bool fits(const std::string& record) { return record.size() <= kDefinitionPiece; }

// The records of one command, or nothing when one of its words does not fit.
std::string command_records(const CommandDescriptor& command) {
  std::string records = "1 " + std::to_string(command.id) + " 0\n";
  const std::string_view name = command.name;
  const std::size_t blank = name.find(' ');
  // The name splits at its first blank only, so "a b c" gives the words "A" and "B C"; a name
  // without a blank leaves the second word empty, and it is skipped.
  for (const std::string_view word : {name.substr(0, blank), blank == std::string_view::npos
                                                                 ? std::string_view()
                                                                 : name.substr(blank + 1)}) {
    if (word.empty()) continue;
    const std::string record = "2 " + upper(word);
    // Drops the command's header record too; the limit counts the "2 " prefix, so a word may have
    // 37 characters.
    if (!fits(record)) return {};
    records += record + "\n";
  }
  for (const CommandOption& option : command.options) {
    const std::string record = "3 " + upper(option.name) + " " + std::to_string(option.id) + " 1";
    if (fits(record)) records += record + "\n";
  }
  return records;
}

}  // namespace

std::string decoder_definition_text(const tarq_lib_system& lib) {
  std::string text = std::string(_cd_comfile_ident) + "\n#if 0\n";
  for (const auto& command : lib.command_types) text += command_records(*command);
  return text + "#endif\n";
}

int load_decoder_definitions(const tarq_lib_system& lib) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  // The process id keeps hosts running at the same time from overwriting each other's file.
  const std::filesystem::path base = folder / ("tarq_commands_" + std::to_string(::getpid()));
  const std::string file = base.string() + ".h";
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) return 3968;
  const std::string text = decoder_definition_text(lib);
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose comes first so that the file is closed even after a short write; it also reports errors
  // from flushing buffered text.
  if (std::fclose(out) != 0 || !written) {
    std::filesystem::remove(file, error);
    return 3968;
  }
  // The decoder is given the name without its ".h".
  const int status = cd_init(base.string().c_str(), nullptr, 1);
  std::filesystem::remove(file, error);
  return status;
}
