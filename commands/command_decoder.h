// The command decoder, exported to host programs with a C interface and
// declared in the public header: it parses one command line at a time
// against command definitions loaded from a command-definition file. The
// executor decodes the lines of command files with it. Its state is the
// process's: each entry holds the decoder's lock while it runs, and the
// executor copies what a line decoded to before it lets go (so command files
// of two handles on two threads never share a decode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "include/tarq_command_decoder.h"

// The longest piece of a definition line read at once; a longer line reads
// as several pieces.
inline constexpr std::size_t kCdDefinitionPiece = 39;

// The first option typed on the line of the last decode that no parameter of
// its command took (as typed, without its '/'); empty when there is none.
std::string TARQ_cd_unknown_option();

// What one line decoded to, copied out of the decoder.
struct CdDecodedLine {
  int result = 0;                  // the answer of cd_decode
  int32_t code = 0;                // the command's code; 0 when none was found
  std::vector<int32_t> options;    // codes of the option parameters set, in parameter order
  std::vector<std::string> words;  // the argument words after the command's own words
  std::string unknown_option;      // as TARQ_cd_unknown_option gives it
  std::string error_text;          // the errors the decode recorded, as cd_error(~0) gives them
};

// Decodes `line` and copies the outcome under one hold of the decoder, so
// that no decode on another thread comes between them.
CdDecodedLine TARQ_cd_decode_line(const char* line);

// Holds the decoder for a sequence of entries (a look and a load of
// definitions that must not be split).
std::unique_lock<std::recursive_mutex> TARQ_cd_hold();
