// Text and file utilities for host programs: right-justifying and moving a
// text inside its buffer, bounded pattern substitution and finding a file
// along a folder list (plain C names), reading a whole text file into one
// string, and the conversions between UTF-8 and ISO-8859-1, the one-byte
// encoding of every text inside the system.
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <string>
#include <string_view>

extern "C" {
#else
#include <stddef.h>
#endif

// Right-justifies the text in place to `width` characters by moving it right
// and filling the front with blanks; a text of `width` characters or more is
// left alone. The buffer must hold width + 1 bytes. Returns `text`.
char* STR_rjus(char* text, size_t width);

// Moves the characters of the text in place. shift > 0: everything moves
// right by `shift`, the text ends at the smaller of length + shift and `limit`
// (characters beyond are lost) and the first `shift` places keep what they
// held. shift < 0: the first -shift characters are dropped. The buffer must
// hold limit + 1 bytes. Returns `text`.
char* move_string(char* text, int shift, int limit);

// Replaces the first occurrence of `pattern` by `replacement`, never letting
// the text grow past `limit` characters counted from `text` (the buffer holds
// limit + 1 bytes). Returns the position just after the inserted replacement,
// or the end of the text when the replacement was cut at the limit; null when
// the pattern does not occur, or when the pattern is empty or a pointer null.
char* string_first_substitute(char* text, const char* pattern, const char* replacement, int limit);

// Replaces every occurrence of `pattern`, searching on after each inserted
// replacement (so a replacement that contains the pattern is not replaced
// again), within `limit` characters. Stops once a replacement was cut at the
// limit. Returns the number of replacements; 0 for a null text or an empty
// pattern.
int string_all_substitute(char* text, const char* pattern, const char* replacement, int limit);

// Finds an existing file (or folder). With a null list, or a name that begins
// with '/', the name itself is tested and returned as the caller's own
// pointer. Otherwise the list is a ':'-separated list of folders, or "$VAR"
// naming an environment variable that holds such a list (unset: the name
// itself is tested); an empty element stands for the name itself. Returns the
// first path that exists, or null.
//
// A joined path is returned in storage of the calling thread that stays valid
// until the next call of findfile on the same thread. A folder element of more
// than 127 characters or a joined path of more than 511 characters is refused
// (that element is skipped), never shortened into another path.
const char* findfile(const char* name, const char* folder_list);

#ifdef __cplusplus
}  // extern "C"

// Reads a whole text file (name in UTF-8; tried first converted to
// ISO-8859-1, then as given) into one string: every CR becomes LF, every '%'
// is written twice ("%%"), one LF is appended, and the text ends at a NUL
// byte inside the file. A file that holds the UTF-8 lead byte 0xC3 is
// converted from UTF-8 to ISO-8859-1. A file that cannot be opened gives the
// empty string.
std::string AsciiToString(const char* file_name);

// A new zero-terminated copy of `s` up to its first NUL character; the caller
// frees it with delete[].
char* AllocateCharPointerFromString(std::string& s);

// UTF-8 to ISO-8859-1. The text ends at the end of the view or at its first
// zero byte; a null view is empty. Characters above U+00FF are dropped. There
// is no validation: a lead byte without its continuation bytes gives the value
// of its own low bits, and an ASCII byte followed by a stray continuation byte
// is merged with it.
std::string UTF8toISO8859_1(std::string_view text);

// ISO-8859-1 to UTF-8: bytes below 0x80 are copied, the others become two-byte
// sequences. The text ends at the end of the view or at its first zero byte.
std::string ISO8859_1toUTF8(std::string_view text);
#endif
