// Small text and file utilities: right-justifying and moving a text inside
// its buffer, bounded pattern substitution, finding a file along a folder list
// and reading a whole text file into one string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

extern "C" {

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
char* string_first_substitute(char* text, const char* pattern, const char* replacement,
                              int limit);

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

}  // extern "C"

// The longest folder element and joined path that findfile tries.
inline constexpr std::size_t kFindfileMaxElement = 127;
inline constexpr std::size_t kFindfileMaxPath = 511;

// Reads a whole text file (name in UTF-8; tried first converted to
// ISO-8859-1, then as given) into one string for the model-text reader: every
// CR becomes LF, every '%' is written twice ("%%", which the unit lookup and
// the model reader expect of file text), one LF is appended, and the text ends
// at a NUL byte inside the file. A file that holds the UTF-8 lead byte 0xC3 is
// converted from UTF-8 to ISO-8859-1. A file that cannot be opened gives the
// empty string.
std::string AsciiToString(const char* file_name);

// The same for the model reader, keeping the text as written: '%' stays
// single and CR LF is one line end, so values read from the file equal the
// same values given as text and line numbers are those of the file.
std::string ModelFileToString(const char* file_name);

// A new zero-terminated copy of `s` up to its first NUL character; the caller
// frees it with delete[].
char* AllocateCharPointerFromString(std::string& s);

// Whether some byte of the text is 0xC3, the UTF-8 lead byte of À to ÿ (among
// them æ, ø and å). Internal to the library.
[[gnu::visibility("hidden")]] bool has_utf8_lead_byte(std::string_view text);

// The text with the ASCII letters A-Z turned to a-z (lower_case) or a-z to
// A-Z (upper_case); every other byte stays as it is.
std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);
