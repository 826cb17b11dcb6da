// Command definitions for the command decoder, made from the handle's
// command table: the lines of a command file then decode to the same command
// and option codes as command lines given through the interface.
#pragma once

#include <string>

class tarq_lib_system;

// The definition file in header form: one command record per command with
// its words in upper case and one option record per option. A record longer
// than the decoder reads in one piece (39 characters) is left out with its
// command (for a word) or alone (for an option); such a command cannot be
// given in a command file.
std::string decoder_definition_text(const tarq_lib_system& lib);

// Writes the definitions to a temporary file, loads them with cd_init in
// uniqueness mode (so an ambiguous abbreviation is refused) and removes the
// file. Returns the decoder's status: 0, or 3968/3969.
int load_decoder_definitions(const tarq_lib_system& lib);
