// The system's multi-object restrictions: the list that owns them, filters,
// values and penalties as the LP rows read them (with the default penalties
// and capacities of restrictions made from one object's own data), time
// intervals, and the single-object restrictions that object sections make.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "records/groups/multi_object_restriction.h"

class tarq_sys;
struct NamedObjectList;
struct ObjectRecord;

// The room of the system's list when its first restriction is added; it
// doubles whenever it is full.
inline constexpr std::size_t kFirstRestrictionCapacity = 200;
// What a penalty or capacity that gives no LP column reads as.
inline constexpr double kNoPenalty = -2.0;

std::unique_ptr<MultiObjectRestriction> TARQ_multi_object_item_new(int object_list,
                                                                   std::unique_ptr<TimeIntervalList> intervals,
                                                                   int kind, MultiObjectValue value);
// Appends to the system's list; the restriction's index is its position.
MultiObjectRestriction* TARQ_multi_object_list_add(tarq_sys* sys, std::unique_ptr<MultiObjectRestriction> item);
// A restriction a model file gives: one of the same name and kind the model
// holds already (the file read in again, a patched copy of the model) is
// replaced in its place; one of another name, or without one, is appended.
MultiObjectRestriction* TARQ_multi_object_list_put(tarq_sys* sys, std::unique_ptr<MultiObjectRestriction> item);
// Removes and destroys the restriction; later ones move up (their index
// fields are kept). Nothing happens for one that is not in the list.
void TARQ_multi_object_list_remove(tarq_sys* sys, const MultiObjectRestriction* item);
// The restrictions that meet every given condition: name (empty: any), sense
// (0: any), object-list index (-1: any), kind (-1: any); in list order.
std::vector<MultiObjectRestriction*> TARQ_multi_object_list_filter(tarq_sys* sys, std::string_view name, char sense,
                                                                   int object_list, int kind);
// -1 for no restriction.
int TARQ_multi_object_item_index(const MultiObjectRestriction* item);
// The value series of a series value; null otherwise.
TimeSeries* TARQ_multi_object_item_series(MultiObjectRestriction* item);
// The value curve of a per-step curve value; null otherwise.
XY* TARQ_multi_object_item_xy_values(MultiObjectRestriction* item);
NamedObjectList* TARQ_multi_object_item_object_list(tarq_sys* sys, const MultiObjectRestriction* item);

// ---- Values ----
MultiObjectValue TARQ_multi_object_value_new_constant();
MultiObjectValue TARQ_multi_object_value_new_series();
// Type 1: an empty flagged series; type 2: a constant not given (1e40).
void TARQ_multi_object_value_init(MultiObjectValue& value, int type);
void TARQ_multi_object_value_clear(MultiObjectValue& value);
// The series of the UP (up 1) or DOWN penalty slot, or of the CAPACITY_UP or
// CAPACITY_DOWN slot; the penalty record is made on first use and an empty
// slot becomes a series slot. Null when the slot holds no series.
std::unique_ptr<TimeSeries>* TARQ_multi_object_item_penalty_slot(MultiObjectRestriction* item, int up);
std::unique_ptr<TimeSeries>* TARQ_multi_object_item_capacity_penalty_slot(MultiObjectRestriction* item, int up);
// A constant whatever t and s; point `point` of a curve (0 for -1) with the
// curve's x unit; a series value where its flag allows it with the series'
// unit; 1e40 and unit 0 otherwise.
double TARQ_multi_object_value_at(const MultiObjectValue* value, int t, int s, int point, int& unit);
// The UP (up 1) or DOWN (up 0) penalty at (t, s); -2 and unit 0 without a
// penalty record or for another `up`. With the object flag set the default
// penalty of the row kind applies.
double TARQ_multi_object_value_for_row(const tarq_sys* sys, int row_kind, int object_flag,
                                       const MultiObjectPenalty* penalty, int t, int s, int up, int& unit);
// The CAPACITY_UP (up 1) or CAPACITY_DOWN (up 0) capacity at (t, s); -2 when
// not given, or the default capacity of the row kind with the object flag.
double TARQ_multi_object_ramping_limit(const tarq_sys* sys, int row_kind, int object_flag,
                                       const MultiObjectPenalty* penalty, int t, int s, int up, int& unit);

// The value series of the restriction as a model file gives it. A model
// reader takes the value series of a ramping kind per time unit and puts it
// onto the model's time axis times each step's length; a series on the axis
// is therefore given back divided by those lengths. Any other series (and a
// series off the axis) is given back as it is.
std::unique_ptr<TimeSeries> TARQ_multi_object_series_as_given(const tarq_sys* sys, const MultiObjectRestriction& item,
                                                             const TimeSeries& series);

// ---- Intervals ----
// Appends the pair when either text is not empty, making the list first.
TimeIntervalList* TARQ_time_interval_list_add(std::unique_ptr<TimeIntervalList>& list, std::string_view start,
                                              std::string_view end);
// The steps of interval n: first and end step, length and time unit. 0 when
// both ends start steps (or end the horizon) and the length is at least 1;
// 1 when an end falls inside a step; -1 for a length below 1. Without
// intervals the whole horizon.
int TARQ_multi_object_interval_steps(const tarq_sys* sys, const MultiObjectRestriction* item, int n, int& first,
                                     int& end, int& length, int& time_unit);
int TARQ_multi_object_interval_check(const tarq_sys* sys, const MultiObjectRestriction* item, int n);

// ---- Restrictions of one object ----
// A new restriction over the object's single-object list with an empty
// series value, named as the object, object flag set; appended and returned.
MultiObjectRestriction* TARQ_multi_object_item_for_object(tarq_sys* sys, ObjectRecord* object, int kind,
                                                          int object_list, char sense);
// Removes, with message 3317 each, the series restrictions of that sense,
// list and kind whose value series bears the id; the worst message kind.
int TARQ_multi_object_replace_duplicate(tarq_sys* sys, int series_id, char sense, int object_list, int kind);
// The downward or upward twin of a reservoir's ramping restriction `data`: an
// earlier one of the same sense, list, kind and series id is replaced; the new
// one has the mode, a copy of the value and flag series and of the intervals.
MultiObjectRestriction* TARQ_multi_object_from_reservoir_ramping(tarq_sys* sys, const MultiObjectRestriction& data,
                                                                 ObjectRecord* object, char sense, int kind, int mode);
// Gives `flags` (copied) to every series restriction of the sense, the
// object's list and the kind whose value series has the flag series' id; the
// last one that took it, or null after message 1221 (object kind word,
// object name, `text`) when none did.
MultiObjectRestriction* TARQ_multi_object_check_main_restriction(tarq_sys* sys, const TimeSeries& flags,
                                                                 ObjectRecord* object, const char* text, char sense,
                                                                 int kind);
