// The number syntax of the ASCII model format: the words that stand for
// special values, and the tests that decide whether a line is a point line of
// a value block. Block ends are decided by these tests, so they follow the
// format's character classes exactly, letters of the special words included.
#pragma once

#include <optional>
#include <string_view>

// Characters that may make up a number word: digits, signs, point, exponent
// letters and the letters of the special words.
inline constexpr std::string_view kNumberCharacters = "01234567890+-.eENabstmaxin";
// Characters that separate the words of a point line.
inline constexpr std::string_view kNumberSeparators = ";, \t\n";

// "NaN" 1e40 (not given), "best" 1e41, "max" 1e42, "min" 1e43 (exact, whole
// word); any other word is read as a decimal number, 1e40 when it holds none.
// `error` is always set to 0.
double parse_number_word(std::string_view word, int& error);

// The number at the start of a word, as "%lf" reads it (leading blanks and
// '+' accepted, the rest of the word ignored); empty when there is none.
// Independent of the process locale.
std::optional<double> read_leading_double(std::string_view word);
// The integer at the start of a word, as "%d" reads it; empty when there is
// none or it lies outside the int range.
std::optional<int> read_leading_int(std::string_view word);

// Every character is a number character or a separator.
bool is_number_line(std::string_view line);
// After leading separators: a run of number characters that does not reach
// the end of the line, separators, then at least one more number character.
bool has_two_numbers(std::string_view line);
// A point line of a TXY or XY block: is_number_line and has_two_numbers.
bool is_data_line(std::string_view line);
// After leading separators the line goes on with a number character.
bool has_number(std::string_view line);
