#include "objects/generator/unit_reserve_mechanisms.h"

#include <algorithm>
#include <cmath>

#include "core/tarq_core_exception.h"
#include "records/reserve/reserve_type_names.h"

namespace unit_reserve {

void commitment_term(LpBuilder& lp, int row, int commitment, double a) {
  if (commitment >= 0) {
    if (a != 0.0) lp.add_element(row, commitment, a);
  } else {
    lp.add_to_rhs(row, -a);
  }
}

void max_row(LpBuilder& lp, int row, int delivery, int contribution, double m) {
  lp.set_sense(row, 'L');
  lp.add_element(row, delivery, 1.0);
  lp.add_element(row, contribution, -m);
}

void ramping_row(LpBuilder& lp, int row, int decrease, int increase, int now, int before) {
  lp.set_sense(row, 'E');
  lp.add_element(row, decrease, 1.0);
  lp.add_element(row, increase, -1.0);
  lp.add_element(row, now, 1.0);
  lp.add_element(row, before, -1.0);
}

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
  const bool finite_max = dmax > kTiny && dmax < kInfinite;
  if (finite_max && dmin <= kTiny) {
    throw TarqCoreException("{:s} has a minimum droop of {:g} with a maximum droop of {:g} for reserve type {:s}: "
                            "the smallest droop must be above 1e-6 when the largest is finite",
                            unit, dmin, dmax, reserve_type_name(k));
  }
  return {finite_max ? 1.0 / dmax : 0.0, dmin > kTiny ? 1.0 / dmin : 0.0};
}

namespace {

// The listed droop within 1e-6 of r, else the largest below r (the first of
// equals); 0 when there is none.
double listed_droop(double r, const std::vector<double>& legal) {
  for (const double v : legal) {
    if (v > kTiny && std::fabs(v - r) <= kTiny) return v;
  }
  double best = 0.0;
  for (const double v : legal) {
    if (v > kTiny && v < r && v > best) best = v;
  }
  return best;
}

}  // namespace

double discrete_droop_target(double r, double limit, const std::vector<double>& legal) {
  constexpr double kFree = -1.0;
  if (r - limit >= kTiny) return kFree;
  if (r < kTiny) return limit == kNotGiven ? 0.0 : kFree;
  double d = 0.0;
  if (legal.empty()) {
    d = std::floor(r);
    if (r - d >= 1.0 - kTiny) d += 1.0;
  } else {
    d = listed_droop(r, legal);
    if (d <= 0.0) return kFree;
  }
  return d > kTiny ? 1.0 / d : 1e6;
}

namespace {

// The inverse droops between the bounds at which the cost bends, ascending,
// with both bounds.
std::vector<double> breakpoints(double lower, double upper, const std::vector<double>& legal) {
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
      segments.push_back({static_cast<int>(i), width, slope});
    }
    previous = b[i];
  }
  return segments;
}

}  // namespace unit_reserve
