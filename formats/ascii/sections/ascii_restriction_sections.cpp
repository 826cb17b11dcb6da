/*
 * Reads sections that refer to model objects by name: object lists, initial instant values and
 * MULTI_OBJECT_DATA restrictions. A restriction is gathered in a RestrictionDraft, one sub-block
 * at a time, and put into the system's list once its end line was met and missing_part finds
 * nothing lacking. The sub-block readers share one input through SectionRead and must consume the
 * end marker of their block, since the following reader starts at the next line. They return false
 * when the input ended; other faults are counted and reading goes on. Object lists enter the
 * system while reading, so a failed section has to remove them again.
 */
#include "formats/ascii/sections/ascii_restriction_sections.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"
#include "records/groups/named_object_list.h"
#include "records/market/contract.h"

namespace {

constexpr int kMultiObjectFunctionType = 134;
constexpr int kInstantValueType = 2;
constexpr std::size_t kMostListObjects = 1000;
constexpr std::size_t kLongestRestrictionName = 99;
// Interval times are cut to this many characters without a message: a word of 20 characters loses
// its last three.
constexpr std::size_t kIntervalTextLength = 17;
constexpr std::string_view kInstantValueSection = "INITIAL_INSTANT_VALUE";

// Chosen by the caller, apart from the message's own kind, which goes into the status.
enum class Counted { kWarning, kError };

// Prints a message and counts it as the section's rules say (some error
// kinds count as warnings).
template <typename... Args>
void report(tarq_sys* sys, BlockResult& result, Counted counted, int number, const Args&... args) {
  // The kind returned here can worsen the status even where the message is counted as a warning.
  const int kind = TARQ_mess_print_mess(sys, number, args...);
  if (counted == Counted::kError) ++result.errors;
  else ++result.warnings;
  result.status = TARQ_worst_status(result.status, kind);
}

// The words are views into the line and must not outlive its text; word_at makes copies.
std::vector<std::string_view> words_of(const char* line) { return split_words(line, kBlankSeparators); }
// A missing word becomes empty text, so callers can ask for words beyond the end of a short line.
std::string word_at(const std::vector<std::string_view>& words, std::size_t i) {
  return i < words.size() ? std::string(words[i]) : std::string();
}

int unit_code_of(const std::string& word) {
  // TARQ_unit_code is given writable text, so it gets a copy and the caller's word stays as it is.
  std::string text = word;
  return TARQ_unit_code(text.data());
}

std::string unit_name_of(int code) {
  char buffer[32] = {};
  // The name is copied into the returned string before the buffer goes out of scope.
  return TARQ_unit_name(code, buffer);
}

// The kinds whose objects are found by name among the hydraulic records.
bool is_findable_kind(int kind) {
  constexpr int kFindable[] = {HKW_RESERVOIR, HKW_GATE, HKW_PLANT, HKW_JUNCTION, HKW_JUNCTION_GATE, HKW_CREEK_INTAKE,
                               HKW_TUNNEL};
  return std::find(std::begin(kFindable), std::end(kFindable), kind) != std::end(kFindable);
}

ObjectRecord* find_object_of_kind(tarq_sys* sys, int kind, const std::string& name) {
  // Other kinds give null without a search, which lets the initial values fall back to the
  // contracts.
  return is_findable_kind(kind) ? TARQ_find_object(sys, name.c_str(), kind) : nullptr;
}

// Reads lines up to one whose first word is `marker`; at the end of the
// input message 3485 and false.
bool skip_to_marker(AsciiInput& input, std::string_view restriction, std::string_view marker, BlockResult& result) {
  // Lines in between are lost, whatever they hold. The marker must be the first word and match in
  // full, case included.
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    const std::vector<std::string_view> words = words_of(line);
    if (!words.empty() && words.front() == marker) return true;
  }
  report(input.sys(), result, Counted::kError, kMessageMultiObjectEndInBlock, std::string(restriction).c_str(),
         std::string(marker).c_str());
  return false;
}

// ---- Object lists ----

struct ObjectListDraft {
  std::vector<ObjectRecord*> members;
  // Keeps a long list from giving the same error again for its further lines.
  bool over_limit_reported = false;
};

void take_object_line(tarq_sys* sys, const std::vector<std::string_view>& words, const MultiObjectKind* allowed,
                      const std::string& restriction, ObjectListDraft& draft, BlockResult& result) {
  // The tests run from the kind to the name to the place in the list. A line that fails one is
  // left out, and the list goes on with the next line.
  const std::string kind_word = word_at(words, 0);
  const std::string name = word_at(words, 1);
  const int kind = TARQ_keyword_code(kind_word.c_str(), KEYWORD_OBJECT_KINDS);
  if (kind == 0) {
    report(sys, result, Counted::kWarning, kMessageMultiObjectUnknownObjectType, restriction.c_str(),
           kind_word.c_str());
    return;
  }
  // A null `allowed` puts no limit on the kinds; the object must still be of a findable kind.
  if (allowed != nullptr && !TARQ_kind_list_contains(allowed, kind)) {
    report(sys, result, Counted::kWarning, kMessageMultiObjectTypeNotAllowed, restriction.c_str(), " ",
           kind_word.c_str());
    return;
  }
  ObjectRecord* object = find_object_of_kind(sys, kind, name);
  if (object == nullptr) {
    report(sys, result, Counted::kWarning, kMessageMultiObjectUnknownObject, restriction.c_str(), name.c_str(),
           kind_word.c_str());
    return;
  }
  // Compared by record and not by name. The object keeps its first place in the list.
  if (std::find(draft.members.begin(), draft.members.end(), object) != draft.members.end()) {
    report(sys, result, Counted::kWarning, kMessageMultiObjectObjectTwice, restriction.c_str(), name.c_str());
    return;
  }
  // The 1000th object still goes in; the next new one gives the error, and those after it are
  // passed over without a further message. A repeated object is caught before this test.
  if (draft.members.size() == kMostListObjects) {
    if (!draft.over_limit_reported) {
      section_error(sys,
                    fmt::format("Object list of {:s}: more than {:d} objects; {:s} and the objects after it are "
                                "not included.",
                                restriction, kMostListObjects, name),
                    result);
    }
    draft.over_limit_reported = true;
    return;
  }
  draft.members.push_back(object);
}

// ---- MULTI_OBJECT_DATA ----

// What a section has read so far; built into a restriction at its end.
struct RestrictionDraft {
  // Set before the sub-blocks are read; the readers use it without a null test.
  const MultiObjectKind* kind = nullptr;
  std::string name;
  char sense = 0;
  // Counted from 0; negative means that no list has been given.
  int object_list = -1;
  int lists_before = 0;  // named lists of the system when the section began
  std::unique_ptr<TimeIntervalList> intervals;
  MultiObjectValue value;
  std::unique_ptr<MultiObjectPenalty> penalty;
  std::unique_ptr<MultiObjectValue> initial_accumulated;
  int ramping_mode = -1;  // none given: the kind's default
  // Cleared when the input ends within a block. Errors in the data that are merely counted leave
  // it true.
  bool build = true;
};

struct SectionRead {
  // The members refer to locals of TARQ_read_ascii_multi_object_data, so a SectionRead must not
  // outlive that call.
  AsciiInput& input;
  RestrictionDraft& draft;
  BlockResult& result;

  tarq_sys* sys() const { return input.sys(); }
  const char* name() const { return draft.name.c_str(); }
  // The end of the input inside a block: message 3485 and the restriction
  // is not built.
  bool cut_off(std::string_view marker) {
    // The fixed return value lets a reader report the end and stop in one return statement.
    report(sys(), result, Counted::kError, kMessageMultiObjectEndInBlock, name(), std::string(marker).c_str());
    draft.build = false;
    return false;
  }
  // The next line must be the marker; otherwise `extra` is reported and the
  // lines are passed over up to it.
  bool expect_marker(std::string_view marker, int extra) {
    const char* line = input.next();
    if (line == nullptr) return cut_off(marker);
    const std::vector<std::string_view> words = words_of(line);
    if (!words.empty() && words.front() == marker) return true;
    // What was already read stays; the surplus lines are dropped with one warning. The line just
    // tested is used up too, so the search starts at the one after it.
    report(sys(), result, Counted::kWarning, extra, name());
    if (skip_to_marker(input, draft.name, marker, result)) return true;
    draft.build = false;
    return false;
  }
};

// A constant value line "value unit" (an accumulated value may be written
// after the word "ACCUM_VALUE"), then the marker. False when the input ended.
bool read_constant_block(SectionRead& read, MultiObjectValue& value, int unit_list, std::string_view marker) {
  // Starts as a constant; both branches without a number set it back to the state of a new draft,
  // as if the block had not been there.
  value = TARQ_multi_object_value_new_constant();
  const char* line = read.input.next();
  if (line == nullptr) return read.cut_off(marker);
  std::vector<std::string_view> words = words_of(line);
  // The marker came in place of a value and is used up by now, so the section can go on with the
  // next sub-block.
  if (!words.empty() && words.front() == marker) {
    report(read.sys(), read.result, Counted::kError, kMessageMultiObjectNoValue, read.name());
    value = MultiObjectValue{};
    return true;
  }
  // "ACCUM_VALUE 12 MM3" and "12 MM3" read alike: dropping the word puts the number first.
  if (!words.empty() && words.front() == "ACCUM_VALUE") words.erase(words.begin());
  const std::optional<double> number = words.empty() ? std::nullopt : read_leading_double(words.front());
  if (!number) {
    report(read.sys(), read.result, Counted::kError, kMessageMultiObjectNoValue, read.name());
    value = MultiObjectValue{};
  } else {
    const std::string unit_word = word_at(words, 1);
    value.constant = *number;
    value.unit = unit_code_of(unit_word);
    // A unit outside the list is an error, but the value and its unit stay as read.
    if (!TARQ_multi_object_unit_allowed(unit_list, read.draft.kind, value.unit)) {
      report(read.sys(), read.result, Counted::kError, kMessageMultiObjectIllegalValueUnit, read.name(),
             unit_word.c_str());
    }
  }
  // Looked for even when no number was found; otherwise the marker would reach read_sub_blocks and
  // be taken for an unknown sub-block.
  return read.expect_marker(marker, kMessageMultiObjectTwoValueLines);
}

bool is_ramping_kind(const MultiObjectKind* kind) { return kind->constraint_class == kClassRamping; }

// A TXY block as the value series of `value` (made a series value first),
// then the marker.
bool read_series_block(SectionRead& read, MultiObjectValue& value, int unit_list, bool rescale,
                       std::string_view marker) {
  // A value that is a series already is kept, so the values and the flags can come in either
  // order. A constant read before is replaced.
  if (value.type != kMultiObjectSeriesValue) value = TARQ_multi_object_value_new_series();
  std::unique_ptr<TimeSeries>& series = value.series->values;
  add_block_result(read.result, read_txy_attribute(read.input, series, rescale, false, 0));
  if (series) {
    // Gaps in the values bring flags of their own, which replace a flag series read before.
    if (series->has_unset_value()) value.series->flags = series->make_flag_series();
    if (!TARQ_multi_object_unit_allowed(unit_list, read.draft.kind, series->y_unit)) {
      report(read.sys(), read.result, Counted::kError, kMessageMultiObjectIllegalValueUnit, read.name(),
             unit_name_of(series->y_unit).c_str());
    }
  }
  // Runs after a failed read as well, so that what remains of the block is passed over up to its
  // marker.
  return read.expect_marker(marker, kMessageMultiObjectTwoSeries);
}

// A TXY block as the flag series of `value`, then the marker.
bool read_flag_block(SectionRead& read, MultiObjectValue& value, std::string_view marker) {
  // Flags may come before the values, so this may be what first makes the value a series.
  // missing_part refuses a section that stays that way.
  if (value.type != kMultiObjectSeriesValue) value = TARQ_multi_object_value_new_series();
  std::unique_ptr<TimeSeries>& flags = value.series->flags;
  add_block_result(read.result, read_txy_attribute(read.input, flags, false, false, 0));
  if (flags && TARQ_verify_xy_units(read.sys(), "Multi_Object", read.name(), kMultiObjectFunctionType, *flags) != 0) {
    ++read.result.errors;
  }
  return read.expect_marker(marker, kMessageMultiObjectTwoFlagSeries);
}

bool read_time_intervals(SectionRead& read) {
  for (const char* line = read.input.next(); line != nullptr; line = read.input.next()) {
    const std::vector<std::string_view> words = words_of(line);
    if (!words.empty() && words.front() == "/TIME_INTERVAL") return true;
    // One interval for a line, from its first two words; further words are ignored.
    const std::string start = word_at(words, 0).substr(0, kIntervalTextLength);
    const std::string end = word_at(words, 1).substr(0, kIntervalTextLength);
    TARQ_time_interval_list_add(read.draft.intervals, start, end);
  }
  return read.cut_off("/TIME_INTERVAL");
}

// ---- Penalties ----

enum class PenaltyEntry { kConstant, kSeries, kFlags };

// The constant, series and flag keywords of one direction share a slot. A constant and a series
// therefore replace each other there, while a series and its flags are kept together.
struct PenaltyRow {
  std::string_view keyword;
  int slot;
  PenaltyEntry entry;
  int unit_list;
};
// clang-format off
constexpr PenaltyRow kPenaltyRows[] = {
    {"UP",                             kPenaltyUp,    PenaltyEntry::kConstant, kPenaltyUnits},
    {"DOWN",                           kPenaltyDown,  PenaltyEntry::kConstant, kPenaltyUnits},
    {"CAPACITY_UP",                    kCapacityUp,   PenaltyEntry::kConstant, kCapacityUnits},
    {"CAPACITY_DOWN",                  kCapacityDown, PenaltyEntry::kConstant, kCapacityUnits},
    {"UP_PENALTY_TXY",                 kPenaltyUp,    PenaltyEntry::kSeries,   kPenaltyUnits},
    {"DOWN_PENALTY_TXY",               kPenaltyDown,  PenaltyEntry::kSeries,   kPenaltyUnits},
    {"CAPACITY_UP_PENALTY_TXY",        kCapacityUp,   PenaltyEntry::kSeries,   kCapacityUnits},
    {"CAPACITY_DOWN_PENALTY_TXY",      kCapacityDown, PenaltyEntry::kSeries,   kCapacityUnits},
    {"UP_PENALTY_TXY_FLAG",            kPenaltyUp,    PenaltyEntry::kFlags,    kPenaltyUnits},
    {"DOWN_PENALTY_TXY_FLAG",          kPenaltyDown,  PenaltyEntry::kFlags,    kPenaltyUnits},
    {"CAPACITY_UP_PENALTY_TXY_FLAG",   kCapacityUp,   PenaltyEntry::kFlags,    kCapacityUnits},
    {"CAPACITY_DOWN_PENALTY_TXY_FLAG", kCapacityDown, PenaltyEntry::kFlags,    kCapacityUnits},
};
// clang-format on

const PenaltyRow* penalty_row(std::string_view keyword) {
  for (const PenaltyRow& row : kPenaltyRows) {
    if (row.keyword == keyword) return &row;
  }
  return nullptr;
}

void set_penalty_constant(SectionRead& read, MultiObjectValue& slot, int unit_list,
                          const std::vector<std::string_view>& words) {
  // A missing or unreadable number counts as 0.
  const double value = words.size() > 1 ? read_leading_double(words[1]).value_or(0.0) : 0.0;
  // The slot is untouched so far, so a negative penalty leaves an earlier one in force.
  if (value < 0.0) {
    report(read.sys(), read.result, Counted::kWarning, kMessageMultiObjectNegativePenalty, read.name());
    return;
  }
  const std::string unit_word = word_at(words, 2);
  slot = TARQ_multi_object_value_new_constant();
  slot.constant = value;
  slot.unit = unit_code_of(unit_word);
  // Tested after the slot is filled: a wrong unit is an error, but the penalty stays.
  if (!TARQ_multi_object_unit_allowed(unit_list, read.draft.kind, slot.unit)) {
    report(read.sys(), read.result, Counted::kError, kMessageMultiObjectIllegalPenaltyUnit, read.name(),
           unit_word.c_str());
  }
}

void set_penalty_type(SectionRead& read, int& type, const std::vector<std::string_view>& words) {
  const std::string word = word_at(words, 1);
  // A word other than these two leaves the type as it was and gives a warning.
  if (word == "HARD") type = 1;
  else if (word == "SOFT") type = 0;
  else
    report(read.sys(), read.result, Counted::kWarning, kMessageMultiObjectUnknownPenalty, read.name(), word.c_str());
}

// One penalty line; false when the section cannot go on.
bool read_penalty_line(SectionRead& read, MultiObjectPenalty& penalty, const std::vector<std::string_view>& words) {
  const std::string keyword = word_at(words, 0);
  // These two set a type number and not a slot, so they are handled before the table is searched.
  if (keyword == "TYPE_UP" || keyword == "TYPE_DOWN") {
    set_penalty_type(read, keyword == "TYPE_UP" ? penalty.type_up : penalty.type_down, words);
    return true;
  }
  const PenaltyRow* row = penalty_row(keyword);
  // An unknown line is skipped by itself; no end marker is looked for, unlike with an unknown
  // sub-block of the section.
  if (row == nullptr) {
    report(read.sys(), read.result, Counted::kWarning, kMessageMultiObjectUnknownPenalty, read.name(), keyword.c_str());
    return true;
  }
  MultiObjectValue& slot = penalty.slots[static_cast<std::size_t>(row->slot)];
  // The end marker follows from the keyword: "UP_PENALTY_TXY" ends with "/UP_PENALTY_TXY".
  // Constants fit on their own line and have none.
  const std::string marker = "/" + keyword;
  switch (row->entry) {
    case PenaltyEntry::kConstant:
      set_penalty_constant(read, slot, row->unit_list, words);
      return true;
    case PenaltyEntry::kSeries:
      return read_series_block(read, slot, row->unit_list, false, marker);
    case PenaltyEntry::kFlags:
      return read_flag_block(read, slot, marker);
  }
  return true;
}

bool read_penalty_block(SectionRead& read) {
  // A second PENALTY_COST block adds to the first instead of starting anew.
  if (!read.draft.penalty) read.draft.penalty = std::make_unique<MultiObjectPenalty>();
  for (const char* line = read.input.next(); line != nullptr; line = read.input.next()) {
    const std::vector<std::string_view> words = words_of(line);
    if (!words.empty() && words.front() == "/PENALTY_COST") return true;
    // False comes from a series or flag block in which the input ended, and that has been reported
    // there.
    if (!read_penalty_line(read, *read.draft.penalty, words)) return false;
  }
  return read.cut_off("/PENALTY_COST");
}

// ---- Sub-blocks ----

bool read_object_list_block(SectionRead& read, const std::string& list_name) {
  const int index = TARQ_read_ascii_object_list(read.input, list_name, read.draft.kind, read.draft.name, read.result);
  // A list that was not added leaves the index of an earlier one in place; if there is none,
  // missing_part keeps the restriction from being built.
  if (index >= 0) read.draft.object_list = index;
  return true;
}

// The ramping mode line (8 sequential, 9 amplitude, 10 non-sequential, 0
// sequential too), then the marker.
bool read_ramping_mode_block(SectionRead& read) {
  constexpr std::string_view kMarker = "/RAMPING_MODE";
  const char* line = read.input.next();
  if (line == nullptr) return read.cut_off(kMarker);
  const std::vector<std::string_view> words = words_of(line);
  const std::optional<double> mode = words.empty() ? std::nullopt : read_leading_double(words.front());
  // The range is tested before the conversion to int, which is undefined for numbers that do not
  // fit. "9" passes these tests; "8.5" becomes 8, differs from it and gives the error below.
  if (mode && *mode >= 0.0 && *mode <= 10.0 && *mode == static_cast<int>(*mode) &&
      TARQ_ramping_mode_known(static_cast<int>(*mode))) {
    read.draft.ramping_mode = static_cast<int>(*mode);
  } else {
    section_error(read.sys(),
                  fmt::format("Multi object restriction of name {:s}: ramping mode {:s} is none of 8 (sequential), 9 "
                              "(amplitude) and 10 (non-sequential).",
                              read.draft.name, word_at(words, 0)),
                  read.result);
  }
  // The marker stood where the mode was expected. The error is reported already, and waiting for
  // another marker would swallow the sub-blocks that follow.
  if (!words.empty() && words.front() == kMarker) return true;
  return read.expect_marker(kMarker, kMessageMultiObjectTwoValueLines);
}

bool read_accumulated_block(SectionRead& read) {
  // Created before reading, so a block without a number leaves an empty value here and not a null
  // pointer.
  read.draft.initial_accumulated = std::make_unique<MultiObjectValue>();
  return read_constant_block(read, *read.draft.initial_accumulated, kAccumulatedUnits, "/INITIAL_ACCUM_VALUE");
}

// One sub-block; false when the section cannot go on.
bool read_sub_block(SectionRead& read, const std::string& word, const std::string& second) {
  RestrictionDraft& draft = read.draft;
  if (word == "OBJECT_LIST") return read_object_list_block(read, second);
  if (word == "OBJECT_LIST_NAME") {
    // An unknown name gives -1, even over a list read before; unless another list follows,
    // missing_part then reports that there are no objects.
    draft.object_list = TARQ_object_list_index(read.sys(), second);
    return true;
  }
  if (word == "TIME_INTERVAL") return read_time_intervals(read);
  if (word == "DATA_VALUE") return read_constant_block(read, draft.value, kValueUnits, "/DATA_VALUE");
  if (word == "TXY_SERIES_VALUE") {
    // Series values of ramping kinds are the one place in this section where rescaling is asked
    // for.
    return read_series_block(read, draft.value, kValueUnits, is_ramping_kind(draft.kind), "/TXY_SERIES_VALUE");
  }
  if (word == "TXY_SERIES_FLAG") return read_flag_block(read, draft.value, "/TXY_SERIES_FLAG");
  if (word == "PENALTY_COST") return read_penalty_block(read);
  if (word == "INITIAL_ACCUM_VALUE") return read_accumulated_block(read);
  if (word == "RAMPING_MODE") return read_ramping_mode_block(read);
  report(read.sys(), read.result, Counted::kWarning, kMessageMultiObjectUnknownData, read.name(), word.c_str());
  // The end marker is built from the unknown word: "FOO" is skipped up to "/FOO". If that does not
  // come, the input is used up and the restriction is dropped.
  if (skip_to_marker(read.input, draft.name, "/" + word, read.result)) return true;
  draft.build = false;
  return false;
}

// Reads the sub-blocks up to "/MULTI_OBJECT_DATA"; false when the input
// ended first (message 3484).
bool read_sub_blocks(SectionRead& read) {
  // A sub-block cut off by the end of the input has reported that itself and returns false. The
  // message after the loop is for an input that ends between sub-blocks.
  for (const char* line = read.input.next(); line != nullptr; line = read.input.next()) {
    const std::vector<std::string_view> words = words_of(line);
    const std::string word = word_at(words, 0);
    if (word == "/MULTI_OBJECT_DATA") return true;
    if (!read_sub_block(read, word, word_at(words, 1))) return false;
  }
  report(read.sys(), read.result, Counted::kError, kMessageMultiObjectEndInSection, read.name());
  return false;
}

const char* value_type_name(int type) { return TARQ_keyword_text(type, KEYWORD_DATA_VALUE_KINDS); }

// The message that keeps a complete section from being built, or 0.
int missing_part(const RestrictionDraft& draft) {
  // The first lacking part is the one reported, so the order decides the message. A flag series
  // alone is tested for before the pair of kind and type, and is named as such.
  if (draft.object_list < 0) return kMessageMultiObjectNoObjects;
  if (draft.value.type == kMultiObjectNoValue) return kMessageMultiObjectNoDataField;
  if (draft.value.type == kMultiObjectSeriesValue && (!draft.value.series || !draft.value.series->values)) {
    return kMessageMultiObjectOnlyFlagSeries;
  }
  if (!TARQ_multi_object_kind_allows_type(draft.kind, draft.value.type)) return kMessageMultiObjectIllegalPair;
  return 0;
}

void build_restriction(tarq_sys* sys, RestrictionDraft& draft) {
  // The moves empty the draft, so it cannot serve for a second restriction.
  auto item = TARQ_multi_object_item_new(draft.object_list, std::move(draft.intervals), draft.kind->code,
                                         std::move(draft.value));
  item->sense = draft.sense;
  item->penalty = std::move(draft.penalty);
  item->initial_accumulated = std::move(draft.initial_accumulated);
  item->name = draft.name;
  // Negative means that no usable RAMPING_MODE was read; a given mode 0 is kept and does not fall
  // back to the default.
  item->ramping_mode = draft.ramping_mode >= 0 ? draft.ramping_mode : TARQ_default_ramping_mode(draft.kind->code);
  TARQ_multi_object_list_put(sys, std::move(item));
}

// A section that is not read: passed over to its end line.
BlockResult refuse_section(AsciiInput& input, const std::string& name, BlockResult result) {
  // Reading on to the end line keeps the sub-blocks from being taken for new sections. `result` is
  // a copy that also takes the message for an input that ends first.
  skip_to_marker(input, name, "/MULTI_OBJECT_DATA", result);
  return result;
}

}  // namespace

int TARQ_object_list_index(tarq_sys* sys, std::string_view name) {
  // List numbers start at 1 and the index at 0: number 3 gives index 2.
  const int number = TARQ_object_list_number(sys, name);
  if (number > 0) return number - 1;
  // Reached when the search found no list of that name, so an existing universal list is used and
  // not added again.
  if (name == kUniversalListName) return TARQ_add_universal_object_list(sys) - 1;
  return -1;
}

int TARQ_read_ascii_object_list(AsciiInput& input, std::string_view list_name, const MultiObjectKind* allowed,
                                std::string_view restriction_name, BlockResult& result) {
  tarq_sys* sys = input.sys();
  const std::string restriction(restriction_name);
  ObjectListDraft draft;
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    const std::vector<std::string_view> words = words_of(line);
    if (!words.empty() && words.front() == "/OBJECT_LIST") {
      // A list left without members is not added; -1 is also what an ended input gives.
      if (draft.members.empty()) return -1;
      // A list without a name of its own is stored under the name of the restriction.
      return TARQ_object_list_add(sys, std::move(draft.members), !list_name.empty() ? list_name : restriction_name);
    }
    take_object_line(sys, words, allowed, restriction, draft, result);
  }
  report(sys, result, Counted::kError, kMessageMultiObjectEndInBlock, restriction.c_str(), "/OBJECT_LIST");
  return -1;
}

BlockResult TARQ_read_ascii_initial_instant_values(AsciiInput& input) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  const std::string section(kInstantValueSection);
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    const std::vector<std::string_view> words = words_of(line);
    const std::string kind_word = word_at(words, 0);
    if (kind_word == "/INITIAL_INSTANT_VALUE") return result;
    const std::string name = word_at(words, 1);
    // The words of a line are kind, name, value and unit. A missing or unreadable value counts as
    // 0.
    const double value = words.size() > 2 ? read_leading_double(words[2]).value_or(0.0) : 0.0;
    const int kind = TARQ_keyword_code(kind_word.c_str(), KEYWORD_OBJECT_KINDS);
    // Tested before the contracts are searched, so a contract line needs a known kind word in
    // front as well.
    if (kind == 0) {
      report(sys, result, Counted::kWarning, kMessageMultiObjectUnknownObjectType, section.c_str(), kind_word.c_str());
      continue;
    }
    ObjectRecord* object = find_object_of_kind(sys, kind, name);
    if (object == nullptr) {
      // A name not found as an object may be a contract. The first contract of that name takes the
      // value as its initial trade; the unit word is not looked at.
      auto contract = std::find_if(sys->contracts.begin(), sys->contracts.end(),
                                   [&](const auto& candidate) { return candidate->name == name; });
      if (contract != sys->contracts.end()) {
        (*contract)->initial_trade = value;
      } else {
        report(sys, result, Counted::kWarning, kMessageMultiObjectUnknownObject, section.c_str(), name.c_str(),
               kind_word.c_str());
      }
      continue;
    }
    const int unit = unit_code_of(word_at(words, 3));
    // The first line for an object sets its value and unit. When a value is already there, a
    // further line just has its unit checked.
    if (object->initial_value == nullptr) {
      object->initial_value = TARQ_alloc_initial_instant_value();
      (*object->initial_value)->value = value;
      (*object->initial_value)->unit = unit;
    }
    // Checked after storing: a wrong unit counts as an error with status 4, but the value stays.
    if (TARQ_verify_xu_unit(sys, TARQ_keyword_text(kind, KEYWORD_OBJECT_KINDS), object->name, kInstantValueType,
                            unit) != 0) {
      ++result.errors;
      result.status = TARQ_worst_status(result.status, 4);
    }
  }
  report(sys, result, Counted::kError, kMessageMultiObjectEndInBlock, section.c_str(), "/INITIAL_INSTANT_VALUE");
  return result;
}

BlockResult TARQ_read_ascii_multi_object_data(AsciiInput& input, const KeywordLine& line) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  RestrictionDraft draft;
  // The keyword line holds the kind of the restriction in `code`, its sense in `name` and its own
  // name in `name2`.
  draft.name = line.name2;
  draft.kind = multi_object_kind_by_name(line.code);
  if (draft.kind == nullptr) {
    report(sys, result, Counted::kError, kMessageMultiObjectUnknownKey, draft.name.c_str(), line.code.c_str());
    return refuse_section(input, draft.name, result);
  }
  // A name of 99 characters is accepted, one of 100 is not.
  if (draft.name.size() > kLongestRestrictionName) {
    section_error(sys,
                  fmt::format("MULTI_OBJECT_DATA {:s}: the restriction name {:.40s}... is longer than {:d} "
                              "characters; the restriction is not built.",
                              line.code, draft.name, kLongestRestrictionName),
                  result);
    return refuse_section(input, draft.name, result);
  }
  // Raised to upper case in a copy, so "l" is accepted as "L" and the keyword line stays as read.
  std::string sense = line.name;
  TARQ_str_upper(sense.data());
  // An illegal sense counts as an error, yet the sub-blocks are still read, so their messages
  // appear too.
  if (sense != "G" && sense != "E" && sense != "L") {
    report(sys, result, Counted::kError, kMessageMultiObjectIllegalSense, draft.name.c_str(), sense.c_str());
  }
  draft.sense = sense.empty() ? '\0' : sense.front();
  // Must be taken before the first sub-block is read, as that one may already add a list.
  draft.lists_before = TARQ_object_lists_count(sys);
  SectionRead read{input, draft, result};
  const bool complete = read_sub_blocks(read);
  // Asked for a section that came to its end; otherwise the cause has been reported already, and
  // `missing` stays 0 so that no second message follows.
  const int missing = complete && draft.build ? missing_part(draft) : 0;
  if (!complete || !draft.build || missing != 0) {
    // This message has its own call because it also names the kind and the value type.
    if (missing == kMessageMultiObjectIllegalPair) {
      report(sys, result, Counted::kError, missing, draft.name.c_str(), draft.kind->name.data(),
             value_type_name(draft.value.type));
    } else if (missing != 0) {
      report(sys, result, Counted::kError, missing, draft.name.c_str());
    }
    // The lists this section added go again, "Universal" too: it is made
    // anew on demand.
    TARQ_object_lists_drop_last(sys, TARQ_object_lists_count(sys) - draft.lists_before);
    return result;
  }
  build_restriction(sys, draft);
  return result;
}
