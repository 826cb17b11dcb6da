/*
 * Turns the penalty columns of a solution into messages, one for each row whose column came out
 * above 0. The upward columns are handled in full before the downward ones, and the worst status
 * of both goes back to the caller. For such a row the description is cut first, then the index
 * text is cut to the room the formatted message has left, and the message is printed and flushed
 * before the next row.
 */
#include "results/penalties/universal_penalty_report.h"

#include <cstdio>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "lp/lp_entry_texts.h"
#include "results/solution_reader.h"

namespace {

constexpr std::size_t kDescriptionRoom = 99;  // a 100-byte text with its terminator
constexpr std::size_t kIndexRoom = 1999;      // a 2000-byte text with its terminator
constexpr int kMessageLimit = 999;            // characters of one formatted message

int report_direction(const SolutionReader& read, int direction, int number) {
  tarq_sys* system = &read.system();
  int status = 0;
  // The query hands out the columns in row order, and the safe mode gives
  // every row one column of each direction: position i is row i.
  const LpQueryView columns = read.lp().query(lp_col::kUniversalPenalty, kLpAny, direction);
  std::vector<int> numbers;
  for (const auto record : columns) numbers.push_back(record.number);
  for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
    const double v = read.at(numbers[static_cast<std::size_t>(i)]);
    // Skipping here instead of leaving the column out of `numbers` keeps i equal to the row's
    // position; a NaN is skipped too.
    if (!(v > 0.0)) continue;
    std::string description;
    std::string index;
    lp_describe_row(system, i, description, index);
    if (description.size() > kDescriptionRoom) description.resize(kDescriptionRoom);
    index = TARQ_safe_mode_index_text(system, number, description, i + 1, v, std::move(index));
    status = TARQ_worst_status(status,
                               TARQ_mess_print_mess(system, number, description.c_str(), i + 1, v, index.c_str()));
    TARQ_mess_flush(system);
  }
  return status;
}

}  // namespace

std::string TARQ_safe_mode_index_text(tarq_sys* system, int number, const std::string& description, int row,
                                      double violation, std::string index) {
  if (index.size() > kIndexRoom) index.resize(kIndexRoom);
  const char* format = TARQ_mess_format_text(system, number);
  if (format == nullptr) return index;
  // With no buffer and size 0, snprintf only returns the length it would write. The index text is
  // passed empty, so 999 less that length is its room: 940 characters leave 59, and a failed call
  // (negative) leaves none.
  const int length = std::snprintf(nullptr, 0, format, description.c_str(), row, violation, "");
  const int room = length < 0 ? 0 : kMessageLimit - length;
  if (room <= 0) return {};
  if (index.size() > static_cast<std::size_t>(room)) index.resize(static_cast<std::size_t>(room));
  return index;
}

int TARQ_universal_penalty_report(tarq_sys* system, const double* x) {
  const SolutionReader read(*system, x);
  const int up = report_direction(read, kLpUp, kMessageSafeModeViolatedUp);
  return TARQ_worst_status(up, report_direction(read, kLpDown, kMessageSafeModeViolatedDown));
}
