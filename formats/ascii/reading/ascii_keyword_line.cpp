/*
 * Splits a line at blanks first, then re-reads quoted names from the raw line, because blanks
 * inside the quotes have cut them apart; a separate check finds words too long for an object name.
 */
#include "formats/ascii/reading/ascii_keyword_line.h"

#include <vector>

#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"

namespace {

// The text after the first '"' at or after `from` up to the next '"' (or the
// end of the line); `after` is set behind the closing quote.
std::string quoted_text(std::string_view line, std::size_t from, std::size_t& after) {
  const std::size_t open = line.find('"', from);
  if (open == std::string_view::npos) {
    after = line.size();
    return {};
  }
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) {
    // A position equal to the size is still valid for substr, so the caller gets an empty rest and
    // an empty second name.
    after = line.size();
    return std::string(without_line_end(line.substr(open + 1)));
  }
  after = close + 1;
  return std::string(line.substr(open + 1, close - open - 1));
}

std::string first_word(std::string_view text) {
  const std::vector<std::string_view> words = split_words(text, kBlankSeparators);
  return words.empty() ? std::string() : std::string(words.front());
}

}  // namespace

KeywordLine split_keyword_line(std::string_view line) {
  KeywordLine result;
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  std::string* fields[] = {&result.keyword, &result.code, &result.name, &result.name2, &result.extra};
  for (std::size_t i = 0; i < 5 && i < words.size(); ++i) *fields[i] = words[i];
  if (words.size() >= 6) result.number = read_leading_int(words[5]);

  std::size_t position = 0;
  if (!result.name.empty() && result.name.front() == '"') {
    result.name = quoted_text(line, 0, position);
    // For "Upper Lake" Dam the blank split left Lake" here; the text behind the closing quote
    // gives Dam.
    result.name2 = first_word(line.substr(position));
  }
  // After an unquoted first name, position is still 0 and the search finds this name's opening
  // quote.
  if (!result.name2.empty() && result.name2.front() == '"') result.name2 = quoted_text(line, position, position);
  return result;
}

std::optional<std::string> overlong_word(const KeywordLine& line) {
  for (const std::string* word : {&line.keyword, &line.name, &line.name2, &line.extra}) {
    // A word of 107 characters passes; one of 108 is returned.
    if (word->size() > kLongestObjectName) return *word;
  }
  return std::nullopt;
}
