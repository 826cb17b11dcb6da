/*
 * Holds one constant table with a row for each multi-object restriction kind and answers questions
 * about it. A caller finds a row by name or code and gets a pointer into the table, or null. That
 * pointer goes to the check functions, which search the row's lists for a member kind, value type
 * or unit and answer false for a null row. The four unit checks all end in one function that picks
 * the list by number. Apart from the table, small functions translate data keywords and ramping
 * modes; nothing here changes state.
 */
#include "objects/multi_object/multi_object_kinds.h"

#include "core/values/unit_codes.h"
#include "records/groups/multi_object_restriction.h"

#include <algorithm>

namespace {

// Member object kinds.
constexpr int kContract = 13;
constexpr int kPlant = 6;
constexpr int kReservoir = 4;
constexpr int kGate = 5;
// Value types.
constexpr int kSeries = 1;
constexpr int kConstant = 2;

// The table rows store spans over these arrays, not copies, so the arrays need static lifetime and
// must be declared ahead of the table.
constexpr int kProductionMembers[] = {kContract, kPlant};
constexpr int kDischargeMembers[] = {kPlant, kGate};
constexpr int kRampingMembers[] = {kContract, kPlant, kReservoir, kGate};
constexpr int kConstantOrSeries[] = {kConstant, kSeries};
constexpr int kOnlyConstant[] = {kConstant};
constexpr int kOnlySeries[] = {kSeries};
constexpr int kOnlyMw[] = {unit::MW};
// The same two units appear in both orders, here and in the next array. The checks in this file
// ignore order, but callers that read the spans can see it, so don't merge the two arrays without
// checking those callers.
constexpr int kMwhMw[] = {unit::MWH, unit::MW};
constexpr int kMwMwh[] = {unit::MW, unit::MWH};
constexpr int kMm3M3s[] = {unit::MM3, unit::M3S};
constexpr int kOnlyM3s[] = {unit::M3S};
constexpr int kM3sMm3[] = {unit::M3S, unit::MM3};
constexpr int kMm3Meter[] = {unit::MM3, unit::METER};
constexpr int kMeterMm3[] = {unit::METER, unit::MM3};
constexpr int kOnlyNokMwh[] = {unit::NOK_MWH};
constexpr int kOnlyNokHM3s[] = {unit::NOK_H_M3S};
constexpr int kOnlyNokMm3[] = {unit::NOK_MM3};
constexpr int kAccumulated[] = {unit::MWH, unit::MM3};

// clang-format off
constexpr MultiObjectKind kKinds[] = {
    {254, kProductionMembers, "sum_production_time_step",   kConstantOrSeries, kClassTimeStep, kOnlyMw,   kOnlyNokMwh,  kMwMwh,    kAccumulated},
    {253, kDischargeMembers,  "average_discharge",          kOnlyConstant,     kClassPeriod,   kMm3M3s,   kOnlyNokHM3s, kM3sMm3,   kAccumulated},
    {3,   kProductionMembers, "spinning_reserve",           kOnlySeries,       kClassReserve,  kMwhMw,    kOnlyNokMwh,  kMwMwh,    kAccumulated},
    {4,   kProductionMembers, "total_reserve",              kOnlySeries,       kClassReserve,  kMwhMw,    kOnlyNokMwh,  kMwMwh,    kAccumulated},
    {255, kDischargeMembers,  "sum_discharge",              kConstantOrSeries, kClassTimeStep, kOnlyM3s,  kOnlyNokHM3s, kM3sMm3,   kAccumulated},
    {256, kDischargeMembers,  "abs_sum_discharge",          kConstantOrSeries, kClassTimeStep, kOnlyM3s,  kOnlyNokHM3s, kM3sMm3,   kAccumulated},
    {252, kProductionMembers, "sum_production_time_period", kConstantOrSeries, kClassPeriod,   kMwhMw,    kOnlyNokMwh,  kMwMwh,    kAccumulated},
    {262, kRampingMembers,    "power_ramping",              kConstantOrSeries, kClassRamping,  kOnlyMw,   kOnlyNokMwh,  kMwMwh,    kAccumulated},
    {267, kRampingMembers,    "discharge_ramping",          kConstantOrSeries, kClassRamping,  kOnlyM3s,  kOnlyNokHM3s, kM3sMm3,   kAccumulated},
    {268, kRampingMembers,    "storage_ramping",            kConstantOrSeries, kClassRamping,  kMm3Meter, kOnlyNokMm3,  kMeterMm3, kAccumulated},
    {251, kProductionMembers, "contract_volume_time_step",  kConstantOrSeries, kClassTimeStep, kOnlyMw,   kOnlyNokMwh,  kMwMwh,    kAccumulated},
};
// clang-format on

bool contains(std::span<const int> list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

std::span<const MultiObjectKind> multi_object_kinds() { return kKinds; }

// The match is exact and case-sensitive. The pointer refers to the static table, so it stays valid
// for the whole run and must not be freed.
const MultiObjectKind* multi_object_kind_by_name(std::string_view name) {
  for (const MultiObjectKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

const MultiObjectKind* multi_object_kind_by_code(int code) {
  for (const MultiObjectKind& kind : kKinds) {
    if (kind.code == code) return &kind;
  }
  return nullptr;
}

// Handing out the view's data as a C string works because every name in the table is a whole
// string literal and so ends in a null character. A name built as part of a longer string would
// break this.
const char* multi_object_kind_name(int code) {
  const MultiObjectKind* kind = multi_object_kind_by_code(code);
  return kind != nullptr ? kind->name.data() : nullptr;
}

// No class has the number 0, so a switch over the classes sends an unknown code to its default
// branch.
int TARQ_multi_object_kind_class(int code) {
  const MultiObjectKind* kind = multi_object_kind_by_code(code);
  return kind != nullptr ? kind->constraint_class : 0;
}

bool TARQ_multi_object_kind_allows_type(const MultiObjectKind* kind, int value_type) {
  return kind != nullptr && contains(kind->value_types, value_type);
}

bool TARQ_kind_list_contains(const MultiObjectKind* kind, int member_kind) {
  return kind != nullptr && contains(kind->member_kinds, member_kind);
}

// Unit 0 is refused before any list is searched. For kind 253, MM3 passes in the value list, but
// the penalty list accepts only NOK_H_M3S.
bool TARQ_multi_object_unit_allowed(int list, const MultiObjectKind* kind, int unit) {
  if (kind == nullptr || unit == 0) return false;
  switch (list) {
    case kValueUnits: return contains(kind->value_units, unit);
    case kPenaltyUnits: return contains(kind->penalty_units, unit);
    case kCapacityUnits: return contains(kind->capacity_units, unit);
    case kAccumulatedUnits: return contains(kind->accumulated_units, unit);
    default: return false;
  }
}

bool TARQ_multi_object_kind_value_unit_ok(const MultiObjectKind* kind, int unit) {
  return TARQ_multi_object_unit_allowed(kValueUnits, kind, unit);
}
bool TARQ_multi_object_kind_penalty_unit_ok(const MultiObjectKind* kind, int unit) {
  return TARQ_multi_object_unit_allowed(kPenaltyUnits, kind, unit);
}
bool TARQ_multi_object_kind_capacity_unit_ok(const MultiObjectKind* kind, int unit) {
  return TARQ_multi_object_unit_allowed(kCapacityUnits, kind, unit);
}
bool TARQ_multi_object_kind_accum_unit_ok(const MultiObjectKind* kind, int unit) {
  return TARQ_multi_object_unit_allowed(kAccumulatedUnits, kind, unit);
}

// The result can be passed on as the list number of the unit check. No keyword leads to the
// capacity list, and the 0 for unknown text matches no list, so the unit check then answers false.
int TARQ_multi_object_data_keyword(std::string_view text) {
  if (text == "DATA_VALUE") return kValueUnits;
  if (text == "PENALTY_COST") return kPenaltyUnits;
  if (text == "INITIAL_ACCUM_VALUE") return kAccumulatedUnits;
  return 0;
}

const char* TARQ_ramping_mode_name(int mode) {
  switch (mode) {
    case 8: return "sequential";
    case 9: return "amplitude";
    case 10: return "non-sequential";
    default: return "unknown";
  }
}

// Mode 0 passes here, yet both name functions below and above give "unknown" for it, so a caller
// that wants a name must turn 0 into 8 first.
bool TARQ_ramping_mode_known(int mode) {
  return mode == 0 || mode == kRampingSequential || mode == kRampingAmplitude || mode == kRampingNonSequential;
}

// Kind 268 gets 8, while the other ramping kinds, 262 and 267, get 0.
int TARQ_default_ramping_mode(int kind) { return kind == kStorageRampingKind ? kRampingSequential : 0; }

// Mode 9 with sense 'L' gives "amplitude_ramping_up"; with 'G' it gives "amplitude_ramping_down".
const char* TARQ_ramping_attribute_name(int mode, char sense) {
  const bool up = sense == 'L';
  switch (mode) {
    case 8: return up ? "ramping_up" : "ramping_down";
    case 9: return up ? "amplitude_ramping_up" : "amplitude_ramping_down";
    case 10: return up ? "nonseq_ramping_up" : "nonseq_ramping_down";
    default: return "unknown";
  }
}
