// The command decoder, exported to host programs with a C interface and
// declared in the public header: it parses one command line at a time
// against command definitions loaded from a command-definition file. The
// executor decodes the lines of command files with it.
#pragma once

#include <cstddef>
#include <string>

#include "include/tarq_command_decoder.h"

// The longest piece of a definition line read at once; a longer line reads
// as several pieces.
inline constexpr std::size_t kCdDefinitionPiece = 39;

// The first option typed on the line of the last decode that no parameter of
// its command took (as typed, without its '/'); empty when there is none.
std::string TARQ_cd_unknown_option();
