/*
 * Looks up a unit's series and prices by reserve type number and writes the rows, fixes and cost
 * segments its reserve columns need in the linear program. No state is kept between calls: callers
 * supply the column and row numbers, and the LpBuilder collects the result. Droop enters as its
 * inverse, which keeps the FCR capacity linear in the column. inverse_droop_bounds gives that
 * column's range, discrete_droop_target and fix_inverse_droop pin it from the previous solve, and
 * droop_cost_segments turns its cost into slopes.
 */
#include "objects/generator/unit_reserve_mechanisms.h"

#include <algorithm>
#include <cmath>

#include <array>
#include <memory>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/reserve/reserve_rules.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_type_names.h"

namespace unit_reserve {

namespace {

using Series = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;

// Pointers to members, so one constant table serves any unit. Its rows stand in reserve type
// order, up types at even k and down types at odd k, the parity ramping_cost also uses.
struct TypeMembers {
  Series cost;
  Series minimum;
  Series maximum;
  Series delivery;
};

// clang-format off
constexpr std::array<TypeMembers, kReserveTypeCount> kTypeMembers{{
    {&tarq_reserve_unit::fcr_n_up_cost,   &tarq_reserve_unit::fcr_n_up_min,   &tarq_reserve_unit::fcr_n_up_max,   &tarq_reserve_unit::fcr_n_up_delivery},
    {&tarq_reserve_unit::fcr_n_down_cost, &tarq_reserve_unit::fcr_n_down_min, &tarq_reserve_unit::fcr_n_down_max, &tarq_reserve_unit::fcr_n_down_delivery},
    {&tarq_reserve_unit::fcr_d_up_cost,   &tarq_reserve_unit::fcr_d_up_min,   &tarq_reserve_unit::fcr_d_up_max,   &tarq_reserve_unit::fcr_d_up_delivery},
    {&tarq_reserve_unit::fcr_d_down_cost, &tarq_reserve_unit::fcr_d_down_min, &tarq_reserve_unit::fcr_d_down_max, &tarq_reserve_unit::fcr_d_down_delivery},
    {&tarq_reserve_unit::frr_up_cost,     &tarq_reserve_unit::frr_up_min,     &tarq_reserve_unit::frr_up_max,     &tarq_reserve_unit::frr_up_delivery},
    {&tarq_reserve_unit::frr_down_cost,   &tarq_reserve_unit::frr_down_min,   &tarq_reserve_unit::frr_down_max,   &tarq_reserve_unit::frr_down_delivery},
    {&tarq_reserve_unit::rr_up_cost,      &tarq_reserve_unit::rr_up_min,      &tarq_reserve_unit::rr_up_max,      &tarq_reserve_unit::rr_up_delivery},
    {&tarq_reserve_unit::rr_down_cost,    &tarq_reserve_unit::rr_down_min,    &tarq_reserve_unit::rr_down_max,    &tarq_reserve_unit::rr_down_delivery},
}};
// clang-format on

}  // namespace

// A k outside the table gives four null pointers. The pointers are borrowed: they last only while
// the unit keeps those series.
TypeSeries type_series(const tarq_reserve_unit& unit, int k) {
  if (k < 0 || k >= kReserveTypeCount) return {};
  const TypeMembers& m = kTypeMembers[static_cast<std::size_t>(k)];
  return {(unit.*m.cost).get(), (unit.*m.minimum).get(), (unit.*m.maximum).get(), (unit.*m.delivery).get()};
}

double ramping_cost(const tarq_sys& system, const tarq_reserve_unit& unit, int k, int t, int s, double kind_price) {
  const TimeSeries* own = k % 2 == 0 ? unit.reserve_ramping_cost_up.get() : unit.reserve_ramping_cost_down.get();
  if (own != nullptr) {
    const double value = own->get_value(t, s);
    // A unit price of 0 counts as given and ends the search; only the not-given value passes on to
    // the family setting.
    if (value != kValueNotGiven) return value;
  }
  const double family = TARQ_reserve_type_setting(&system, k);
  return family == kValueNotGiven ? kind_price : family;
}

ContributionFix contribution_fix(const tarq_sys& system, const tarq_plant& plant, int t, int s, double previous) {
  const int universal = system.settings->universal_mip;
  if (universal == 0) return ContributionFix::kNone;
  // Only -1 consults the plant; any other nonzero setting goes straight to the threshold below.
  if (universal == -1 && get_series_value_raw(plant.mip_flag.get(), t, s) < 1.0) return ContributionFix::kNone;
  constexpr double kDelivered = 0.001;
  return previous < kDelivered ? ContributionFix::kOff : ContributionFix::kOn;
}

// Moves one bound and leaves the other. Call it before min_rows, which reads the contribution's
// lower bound to decide whether the row needs a penalty column.
void apply_fix(LpBuilder& lp, int column, ContributionFix fix) {
  if (fix == ContributionFix::kOff) lp.set_ub(column, 0.0);
  if (fix == ContributionFix::kOn) lp.set_lb(column, 1.0);
}

void commitment_term(LpBuilder& lp, int row, int commitment, double a) {
  if (commitment >= 0) {
    if (a != 0.0) lp.add_element(row, commitment, a);
  } else {
    // Without a column the unit counts as committed (c = 1): a = 5 lowers the right-hand side by
    // 5.
    lp.add_to_rhs(row, -a);
  }
}

// A contribution of 0 leaves no room for delivery; with m = 30, a contribution of 1 allows up to
// 30.
void max_row(LpBuilder& lp, int row, int delivery, int contribution, double m) {
  lp.set_sense(row, 'L');
  lp.add_element(row, delivery, 1.0);
  lp.add_element(row, contribution, -m);
}

// Read as now = before + increase - decrease: going from 10 to 14 needs increase - decrease = 4.
void ramping_row(LpBuilder& lp, int row, int decrease, int increase, int now, int before) {
  lp.set_sense(row, 'E');
  lp.add_element(row, decrease, 1.0);
  lp.add_element(row, increase, -1.0);
  lp.add_element(row, now, 1.0);
  lp.add_element(row, before, -1.0);
}

// The three rows chain: delivery <= F, and F is held by both the droop and the commitment. With
// capacity 2 and I = 0.25, F is at most 0.5; with M = 0 nothing can be delivered.
void fcr_limit_rows(LpBuilder& lp, const FcrLimit& rows, double droop_capacity, double commitment_cap) {
  lp.set_sense(rows.droop_row, 'L');
  lp.add_element(rows.droop_row, rows.limit, 1.0);
  lp.add_element(rows.droop_row, rows.inverse_droop, -droop_capacity);
  lp.set_sense(rows.commitment_row, 'L');
  lp.add_element(rows.commitment_row, rows.limit, 1.0);
  lp.add_element(rows.commitment_row, rows.on_off, -commitment_cap);
  lp.set_sense(rows.delivery_row, 'L');
  lp.add_element(rows.delivery_row, rows.delivery, 1.0);
  lp.add_element(rows.delivery_row, rows.limit, -1.0);
}

Bounds inverse_droop_bounds(std::string_view unit, int k, double dmin, double dmax) {
  constexpr double kInfinite = 1e20;
  // A maximum at or below 1e-6 also counts as not finite, so its lower bound becomes 0 instead of
  // a division by zero.
  const bool finite_max = dmax > kTiny && dmax < kInfinite;
  if (finite_max && dmin <= kTiny) {
    throw TarqCoreException("{:s} has a minimum droop of {:g} with a maximum droop of {:g} for reserve type {:s}: "
                            "the smallest droop must be above 1e-6 when the largest is finite",
                            unit, dmin, dmax, reserve_type_name(k));
  }
  // Droops 2 to 8 give [0.125, 0.5]. Without a finite maximum, a minimum at or below 1e-6 gives
  // [0, 0], which holds the column at 0.
  return {finite_max ? 1.0 / dmax : 0.0, dmin > kTiny ? 1.0 / dmin : 0.0};
}

namespace {

// The listed droop within 1e-6 of r, else the largest below r (the first of
// equals); 0 when there is none.
double listed_droop(double r, const std::vector<double>& legal) {
  for (const double v : legal) {
    // The match may lie slightly above r, which the search below would miss: 4.9999995 takes a
    // listed 5.
    if (v > kTiny && std::fabs(v - r) <= kTiny) return v;
  }
  double best = 0.0;
  for (const double v : legal) {
    if (v > kTiny && v < r && v > best) best = v;
  }
  return best;
}

}  // namespace

// With the limit not given, r = 4.7 and no list gives 4, so 0.25; with the list 3, 5, 8, r = 6
// gives 5, so 0.2, and r = 2 stays free.
double discrete_droop_target(double r, double limit, const std::vector<double>& legal) {
  constexpr double kFree = -1.0;
  if (r - limit >= kTiny) return kFree;
  if (r < kTiny) return limit == kValueNotGiven ? 0.0 : kFree;
  double d = 0.0;
  if (legal.empty()) {
    d = std::floor(r);
    if (r - d >= 1.0 - kTiny) d += 1.0;
  } else {
    d = listed_droop(r, legal);
    if (d <= 0.0) return kFree;
  }
  // Without a list, an r well below 1 rounds down to 0. The 1e6 stands in for its inverse and
  // exceeds any upper bound from inverse_droop_bounds, so fix_inverse_droop leaves such a column
  // free.
  return d > kTiny ? 1.0 / d : 1e6;
}

void fix_inverse_droop(LpBuilder& lp, int column, double target) {
  if (target < 0.0) return;
  // Unlike a positive target, 0 is set without comparing it with the column's bounds.
  if (target == 0.0) {
    lp.set_bounds(column, 0.0, 0.0);
    return;
  }
  if (target >= lp.get_lb(column) && target <= lp.get_ub(column)) lp.set_bounds(column, target, target);
}

namespace {

// The inverse droops between the bounds at which the cost bends, ascending,
// with both bounds.
std::vector<double> breakpoints(double lower, double upper, const std::vector<double>& legal) {
  // Needs upper above 0, which droop_cost_segments checks first.
  const double smallest = 1.0 / upper;
  const bool finite = lower > kTiny;
  const double largest = finite ? 1.0 / lower : 0.0;
  std::vector<double> points;
  if (!legal.empty()) {
    for (const double v : legal) {
      if (v > kTiny && v - smallest > kTiny && (!finite || largest - v > kTiny)) points.push_back(1.0 / v);
    }
  } else {
    double x = kLargestWalkedDroop;
    if (finite) {
      x = std::floor(largest);
      // A whole largest droop is already the lower bound's own point, so the walk starts one below
      // it. Bounds 0.125 and 0.5 walk 7 down to 3, since 8 and 2 come from the bounds.
      if (std::fabs(largest - std::round(largest)) <= kTiny) x = std::round(largest) - 1.0;
      x = std::min(x, static_cast<double>(kLargestWalkedDroop));
    }
    for (; x - smallest >= kTiny; x -= 1.0) points.push_back(1.0 / x);
  }
  points.push_back(lower);
  points.push_back(upper);
  std::sort(points.begin(), points.end());
  return points;
}

}  // namespace

std::vector<Segment> droop_cost_segments(double lower, double upper, const std::vector<double>& legal, double c0,
                                         double exponent, double ref) {
  std::vector<Segment> segments;
  if (std::fabs(upper - lower) <= kTiny || upper <= 0.0) return segments;
  const std::vector<double> b = breakpoints(lower, upper, legal);
  const double scale = c0 * std::pow(ref, exponent - 1.0);
  double previous = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double width = b[i] - previous;
    // A segment of width 0 has no slope (0/0) and adds nothing.
    if (width > 0.0) {
      const double slope = (scale * std::pow(b[i], exponent) - scale * std::pow(previous, exponent)) / width;
      // The widths add up to upper. With c0 = 10, exponent 2, ref 1, bounds 0 and 0.5 and a listed
      // droop of 4, the slopes are 2.5 and 7.5, at indices 1 and 2; index 0 has no width.
      segments.push_back({static_cast<int>(i), width, slope});
    }
    previous = b[i];
  }
  return segments;
}

}  // namespace unit_reserve
