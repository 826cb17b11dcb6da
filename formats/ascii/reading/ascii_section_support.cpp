/*
 * Gives the section readers their common steps: taking lines from the input, turning words into
 * fields, counting messages and connecting objects. Message kinds pass through count_message into
 * a BlockResult, where the counts add up and TARQ_worst_status merges the status. A keyword line
 * that ends a block is given back with unread, so that the next reader meets it. That also lets
 * the reports of short blocks and missing lines name what came instead.
 */
#include "formats/ascii/reading/ascii_section_support.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/connect.h"
#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "formats/ascii/reading/ascii_number_syntax.h"

// With `error` set the message counts as an error whatever its kind; otherwise only kinds 2 and 3
// count, as warnings. The status takes in the kind either way, so kind 2 with `error` set gives
// one error and no warning.
void count_message(BlockResult& result, int kind, bool error) {
  if (error) ++result.errors;
  else if (kind == 2 || kind == 3) ++result.warnings;
  result.status = TARQ_worst_status(result.status, kind);
}

void add_block_result(BlockResult& total, const BlockResult& part) {
  total.errors += part.errors;
  total.warnings += part.warnings;
  total.status = TARQ_worst_status(total.status, part.status);
}

// Statuses 2, 3 and 4 pass, so a block can be used although something was reported on it.
bool block_succeeded(const BlockResult& result) { return result.status != 1 && result.status != 5; }

bool section_has_time_axis(tarq_sys* sys, BlockResult& result) {
  // Builds the time axis from the settings on first need; the test after it covers both an axis
  // that was already there and one just made.
  if (!sys->time_resolution && sys->settings && sys->settings->time_resolution) {
    sys->set_time_resolution(sys->settings->start_time, sys->settings->end_time);
  }
  if (sys->time_resolution) return true;
  count_message(result, TARQ_mess_print_mess(sys, kMessageTimeInformationFirst), true);
  return false;
}

void section_error(tarq_sys* sys, std::string_view text, BlockResult& result) {
  const std::string owned(text);
  count_message(result, TARQ_mess_print_mess(sys, kMessageDiagnosisErrorText, owned.c_str()), true);
}

const char* next_block_line(AsciiInput& input) {
  const char* line = input.next();
  if (line == nullptr || input.refused()) return line;
  if (!TARQ_is_ascii_keyword_line(input.sys(), line)) return line;
  // The keyword line belongs to the next section, so null means either such a line or the end of
  // the input.
  input.unread();
  return nullptr;
}

namespace {

// What came where a block wanted its next line: the keyword line given back
// (looked at and given back again), or the end of the input.
std::string what_came_next(AsciiInput& input) {
  // The line is not tested here, so the text is right only after a reader that stopped at a
  // keyword line, as next_block_line does.
  const char* line = input.next();
  if (line == nullptr) return "the end of the input";
  input.unread();
  return fmt::format("the keyword line '{:.80s}'", without_line_end(line));
}

}  // namespace

void report_short_block(AsciiInput& input, std::string_view what, int count, std::string_view items, int given,
                        BlockResult& result) {
  section_error(input.sys(),
                fmt::format("{:s}: the count {:d} promises {:d} {:s}; {:d} came before {:s}.", what, count, count,
                            items, given, what_came_next(input)),
                result);
}

void report_missing_line(AsciiInput& input, std::string_view what, std::string_view value, BlockResult& result) {
  section_error(input.sys(), fmt::format("{:s}: {:s} is missing before {:s}.", what, value, what_came_next(input)),
                result);
}

void section_unknown_data(tarq_sys* sys, std::string_view object_text, std::string_view name, std::string_view code,
                          BlockResult& result) {
  const std::string text = fmt::format("{:s} {:s} {:s}", object_text, name, code);
  count_message(result, TARQ_mess_print_mess(sys, kMessageUnknownData, text.c_str()), false);
}

void count_unit_check(BlockResult& result, int kind) {
  if (kind != 0) count_message(result, kind, true);
}

// Marks the relation as applied without running its record links; connect_and_apply runs them.
void connect_applied(tarq_sys* sys, CoreObject* from, CoreObject* to, bool quiet) {
  if (ObjectRelation* relation = connect_objects(sys, from, to, RELATION_STANDARD, quiet)) relation->applied = true;
}

bool connect_and_apply(tarq_sys* sys, CoreObject* from, CoreObject* to) {
  ObjectRelation* relation = connect_objects(sys, from, to, RELATION_STANDARD, false);
  return relation != nullptr && relation->apply_record_links();
}

std::string group_name_of_first_value(const TimeSeries& series) {
  // Values beyond the int range (an unset value among them) are held at its
  // ends rather than converted out of range.
  const double value = std::clamp(std::trunc(series.get_value(0, 0)), -2147483648.0, 2147483647.0);
  // std::clamp lets NaN through, so it is caught before the cast, which would be undefined for it.
  // A value of 3.7 gives "3", and 1e40 gives "2147483647".
  return fmt::format("{:d}", std::isnan(value) ? 0 : static_cast<int>(value));
}

namespace {

bool read_field(std::string_view word, int* field) {
  const std::optional<int> value = read_leading_int(word);
  if (value) *field = *value;
  return value.has_value();
}

bool read_field(std::string_view word, double* field) {
  const std::optional<double> value = read_leading_double(word);
  if (value) *field = *value;
  return value.has_value();
}

}  // namespace

int scan_line_fields(std::string_view line, std::initializer_list<LineField> fields) {
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  return scan_word_fields(words, fields);
}

// `read` is both the index of the next word and the result, so fields fill strictly from the left:
// the words "4 x 7" for three int fields return 1 and leave the last two unchanged. "2.5" in an
// int field reads as 2, and the next field takes the next word.
int scan_word_fields(std::span<const std::string_view> words, std::initializer_list<LineField> fields) {
  int read = 0;
  for (const LineField& field : fields) {
    if (static_cast<std::size_t>(read) >= words.size()) break;
    const std::string_view word = words[static_cast<std::size_t>(read)];
    if (!std::visit([word](auto* target) { return read_field(word, target); }, field)) break;
    ++read;
  }
  return read;
}

void store_ramping_series(const RampingSlots& slots, RampSide side, std::unique_ptr<TimeSeries> series) {
  std::unique_ptr<TimeSeries> flags = series->has_unset_value() ? series->make_flag_series() : nullptr;
  // The up slots get copies first, because the moves below empty the originals; the down slots
  // then take those, as any side but kUp selects them.
  if (side == RampSide::kBoth) {
    slots.up = std::make_unique<TimeSeries>(*series);
    if (flags) slots.up_flag = std::make_unique<TimeSeries>(*flags);
  }
  std::unique_ptr<TimeSeries>& value = side == RampSide::kUp ? slots.up : slots.down;
  std::unique_ptr<TimeSeries>& value_flag = side == RampSide::kUp ? slots.up_flag : slots.down_flag;
  value = std::move(series);
  if (flags) value_flag = std::move(flags);
}

// Values may run over several lines: five wanted from "1 2 3" and "4 5 6" use both lines and drop
// the 6. A line whose first word is no number is given back, but a bad word further on ends the
// list with its line used up. A result below values.size() means the remaining entries were not
// written.
int read_number_list(AsciiInput& input, std::span<double> values) {
  std::size_t read = 0;
  while (read < values.size()) {
    const char* line = input.next();
    if (line == nullptr) break;
    const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
    if (words.empty() || !read_leading_double(words.front())) {
      input.unread();
      break;
    }
    for (std::string_view word : words) {
      if (read == values.size()) break;
      const std::optional<double> value = read_leading_double(word);
      if (!value) return static_cast<int>(read);
      values[read++] = *value;
    }
  }
  return static_cast<int>(read);
}

void skip_number_lines(AsciiInput& input) {
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    if (input.refused()) continue;
    // An empty line passes as a number line and is skipped too.
    if (!is_number_line(line)) {
      input.unread();
      return;
    }
  }
}

void read_flag_line(AsciiInput& input, int& flag) {
  const char* line = input.next();
  if (line == nullptr) return;
  // Set before the scan, so a line without a readable number means 1, while "0" overwrites it with
  // 0. At the end of the input the flag keeps its value.
  flag = 1;
  scan_line_fields(line, {&flag});
}

int report_unset_values(tarq_sys* sys, const TimeSeries& series, const char* what) {
  return series.has_unset_value() ? TARQ_mess_print_mess(sys, kMessageNanValuesNotUsed, what) : 0;
}

// Only the counts go into `result`; its status is left alone, and the caller gets the status of
// the series to merge or judge itself.
int read_series_counting(AsciiInput& input, std::unique_ptr<TimeSeries>& slot, BlockResult& result) {
  const BlockResult read = read_txy_attribute(input, slot, false, false, 0);
  result.errors += read.errors;
  result.warnings += read.warnings;
  return read.status;
}

CoreObject* find_or_create_object(tarq_sys* sys, std::string_view type_name, std::string_view name) {
  tarq_lib_system& lib = *sys->lib_system;
  if (CoreObject* found = lib.FindObject(type_name, name)) return found;
  if (!lib.CreateObject(type_name, name)) return nullptr;
  // Only the success of CreateObject is used above, so the new object is fetched by the same
  // names.
  return lib.FindObject(type_name, name);
}
