// XY: a curve of (x, y) points with a reference value and unit codes,
// evaluated by piecewise-linear or natural cubic-spline interpolation.
//
// The reference value tells which member of a family a curve is (the head at
// which a turbine efficiency curve holds) and drives the interpolation between
// curves in XYN. Unit codes are those of the unit keyword table, -1 for none.
//
// x and y always have the same length; the point count is their length.
// Spline coefficients are empty until compute_spline_coefficients() fills
// them (one entry per interval: the coefficients of (x - x[k])^3, ^2, ^1 and
// ^0); changing points does not clear or recompute them unless an operation
// says so. The x range (xmin, xmax) is found once after the points change and
// kept: every change of x goes through a member of this class. Misuse throws TarqCoreException; spline_value() throws
// std::out_of_range and std::invalid_argument as documented there.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/values/unit_codes.h"

class XY {
 public:
  using SplineCoefficients = std::array<double, 4>;

  // No points, both unit codes -1.
  explicit XY(double reference_value = 0.0);
  // n points with x and y all 0.
  XY(int32_t point_count, int32_t x_unit, int32_t y_unit, double reference_value = 0.0);
  // Copies of both arrays; arrays of different lengths throw.
  XY(std::span<const double> x, std::span<const double> y, int32_t x_unit, int32_t y_unit,
     double reference_value = 0.0);
  XY(const std::vector<double>& x, const std::vector<double>& y, int32_t x_unit, int32_t y_unit,
     double reference_value = 0.0)
      : XY(std::span<const double>(x), std::span<const double>(y), x_unit, y_unit, reference_value) {}
  // One point per map entry in ascending x.
  XY(const std::map<double, double>& points, int32_t x_unit, int32_t y_unit);
  // One point per pair, in order.
  XY(const std::vector<std::pair<double, double>>& points, int32_t x_unit, int32_t y_unit);

  // ---- Fields ----
  double reference_value() const { return reference_value_; }
  void set_reference_value(double value) { reference_value_ = value; }
  int32_t x_unit() const { return x_unit_; }
  int32_t y_unit() const { return y_unit_; }
  int32_t point_count() const { return static_cast<int32_t>(x_.size()); }
  bool empty() const { return x_.empty(); }
  const std::vector<double>& x() const { return x_; }
  const std::vector<double>& y() const { return y_; }
  // Replaces every x by map(i, x) of point i, in order (map may read y()).
  template <typename Map>
  void transform_x(Map map);
  // Writable view of the y values; the length cannot change through it.
  std::span<double> y_values() { return y_; }
  const std::vector<SplineCoefficients>& spline_coefficients() const { return spline_; }
  bool has_spline_coefficients() const { return !spline_.empty(); }

  // ---- Changing points ----
  void set_units(int32_t x_unit, int32_t y_unit);
  // Sets point i; i at or beyond the point count throws.
  void set_point(int32_t i, double x, double y);
  // Overwrites all points in place; the arrays must match the point count.
  void assign_values(std::span<const double> x, std::span<const double> y);
  // Overwrites points start, start+1, ... up to the last point in place.
  void assign_values_from(int32_t start, std::span<const double> x, std::span<const double> y);
  // Replaces both vectors; a new length is allowed.
  void set_xy(std::span<const double> x, std::span<const double> y);
  void set_xy(const std::vector<double>& x, const std::vector<double>& y) {
    set_xy(std::span<const double>(x), std::span<const double>(y));
  }
  void set_xy(int32_t count, const double* x, const double* y);
  void set_xy(const double* x, int32_t x_count, const double* y, int32_t y_count);
  void add_point(double x, double y);
  // Cuts or extends both vectors to n points (new points 0).
  void resize(int32_t n);
  std::vector<std::pair<double, double>> points() const;

  // ---- Monotonic scans (axis 0: x, 1: y) ----
  // Each returns k+1 of the first consecutive pair (v[k], v[k+1]) that breaks
  // the property, or nothing when every pair keeps it.
  std::optional<int32_t> find_not_strictly_increasing(int axis) const;
  std::optional<int32_t> find_decreasing(int axis) const;
  std::optional<int32_t> find_not_strictly_decreasing(int axis) const;
  std::optional<int32_t> find_increasing(int axis) const;

  // ---- Queries ----
  // The smallest and largest x (the values std::min_element and
  // std::max_element find), kept from their last change.
  double xmin() const;
  double xmax() const;
  double ymin() const;
  double ymax() const;
  // Index of the first point with the largest y.
  int32_t ymax_index() const;

  // Linear interpolation of y at x. Outside the x range the end values are
  // held, or with `extrapolate` the end segments are extended. A vertical
  // step (repeated x) gives the y of its upper point. Allocates nothing.
  double y_at(bool extrapolate, double x) const;
  // The same with the roles of x and y exchanged; expects increasing y.
  double x_at(bool extrapolate, double y) const;

  // Affinity law: maps x given at reference r onto this curve's reference
  // (x * sqrt(ref / r)); `inverse` maps the other way.
  double affine_x(bool inverse, double x, double r) const;

  // ---- Natural cubic spline ----
  void compute_spline_coefficients();
  // Value of the spline of interval k at x (x within the interval).
  double spline_value(int32_t k, double x) const;
  // Spline value at x, linear outside the points; 0 without coefficients.
  double spline_y_at(double x) const;

  // ---- Reshaping ----
  // Drops points until the curve is concave (mode 1, upper hull) or convex
  // (mode 0, lower hull); returns the number of points dropped.
  int32_t make_concave(int mode);
  // A new curve without the points that repeat the previous kept y.
  XY without_flat_points() const;
  // Adds another curve read as a step function onto this one (also read as a
  // step function), on the union of both x sets.
  void add_step_curve(const XY* other);

 private:
  const std::vector<double>& axis_values(int axis) const { return axis == 0 ? x_ : y_; }
  // Marks the kept x range stale; the next xmin or xmax finds it again.
  void x_changed() { x_range_known_ = false; }
  void find_x_range() const;

  double reference_value_ = 0.0;
  int32_t x_unit_ = unit::NONE;
  int32_t y_unit_ = unit::NONE;
  std::vector<double> x_;
  std::vector<double> y_;
  std::vector<SplineCoefficients> spline_;
  // The x range, a pure function of x_: found on the first query after a
  // change (curves are read in the innermost loops of the plants' physics).
  mutable bool x_range_known_ = false;
  mutable double x_low_ = 0.0;
  mutable double x_high_ = 0.0;
};

template <typename Map>
void XY::transform_x(Map map) {
  x_changed();
  for (std::size_t i = 0; i < x_.size(); ++i) x_[i] = map(i, x_[i]);
}
