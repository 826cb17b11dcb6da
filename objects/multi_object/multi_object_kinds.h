// The kinds of multi-object restrictions: for each its code, name, class, the
// member object kinds and value types it allows and its four unit lists
// (value, penalty, capacity, initial accumulated value).
#pragma once

#include <span>
#include <string_view>

// Constraint classes.
enum MultiObjectClass : int { kClassPeriod = 1, kClassTimeStep = 2, kClassReserve = 3, kClassRamping = 4 };

// Unit-list numbers, also the numbers of the data keywords.
enum MultiObjectUnitList : int { kValueUnits = 1, kPenaltyUnits = 2, kCapacityUnits = 3, kAccumulatedUnits = 4 };

struct MultiObjectKind {
  int code;
  std::span<const int> member_kinds;
  std::string_view name;
  std::span<const int> value_types;
  int constraint_class;
  std::span<const int> value_units;
  std::span<const int> penalty_units;
  std::span<const int> capacity_units;
  std::span<const int> accumulated_units;
};

inline constexpr int kStorageRampingKind = 268;

std::span<const MultiObjectKind> multi_object_kinds();
const MultiObjectKind* multi_object_kind_by_name(std::string_view name);
const MultiObjectKind* multi_object_kind_by_code(int code);
// The kind's name; null when the code is not a kind.
const char* multi_object_kind_name(int code);
// The kind's class; 0 when the code is not a kind.
int TARQ_multi_object_kind_class(int code);
bool TARQ_multi_object_kind_allows_type(const MultiObjectKind* kind, int value_type);
bool TARQ_kind_list_contains(const MultiObjectKind* kind, int member_kind);
// The unit is in the list of that number (1-4); never for unit 0 or another
// list number.
bool TARQ_multi_object_unit_allowed(int list, const MultiObjectKind* kind, int unit);
bool TARQ_multi_object_kind_value_unit_ok(const MultiObjectKind* kind, int unit);
bool TARQ_multi_object_kind_penalty_unit_ok(const MultiObjectKind* kind, int unit);
bool TARQ_multi_object_kind_capacity_unit_ok(const MultiObjectKind* kind, int unit);
bool TARQ_multi_object_kind_accum_unit_ok(const MultiObjectKind* kind, int unit);

// "DATA_VALUE" 1, "PENALTY_COST" 2, "INITIAL_ACCUM_VALUE" 4, else 0.
int TARQ_multi_object_data_keyword(std::string_view text);
// 8 "sequential", 9 "amplitude", 10 "non-sequential", else "unknown".
const char* TARQ_ramping_mode_name(int mode);
// A ramping mode a restriction may hold: 8, 9, 10, or 0 (sequential too).
bool TARQ_ramping_mode_known(int mode);
// The mode a restriction of the kind holds where its model gives none: 8
// for storage ramping, else 0.
int TARQ_default_ramping_mode(int kind);
// The data code of a ramping mode and sense ('L' up, any other down).
const char* TARQ_ramping_attribute_name(int mode, char sense);
