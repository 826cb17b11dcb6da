/*
 * Reduces the spellings of a model line to one type name and one object name, by text rules alone.
 * ascii_sub_object_name compares with the mapped type names, so it needs the result of
 * ascii_type_name: "zone" itself would match no branch, "needle_combination" does.
 */
#include "formats/ascii/reading/ascii_object_names.h"

#include <algorithm>

namespace {

// clang-format off
struct KeywordTypeRow {
  std::string_view keyword;
  std::string_view type_name;
};
constexpr KeywordTypeRow kKeywordTypes[] = {
    {"optimization", "global_settings"},
    {"plant_group",  "production_group"},
    {"needle_comb",  "needle_combination"},
    {"zone",         "needle_combination"},
    {"multi_market", "market"},
};
// clang-format on

}  // namespace

std::string ascii_type_name(std::string_view keyword) {
  std::string text(keyword);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Runs after the lower-casing, since this search and the table below are in lower case:
  // "GENERATOR_PARAM" becomes "generator".
  if (const std::size_t param = text.find("_param"); param != std::string::npos) text.erase(param, 6);
  for (const KeywordTypeRow& row : kKeywordTypes) {
    if (text == row.keyword) return std::string(row.type_name);
  }
  return text;
}

std::string ascii_sub_object_name(std::string_view name, std::string_view type_name, std::string_view word4,
                                  std::string_view word5) {
  std::string result(name);
  if (type_name == "global_settings") {
    result = "global_settings";
  } else if (type_name == "generator" && !word4.empty()) {
    result += "_G" + std::string(word4);
  } else if (type_name == "pump" && !word4.empty()) {
    result += "_P" + std::string(word4);
  } else if (type_name == "needle_combination" && !word4.empty() && !word5.empty()) {
    result += "_G" + std::string(word4) + "_N" + std::string(word5);
  }
  // Comes last so that blanks in the appended words are replaced as well: "My plant" with
  // generator "2" gives "My_plant_G2".
  std::replace(result.begin(), result.end(), ' ', '_');
  return result;
}
