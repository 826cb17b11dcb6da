/*
 * Converts single words to numbers and decides, by character class alone, whether a line is a
 * point line. The two halves do not consult each other: a line "best max" passes is_data_line
 * because its letters are number characters, and the conversions then work on the words one by
 * one. The conversions use std::from_chars, which needs no terminator and ignores the locale,
 * after blanks and a '+' are taken off.
 */
#include "formats/ascii/reading/ascii_number_syntax.h"

#include <charconv>
#include <climits>
#include <cstddef>

#include "core/values/time_series.h"

namespace {

// clang-format off
struct SpecialNumberWord {
  std::string_view word;
  double value;
};
constexpr SpecialNumberWord kSpecialNumberWords[] = {
    {"NaN",  kValueNotGiven},
    {"best", 1e41},
    {"max",  1e42},
    {"min",  1e43},
};
// clang-format on

bool is_number_character(char c) { return kNumberCharacters.find(c) != std::string_view::npos; }
bool is_separator(char c) { return kNumberSeparators.find(c) != std::string_view::npos; }

std::string_view skip_leading_blanks(std::string_view word) {
  const std::size_t first = word.find_first_not_of(" \t\n\r\v\f");
  return first == std::string_view::npos ? std::string_view() : word.substr(first);
}

// Drops a '+' sign, which the conversions below do not accept; a '-' stays.
std::string_view without_plus(std::string_view word) {
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  return word;
}

}  // namespace

std::optional<double> read_leading_double(std::string_view word) {
  word = without_plus(skip_leading_blanks(word));
  double value = 0.0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  if (result.ec == std::errc::invalid_argument || result.ptr == word.data()) return std::nullopt;
  return value;
}

std::optional<int> read_leading_int(std::string_view word) {
  word = without_plus(skip_leading_blanks(word));
  int value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  // An integer that does not fit gives no value: "3000000000" comes back empty, while "12abc"
  // gives 12.
  if (result.ec != std::errc() || result.ptr == word.data()) return std::nullopt;
  return value;
}

double parse_number_word(std::string_view word, int& error) {
  error = 0;
  // These words must be tested before the conversion, because std::from_chars would read "NaN" as
  // a real NaN instead of kValueNotGiven.
  for (const SpecialNumberWord& special : kSpecialNumberWords) {
    if (word == special.word) return special.value;
  }
  return read_leading_double(word).value_or(kValueNotGiven);
}

bool is_number_line(std::string_view line) {
  for (const char c : line) {
    if (!is_number_character(c) && !is_separator(c)) return false;
  }
  // An empty line gets here too, so this test alone does not prove that there is a number.
  return true;
}

bool has_two_numbers(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && is_separator(line[i])) ++i;
  const std::size_t first_number = i;
  while (i < line.size() && is_number_character(line[i])) ++i;
  // "12" reaches the end here and fails; "12" followed by a line end passes here but fails below,
  // as only separators follow.
  if (i == first_number || i == line.size()) return false;
  while (i < line.size() && is_separator(line[i])) ++i;
  return i < line.size() && is_number_character(line[i]);
}

bool is_data_line(std::string_view line) { return is_number_line(line) && has_two_numbers(line); }

bool has_number(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && is_separator(line[i])) ++i;
  return i < line.size() && is_number_character(line[i]);
}
