// Text encodings. Inside the library every text is ISO-8859-1 (one byte per
// character); hosts, YAML documents and some output files use UTF-8. The two
// converters run at those boundaries; TARQ_str_upper upper-cases ISO-8859-1
// text including the Norwegian letters, for case-insensitive unit and keyword
// reading.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to ISO-8859-1. The text ends at the end of the view or at its first
// zero byte; a null view is empty. Characters above U+00FF are dropped. There
// is no validation: a lead byte without its continuation bytes gives the value
// of its own low bits, and an ASCII byte followed by a stray continuation byte
// is merged with it.
std::string UTF8toISO8859_1(std::string_view text);

// ISO-8859-1 to UTF-8: bytes below 0x80 are copied, the others become two-byte
// sequences. The text ends at the end of the view or at its first zero byte.
std::string ISO8859_1toUTF8(std::string_view text);

// Upper-cases a zero-terminated ISO-8859-1 text in place: a-z, and æ, ø, å to
// Æ, Ø, Å; every other byte is left alone. Returns the same pointer.
char* TARQ_str_upper(char* text);
