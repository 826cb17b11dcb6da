/*
 * Holds the steps that the ramping row builder and the solution check have in common, so that both
 * pair the same steps and read the same written limits. A row kind and a member kind select column
 * kinds from a constant table; each kind is then looked up in the LP, scaled to the row's unit and
 * corrected by its reference value. Intervals become pairs of a step and its reference step, where
 * reference -1 leads to the value before the start. The helpers keep no state of their own and
 * read sys, the LP and the restriction on each call.
 */
#include "objects/multi_object/multi_object_members.h"

#include <algorithm>
#include <array>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "lp/lp_kinds.h"
#include "lp/multi_object_restriction_rows.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/groups/multi_object_restriction.h"
#include "records/reservoir/reservoir.h"

namespace multi_object {

namespace {

constexpr int kContractMember = 13;

// One entry of the table below. Padding has to be negative rather than 0, because 0 is the column
// kind of reservoir storage.
struct MemberColumns {
  int row_kind;
  int member_kind;
  std::array<int, 3> columns;  // ended by -1
};

// clang-format off
constexpr MemberColumns kMemberColumns[] = {
    {253, HKW_PLANT,       {kGeneratorDischargeSegment, -1, -1}},
    {255, HKW_PLANT,       {kGeneratorDischargeSegment, -1, -1}},
    {267, HKW_PLANT,       {kGeneratorDischargeSegment, -1, -1}},
    {253, HKW_GATE,        {kGateDischarge, kBypassDischarge, kGateSpillDischarge}},
    {255, HKW_GATE,        {kGateDischarge, kBypassDischarge, kGateSpillDischarge}},
    {256, HKW_GATE,        {kGateDischarge, kBypassDischarge, kGateSpillDischarge}},
    {267, HKW_GATE,        {kGateDischarge, kBypassDischarge, kGateSpillDischarge}},
    {256, HKW_PLANT,       {kPumpDischargeSegment, kGeneratorDischargeSegment, -1}},
    {252, HKW_PLANT,       {kGeneratorProduction, -1, -1}},
    {254, HKW_PLANT,       {kGeneratorProduction, -1, -1}},
    {262, HKW_PLANT,       {kGeneratorProduction, -1, -1}},
    {251, kContractMember, {kContract, -1, -1}},
    {252, kContractMember, {kContract, -1, -1}},
    {262, kContractMember, {kContract, -1, -1}},
    {268, HKW_RESERVOIR,   {kReservoirStorage, -1, -1}},
};
// clang-format on

// Index positions after (t, s, index) of each member column kind.
int trailing_positions(int column_kind) {
  // The count decides the key size in member_columns: 2 gives a five-part key, 1 a four-part key
  // and 0 an exact three-part key. A column kind without a case here is taken to have 1.
  switch (column_kind) {
    case kReservoirStorage:
    case kGateSpillDischarge: return 0;
    case kGeneratorDischargeSegment:
    case kPumpDischargeSegment: return 2;
    default: return 1;
  }
}

}  // namespace

// Scans the whole table and keeps the order within an entry, so (256, HKW_PLANT) gives 106 and
// then 92. With an empty result the ramping rows add no elements for the member and allow the row
// to stay empty.
std::vector<int> member_column_kinds(int row_kind, int member_kind) {
  std::vector<int> kinds;
  for (const MemberColumns& entry : kMemberColumns) {
    if (entry.row_kind != row_kind || entry.member_kind != member_kind) continue;
    for (const int kind : entry.columns) {
      if (kind >= 0) kinds.push_back(kind);
    }
  }
  return kinds;
}

int member_index(const ObjectRecord* member) {
  if (member == nullptr) return -1;
  switch (member->kind) {
    case HKW_PLANT: return TARQ_plant_index(member);
    case HKW_RESERVOIR:
    case HKW_GATE:
    case HKW_JUNCTION:
    case HKW_JUNCTION_GATE: return member->index;
    default: return -1;
  }
}

std::vector<int> member_columns(const LpBuilder& lp, int column_kind, int t, int s, int index) {
  std::vector<int> found;
  // A member without an index ends here with no columns, before any lookup in the LP.
  if (index < 0) return found;
  switch (trailing_positions(column_kind)) {
    case 0: {
      const int column = lp.find(LpColumnKind<3>{column_kind}, t, s, index);
      if (column >= 0) found.push_back(column);
      break;
    }
    // The last position is left open, so one member can return several columns; enter_member gives
    // each of them the same coefficient.
    case 1:
      for (const auto record : lp.query(LpColumnKind<4>{column_kind}, t, s, index, kLpAny)) {
        found.push_back(record.number);
      }
      break;
    default:
      for (const auto record : lp.query(LpColumnKind<5>{column_kind}, t, s, index, kLpAny, kLpAny)) {
        found.push_back(record.number);
      }
      break;
  }
  return found;
}

// With a coefficient of 1 and a reference value of 20, a gate column at step j lowers the
// right-hand side by 20, and the same column at the reference step raises it by 20.
double column_offset(const LpBuilder& lp, int column_kind, int column) {
  switch (column_kind) {
    case kGateDischarge:
    case kBypassDischarge:
    case kGateSpillDischarge: return lp.get_ref_value(column);
    default: return 0.0;
  }
}

// Gives 0 without a time axis and for steps outside it, which includes the reference step -1.
int step_length(const tarq_sys* sys, int t) {
  const TimeResolution* axis = sys->time_resolution.get();
  if (axis == nullptr || t < 0 || t >= axis->step_count) return 0;
  return axis->step_lengths[static_cast<std::size_t>(t)];
}

int time_unit(const tarq_sys* sys) { return sys->time_resolution ? sys->time_resolution->time_unit : 0; }

// The leading :: is needed: inside this namespace the plain name finds only the overload taking
// sys, which hides the global function.
double step_hours(const tarq_sys* sys, int t) { return ::step_hours(time_unit(sys), step_length(sys, t)); }

double convert_over_step(const tarq_sys* sys, int from, int to, int t, double x) {
  return TARQ_convert_unit_value(from, to, step_length(sys, t), time_unit(sys), x);
}

// Converts the value 1.0, so the result is a plain factor. For a one-hour step, 1 m3/s becomes
// 0.0036 Mm3.
double column_in_row_unit(const tarq_sys* sys, int column_kind, int row_unit, int t) {
  return convert_over_step(sys, lp_index_var_kind_unit(sys, column_kind), row_unit, t, 1.0);
}

int interval_count(const MultiObjectRestriction* item) { return item->intervals ? item->intervals->count() : 1; }

bool interval_steps(tarq_sys* sys, const MultiObjectRestriction* item, int i, IntervalSteps& steps, int& message) {
  const int status = TARQ_multi_object_interval_steps(sys, item, i, steps.first, steps.end, steps.length,
                                                      steps.time_unit);
  if (status == 0) return true;
  // A status other than 0 arises only for a listed interval with i in range, so k is a valid
  // position in starts.
  const std::size_t k = static_cast<std::size_t>(i);
  const std::string start = item->intervals ? item->intervals->starts[k] : std::string();
  const std::string end = item->intervals ? item->intervals->ends[k] : std::string();
  message = TARQ_mess_print_mess(sys, kMessageMultiObjectInvalidPeriod, item->name.c_str(), item->index + 1,
                                 start.c_str(), end.c_str());
  TARQ_mess_flush(sys);
  return false;
}

// For first = 4 and end = 7, non-sequential gives (6,3), amplitude gives (4,3), (5,3), (6,3) and
// sequential gives (4,3), (5,4), (6,5).
std::vector<std::pair<int, int>> ramping_steps(const MultiObjectRestriction& item, const IntervalSteps& steps) {
  std::vector<std::pair<int, int>> found;
  // Without this test an empty interval with first = end = 4 would still give the non-sequential
  // pair (3,3).
  if (steps.end <= steps.first) return found;
  switch (item.ramping_mode) {
    case kRampingNonSequential: found.emplace_back(steps.end - 1, steps.first - 1); break;
    case kRampingAmplitude:
      for (int j = steps.first; j < steps.end; ++j) found.emplace_back(j, steps.first - 1);
      break;
    default:
      for (int j = steps.first; j < steps.end; ++j) found.emplace_back(j, j - 1);
      break;
  }
  return found;
}

double ramping_value(const tarq_sys* sys, const MultiObjectRestriction& item, int j, int reference, int s,
                     int& unit) {
  // In these two modes the reference is the step before the interval, so reference + 1 is the
  // interval's first step.
  const bool from_interval = item.ramping_mode == kRampingAmplitude || item.ramping_mode == kRampingNonSequential;
  const double v = TARQ_multi_object_value_at(&item.value, from_interval ? reference + 1 : j, s, -1, unit);
  // Must come before the scaling: 1e40 times a quarter of an hour falls below the marker and would
  // pass for a real limit.
  if (v >= kValueNotGiven) return kValueNotGiven;
  // A constant of 10 per hour becomes 2.5 for a step of 15 minutes and 30 for one of three hours.
  return item.value.type == kMultiObjectSeriesValue ? v : v * step_hours(sys, j);
}

double initial_instant_value(const ObjectRecord* member, int& unit) {
  unit = 0;
  if (member == nullptr || member->initial_value == nullptr || *member->initial_value == nullptr) return kValueNotGiven;
  const InitialInstantValue& value = **member->initial_value;
  if (value.value >= kValueNotGiven) return kValueNotGiven;
  unit = value.unit;
  return value.value;
}

double value_before_start(const ObjectRecord* member, int s, int& unit) {
  const double given = initial_instant_value(member, unit);
  // A given initial value wins; only a reservoir with its record attached goes on to the storage
  // path.
  if (given < kValueNotGiven || member == nullptr || member->kind != HKW_RESERVOIR || member->object == nullptr) {
    return given;
  }
  // Replaces the 0 left by initial_instant_value. The name before :: is looked up as a namespace,
  // so the parameter called unit does not get in the way.
  unit = unit::MM3;
  const auto& reservoir = *static_cast<const tarq_reservoir*>(member->object);
  return series_value(reservoir.storage.get(), 0, s, reservoir_start_volume(reservoir));
}

// The row comes back without elements or right-hand side; the caller adds both.
int restriction_row(LpBuilder& lp, MultiObjectRestriction* item, int row_kind, int first, int s, int n) {
  const int row = lp.add(LpRowKind<3>{row_kind}, first, s, n);
  TARQ_multi_object_record_row(item, row, n);
  lp.set_sense(row, item->sense);
  return row;
}

// The fallback covers a missing series or a point out of range only. A stored 1e40 is returned as
// it is, so callers compare the result with kValueNotGiven.
double series_value(const TimeSeries* series, int t, int s, double fallback) {
  if (series == nullptr || t < 0 || t >= series->point_count()) return fallback;
  return series->get_value(t, s);
}

}  // namespace multi_object
