// The writers of the restriction sections: MULTI_OBJECT_DATA with its
// object list, intervals, value, penalties, accumulated start value and a
// ramping mode other than its kind's default, and OBJECT_LIST. A
// storage-ramping restriction of one reservoir goes back as that
// reservoir's ramping section, where it was read from.
#include <cstdio>
#include <string>
#include <vector>

#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/values/not_given.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_section_names.h"
#include "formats/ascii/sections/ascii_restriction_sections.h"
#include "formats/ascii/writing/ascii_block_writers.h"
#include "formats/ascii/writing/ascii_fixed_figure.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"

namespace {


// The pointer that comes back may lie in the local buffer, so it is turned into a string before
// the function ends.
std::string unit_name_of(int code) {
  char buffer[32] = {};
  return TARQ_unit_name(code, buffer);
}

std::string kind_word_of(const ObjectRecord& object) {
  std::string word = TARQ_keyword_text(object.kind, KEYWORD_OBJECT_KINDS);
  TARQ_str_upper(word.data());
  return word;
}

// The tests are a storage-ramping kind, a set object flag and an object list of reservoirs. When
// one fails, or no list is found, the item is written as an ordinary MULTI_OBJECT_DATA block.
bool is_reservoir_ramping(tarq_sys* sys, const MultiObjectRestriction& item) {
  if (item.kind != kStorageRampingKind || item.object_flag == 0) return false;
  const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, &item);
  return list != nullptr && list->type_code == HKW_RESERVOIR;
}

// Null covers three cases: another value type, no series record, and a record without values. A
// non-null result therefore proves that value.series is set, which write_value relies on when it
// reads the flags.
const TimeSeries* value_series(const MultiObjectValue& value) {
  return value.type == kMultiObjectSeriesValue && value.series ? value.series->values.get() : nullptr;
}

void write_reservoir_ramping(tarq_sys* sys, std::FILE* file, const MultiObjectRestriction& item, const char* s,
                             int scenario) {
  TARQ_fprintf(file, "\nRESERVOIR %s %s \n", TARQ_ramping_attribute_name(item.ramping_mode, item.sense),
               ascii_section_name(item.name).c_str());
  const TimeSeries* series = value_series(item.value);
  if (series == nullptr) return;
  // These two modes are written as period blocks and the others as txy blocks; with intervals
  // present each has a variant that takes them, which makes four ways out.
  const bool periods = item.ramping_mode == kRampingAmplitude || item.ramping_mode == kRampingNonSequential;
  if (item.intervals) {
    if (periods) write_interval_period_block(sys, file, *series, s, *item.intervals, scenario);
    else write_interval_txy_block(sys, file, *series, s, *item.intervals, scenario);
  } else if (periods) {
    write_period_block(file, *series, s, scenario);
  } else {
    write_txy_block(file, *series, s, scenario);
  }
}

// Starts and ends are parallel lists: entry i of one belongs with entry i of the other, so both
// must hold count() entries.
void write_intervals(std::FILE* file, const TimeIntervalList& intervals, const char* s) {
  TARQ_fprintf(file, "\nTIME_INTERVAL%s\n", s);
  for (int i = 0; i < intervals.count(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    TARQ_fprintf(file, "%s%s%s%s\n", intervals.starts[k].c_str(), s, intervals.ends[k].c_str(), s);
  }
  TARQ_fprintf(file, "/TIME_INTERVAL%s\n", s);
}

// At most one kind of value is written, chosen by its type; a series or curve type whose data is
// absent writes nothing.
void write_value(tarq_sys* sys, std::FILE* file, const MultiObjectRestriction& item, const char* s, int scenario) {
  const MultiObjectValue& value = item.value;
  if (value.type == kMultiObjectConstantValue) {
    TARQ_fprintf(file, "\nDATA_VALUE%s\n", s);
    TARQ_fprintf(file, "%s%s%s%s\n", ascii_fixed_figure(value.constant).c_str(), s, unit_name_of(value.unit).c_str(), s);
    TARQ_fprintf(file, "/DATA_VALUE%s\n", s);
  } else if (const TimeSeries* series = value_series(value)) {
    TARQ_fprintf(file, "\nTXY_SERIES_VALUE%s\n", s);
    // The series goes through TARQ_multi_object_series_as_given first, whereas the flags below go
    // out as they are held.
    write_txy_block(file, *TARQ_multi_object_series_as_given(sys, item, *series), s, scenario);
    TARQ_fprintf(file, "\n/TXY_SERIES_VALUE%s\n", s);
    if (value.series->flags) {
      TARQ_fprintf(file, "\nTXY_SERIES_FLAG%s\n", s);
      write_txy_block(file, *value.series->flags, s, scenario);
      TARQ_fprintf(file, "\n/TXY_SERIES_FLAG%s\n", s);
    }
  } else if (value.type == kMultiObjectCurveValue && value.curve) {
    TARQ_fprintf(file, "\nXY_SERIES_VALUE%s\n", s);
    write_xy_block(file, *value.curve, s);
    TARQ_fprintf(file, "\n/XY_SERIES_VALUE%s\n", s);
  }
}

// Links a penalty slot to its words in the file. The order of the table is the order of the lines
// inside PENALTY_COST.
struct PenaltySlotText {
  int slot;
  const char* constant_format;  // the word, the value and the unit
  const char* series_word;
};
// clang-format off
constexpr PenaltySlotText kPenaltySlotTexts[] = {
    {kPenaltyUp,    "UP%s%s%s%s\n",              "UP_PENALTY_TXY"},
    {kPenaltyDown,  "DOWN%s%s%s%s\n",            "DOWN_PENALTY_TXY"},
    {kCapacityUp,   "CAPACITY_UP%s%s%s%s%s\n",   "CAPACITY_UP_PENALTY_TXY"},
    {kCapacityDown, "CAPACITY_DOWN%s%s%s%s%s\n", "CAPACITY_DOWN_PENALTY_TXY"},
};
// clang-format on

bool holds_value(const MultiObjectValue& value) {
  // Looks at the type alone for a constant, so a negative one counts here although
  // write_penalty_slot gives it no line. A curve does not count.
  return value.type == kMultiObjectConstantValue || value_series(value) != nullptr;
}

void write_penalty_slot(std::FILE* file, const MultiObjectValue& value, const PenaltySlotText& text, const char* s,
                        int scenario) {
  if (const TimeSeries* series = value_series(value)) {
    TARQ_fprintf(file, "%s%s\n", text.series_word, s);
    write_txy_block(file, *series, s, scenario);
    TARQ_fprintf(file, "/%s%s\n", text.series_word, s);
    return;
  }
  if (value.type != kMultiObjectConstantValue) return;
  int unit = 0;
  const double constant = TARQ_multi_object_value_at(&value, 0, scenario, -1, unit);
  // Negative figures and the not-given mark get no line; a penalty of 0 is a real one and is
  // written.
  if (constant < 0.0 || constant >= kValueNotGiven) return;
  // Five arguments go in whatever the slot. The capacity formats use them all; UP and DOWN have
  // four places and ignore the last, so with ";" and a unit U the line ends in ";U" there and in
  // ";U;" for the capacities.
  TARQ_fprintf(file, text.constant_format, s, ascii_fixed_figure(constant).c_str(), s, unit_name_of(unit).c_str(), s);
}

void write_penalty(std::FILE* file, const MultiObjectPenalty& penalty, const char* s, int scenario) {
  // The up and down slots decide whether there is a block at all; the capacity slots and the two
  // types are written only inside it.
  if (!holds_value(penalty.slots[kPenaltyUp]) && !holds_value(penalty.slots[kPenaltyDown])) return;
  TARQ_fprintf(file, "\nPENALTY_COST%s\n", s);
  for (const PenaltySlotText& text : kPenaltySlotTexts) {
    write_penalty_slot(file, penalty.slots[static_cast<std::size_t>(text.slot)], text, s, scenario);
  }
  // SOFT stands for type 0; another type is left unsaid.
  if (penalty.type_up == 0) TARQ_fprintf(file, "TYPE_UP%sSOFT%s\n", s, s);
  if (penalty.type_down == 0) TARQ_fprintf(file, "TYPE_DOWN%sSOFT%s\n", s, s);
  TARQ_fprintf(file, "/PENALTY_COST%s\n", s);
}

void write_restriction(tarq_sys* sys, std::FILE* file, const MultiObjectRestriction& item, const char* s,
                       int scenario) {
  const char* kind = multi_object_kind_name(item.kind);
  const char sense[2] = {item.sense, '\0'};
  TARQ_fprintf(file, "\nMULTI_OBJECT_DATA%s", s);
  TARQ_fprintf(file, "%s %s", kind != nullptr ? kind : "", s);
  TARQ_fprintf(file, "%s%s", sense, s);
  if (!item.name.empty()) TARQ_fprintf(file, "%s%s", ascii_section_name(item.name).c_str(), s);
  // The opening line is closed here, after the optional name, so for an unnamed item it ends with
  // the sense.
  TARQ_fprintf(file, "\n");
  if (const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, &item)) {
    TARQ_write_object_list(file, list->members, item.name, s);
  }
  if (item.intervals) write_intervals(file, *item.intervals, s);
  write_value(sys, file, item, s, scenario);
  if (item.penalty) write_penalty(file, *item.penalty, s, scenario);
  TARQ_write_initial_accum_value(file, item.initial_accumulated.get(), s);
  if (item.ramping_mode != TARQ_default_ramping_mode(item.kind)) {
    TARQ_fprintf(file, "\nRAMPING_MODE%s\n%d%s\n/RAMPING_MODE%s\n", s, item.ramping_mode, s, s);
  }
  TARQ_fprintf(file, "\n/MULTI_OBJECT_DATA%s\n", s);
}

}  // namespace

void TARQ_write_object_list(std::FILE* file, const std::vector<ObjectRecord*>& objects, std::string_view list_name,
                            const char* s) {
  // A string_view need not end in a zero byte, hence the temporary string for %s.
  TARQ_fprintf(file, "\nOBJECT_LIST%s%s%s\n", s, std::string(list_name).c_str(), s);
  for (const ObjectRecord* object : objects) {
    // A null entry ends the list: objects after it are not written, unlike in
    // TARQ_object_selected, which passes over nulls.
    if (object == nullptr) break;
    TARQ_fprintf(file, "%s %s", kind_word_of(*object).c_str(), s);
    TARQ_fprintf(file, "%s %s\n", object->name, s);
  }
  TARQ_fprintf(file, "/OBJECT_LIST%s\n", s);
}

void TARQ_write_initial_accum_value(std::FILE* file, const MultiObjectValue* value, const char* s) {
  // Null is allowed, so a restriction without a start value can be passed on unchecked. Negative
  // constants are written, unlike in the penalty slots.
  if (value == nullptr || value->type != kMultiObjectConstantValue || value->constant >= kValueNotGiven) return;
  // The value line is read as "value unit", like a data value.
  TARQ_fprintf(file, "\nINITIAL_ACCUM_VALUE%s\n", s);
  TARQ_fprintf(file, "%s%s%s%s\n", ascii_fixed_figure(value->constant).c_str(), s, unit_name_of(value->unit).c_str(), s);
  TARQ_fprintf(file, "/INITIAL_ACCUM_VALUE%s\n", s);
}

void TARQ_write_multi_object_data(tarq_sys* sys, std::FILE* file, const char* s, int scenario) {
  // A copy of the list: the writer walks it as it stood when it began.
  std::vector<const MultiObjectRestriction*> items;
  // These pointers do not own the restrictions: the list may grow during the walk, but an item
  // destroyed meanwhile would leave one dangling.
  for (const auto& item : sys->multi_object_restrictions) items.push_back(item.get());
  for (const MultiObjectRestriction* item : items) {
    if (is_reservoir_ramping(sys, *item)) write_reservoir_ramping(sys, file, *item, s, scenario);
    else write_restriction(sys, file, *item, s, scenario);
  }
}
