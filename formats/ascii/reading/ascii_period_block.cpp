/*
 * Reads rows of start, end and value into parallel arrays, with times held as whole numbers
 * counted from the block start. The header comes first because its unit and its MIDNIGHT flag
 * decide how row_time converts the rows. Each data line is then stored by TARQ_ttxy_store_row and
 * only after that checked by check_row_order, which reads the stored offsets. The block is built
 * aside and handed over at the end, so a missing header leaves the caller's block untouched.
 */
#include "formats/ascii/reading/ascii_period_block.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/keywords.h"
#include "core/time/date_format.h"
#include "core/time/time_routines.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"

namespace {

// One byte is kept back for the terminating zero, as start_text is passed on as a C string.
constexpr std::size_t kLongestStartText = sizeof(TtxyBlock::start_text) - 1;
constexpr int kIncreasing = 0;  // the "increasing" word of the monotonicity keywords

// The size test comes first because a view has no terminator and strncasecmp could read past its
// end; it also turns away longer words that merely begin this way.
bool is_midnight(std::string_view text) { return text.size() == 8 && strncasecmp(text.data(), "MIDNIGHT", 8) == 0; }

int unit_code_of(std::string_view text) {
  std::string word(text);
  return TARQ_unit_code(word.data());
}

void set_start_text(TtxyBlock& block, std::string_view text) {
  // Clearing the whole array terminates the text and removes the tail of a longer earlier one.
  std::memset(block.start_text, 0, sizeof block.start_text);
  std::memcpy(block.start_text, text.data(), std::min(text.size(), kLongestStartText));
}

// The header "%d %d %s %s %d %d %s %d": fields after the first that does not
// read keep what they had. The point count is not used.
bool read_header(AsciiInput& input, TtxyBlock& block, BlockResult& result) {
  const char* line = next_block_line(input);
  if (line == nullptr) {
    report_missing_line(input, "A period block", "its header line", result);
    return false;
  }
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  const auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
  std::optional<int> value;
  // An unreadable field ends the scan but still counts as a header read: "7 2" sets id and number
  // and returns true. Only a missing line returns false.
  if (!(value = read_leading_int(word(0)))) return true;
  block.id = *value;
  if (!(value = read_leading_int(word(1)))) return true;
  block.number = *value;
  if (words.size() < 3) return true;
  const std::string_view start = word(2);
  if (start.size() > kLongestStartText) {
    section_error(input.sys(),
                  fmt::format("TXY time text {:s} is longer than {:d} characters.", start, kLongestStartText), result);
  } else if (is_midnight(start)) {
    block.midnight = 1;
    set_start_text(block, start);
  } else {
    const std::string owned(start);
    if (TIME_string_digit(owned.c_str()) == 0) {
      count_message(result, TARQ_mess_print_mess(input.sys(), kMessageInvalidStartTimeText, owned.c_str()), true);
    }
    set_start_text(block, start);
  }
  if (words.size() < 4) return true;
  block.time_unit = unit_code_of(word(3));
  if (!(value = read_leading_int(word(4)))) return true;
  block.period = *value;
  if (!(value = read_leading_int(word(5)))) return true;
  block.interpolation = *value;
  if (words.size() < 7) return true;
  block.y_unit = unit_code_of(word(6));
  return true;
}

int row_time(const TtxyBlock& block, std::string_view text) {
  const std::string owned(text);
  if (block.midnight != 0) return read_leading_int(owned).value_or(0);
  return static_cast<int>(TIME_timediff(block.start_text, owned.c_str(), block.time_unit));
}

void check_row_order(tarq_sys* sys, const TtxyBlock& block, int row, BlockResult& result) {
  const std::size_t i = static_cast<std::size_t>(row);
  if (row == 0) {
    // Without MIDNIGHT the first row was measured from its own start, which the store step has
    // just put into start_text. With MIDNIGHT its number is compared as read, so a first row "2 5
    // 10" is reported.
    if (block.start_offsets[0] != 0) {
      count_message(result, TARQ_mess_print_mess(sys, kMessageFirstTimeValue, block.start_text), true);
    }
  } else if (block.start_offsets[i] <= block.start_offsets[i - 1]) {
    count_message(
        result,
        TARQ_mess_print_mess(sys, kMessageTimeNotIncreasing, "T", TARQ_keyword_text(kIncreasing, KEYWORD_MONOTONICITY),
                             row + 1, static_cast<double>(block.start_offsets[i - 1]),
                             static_cast<double>(block.start_offsets[i])),
        true);
  }
}

}  // namespace

int TARQ_ttxy_store_row(tarq_sys* sys, TtxyBlock& block, std::string_view start, std::string_view end, int row,
                        int& counter, double value) {
  // Must precede the row_time calls, which measure from start_text. It replaces the header's text,
  // so row 0 has to be stored before the others.
  if (row == 0 && block.midnight == 0) set_start_text(block, start);
  const std::size_t i = static_cast<std::size_t>(row);
  // The three arrays grow together on a test of one of them, so they must keep equal lengths.
  // Storing an existing row again overwrites it.
  if (block.start_offsets.size() <= i) {
    block.start_offsets.resize(i + 1);
    block.end_offsets.resize(i + 1);
    block.values.resize(i + 1);
  }
  block.start_offsets[i] = row_time(block, start);
  block.end_offsets[i] = row_time(block, end);
  block.values[i] = value;
  if (block.start_offsets[i] >= block.end_offsets[i]) {
    TARQ_mess_print_mess(sys, kMessageTimeNotIncreasing, "TT", TARQ_keyword_text(kIncreasing, KEYWORD_MONOTONICITY),
                         row + 1, static_cast<double>(block.start_offsets[i]),
                         static_cast<double>(block.end_offsets[i]));
    ++counter;
  }
  return block.start_offsets[i];
}

BlockResult TARQ_read_ascii_ttxy(AsciiInput& input, std::unique_ptr<TtxyBlock>& block) {
  BlockResult result;
  auto read = std::make_unique<TtxyBlock>();
  if (!read_header(input, *read, result)) return result;
  int unordered_rows = 0;  // reported, not counted as errors
  int row = 0;
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    if (input.refused()) continue;  // reported; the rows after it are the block's
    if (!is_data_line(line)) {
      input.unread();
      break;
    }
    const std::vector<std::string_view> words = split_words(line, kNumberSeparators);
    const auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string_view(); };
    int ignored = 0;
    // A row of two numbers is still a data line; word(2) is then empty and the value becomes
    // kValueNotGiven.
    TARQ_ttxy_store_row(input.sys(), *read, word(0), word(1), row, unordered_rows, parse_number_word(word(2), ignored));
    check_row_order(input.sys(), *read, row, result);
    ++row;
  }
  read->period_count = row;
  block = std::move(read);
  return result;
}
