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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "include/tarq_command_decoder.h"

// The first option typed on the line of the last decode that no parameter of
// its command took (as typed, without its '/'); empty when there is none.
std::string TARQ_cd_unknown_option();

// Forgets every loaded definition (a header-form text loaded after it then
// holds the only commands).
void TARQ_cd_forget_definitions();

// Takes, for each typed option of the last decode that set a parameter with
// one of the codes and carries no '=' value, the word written right after it
// as its value: cd_q_object then passes over that word.
void TARQ_cd_bind_option_words(std::span<const int32_t> codes);
// The value of the typed option that set the parameter `code` in the last
// decode: the text after its '=', or the word bound to it; null for none.
const char* TARQ_cd_option_value(int32_t code);
// The argument word n places after the next one cd_q_object would hand out
// (bound words passed over), without handing anything out; null for none.
const char* TARQ_cd_object_after(size_t n);

// What one line decoded to, copied out of the decoder.
struct CdDecodedLine {
  int result = 0;                  // the answer of cd_decode
  int32_t code = 0;                // the command's code; 0 when none was found
  std::vector<int32_t> options;    // codes of the option parameters set, in parameter order
  std::vector<std::string> words;  // the argument words after the command's own words, bound ones left out
  // The value each option of `options` took (its '=' text or the word bound
  // to it), entry by entry; none where it took none.
  std::vector<std::optional<std::string>> option_values;
  std::string unknown_option;      // as TARQ_cd_unknown_option gives it
  std::string error_text;          // the errors the decode recorded, as cd_error(~0) gives them
};

// Decodes `line`, binds the words after the options of `value_option_codes`
// (TARQ_cd_bind_option_words) and copies the outcome under one hold of the
// decoder, so that no decode on another thread comes between them.
CdDecodedLine TARQ_cd_decode_line(const char* line, std::span<const int32_t> value_option_codes);

// Holds the decoder for a sequence of entries (a look and a load of
// definitions that must not be split).
std::unique_lock<std::recursive_mutex> TARQ_cd_hold();
