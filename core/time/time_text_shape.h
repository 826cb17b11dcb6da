// Screens a time text against the numeric fields of a date-library parse
// specifier before the library parses it.
#pragma once

#include <string_view>

namespace TarqTimeDetail {

// True unless the text fails one of the specifier's reads before the seconds
// field is read. The date library converts its seconds value whether or not
// it was read, so a text that fails earlier in "%T" or "%S" would have it
// convert an unset value; such a text cannot parse anyway and is refused here.
// The reads mirror the library's: "%Y" an optional sign and 1 to 4 digits,
// "%m" "%d" "%H" "%M" 1 or 2 digits, "%F" and "%T" their parts, a blank any
// run of white space, any other character itself. Seconds are read once a
// digit or the decimal point follows. Specifiers it does not know end the
// screen with true: the library then decides alone.
bool reaches_seconds_field(std::string_view text, std::string_view specifier);

}  // namespace TarqTimeDetail
