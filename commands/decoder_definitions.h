// Command definitions for the command decoder, made from the command table:
// the lines of a command file then decode to the same command and option
// codes as command lines given through the interface. The library sets them
// up itself before it first runs a command file; nothing is written to disk.
#pragma once

#include <string>

class tarq_lib_system;

// The definitions in header form: one command record per command with its
// words in upper case and one option record per option, for every command
// of the table.
std::string decoder_definition_text(const tarq_lib_system& lib);
// The same made straight from the command table, for use without a handle.
std::string decoder_definition_text();

// Loads the handle's definitions with cd_init_text in uniqueness mode (so an
// ambiguous abbreviation is refused). Returns the decoder's status: 0, or
// 3968/3969.
int load_decoder_definitions(const tarq_lib_system& lib);

// Loads the command table's definitions once, unless definitions are loaded
// already; returns the decoder's status (0 when nothing had to be done).
int TARQ_cmd_ensure_decoder_definitions();
