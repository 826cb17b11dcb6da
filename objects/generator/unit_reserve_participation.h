// Whether a generator or pump holds a reserve schedule of type k at a step,
// and whether it takes part in reserve type k: its own flagged reserve
// schedule decides, else its first capability of type k with a given
// schedule, else its reserve groups of type k (skipping those whose
// participation series is below 0.5 at the step) that ask for the type.
// Both unit kinds keep these inputs under the same names.
#pragma once

#include <array>
#include <type_traits>
#include <memory>

#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "records/generator/reserve_unit.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace unit_reserves {

inline constexpr double kParticipationThreshold = 0.5;

struct ScheduleMembers {
  std::unique_ptr<TimeSeries> tarq_reserve_unit::*schedule;
  std::unique_ptr<TimeSeries> tarq_reserve_unit::*flag;
};

inline constexpr std::array<ScheduleMembers, kReserveTypeCount> kSchedules{{
    {&tarq_reserve_unit::fcr_n_up_schedule, &tarq_reserve_unit::fcr_n_up_schedule_flag},
    {&tarq_reserve_unit::fcr_n_down_schedule, &tarq_reserve_unit::fcr_n_down_schedule_flag},
    {&tarq_reserve_unit::fcr_d_up_schedule, &tarq_reserve_unit::fcr_d_up_schedule_flag},
    {&tarq_reserve_unit::fcr_d_down_schedule, &tarq_reserve_unit::fcr_d_down_schedule_flag},
    {&tarq_reserve_unit::frr_up_schedule, &tarq_reserve_unit::frr_up_schedule_flag},
    {&tarq_reserve_unit::frr_down_schedule, &tarq_reserve_unit::frr_down_schedule_flag},
    {&tarq_reserve_unit::rr_up_schedule, &tarq_reserve_unit::rr_up_schedule_flag},
    {&tarq_reserve_unit::rr_down_schedule, &tarq_reserve_unit::rr_down_schedule_flag},
}};

// The unit's first capability record of type k, or null.
template <typename Unit>
auto capability(const Unit& unit, int k) -> typename decltype(Unit::reserve_capabilities)::value_type {
  for (auto* record : unit.reserve_capabilities) {
    if (record->reserve_type == k) return record;
  }
  return nullptr;
}

// True with *value when a reserve schedule of type k holds at (t, s);
// `value` may be null.
template <typename Unit>
bool schedule(const Unit& unit, int k, int t, int s, double* value) {
  if (k >= 0 && k < kReserveTypeCount) {
    const ScheduleMembers& m = kSchedules[static_cast<std::size_t>(k)];
    const TimeSeries* own = (unit.*m.schedule).get();
    // A step the unit's own schedule leaves without a value falls to the
    // reserve capability's schedule, as a step it switches off does.
    if (TARQ_series_given_and_flag_on(own, (unit.*m.flag).get(), t, s) && is_given(own->get_value(t, s))) {
      if (value != nullptr) *value = own->get_value(t, s);
      return true;
    }
  }
  const auto* record = capability(unit, k);
  if (record == nullptr || record->schedule == nullptr) return false;
  const double v = record->schedule->get_value(t, s);
  if (!is_given(v)) return false;
  if (value != nullptr) *value = v;
  return true;
}

template <typename Unit>
bool participates(const Unit& unit, int k, int t, int s) {
  double value = 0.0;
  if (schedule(unit, k, t, s, &value)) return value > 0.0;
  const auto groups = unit.reserve_groups.find(k);
  if (groups == unit.reserve_groups.end()) return false;
  const auto participation = unit.group_participation.find(k);
  for (const tarq_reserve_group* group : groups->second) {
    if (participation != unit.group_participation.end()) {
      const auto entry = participation->second.find(group->group_id);
      if (entry != participation->second.end() && entry->second != nullptr &&
          entry->second->get_value(t, s) < kParticipationThreshold) {
        continue;
      }
    }
    if (group->has_obligation(k, t, s)) return true;
  }
  return false;
}

}  // namespace unit_reserves
