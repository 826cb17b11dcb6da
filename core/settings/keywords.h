// Keyword groups: the words that stand for small integer codes in model files,
// messages and reports (unit names, curve function types, object kinds,
// special-gate words, yes/no, directions, ...), and the lookups over them.
#pragma once

#include <array>
#include <span>

// Group numbers of the keyword table.
enum KeywordGroup : int {
  KEYWORD_UNITS = 0,
  KEYWORD_FUNCTION_TYPES = 1,
  KEYWORD_OBJECT_KINDS = 2,
  KEYWORD_MONOTONICITY = 3,
  KEYWORD_UPPER_LIMIT_KIND = 4,
  KEYWORD_SPECIAL_GATES = 5,
  KEYWORD_POWER_SYSTEM_OBJECTS = 6,
  KEYWORD_YES_NO = 7,
  KEYWORD_CORRECTION_KINDS = 8,
  KEYWORD_DIRECTIONS = 9,
  KEYWORD_DATA_VALUE_KINDS = 10,
};
inline constexpr int kKeywordGroupCount = 11;

// The code of every group's terminator row, whose only text is "INVALID"; also
// the "not found" code of the groups without another default.
inline constexpr int kKeywordInvalid = -999999;

// One row of a group: a code and its synonyms, the first of which is the name
// used when the code is printed. Unused synonym places are null.
struct KeywordRow {
  int code;
  std::array<const char*, 5> texts;
};

// The rows of a group including its terminator row; empty for a group number
// outside 0-10.
std::span<const KeywordRow> TARQ_keyword_group(int group);

// The code that TARQ_keyword_code gives for a text that is not in the group:
// 0 for groups 0, 1, 2, 5, 6 and 7, -999999 for the others and for a group
// number outside 0-10.
int TARQ_keyword_group_default(int group);

// The name of the code in the group; "INVALID" when the code is not in it.
const char* TARQ_keyword_text(int code, int group);

// The code of the text in the group (exact, case-sensitive comparison with
// every synonym); the group's default when no row matches.
int TARQ_keyword_code(const char* text, int group);

// The unit code of a unit text, 0 when it is not a unit. Upper-cases the text
// in place; "%%" (the form '%' takes in model-file text) counts as "%".
int TARQ_unit_code(char* text);

// Copies the unit's name into the buffer (at most 16 characters and the
// terminator); returns the buffer.
char* TARQ_unit_name(int unit_code, char* buffer);

// Writes the names of the listed units separated by ", ", the first name
// always (so a list holding only the terminating 0 gives "INVALID"). The list
// ends with 0; the buffer must hold 19 bytes per listed unit. Returns the
// buffer.
char* TARQ_unit_names(const int* unit_codes, char* buffer);
