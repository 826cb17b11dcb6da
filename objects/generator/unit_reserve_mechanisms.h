// The reserve mechanisms generators and pumps share: the per-type series
// both keep under the same names, the ramping price and the fixing of a
// contribution column by the previous solve, and, over column and row
// numbers that each unit kind finds under its own kinds, terms on a
// commitment column, the minimum and maximum rows of a delivery with its
// contribution column, reserve ramping, the FCR limit rows, and the inverse
// droop with its discrete fix and convex cost segments.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/values/not_given.h"
#include "lp/lp_build.h"
#include "records/generator/reserve_unit.h"

class tarq_plant;
class tarq_sys;

namespace unit_reserve {

inline constexpr double kTiny = 1e-6;
// The whole-droop walk of the cost segments starts at this droop at most,
// so that no finite largest droop (or a large one) walks at most this many
// breakpoints.
inline constexpr int kLargestWalkedDroop = 20;

// The series of reserve type k a unit keeps: delivery cost, minimum,
// maximum and the delivery of the previous solve.
struct TypeSeries {
  const TimeSeries* cost;
  const TimeSeries* minimum;
  const TimeSeries* maximum;
  const TimeSeries* delivery;
};
TypeSeries type_series(const tarq_reserve_unit& unit, int k);

// The price per MW of changing a delivery of type k between steps: the
// unit's "reserve_ramping_cost_up" (up types) or "_down" where given, else
// the type family's setting, else the unit kind's own global price
// (`kind_price`: "gen_reserve_ramping_cost" or "pump_reserve_ramping_cost").
// 0 or 1e40 means no ramping rows.
double ramping_cost(const tarq_sys& system, const tarq_reserve_unit& unit, int k, int t, int s, double kind_price);

// How the previous solve fixes a continuous contribution column in the
// incremental description: not at all with "universal_mip" 0 (or -1 and a
// plant "mip_flag" below 1 at the step); else to 0 for a previous delivery
// below 0.001 and to 1 from there on.
enum class ContributionFix { kNone, kOff, kOn };
ContributionFix contribution_fix(const tarq_sys& system, const tarq_plant& plant, int t, int s, double previous);
void apply_fix(LpBuilder& lp, int column, ContributionFix fix);

// a x c in the row; without a commitment column (c = -1) the term is a
// constant and moves to the right-hand side as -a.
void commitment_term(LpBuilder& lp, int row, int commitment, double a);

// Maximum: delivery - m x contribution <= 0 in `row`.
void max_row(LpBuilder& lp, int row, int delivery, int contribution, double m);
// Minimum: delivery - m x contribution >= 0 in `min_row`, with the penalty
// column (made by `penalty` when asked) when the contribution is not binary
// and fixed to contribute; then, unless `upper_row` is -1, delivery -
// upper x contribution <= 0 there.
template <typename MakePenalty>
void min_rows(LpBuilder& lp, int min_row, int upper_row, int delivery, int contribution, double m, double upper,
              bool binary, MakePenalty penalty);

// The delivery change between two steps: up - down + now - before = 0.
void ramping_row(LpBuilder& lp, int row, int decrease, int increase, int now, int before);

// The FCR capacity of a delivery: F <= capacity x I (the droop row), F <=
// commitment_cap x M, delivery <= F.
struct FcrLimit {
  int droop_row;
  int commitment_row;
  int delivery_row;
  int limit;          // F
  int delivery;       // D_k
  int inverse_droop;  // I
  int on_off;         // M
};
void fcr_limit_rows(LpBuilder& lp, const FcrLimit& rows, double droop_capacity, double commitment_cap);

// The bounds of an inverse droop between droops dmin and dmax: [1/dmax,
// 1/dmin], 0 for a maximum that is not finite and a minimum at or below
// 1e-6. A minimum at or below 1e-6 with a finite maximum would give a lower
// bound above the upper one: throws TarqCoreException naming the unit, the
// reserve type and both droops.
struct Bounds {
  double lower;
  double upper;
};
Bounds inverse_droop_bounds(std::string_view unit, int k, double dmin, double dmax);

// The droop the previous solve's droop r snaps to: r at or above the
// discretisation limit by 1e-6 stays free (nothing); r below 1e-6 fixes the
// inverse droop to 0 only with the limit 1e40; else the listed value within
// 1e-6 of r, or the largest listed one below r (none: free), or without a
// list r rounded down (up within 1e-6 of the next integer). Returns the
// inverse-droop target, or a negative value to leave the column free.
double discrete_droop_target(double r, double limit, const std::vector<double>& legal);
// Sets an inverse droop column to a target of discrete_droop_target: a
// negative target leaves it free, 0 fixes it to 0, any other target fixes
// it only when it lies within the column's bounds.
void fix_inverse_droop(LpBuilder& lp, int column, double target);

// The convex cost segments of an inverse droop in [lower, upper] with cost
// c0: breakpoints at the inverse of the listed droops strictly inside the
// range, or without a list of the whole droops walked down from the largest
// (at most kLargestWalkedDroop), then the bounds; segment i runs from
// breakpoint i - 1 (0 for the first) to i with slope (scale b_i^e - scale
// b_(i-1)^e) / width, scale = c0 x ref^(e - 1). A segment of width 0 is not
// made. Empty when the range is a point.
struct Segment {
  int index;  // position of its breakpoint in the ascending list
  double width;
  double slope;
};
std::vector<Segment> droop_cost_segments(double lower, double upper, const std::vector<double>& legal, double c0,
                                         double exponent, double ref);

// Moves the cost of inverse droop column I onto its convex segments (see
// droop_cost_segments): the row made by `make_row` reads I - sum of the
// segments = 0 ('E'); `make_segment(index)` makes the column of a segment.
// Nothing when the range is a point.
template <typename MakeRow, typename MakeSegment>
void droop_segment_columns(LpBuilder& lp, int column, const std::vector<double>& legal, double exponent, double ref,
                           MakeRow make_row, MakeSegment make_segment);

// The spinning-reserve rows of a unit at a step: on each side whose limit
// ("spinning_reserve_up_max" or "_down_max") is given, the unit's deliveries
// of FCR_N, FCR_D and FRR of that direction (RR never spins) summed in the
// row `row_for(direction, limit)` gives, which holds them at most at the
// limit. Nothing on a side without deliveries. `Step` gives `given` and
// `delivery` for the unit kind.
template <typename Step, typename RowFor>
void spinning_rows(Step& step, const tarq_reserve_unit& unit, RowFor row_for);

// ---- template definitions ----

template <typename Step, typename RowFor>
void spinning_rows(Step& step, const tarq_reserve_unit& unit, RowFor row_for) {
  struct Side {
    const TimeSeries* limit;
    std::array<int, 3> types;
    int direction;
  };
  const std::array<Side, 2> sides{{{unit.spinning_reserve_up_max.get(), {0, 2, 4}, kLpUp},
                                   {unit.spinning_reserve_down_max.get(), {1, 3, 5}, kLpDown}}};
  for (const Side& side : sides) {
    double limit = 0.0;
    if (!step.given(side.limit, &limit)) continue;
    std::vector<int> deliveries;
    for (const int k : side.types) {
      if (const int d = step.delivery(k); d >= 0) deliveries.push_back(d);
    }
    if (deliveries.empty()) continue;
    const int row = row_for(side.direction, limit);
    for (const int d : deliveries) step.lp.add_element(row, d, 1.0);
  }
}

template <typename MakePenalty>
void min_rows(LpBuilder& lp, int min_row, int upper_row, int delivery, int contribution, double m, double upper,
              bool binary, MakePenalty penalty) {
  lp.set_sense(min_row, 'G');
  lp.add_element(min_row, delivery, 1.0);
  lp.add_element(min_row, contribution, -m);
  // A contribution fixed to 1 by the previous solve must not make the
  // program infeasible when the delivery cannot reach the minimum.
  if (!binary && lp.get_lb(contribution) > 0.0) lp.add_element(min_row, penalty(), 1.0);
  if (upper_row < 0) return;
  lp.set_sense(upper_row, 'L');
  lp.add_element(upper_row, delivery, 1.0);
  lp.add_element(upper_row, contribution, -upper);
}

template <typename MakeRow, typename MakeSegment>
void droop_segment_columns(LpBuilder& lp, int column, const std::vector<double>& legal, double exponent, double ref,
                           MakeRow make_row, MakeSegment make_segment) {
  const std::vector<Segment> segments =
      droop_cost_segments(lp.get_lb(column), lp.get_ub(column), legal, lp.get_cost(column), exponent, ref);
  if (segments.empty()) return;
  lp.set_cost(column, 0.0);
  const int row = make_row();
  lp.set_sense(row, 'E');
  lp.add_element(row, column, 1.0);
  for (const Segment& segment : segments) {
    const int s = make_segment(segment.index);
    lp.set_column(s, segment.slope, segment.width, 0.0);
    lp.add_element(row, s, -1.0);
  }
}

}  // namespace unit_reserve

