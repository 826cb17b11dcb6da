// Droop and reserve participation of pumps.
#include "objects/production/pump_reserves.h"

#include <array>
#include <cmath>
#include <memory>

#include "core/global_settings.h"
#include "core/not_given.h"
#include "core/series_values.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time_series.h"
#include "objects/market/pump_reserve_capability.h"
#include "objects/market/reserve_group.h"
#include "objects/production/pump.h"
#include "objects/production/reserve_obligations.h"

namespace {

using SeriesMember = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;
using ListMember = std::vector<double> tarq_reserve_unit::*;

constexpr double kDroopDefaultMin = 1.0;
constexpr double kDroopDefaultMax = 12.0;
// Returned as the maximum droop when the legal values include zero.
constexpr double kDroopUnbounded = 1e20;
// Legal values smaller than this in size are treated as zero, which the minimum and the maximum
// handle differently.
constexpr double kDroopZero = 1e-6;
// A participation value below this takes the pump out of a group; exactly 0.5 keeps it in.
constexpr double kParticipationThreshold = 0.5;

// The per-type member of the three FCR families: FCR-N for k 0 and 1, FCR-D
// up for 2, FCR-D down for 3; none for other k.
template <typename Member>
struct PerTypeMembers {
  Member fcr_n;
  Member fcr_d_up;
  Member fcr_d_down;
  // The null result is a null member pointer, so callers have to test it before applying it to a
  // pump.
  Member of(int k) const {
    if (k == 0 || k == 1) return fcr_n;
    if (k == 2) return fcr_d_up;
    if (k == 3) return fcr_d_down;
    return nullptr;
  }
};

constexpr PerTypeMembers<SeriesMember> kDroopCosts{&tarq_reserve_unit::fcr_n_droop_cost,
                                                  &tarq_reserve_unit::fcr_d_up_droop_cost,
                                                  &tarq_reserve_unit::fcr_d_down_droop_cost};
constexpr PerTypeMembers<SeriesMember> kFixedDroops{&tarq_reserve_unit::fcr_n_fixed_droop,
                                                   &tarq_reserve_unit::fcr_d_up_fixed_droop,
                                                   &tarq_reserve_unit::fcr_d_down_fixed_droop};
constexpr PerTypeMembers<SeriesMember> kDroopMins{&tarq_reserve_unit::fcr_n_droop_min,
                                                 &tarq_reserve_unit::fcr_d_up_droop_min,
                                                 &tarq_reserve_unit::fcr_d_down_droop_min};
constexpr PerTypeMembers<SeriesMember> kDroopMaxs{&tarq_reserve_unit::fcr_n_droop_max,
                                                 &tarq_reserve_unit::fcr_d_up_droop_max,
                                                 &tarq_reserve_unit::fcr_d_down_droop_max};
// These results are declared on the pump itself, not on the shared reserve unit, hence the
// different member type.
constexpr PerTypeMembers<std::unique_ptr<TimeSeries> tarq_pump::*> kDroopResults{
    &tarq_pump::fcr_n_droop_result, &tarq_pump::fcr_d_up_droop_result, &tarq_pump::fcr_d_down_droop_result};
constexpr PerTypeMembers<ListMember> kDiscreteDroops{&tarq_reserve_unit::fcr_n_discrete_droop_values,
                                                    &tarq_reserve_unit::fcr_d_up_discrete_droop_values,
                                                    &tarq_reserve_unit::fcr_d_down_discrete_droop_values};

// The reserve schedule of each type with its flag series.
struct ScheduleMembers {
  SeriesMember schedule;
  SeriesMember flag;
};
// The position in this array is the reserve type, with upward types at even and downward types at
// odd positions. Reordering the entries would silently read another type's schedule.
constexpr std::array<ScheduleMembers, kUnitReserveTypes> kSchedules{{
    {&tarq_reserve_unit::fcr_n_up_schedule, &tarq_reserve_unit::fcr_n_up_schedule_flag},
    {&tarq_reserve_unit::fcr_n_down_schedule, &tarq_reserve_unit::fcr_n_down_schedule_flag},
    {&tarq_reserve_unit::fcr_d_up_schedule, &tarq_reserve_unit::fcr_d_up_schedule_flag},
    {&tarq_reserve_unit::fcr_d_down_schedule, &tarq_reserve_unit::fcr_d_down_schedule_flag},
    {&tarq_reserve_unit::frr_up_schedule, &tarq_reserve_unit::frr_up_schedule_flag},
    {&tarq_reserve_unit::frr_down_schedule, &tarq_reserve_unit::frr_down_schedule_flag},
    {&tarq_reserve_unit::rr_up_schedule, &tarq_reserve_unit::rr_up_schedule_flag},
    {&tarq_reserve_unit::rr_down_schedule, &tarq_reserve_unit::rr_down_schedule_flag},
}};

// The per-type series of k when droops are separate and it is present.
const TimeSeries* separate_series(const tarq_pump& pump, const PerTypeMembers<SeriesMember>& members, int k) {
  // Null has three causes here: droops are not separate, k has no droop family (4 and above), or
  // the series is absent. Callers treat them alike and go on to the common value.
  if (pump.separate_droop == 0) return nullptr;
  const SeriesMember member = members.of(k);
  return member == nullptr ? nullptr : (pump.*member).get();
}

bool own_schedule_counts(const tarq_pump& pump, int k, int t, int s) {
  if (k < 0 || k >= kUnitReserveTypes) return false;
  const ScheduleMembers& m = kSchedules[static_cast<size_t>(k)];
  return TARQ_series_given_and_flag_on((pump.*m.schedule).get(), (pump.*m.flag).get(), t, s);
}

// Checks neither the range of k nor the series, so call it only after own_schedule_counts has
// returned true for the same arguments.
double own_schedule_value(const tarq_pump& pump, int k, int t, int s) {
  return (pump.*kSchedules[static_cast<size_t>(k)].schedule)->get_value(t, s);
}

// The value of the first capability's schedule of type k when it is given
// at (t, s).
bool capability_schedule(const tarq_pump& pump, int k, int t, int s, double* value) {
  // Only the first capability of the type is looked at; if it has no schedule, a later one of the
  // same type is not tried. The output is left untouched on false.
  const tarq_pump_reserve_capability* capability = TARQ_pump_reserve_capability(pump, k);
  if (capability == nullptr || capability->schedule == nullptr) return false;
  const double v = capability->schedule->get_value(t, s);
  if (!is_given(v)) return false;
  *value = v;
  return true;
}

double bound_or_default(double bound, bool counts, double fallback) { return counts ? bound : fallback; }

}  // namespace

// Looks at the per-type series, then the pump's common series, then the global setting. The choice
// depends on which series exists, not on its value at (t, s). With separate droops and k = 4 there
// is no per-type series, so the common one is used.
double TARQ_pump_droop_cost(const tarq_sys* sys, const tarq_pump& pump, int k, int t, int s) {
  if (const TimeSeries* series = separate_series(pump, kDroopCosts, k)) return series->get_value(t, s);
  return pump.droop_cost != nullptr ? pump.droop_cost->get_value(t, s) : sys->settings->droop_cost;
}

double TARQ_pump_fixed_droop(const tarq_pump& pump, int k, int t, int s) {
  // A per-type fixed droop is read without any flag; fixed_droop_flag governs only the common
  // series.
  if (const TimeSeries* series = separate_series(pump, kFixedDroops, k)) return series->get_value(t, s);
  return TARQ_flagged_series_value(pump.fixed_droop.get(), pump.fixed_droop_flag.get(), t, s);
}

// Returns a reference into the pump, so it must not outlive the pump or a change to the list. An
// empty per-type list falls back to the common list, which may be empty too.
const std::vector<double>& TARQ_pump_discrete_droop_values(const tarq_pump& pump, int k) {
  if (pump.separate_droop != 0) {
    const ListMember member = kDiscreteDroops.of(k);
    if (member != nullptr && !(pump.*member).empty()) return pump.*member;
  }
  return pump.discrete_droop_values;
}

namespace {

// The common part of the minimum and the maximum droop: the fixed droop when
// set, else the bound series chosen (per type where separate) and the legal
// values.
struct DroopBound {
  // When this is true both pointers below are null, so test it before using them.
  bool fixed;
  double value;          // the fixed droop when `fixed`
  const TimeSeries* bound_series;
  const std::vector<double>* legal;
};

// A given fixed droop ends the search, which makes the minimum and maximum equal. Otherwise a
// per-type bound series replaces the common one entirely; the two are never combined.
DroopBound droop_bound(const tarq_pump& pump, int k, int t, int s, SeriesMember common,
                       const PerTypeMembers<SeriesMember>& per_type) {
  const double fixed = TARQ_pump_fixed_droop(pump, k, t, s);
  if (is_given(fixed)) return {true, fixed, nullptr, nullptr};
  const TimeSeries* series = (pump.*common).get();
  if (const TimeSeries* own = separate_series(pump, per_type, k)) series = own;
  return {false, 0.0, series, &TARQ_pump_discrete_droop_values(pump, k)};
}

}  // namespace

// Takes the smallest nonzero legal value that is not below the bound. With legal values 0, 4, 6, 8
// and a bound of 5 the result is 6; without a bound it is 4. With a bound of 10 no value qualifies
// and the bound itself, 10, is returned.
double TARQ_pump_min_droop(const tarq_pump& pump, int k, int t, int s) {
  const DroopBound d = droop_bound(pump, k, t, s, &tarq_reserve_unit::droop_min, kDroopMins);
  if (d.fixed) return d.value;
  if (d.bound_series == nullptr && pump.separate_droop == 0 && pump.discrete_droop_values.empty()) {
    return kDroopDefaultMin;
  }
  const double b = d.bound_series != nullptr ? d.bound_series->get_value(t, s) : 0.0;
  // A bound that is zero, negative or not given counts as no bound, so the legal values or the
  // default decide.
  const bool counts = d.bound_series != nullptr && b > 0.0 && is_given(b);
  bool found = false;
  double best = 0.0;
  for (const double v : *d.legal) {
    if (std::fabs(v) < kDroopZero || (counts && v < b)) continue;
    if (!found || v < best) best = v;
    found = true;
  }
  return found ? best : bound_or_default(b, counts, kDroopDefaultMin);
}

// Mirrors the minimum with the largest legal value not above the bound: 4, 8, 12 with a bound of
// 10 give 8. With a bound of 3 nothing qualifies and 3 is returned.
double TARQ_pump_max_droop(const tarq_pump& pump, int k, int t, int s) {
  const DroopBound d = droop_bound(pump, k, t, s, &tarq_reserve_unit::droop_max, kDroopMaxs);
  if (d.fixed) return d.value;
  if (d.bound_series == nullptr && pump.separate_droop == 0 && pump.discrete_droop_values.empty()) {
    return kDroopDefaultMax;
  }
  const double b = d.bound_series != nullptr ? d.bound_series->get_value(t, s) : 0.0;
  const bool counts = d.bound_series != nullptr && b > 0.0 && is_given(b);
  bool found = false;
  double best = 0.0;
  for (const double v : *d.legal) {
    // Tested before the bound, so a zero among the legal values lifts the maximum even where a
    // bound is set. The minimum skips such a value instead.
    if (std::fabs(v) < kDroopZero) return kDroopUnbounded;
    if (counts && v > b) continue;
    if (!found || v > best) best = v;
    found = true;
  }
  return found ? best : bound_or_default(b, counts, kDroopDefaultMax);
}

double TARQ_pump_droop_result(const tarq_pump& pump, int k, int t, int s) {
  const TimeSeries* series = pump.droop_result.get();
  // Separate droops switch entirely to the per-type results. Unlike the inputs, a missing one does
  // not fall back to the common result.
  if (pump.separate_droop != 0) {
    const auto member = kDroopResults.of(k);
    series = member == nullptr ? nullptr : (pump.*member).get();
  }
  return get_series_value_raw(series, t, s);
}

// Returns the first match in list order, so a later capability with the same type is ignored. The
// result is null when the type has none.
tarq_pump_reserve_capability* TARQ_pump_reserve_capability(const tarq_pump& pump, int k) {
  for (tarq_pump_reserve_capability* capability : pump.reserve_capabilities) {
    if (capability->reserve_type == k) return capability;
  }
  return nullptr;
}

// The pump's own schedule hides a capability's schedule whenever it counts, even if its value is
// zero. The value pointer may be null when only the answer matters, and it is written only when
// the result is true.
bool TARQ_pump_reserve_schedule(const tarq_pump& pump, int k, int t, int s, double* value) {
  double v = 0.0;
  bool holds = false;
  if (own_schedule_counts(pump, k, t, s)) {
    v = own_schedule_value(pump, k, t, s);
    holds = true;
  } else if (k >= 0 && k < kUnitReserveTypes) {
    holds = capability_schedule(pump, k, t, s, &v);
  }
  if (holds && value != nullptr) *value = v;
  return holds;
}

// The sources are ranked: own schedule, capability schedule, then reserve groups. The first
// schedule found settles the answer, so an own schedule of 0 keeps the pump out even if a
// capability or group would bring it in.
bool pump_in_reserve(const tarq_pump& pump, int k, int t, int s) {
  if (own_schedule_counts(pump, k, t, s)) return own_schedule_value(pump, k, t, s) > 0.0;
  if (k < 0 || k >= kUnitReserveTypes) return false;
  double v = 0.0;
  if (capability_schedule(pump, k, t, s, &v)) return v > 0.0;
  const auto groups = pump.reserve_groups.find(k);
  if (groups == pump.reserve_groups.end()) return false;
  const auto participation = pump.group_participation.find(k);
  for (const tarq_reserve_group* group : groups->second) {
    // Participation can only exclude: a group without an entry, or with a null series, still
    // counts. Leaving one group does not stop the search through the others.
    if (participation != pump.group_participation.end()) {
      const auto entry = participation->second.find(group->group_id);
      if (entry != participation->second.end() && entry->second != nullptr &&
          entry->second->get_value(t, s) < kParticipationThreshold) {
        continue;
      }
    }
    if (TARQ_reserve_group_has_obligation(*group, k, t, s)) return true;
  }
  return false;
}

namespace {

// Stops at the first type that holds, so later types are not evaluated.
template <size_t N>
bool in_any(const tarq_pump& pump, const std::array<int, N>& types, int t, int s) {
  for (const int k : types) {
    if (pump_in_reserve(pump, k, t, s)) return true;
  }
  return false;
}

}  // namespace

// These are the even types: FCR-N, FCR-D, FRR and RR upwards. The numbers depend on the order of
// kSchedules.
bool TARQ_pump_in_up_reserve(const tarq_pump& pump, int t, int s) {
  return in_any(pump, std::array<int, 4>{0, 2, 4, 6}, t, s);
}
bool TARQ_pump_in_down_reserve(const tarq_pump& pump, int t, int s) {
  return in_any(pump, std::array<int, 4>{1, 3, 5, 7}, t, s);
}
bool TARQ_pump_in_fcr(const tarq_pump& pump, int t, int s) { return in_any(pump, std::array<int, 4>{0, 1, 2, 3}, t, s); }

// The pump's own series replaces the global setting as soon as it exists, so a value of 0 there
// turns the option off even when the setting is on.
bool TARQ_pump_rr_up_stop_mip(const tarq_sys* sys, const tarq_pump& pump, int t, int s) {
  if (pump.rr_up_stop_mip_flag != nullptr) return pump.rr_up_stop_mip_flag->get_value(t, s) > 0.0;
  return sys->settings->rr_up_stop_mip != 0;
}

bool TARQ_reserve_group_has_obligation(const tarq_reserve_group& group, int k, int, int) {
  if (TARQ_reserve_group_obligation(group, k) == nullptr) return false;
  throw TarqCoreException("Reserve group {:s}: reserve obligations are not available yet", group.name);
}
