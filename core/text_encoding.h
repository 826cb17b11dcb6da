// Text encodings. Inside the library every text is ISO-8859-1 (one byte per
// character); hosts, YAML documents and some output files use UTF-8. The two
// converters run at those boundaries and are exported (declared in the
// public header); TARQ_str_upper upper-cases ISO-8859-1 text including the
// Norwegian letters, for case-insensitive unit and keyword reading.
#pragma once

#include "include/tarq_text.h"

// Upper-cases a zero-terminated ISO-8859-1 text in place: a-z, and æ, ø, å to
// Æ, Ø, Å; every other byte is left alone. Returns the same pointer.
char* TARQ_str_upper(char* text);
