// Small text and file utilities. Those exported to host programs
// (right-justifying and moving a text inside its buffer, bounded pattern
// substitution, finding a file along a folder list, reading a whole text file
// into one string) are declared in the public header; the library's own
// helpers follow.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "include/tarq_text.h"

// The longest folder element and joined path that findfile tries.
inline constexpr std::size_t kFindfileMaxElement = 127;
inline constexpr std::size_t kFindfileMaxPath = 511;

// AsciiToString for the model reader, keeping the text as written: '%' stays
// single and CR LF is one line end, so values read from the file equal the
// same values given as text and line numbers are those of the file.
std::string ModelFileToString(const char* file_name);

// Whether some byte of the text is 0xC3, the UTF-8 lead byte of À to ÿ (among
// them æ, ø and å). Internal to the library.
[[gnu::visibility("hidden")]] bool has_utf8_lead_byte(std::string_view text);

// The text with the ASCII letters A-Z turned to a-z (lower_case) or a-z to
// A-Z (upper_case); every other byte stays as it is.
std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);
