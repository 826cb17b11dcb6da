// Lookups over the keyword groups: code to name, text to code, and the unit
// helpers built on the unit group.
#include "core/settings/keywords.h"

#include <cstring>
#include <string>

#include "core/text_encoding.h"

const char* TARQ_keyword_text(int code, int group) {
  for (const KeywordRow& row : TARQ_keyword_group(group)) {
    // The terminator accepts any code, so a miss ends in the loop; the return after it serves a
    // group number out of range, whose view is empty.
    if (row.code == code || row.code == kKeywordInvalid) return row.texts[0];
  }
  return "INVALID";
}

int TARQ_keyword_code(const char* text, int group) {
  if (text != nullptr) {
    for (const KeywordRow& row : TARQ_keyword_group(group)) {
      // Leaving before the comparison keeps the terminator's own text from matching: "INVALID" in
      // group 2 gives the default 0, not -999999.
      if (row.code == kKeywordInvalid) break;
      for (const char* synonym : row.texts) {
        if (synonym == nullptr) break;
        if (std::strcmp(synonym, text) == 0) return row.code;
      }
    }
  }
  return TARQ_keyword_group_default(group);
}

int TARQ_unit_code(char* text) {
  if (text == nullptr) return TARQ_keyword_group_default(KEYWORD_UNITS);
  // The unit synonyms are all in capitals, so "mwh" finds 106 only after this.
  TARQ_str_upper(text);
  // Model-file text carries '%' doubled; "%%" therefore means percent.
  if (std::strcmp(text, "%%") == 0) return TARQ_keyword_code("%", KEYWORD_UNITS);
  return TARQ_keyword_code(text, KEYWORD_UNITS);
}

char* TARQ_unit_name(int unit_code, char* buffer) {
  std::strcpy(buffer, TARQ_keyword_text(unit_code, KEYWORD_UNITS));
  return buffer;
}

char* TARQ_unit_names(const int* unit_codes, char* buffer) {
  std::string names = TARQ_keyword_text(unit_codes[0], KEYWORD_UNITS);
  // A leading 0 is already the end of the list, and reading on would pass it. {104, 106, 0} gives
  // "MW, MWH".
  if (unit_codes[0] != 0) {
    for (const int* code = unit_codes + 1; *code != 0; ++code) {
      names += ", ";
      names += TARQ_keyword_text(*code, KEYWORD_UNITS);
    }
  }
  std::memcpy(buffer, names.c_str(), names.size() + 1);
  return buffer;
}
