// The command decoder, exported to host programs with a C interface and
// declared in the public header: it parses one command line at a time
// against command definitions loaded from a command-definition file. The
// executor decodes the lines of command files with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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
