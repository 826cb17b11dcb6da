/*
 * Builds the table that numbers the model's reservoirs and hands it to the system. The entry
 * function sizes a new list by the model's reservoir count and picks one of two readers by the
 * keyword. Both readers look their names up among the reservoirs already in the model and add them
 * through name_reservoir, which advances list.filled. A plain list that was cut short still
 * replaces the system's list, so what was filled is told by filled and not by the size of entries.
 */
#include "formats/ascii/sections/ascii_name_list_section.h"

#include <fmt/core.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/input_files.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "records/reservoir/reservoir_name_list.h"

namespace {

// Leading numbers of the NAMELIST_HKW records; a line that starts with another number, or with
// none, is passed over.
constexpr int kModuleRecord = 2;
constexpr int kReservoirRecord = 3;
constexpr int kEndRecord = 99;

BlockResult pending_error(tarq_sys* sys, int number, const char* first = "", const char* second = "") {
  BlockResult result;
  result.errors = 1;
  result.status = TARQ_mess_set_mess(sys, number, first, second);
  return result;
}

// Fills the next free entry with the reservoir; nothing when all are filled.
void name_reservoir(ReservoirNameList& list, const ObjectRecord& reservoir, int module) {
  // The comma form does not count its records, so this test keeps it inside entries. Repeats are
  // not looked for: in a model of three reservoirs A, B and C, the names A, A, B fill the list and
  // C gets no entry.
  if (list.filled >= static_cast<int>(list.entries.size())) return;
  ReservoirNameEntry& entry = list.entries[static_cast<std::size_t>(list.filled++)];
  entry.reservoir_index = reservoir.index;
  entry.module = module;
  entry.name = reservoir.name;
}

// A list cut short by a keyword line (given back for the model reader) is
// reported naming what is missing; at the end of the input the read ends.
BlockResult cut_short(AsciiInput& input, std::string_view missing) {
  // The block reader gives null both for a keyword line and for the end of the input. Taking one
  // more line tells the two apart, and unread puts that line back for the dispatcher.
  if (input.next() == nullptr) return pending_error(input.sys(), kMessageEndOfFile);
  input.unread();
  BlockResult result;
  report_missing_line(input, "NAMELIST", missing, result);
  return result;
}

BlockResult read_plain_list(AsciiInput& input, ReservoirNameList& list) {
  const int size = static_cast<int>(list.entries.size());
  tarq_sys* sys = input.sys();
  // Lines are taken until the list is full, so the end mark has no meaning yet: -1 is looked up
  // here like a name.
  while (list.filled < size) {
    const char* line = next_block_line(input);
    if (line == nullptr) return cut_short(input, fmt::format("the names of {:d} more reservoirs", size - list.filled));
    const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
    if (words.empty()) continue;
    const std::string name(words[0]);
    const ObjectRecord* reservoir = TARQ_find_object(sys, name.c_str(), HKW_RESERVOIR);
    if (reservoir == nullptr) continue;
    // A missing or unreadable module number becomes 0.
    name_reservoir(list, *reservoir, words.size() > 1 ? read_leading_int(words[1]).value_or(0) : 0);
  }
  // With the list full, further lines are dropped until one whose first word is -1.
  for (const char* line = next_block_line(input); line != nullptr; line = next_block_line(input)) {
    const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
    if (!words.empty() && words[0] == "-1") return {};
  }
  return cut_short(input, "its end line -1");
}

// The name of a reservoir record: the text between the first two double
// quotes of the line when the name starts with one, else the word after the
// comma.
std::string record_name(std::string_view line, std::string_view after_comma) {
  // The record 3,"Upper lake" gives Upper lake, while 3,Upper lake gives Upper.
  const std::size_t start = after_comma.find_first_not_of(" \t");
  if (start != std::string_view::npos && after_comma[start] == '"') {
    const std::size_t open = line.find('"');
    const std::size_t close = line.find('"', open + 1);
    // Without a closing quote the name runs to the end of the line.
    return std::string(line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
  }
  const std::vector<std::string_view> words = split_words(after_comma, kBlankSeparators);
  return words.empty() ? std::string() : std::string(words[0]);
}

void read_comma_records(AsciiInput& input, ReservoirNameList& list) {
  tarq_sys* sys = input.sys();
  // The module number holds for the reservoir records that follow it: after 2,7 the records 3,A
  // and 3,B both get module 7. Reservoirs named before a module record get -1.
  int module = -1;
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    const std::string_view text = without_line_end(line);
    const std::size_t comma = text.find(',');
    const std::string_view after = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const int kind = read_leading_int(text).value_or(0);
    if (kind == kEndRecord) return;
    if (kind == kModuleRecord) {
      // An unreadable number keeps the module set before.
      module = read_leading_int(after).value_or(module);
    } else if (kind == kReservoirRecord) {
      const std::string name = record_name(text, after);
      if (const ObjectRecord* reservoir = TARQ_find_object(sys, name.c_str(), HKW_RESERVOIR)) {
        name_reservoir(list, *reservoir, module);
      }
    }
  }
}

}  // namespace

BlockResult TARQ_read_reservoir_name_list(AsciiInput& input, std::string_view keyword) {
  tarq_sys* sys = input.sys();
  const int reservoirs = TARQ_get_n_reservoirs(sys);
  const std::string keyword_text(keyword);
  if (reservoirs < 1) return pending_error(sys, kMessageMustBeReadBefore, "Model", keyword_text.c_str());
  auto list = std::make_unique<ReservoirNameList>();
  list->entries.resize(static_cast<std::size_t>(reservoirs));
  BlockResult result;
  if (keyword == "NAMELIST_HKW") {
    // The records separate their fields by commas, which must stay commas.
    const int decimal_comma = sys->decimal_comma;
    TARQ_set_decimal_comma(sys, 0);
    read_comma_records(input, *list);
    // The setting belongs to the system, so the value found on entry is put back once the records
    // are read.
    TARQ_set_decimal_comma(sys, decimal_comma);
  } else {
    result = read_plain_list(input, *list);
  }
  // The former list is replaced here at the end, so the early return for a model without
  // reservoirs leaves it in place.
  sys->reservoir_names = std::move(list);
  return result;
}
