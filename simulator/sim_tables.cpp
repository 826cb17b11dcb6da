/*
 * Samples curves at evenly spaced points, so that a lookup in the time loop finds its cell by a
 * multiplication instead of a search. The one-dimensional table interpolates linearly between two
 * points, the two-dimensional one bilinearly between four, its rows being blended from the curves
 * of a family. Arguments outside the sampled range take the value at the edge. Points per unit and
 * spacing are kept as reciprocals of each other, both 0 where an axis has no extent.
 */
#include "simulator/sim_tables.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/tarq_core_exception.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"

namespace {

double reciprocal_or_zero(double value) { return value != 0.0 ? 1.0 / value : 0.0; }

// Number of points from low to high at about `step` apart: one for an empty
// range. A count that is negative or beyond 32 bits is refused before
// anything is allocated.
std::int32_t axis_points(double low, double high, double step) {
  if (high == low) return 1;
  const double intervals = (high - low) / step;
  // Written as a negated comparison so that NaN is refused too. The upper bound leaves room for
  // the 1 added below.
  if (!(intervals >= 0.0) || intervals >= 2147483646.0) throw std::bad_array_new_length();
  // The fraction is cut off and the spacing is later derived from the count, so the last point
  // still falls on the upper end: 0 to 10 at step 3 gives 4 points, 3.33 apart.
  return static_cast<std::int32_t>(intervals) + 1;
}

double per_unit(std::int32_t count, double low, double high) {
  return high != low ? (count - 1) / (high - low) : 0.0;
}

// Cell index of a clamped argument along one axis, kept inside [0, count - 2]
// also where rounding would place it on the last point. Sets `a` to the
// clamped argument.
std::int32_t cell_of(double& a, double first, double spacing, double per_unit, std::int32_t count) {
  // The clamped value goes back to the caller, whose weights would otherwise extrapolate outside
  // the cell.
  a = std::max(first, a);
  const double last = first + (count - 1) * spacing;
  if (a >= last) {
    a = last;
    return count - 2;
  }
  // With first 0, spacing 2 and 5 points, 5 gives 2.5 and so cell 2; 8 or more was already put in
  // cell 3, the last.
  const auto k = static_cast<std::int32_t>((a - first) * per_unit);
  return std::clamp(k, 0, count - 2);
}

}  // namespace

SimTable1D SimTable1D::from_curve(const XY& curve, std::int32_t count) {
  if (count < 0) throw std::bad_array_new_length();
  const double low = curve.xmin();
  const double high = curve.xmax();
  SimTable1D table;
  table.count = count;
  table.first = low;
  table.values.assign(static_cast<std::size_t>(count), 0.0);
  if (low == high) {
    std::fill(table.values.begin(), table.values.end(), curve.y().front());
    return table;
  }
  table.points_per_unit = per_unit(count, low, high);
  table.spacing = reciprocal_or_zero(table.points_per_unit);
  double x = table.first;
  for (double& value : table.values) {
    value = curve.y_at(false, x);
    x += table.spacing;
  }
  return table;
}

SimTable1D SimTable1D::from_curve_over(const XY& curve, std::int32_t count, double low, double high) {
  if (count < 0) throw std::bad_array_new_length();
  // The table covers the curve and the requested range together, so it may reach past the curve's
  // own ends.
  const double lo = std::min(curve.xmin(), low);
  const double hi = std::max(curve.xmax(), high);
  SimTable1D table;
  table.count = count;
  table.first = lo;
  table.values.assign(static_cast<std::size_t>(count), 0.0);
  if (lo != hi) {
    table.points_per_unit = per_unit(count, lo, hi);
    table.spacing = reciprocal_or_zero(table.points_per_unit);
  }
  // A single point has no slope to follow, so its value holds over the whole range.
  if (lo == hi || curve.point_count() == 1) {
    std::fill(table.values.begin(), table.values.end(), curve.y().front());
    return table;
  }
  double x = table.first;
  for (double& value : table.values) {
    value = curve.y_at(true, x);
    x += table.spacing;
  }
  return table;
}

double SimTable1D::value(double x) const {
  if (count <= 0 || values.empty()) throw TarqCoreException("Trying to interpolate an empty vector in the simulator");
  const double u = (x - first) * points_per_unit;
  // The negated test sends NaN to the first value as well, before the cast to an index.
  if (!(u >= 0.0)) return values.front();
  if (u >= count - 1) return values.back();
  const auto k = static_cast<std::size_t>(u);
  // With first 0 and spacing 2, x = 5 lies in cell 2, which starts at 4, and takes half of the
  // step to the next value.
  return values[k] + (x - (first + static_cast<double>(k) * spacing)) * (values[k + 1] - values[k]) * points_per_unit;
}

SimTable2D SimTable2D::from_curves(const XYN& curves, double row_low, double row_high, double column_low,
                                   double column_high, double row_step, double column_step) {
  SimTable2D table;
  table.rows = axis_points(row_low, row_high, row_step);
  table.columns = axis_points(column_low, column_high, column_step);
  table.row_first = row_low;
  table.rows_per_unit = per_unit(table.rows, row_low, row_high);
  table.row_spacing = reciprocal_or_zero(table.rows_per_unit);
  table.column_first = column_low;
  table.columns_per_unit = per_unit(table.columns, column_low, column_high);
  table.column_spacing = reciprocal_or_zero(table.columns_per_unit);
  table.values.assign(static_cast<std::size_t>(table.rows),
                      std::vector<double>(static_cast<std::size_t>(table.columns), 0.0));
  double r = row_low;
  for (std::vector<double>& row : table.values) {
    const XY* below = curves.nearest_at_or_below(r);
    const XY* above = curves.nearest_at_or_above(r);
    if (below == nullptr && above == nullptr) {
      throw TarqCoreException("XYN does not have any curves above or below {:f}", r);
    }
    double w_above = 0.0;
    double w_below = 0.0;
    // Exactly on a curve, or with none below, one curve gets the full weight, so the family is not
    // extrapolated past its first or last curve.
    if (below == above || below == nullptr) {
      w_above = 1.0;
    } else if (above == nullptr || above->reference_value() == below->reference_value()) {
      w_below = 1.0;
    } else {
      // Between curves at 10 and 20, r = 13 weighs the upper by 0.3 and the lower by 0.7.
      w_above = (r - below->reference_value()) / (above->reference_value() - below->reference_value());
      w_below = 1.0 - w_above;
    }
    double x = column_low;
    for (double& value : row) {
      // A missing curve has weight 0, so these tests also keep the null pointer from being used.
      if (w_above != 0.0) value += w_above * above->y_at(true, x);
      if (w_below != 0.0) value += w_below * below->y_at(true, x);
      x += table.column_spacing;
    }
    r += table.row_spacing;
  }
  return table;
}

double SimTable2D::value(double r, double c) const {
  // An axis of empty range is built with one point, and it is refused only here, at the lookup.
  if (rows <= 1 || columns <= 1 || values.empty()) {
    throw TarqCoreException(
        "Trying to interpolate a matrix of dimension {:d}x{:d} in the simulator, must be at least 2x2", rows, columns);
  }
  double a = r;
  double b = c;
  const std::int32_t i = cell_of(a, row_first, row_spacing, rows_per_unit, rows);
  const std::int32_t j = cell_of(b, column_first, column_spacing, columns_per_unit, columns);
  const double lo1 = row_first + i * row_spacing;
  const double hi1 = row_first + (i + 1) * row_spacing;
  const double lo2 = column_first + j * column_spacing;
  const double hi2 = column_first + (j + 1) * column_spacing;
  const std::vector<double>& v0 = values[static_cast<std::size_t>(i)];
  const std::vector<double>& v1 = values[static_cast<std::size_t>(i) + 1];
  const auto jj = static_cast<std::size_t>(j);
  // Each corner is weighted by the distances to the opposite sides, and the two factors at the end
  // divide by the cell's area. In a cell of 2 by 4, a point 0.5 and 1 from its lower sides gives
  // weights 0.5625, 0.1875, 0.1875 and 0.0625, which sum to 1.
  return (v0[jj] * (hi1 - a) * (hi2 - b) + v0[jj + 1] * (hi1 - a) * (b - lo2) + v1[jj] * (a - lo1) * (hi2 - b) +
          v1[jj + 1] * (a - lo1) * (b - lo2)) *
         rows_per_unit * columns_per_unit;
}
