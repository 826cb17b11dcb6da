// Frequency droop of a generator or pump (FCR reserve types only: k 0 and 1
// FCR-N, 2 FCR-D up, 3 FCR-D down; other k read the general series): the
// droop cost, a fixed droop, the legal discrete values, the smallest and
// largest droop allowed and the droop of the previous solve. With
// "separate_droop" set the per-type series and lists replace the general
// ones where present. Both unit kinds keep these inputs under the same names.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "records/generator/reserve_unit.h"

namespace unit_droop {

inline constexpr double kDefaultMin = 1.0;
inline constexpr double kDefaultMax = 12.0;
inline constexpr double kUnbounded = 1e20;
inline constexpr double kZero = 1e-6;

using SeriesMember = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;
using ListMember = std::vector<double> tarq_reserve_unit::*;

// The member of the FCR family of type k, or null for other k.
template <typename Member>
struct PerType {
  Member fcr_n;
  Member fcr_d_up;
  Member fcr_d_down;
  Member of(int k) const {
    if (k == 0 || k == 1) return fcr_n;
    if (k == 2) return fcr_d_up;
    if (k == 3) return fcr_d_down;
    return nullptr;
  }
};

inline constexpr PerType<SeriesMember> kCosts{&tarq_reserve_unit::fcr_n_droop_cost,
                                              &tarq_reserve_unit::fcr_d_up_droop_cost,
                                              &tarq_reserve_unit::fcr_d_down_droop_cost};
inline constexpr PerType<SeriesMember> kFixed{&tarq_reserve_unit::fcr_n_fixed_droop,
                                              &tarq_reserve_unit::fcr_d_up_fixed_droop,
                                              &tarq_reserve_unit::fcr_d_down_fixed_droop};
inline constexpr PerType<SeriesMember> kMins{&tarq_reserve_unit::fcr_n_droop_min,
                                             &tarq_reserve_unit::fcr_d_up_droop_min,
                                             &tarq_reserve_unit::fcr_d_down_droop_min};
inline constexpr PerType<SeriesMember> kMaxs{&tarq_reserve_unit::fcr_n_droop_max,
                                             &tarq_reserve_unit::fcr_d_up_droop_max,
                                             &tarq_reserve_unit::fcr_d_down_droop_max};
inline constexpr PerType<ListMember> kLists{&tarq_reserve_unit::fcr_n_discrete_droop_values,
                                            &tarq_reserve_unit::fcr_d_up_discrete_droop_values,
                                            &tarq_reserve_unit::fcr_d_down_discrete_droop_values};

// The per-type series of k when droops are separate and it is present.
template <typename Unit>
const TimeSeries* separate(const Unit& unit, const PerType<SeriesMember>& members, int k) {
  if (unit.separate_droop == 0) return nullptr;
  const SeriesMember member = members.of(k);
  return member == nullptr ? nullptr : (unit.*member).get();
}

template <typename Unit>
double cost(const tarq_sys* sys, const Unit& unit, int k, int t, int s) {
  if (const TimeSeries* series = separate(unit, kCosts, k)) return series->get_value(t, s);
  return unit.droop_cost != nullptr ? unit.droop_cost->get_value(t, s) : sys->settings->droop_cost;
}

template <typename Unit>
double fixed(const Unit& unit, int k, int t, int s) {
  if (const TimeSeries* series = separate(unit, kFixed, k)) return series->get_value(t, s);
  return TARQ_flagged_series_value(unit.fixed_droop.get(), unit.fixed_droop_flag.get(), t, s);
}

template <typename Unit>
const std::vector<double>& discrete_values(const Unit& unit, int k) {
  if (unit.separate_droop != 0) {
    const ListMember member = kLists.of(k);
    if (member != nullptr && !(unit.*member).empty()) return unit.*member;
  }
  return unit.discrete_droop_values;
}

// The bound series of the minimum (or maximum): the per-type one where
// separate and present, else the general one.
template <typename Unit>
const TimeSeries* bound_series(const Unit& unit, int k, SeriesMember general, const PerType<SeriesMember>& per_type) {
  if (const TimeSeries* own = separate(unit, per_type, k)) return own;
  return (unit.*general).get();
}

// What both droop limits start from: the fixed droop (1e40 when none), the
// legal values, and the bound of the step with whether it counts (positive
// and given).
struct Bound {
  double fixed;
  const std::vector<double>* legal;
  double value;
  bool counts;
};

template <typename Unit>
Bound bound(const Unit& unit, int k, int t, int s, SeriesMember general, const PerType<SeriesMember>& per_type) {
  const TimeSeries* series = bound_series(unit, k, general, per_type);
  const double b = series != nullptr ? series->get_value(t, s) : 0.0;
  return {fixed(unit, k, t, s), &discrete_values(unit, k), b, series != nullptr && b > 0.0 && is_given(b)};
}

// The smallest droop: a fixed droop; else the smallest non-zero legal value
// at or above a bound that counts; else the bound, else 1.
template <typename Unit>
double min_droop(const Unit& unit, int k, int t, int s) {
  const Bound d = bound(unit, k, t, s, &tarq_reserve_unit::droop_min, kMins);
  if (is_given(d.fixed)) return d.fixed;
  bool found = false;
  double best = 0.0;
  for (const double v : *d.legal) {
    if (std::fabs(v) < kZero || (d.counts && v < d.value)) continue;
    if (!found || v < best) best = v;
    found = true;
  }
  if (found) return best;
  return d.counts ? d.value : kDefaultMin;
}

// The largest droop, the mirror image (default 12); a legal value of 0 met
// while scanning means no upper limit (1e20).
template <typename Unit>
double max_droop(const Unit& unit, int k, int t, int s) {
  const Bound d = bound(unit, k, t, s, &tarq_reserve_unit::droop_max, kMaxs);
  if (is_given(d.fixed)) return d.fixed;
  bool found = false;
  double best = 0.0;
  for (const double v : *d.legal) {
    if (std::fabs(v) < kZero) return kUnbounded;
    if (d.counts && v > d.value) continue;
    if (!found || v > best) best = v;
    found = true;
  }
  if (found) return best;
  return d.counts ? d.value : kDefaultMax;
}

// The droop of the previous solve: "droop_result", or with separate droops
// the per-type result (0 for k above 3).
template <typename Unit>
double result(const Unit& unit, int k, int t, int s) {
  const TimeSeries* series = unit.droop_result.get();
  if (unit.separate_droop != 0) {
    series = k <= 1   ? unit.fcr_n_droop_result.get()
             : k == 2 ? unit.fcr_d_up_droop_result.get()
             : k == 3 ? unit.fcr_d_down_droop_result.get()
                      : nullptr;
  }
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

}  // namespace unit_droop
