// The command table of the command language: every command with its code,
// words, value kind, options, version and description, and the code of every
// option word. Registered into each interface handle once, in this order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class tarq_lib_system;

// The code of "expand window", which its command family decodes and the run
// layer registers the action of.
inline constexpr int32_t kCommandExpandWindow = 1026;

struct CommandTableRow {
  int32_t id;
  std::string_view name;
  std::string_view value_kind;
  // Option words separated by ',' in registration order; "" for none.
  std::string_view options;
  std::string_view version_added;
  std::string_view description;
};

struct OptionCodeRow {
  std::string_view word;
  int32_t code;
};

std::span<const CommandTableRow> command_table_rows();
std::span<const OptionCodeRow> option_code_rows();

// The code of an option word of the table; -1 for a word not in it.
int32_t TARQ_option_code(std::string_view word);
// The word of an option code as the command with code `command` registers
// it ("generator" for "save tables", where "gen" shares its code), else the
// first word of the table with the code; empty for a code not in it.
std::string TARQ_option_word(int32_t command, int32_t code);

// The name of the command with this code in the table, or the code as text
// for a code that only command-definition files of the decoder give.
std::string TARQ_command_name(int32_t id);

using CommandOptionPair = std::pair<std::string_view, int32_t>;

// Registers one command with the handle: the texts are referred to, the
// option list is copied. A description with a byte of 0x80 or above throws
// std::runtime_error "Got ASCII code-point over 0x7F in description for
// command '<name>'" and registers nothing. Repeated names or ids are not
// checked.
void TARQ_lib_add_command_type(tarq_lib_system* lib, int32_t id, std::string_view name, std::string_view value_kind,
                               std::string_view version_added, std::span<const CommandOptionPair> options,
                               std::string_view description);

// Registers every command of the table, in order, each with its options.
void TARQ_lib_init_command_types(tarq_lib_system* lib);

// Whether the value words of the command keep their case when a command line
// is lower-cased: those of every command whose value kind names a text
// ("string", "list of strings" ...), and the MCcurves file name of "print
// bp_curves". Such words name files (file systems tell "MyCase.ascii" from
// "mycase.ascii") or objects and data, which are compared exactly.
bool TARQ_command_keeps_value_case(int32_t id);
