// The keyword line of the ASCII model format: keyword, data code, first
// name, second name, an extra word and an optional integer. A name written in
// double quotes may hold blanks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct KeywordLine {
  std::string keyword;
  std::string code;   // the data code (second word); the attribute word of an attribute line
  std::string name;   // first name
  std::string name2;  // second name (word 4)
  std::string extra;  // extra word (word 5)
  std::optional<int> number;  // the sixth field, only when all six were read
};

// Splits a line as "%s %s %s %s %s %d" with quoted names re-read: a first name
// that begins with '"' runs to the next '"' (to the end of the line without
// one), and the second name is then taken after the closing quote; a second
// name that begins with '"' is re-read the same way.
KeywordLine split_keyword_line(std::string_view line);

// Names of objects hold at most this many characters.
inline constexpr std::size_t kLongestObjectName = 107;

// The first of keyword, names and extra word that is longer than an object
// name may be; empty when all fit.
std::optional<std::string> overlong_word(const KeywordLine& line);
