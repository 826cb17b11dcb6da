/*
 * Manages the list of multi-object restrictions held on sys and answers which value, penalty,
 * capacity and steps apply to one of them. An item is built on its own and then handed to the
 * list, which owns it from there; the rest of the program works with raw pointers into that list.
 * A value is a constant, a series or a curve, and its type decides which field is read. Penalties
 * and capacities come from the item's own slots first, and items made for a single object can fall
 * back on the global settings. Reading a reservoir's ramping data removes duplicates, adds a fresh
 * item and then copies series and intervals into it.
 */
#include "objects/multi_object/multi_object_restrictions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/unit_codes.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/groups/named_object_lists.h"

namespace {


// Row kinds with default penalties for restrictions of one object.
constexpr int kSumProductionTimeStep = 254;
constexpr int kPowerRamping = 262;
constexpr int kDischargeRamping = 267;
constexpr int kStorageRamping = 268;

constexpr double kStoragePenaltyFactor = 100.0;
// One number serves two units: default_capacity returns it as MW for power ramping and as M3S for
// discharge ramping.
constexpr double kDefaultRampingCapacity = 1000.0;
constexpr double kDefaultStorageCapacity = 5000.0;

// Makes the penalty and an empty slot's series on demand, so merely asking for a slot changes the
// item. The pointer leads into the item and holds only as long as that slot keeps its series.
std::unique_ptr<TimeSeries>* series_slot(MultiObjectRestriction* item, int slot) {
  if (!item->penalty) item->penalty = std::make_unique<MultiObjectPenalty>();
  MultiObjectValue& value = item->penalty->slots[static_cast<std::size_t>(slot)];
  if (value.type == kMultiObjectNoValue) TARQ_multi_object_value_init(value, kMultiObjectSeriesValue);
  // A slot that already holds a constant or a curve is left alone, and the caller gets null.
  return value.type == kMultiObjectSeriesValue ? &value.series->values : nullptr;
}

// A penalty that is not given (1e40) or -1 (no penalty) takes the default.
bool penalty_not_given(double v) { return v >= kValueNotGiven || v == -1.0; }

// Settles the penalty of a restriction made for one object, where v is what its own slot gave. The
// three ramping kinds replace v only if it is not given and the setting's flag is on; otherwise v
// goes back as it came, even as 1e40 or -1.
double default_penalty(const tarq_sys* sys, int row_kind, double v, int& unit) {
  const tarq_global_settings* settings = sys->settings.get();
  switch (row_kind) {
    case kSumProductionTimeStep:
      // This kind tests the flag first: when it is off, or without settings, even a given penalty
      // yields kNoPenalty.
      if (settings == nullptr || settings->power_limit_penalty_flag == 0) {
        unit = 0;
        return kNoPenalty;
      }
      unit = unit::NOK_MWH;
      return penalty_not_given(v) ? settings->power_limit_penalty_cost : v;
    case kPowerRamping:
      unit = unit::NOK_MWH;
      return penalty_not_given(v) && settings && settings->production_ramp_penalty_flag
                 ? settings->production_ramp_penalty_cost
                 : v;
    case kDischargeRamping:
      unit = unit::NOK_H_M3S;
      return penalty_not_given(v) && settings && settings->gate_ramp_penalty_flag ? settings->gate_ramp_penalty_cost
                                                                                   : v;
    case kStorageRamping:
      unit = unit::NOK_MM3;
      // A cost of 2 in the settings becomes 200 here, while a penalty given on the item is not
      // scaled.
      return penalty_not_given(v) && settings && settings->volume_ramp_penalty_flag
                 ? kStoragePenaltyFactor * settings->volume_ramp_penalty_cost
                 : v;
    // Other row kinds have no default and keep both the value and the unit the caller found.
    default: return v;
  }
}

// Depends on the same settings flags as the ramping penalties, so a default penalty and a default
// capacity are switched on together. With the flag off, or for another row kind, the result is
// kNoPenalty with unit 0.
double default_capacity(const tarq_sys* sys, int row_kind, int& unit) {
  const tarq_global_settings* settings = sys->settings.get();
  if (settings != nullptr) {
    if (row_kind == kPowerRamping && settings->production_ramp_penalty_flag) {
      unit = unit::MW;
      return kDefaultRampingCapacity;
    }
    if (row_kind == kDischargeRamping && settings->gate_ramp_penalty_flag) {
      unit = unit::M3S;
      return kDefaultRampingCapacity;
    }
    if (row_kind == kStorageRamping && settings->volume_ramp_penalty_flag) {
      unit = unit::MM3;
      return kDefaultStorageCapacity;
    }
  }
  unit = 0;
  return kNoPenalty;
}

// Any other direction makes the two lookups below pass over the item's own slots.
bool is_up_or_down(int up) { return up == 0 || up == 1; }

// Gives -1 for constants, curves and a series without values. Restrictions are matched with the
// data read for them through this id.
int series_id(const MultiObjectRestriction& item) {
  return item.value.type == kMultiObjectSeriesValue && item.value.series && item.value.series->values
             ? item.value.series->values->id
             : -1;
}

// Makes a separate object, so later changes to the source do not reach the item; null stays null.
std::unique_ptr<TimeSeries> copy_of(const std::unique_ptr<TimeSeries>& series) {
  return series ? std::make_unique<TimeSeries>(*series) : nullptr;
}

}  // namespace

// The item is not in any list yet: its index is set when it is added, and sense and name are left
// to the caller. Null intervals stand for the whole horizon.
std::unique_ptr<MultiObjectRestriction> TARQ_multi_object_item_new(int object_list,
                                                                   std::unique_ptr<TimeIntervalList> intervals,
                                                                   int kind, MultiObjectValue value) {
  auto item = std::make_unique<MultiObjectRestriction>();
  item->object_list = object_list;
  item->intervals = std::move(intervals);
  item->kind = kind;
  item->value = std::move(value);
  return item;
}

// Takes ownership. The list holds pointers, so its growth moves only those, and a returned raw
// pointer stays valid until the item is removed or replaced.
MultiObjectRestriction* TARQ_multi_object_list_add(tarq_sys* sys, std::unique_ptr<MultiObjectRestriction> item) {
  auto& list = sys->multi_object_restrictions;
  if (list.capacity() < kFirstRestrictionCapacity) list.reserve(kFirstRestrictionCapacity);
  if (list.size() == list.capacity()) list.reserve(2 * list.capacity());
  // Set before the push, so that the index equals the position the item is about to take: 3 when
  // three items are present.
  item->index = static_cast<int>(list.size());
  list.push_back(std::move(item));
  return list.back().get();
}

// Replaces the first item with the same name and kind, or else appends. An item without a name is
// appended without a search.
MultiObjectRestriction* TARQ_multi_object_list_put(tarq_sys* sys, std::unique_ptr<MultiObjectRestriction> item) {
  auto& list = sys->multi_object_restrictions;
  if (!item->name.empty()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i]->name != item->name || list[i]->kind != item->kind) continue;
      // The new item takes over the old index, so references by number still lead to this place.
      item->index = list[i]->index;
      // Destroys the earlier item; raw pointers to it must not be used after this.
      list[i] = std::move(item);
      return list[i].get();
    }
  }
  return TARQ_multi_object_list_add(sys, std::move(item));
}

// Compares by address and destroys the match, so the caller's pointer is dead afterwards. Later
// items move down one place but keep their stored index. An item that is not in the list changes
// nothing.
void TARQ_multi_object_list_remove(tarq_sys* sys, const MultiObjectRestriction* item) {
  auto& list = sys->multi_object_restrictions;
  const auto found = std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.get() == item; });
  if (found != list.end()) list.erase(found);
}

// An empty name, sense 0 and -1 for list or kind each switch off their test. The result is a
// separate vector, so a caller can remove items from the list while walking through it.
std::vector<MultiObjectRestriction*> TARQ_multi_object_list_filter(tarq_sys* sys, std::string_view name, char sense,
                                                                   int object_list, int kind) {
  std::vector<MultiObjectRestriction*> found;
  for (const auto& item : sys->multi_object_restrictions) {
    if (!name.empty() && item->name != name) continue;
    if (sense != 0 && item->sense != sense) continue;
    if (object_list != -1 && item->object_list != object_list) continue;
    if (kind != -1 && item->kind != kind) continue;
    found.push_back(item.get());
  }
  return found;
}

int TARQ_multi_object_item_index(const MultiObjectRestriction* item) { return item != nullptr ? item->index : -1; }

// Null can mean no item, another value type or a series without values; callers cannot tell these
// apart.
TimeSeries* TARQ_multi_object_item_series(MultiObjectRestriction* item) {
  if (item == nullptr || item->value.type != kMultiObjectSeriesValue || !item->value.series) return nullptr;
  return item->value.series->values.get();
}

XY* TARQ_multi_object_item_xy_values(MultiObjectRestriction* item) {
  return item != nullptr && item->value.type == kMultiObjectCurveValue ? item->value.curve.get() : nullptr;
}

NamedObjectList* TARQ_multi_object_item_object_list(tarq_sys* sys, const MultiObjectRestriction* item) {
  return item != nullptr ? TARQ_object_list_at(sys, item->object_list) : nullptr;
}

MultiObjectValue TARQ_multi_object_value_new_constant() {
  MultiObjectValue value;
  value.type = kMultiObjectConstantValue;
  return value;
}

MultiObjectValue TARQ_multi_object_value_new_series() {
  MultiObjectValue value;
  TARQ_multi_object_value_init(value, kMultiObjectSeriesValue);
  return value;
}

// Clears first, so whatever the value held is released. A constant starts as not given and a curve
// starts without points, so both read as missing until they are filled.
void TARQ_multi_object_value_init(MultiObjectValue& value, int type) {
  TARQ_multi_object_value_clear(value);
  value.type = type;
  if (type == kMultiObjectSeriesValue) value.series = TARQ_flagged_series_new();
  if (type == kMultiObjectConstantValue) value.constant = kValueNotGiven;
}

void TARQ_multi_object_value_clear(MultiObjectValue& value) { value = MultiObjectValue{}; }

// Only 1 selects the upward slot and every other number the downward one, unlike the lookups,
// which accept just 0 and 1.
std::unique_ptr<TimeSeries>* TARQ_multi_object_item_penalty_slot(MultiObjectRestriction* item, int up) {
  return series_slot(item, up == 1 ? kPenaltyUp : kPenaltyDown);
}

std::unique_ptr<TimeSeries>* TARQ_multi_object_item_capacity_penalty_slot(MultiObjectRestriction* item, int up) {
  return series_slot(item, up == 1 ? kCapacityUp : kCapacityDown);
}

// Step and scenario matter only for a series, and point only for a curve. The unit stays 0 when a
// series has no value at t.
double TARQ_multi_object_value_at(const MultiObjectValue* value, int t, int s, int point, int& unit) {
  unit = 0;
  if (value == nullptr) return kValueNotGiven;
  switch (value->type) {
    case kMultiObjectConstantValue:
      unit = value->unit;
      return value->constant;
    case kMultiObjectCurveValue: {
      if (!value->curve) return kValueNotGiven;
      // Point -1 asks for the curve's first point; other negative numbers fail the range test and
      // give 1e40.
      const int i = point == -1 ? 0 : point;
      if (i < 0 || i >= value->curve->point_count()) return kValueNotGiven;
      unit = value->curve->x_unit();
      return value->curve->y()[static_cast<std::size_t>(i)];
    }
    case kMultiObjectSeriesValue: {
      const double v = TARQ_series_pair_value(value->series.get(), t, s);
      if (v < kValueNotGiven && value->series && value->series->values) unit = value->series->values->y_unit;
      return v;
    }
    default: return kValueNotGiven;
  }
}

// The item's own slot is read first. Object flag 0 stops there: without a penalty record or a
// valid direction the result is kNoPenalty, otherwise the slot's value, even 1e40. With the flag
// set, default_penalty has the last word.
double TARQ_multi_object_value_for_row(const tarq_sys* sys, int row_kind, int object_flag,
                                       const MultiObjectPenalty* penalty, int t, int s, int up, int& unit) {
  unit = 0;
  double v = kValueNotGiven;
  if (penalty != nullptr && is_up_or_down(up)) {
    v = TARQ_multi_object_value_at(&penalty->slots[up == 1 ? kPenaltyUp : kPenaltyDown], t, s, -1, unit);
  } else if (object_flag == 0) {
    return kNoPenalty;
  }
  return object_flag != 0 ? default_penalty(sys, row_kind, v, unit) : v;
}

// Reads the capacity slots, not the restriction's limit. A given value returns at once with its
// own unit, and -1 has no special meaning here as it does for penalties.
double TARQ_multi_object_ramping_limit(const tarq_sys* sys, int row_kind, int object_flag,
                                       const MultiObjectPenalty* penalty, int t, int s, int up, int& unit) {
  unit = 0;
  double v = kValueNotGiven;
  if (penalty != nullptr && is_up_or_down(up)) {
    v = TARQ_multi_object_value_at(&penalty->slots[up == 1 ? kCapacityUp : kCapacityDown], t, s, -1, unit);
  }
  if (v < kValueNotGiven) return v;
  return object_flag != 0 ? default_capacity(sys, row_kind, unit) : kNoPenalty;
}

TimeIntervalList* TARQ_time_interval_list_add(std::unique_ptr<TimeIntervalList>& list, std::string_view start,
                                              std::string_view end) {
  // With both texts empty nothing is added, and a list that is null stays null, which means the
  // whole horizon. If only one is empty the pair is still stored, so starts and ends keep equal
  // lengths.
  if (start.empty() && end.empty()) return list.get();
  if (!list) list = std::make_unique<TimeIntervalList>();
  list->starts.emplace_back(start);
  list->ends.emplace_back(end);
  return list.get();
}

// Status 0 is a usable interval, 1 means that a bound is not the start of a step, and -1 that the
// length is below 1. The outputs are filled in each case.
int TARQ_multi_object_interval_steps(const tarq_sys* sys, const MultiObjectRestriction* item, int n, int& first,
                                     int& end, int& length, int& time_unit) {
  const TimeResolution* axis = sys->time_resolution.get();
  time_unit = axis != nullptr ? axis->time_unit : 0;
  // An n out of range is treated like a missing list and gives the whole horizon with status 0.
  if (item == nullptr || !item->intervals || n < 0 || n >= item->intervals->count()) {
    first = 0;
    end = axis != nullptr ? axis->step_count : 0;
    length = axis != nullptr ? axis->total_length : 0;
    return 0;
  }
  const std::size_t i = static_cast<std::size_t>(n);
  const int from = TARQ_time_offset_of_text(sys, item->intervals->starts[i].c_str());
  const int to = TARQ_time_offset_of_text(sys, item->intervals->ends[i].c_str());
  // The length is in the axis' time units and end is exclusive: if offsets 120 and 300 start steps
  // 2 and 5, the interval covers steps 2 to 4 and has length 180.
  length = to - from;
  first = TARQ_step_starting_at_offset(sys, from);
  end = TARQ_step_starting_at_offset(sys, to);
  // Tested before the length, so a reversed interval with an unmatched bound reports 1 and not -1.
  if (first < 0 || end < 0) return 1;
  return length < 1 ? -1 : 0;
}

int TARQ_multi_object_interval_check(const tarq_sys* sys, const MultiObjectRestriction* item, int n) {
  int first = 0;
  int end = 0;
  int length = 0;
  int time_unit = 0;
  return TARQ_multi_object_interval_steps(sys, item, n, first, end, length, time_unit);
}

MultiObjectRestriction* TARQ_multi_object_item_for_object(tarq_sys* sys, ObjectRecord* object, int kind,
                                                          int object_list, char sense) {
  auto item = TARQ_multi_object_item_new(object_list, nullptr, kind, TARQ_multi_object_value_new_series());
  item->sense = sense;
  item->name = object->name;
  // The flag lets the penalty and capacity lookups fall back on the global settings for this item.
  item->object_flag = 1;
  // Appends without looking for an item of the same name, so a caller that wants to replace one
  // must remove it first.
  return TARQ_multi_object_list_add(sys, std::move(item));
}

// Drops restrictions with the same series id, sense, object list and kind, with one message for
// each. The result is the worst message status, or 0 if nothing matched.
int TARQ_multi_object_replace_duplicate(tarq_sys* sys, int id, char sense, int object_list, int kind) {
  int status = 0;
  for (MultiObjectRestriction* item : TARQ_multi_object_list_filter(sys, {}, sense, object_list, kind)) {
    if (series_id(*item) != id) continue;
    const char* kind_name = multi_object_kind_name(item->kind);
    // The message reads the item's kind and name, so it has to be printed before the removal
    // destroys the item.
    status = TARQ_worst_status(status, TARQ_mess_print_mess(sys, kMessageRestrictionAlreadyRead,
                                                            kind_name ? kind_name : "", item->name.c_str(), id));
    TARQ_multi_object_list_remove(sys, item);
  }
  return status;
}

MultiObjectRestriction* TARQ_multi_object_from_reservoir_ramping(tarq_sys* sys, const MultiObjectRestriction& data,
                                                                 ObjectRecord* object, char sense, int kind,
                                                                 int mode) {
  const int list = TARQ_object_list_for_object(sys, object);
  // Runs before the new item joins the list, so only earlier items can match. The data is still
  // read below and must therefore not be a list item that this call removes.
  TARQ_multi_object_replace_duplicate(sys, series_id(data), sense, list, kind);
  MultiObjectRestriction* item = TARQ_multi_object_item_for_object(sys, object, kind, list, sense);
  item->ramping_mode = mode;
  if (data.value.series) {
    // The new item already has a flagged series from TARQ_multi_object_item_for_object, so only
    // its two parts are replaced.
    item->value.series->values = copy_of(data.value.series->values);
    item->value.series->flags = copy_of(data.value.series->flags);
  }
  if (data.intervals) {
    for (int i = 0; i < data.intervals->count(); ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      // Creates the item's interval list at the first pair that is not empty; without one the item
      // applies to the whole horizon.
      TARQ_time_interval_list_add(item->intervals, data.intervals->starts[k], data.intervals->ends[k]);
    }
  }
  return item;
}

// Attaches the flags to restrictions that were read earlier with the same series id. Each match
// gets its own copy and the last one is returned; without a match a message is printed and the
// result is null.
MultiObjectRestriction* TARQ_multi_object_check_main_restriction(tarq_sys* sys, const TimeSeries& flags,
                                                                 ObjectRecord* object, const char* text, char sense,
                                                                 int kind) {
  const int list = TARQ_object_list_for_object(sys, object);
  MultiObjectRestriction* taken = nullptr;
  for (MultiObjectRestriction* item : TARQ_multi_object_list_filter(sys, {}, sense, list, kind)) {
    if (series_id(*item) != flags.id) continue;
    item->value.series->flags = std::make_unique<TimeSeries>(flags);
    taken = item;
  }
  if (taken == nullptr) {
    TARQ_mess_print_mess(sys, kMessageMainRestrictionNotFound, TARQ_keyword_text(object->kind, KEYWORD_OBJECT_KINDS),
                         object->name, text);
  }
  return taken;
}

// Turns a ramping series that holds a limit for each step back into a limit per time unit: 30 over
// a step of length 60 becomes 0.5. Series of another class, or not laid out on the time axis, come
// back as plain copies.
std::unique_ptr<TimeSeries> TARQ_multi_object_series_as_given(const tarq_sys* sys, const MultiObjectRestriction& item,
                                                             const TimeSeries& series) {
  auto given = std::make_unique<TimeSeries>(series);
  const TimeResolution* axis = sys->time_resolution.get();
  // The layout must match the axis exactly: same time unit, same start and one point more than
  // there are steps.
  if (TARQ_multi_object_kind_class(item.kind) != kClassRamping || axis == nullptr || axis->step_count == 0 ||
      series.time_unit != axis->time_unit || series.start_text() != std::string_view(axis->start_time) ||
      series.point_count() != axis->step_count + 1) {
    return given;
  }
  int32_t start = 0;
  for (int32_t i = 0; i < series.point_count(); ++i) {
    // The point after the last step has the last step's length.
    const int32_t length = axis->step_lengths[static_cast<std::size_t>(std::min(i, axis->step_count - 1))];
    // Earlier points of the copy are already divided by now, so a mismatch returns a fresh copy
    // instead of a half-converted one. For step lengths 60, 60 and 30 the points must lie at 0,
    // 60, 120 and 150.
    if (series.offset(i) != start || length <= 0) return std::make_unique<TimeSeries>(series);
    if (i < axis->step_count) start += length;
    for (int32_t r = 0; r < given->scenario_count(); ++r) {
      const double value = series.get_value(i, r);
      // The marker 1e40 must stay undivided, since the quotient would fall below it and look like
      // a given value.
      if (value < kValueNotGiven) given->set_value(i, r, value / length);
    }
  }
  return given;
}
