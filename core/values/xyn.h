// XYN: a family of curves told apart by their reference values (turbine
// efficiency curves for several head levels), evaluated between the two
// curves that enclose a reference value. Curves stay in the order they were
// added; copies are deep.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/values/xy.h"

class XYN {
 public:
  // Room for `capacity` curves, none held.
  explicit XYN(int32_t capacity = 0);
  XYN(const XYN& other);
  XYN& operator=(const XYN& other);
  XYN(XYN&&) noexcept = default;
  XYN& operator=(XYN&&) noexcept = default;
  ~XYN() = default;

  // Appends the curve and takes it over; an empty pointer throws.
  void add(std::unique_ptr<XY> curve);
  bool empty() const { return curves_.empty(); }
  int32_t size() const { return static_cast<int32_t>(curves_.size()); }
  const XY& curve(int32_t i) const { return *curves_[i]; }
  XY& curve(int32_t i) { return *curves_[i]; }

  // The curve whose reference is nearest to r from above (reference >= r)
  // or from below (reference <= r); of curves at equal distance the later
  // one wins; none when no curve lies within 1e20 on that side.
  const XY* nearest_at_or_above(double r) const;
  const XY* nearest_at_or_below(double r) const;
  // The nearest curve at or below r, else the nearest at or above; throws
  // when neither exists (no curves, or r not a number).
  const XY& nearest_either_side(double r) const;
  // The curves around reference r as (upper, lower): lower is the nearest at
  // or below r, upper the nearest at or above. When only the upper exists it
  // is returned as the lower and the upper is none; when both are the same
  // curve the upper is none.
  std::pair<const XY*, const XY*> curves_around(double r) const;
  double min_ref_value() const;
  double max_ref_value() const;
  // Smallest or largest x at reference r, linear in the reference between
  // the two enclosing curves.
  double xmin_at_ref(double r) const;
  double xmax_at_ref(double r) const;
  // y at (x, r): each enclosing curve is read at x mapped onto it (by the
  // affinity law, or by the relative position within the x range), by spline
  // or linearly without extrapolation; the two values are blended linearly
  // in r. A reference beyond all curves uses the nearest curve alone.
  double y_at(bool affine, bool spline, double x, double r) const;

 private:
  template <typename Extreme>
  double extreme_at_ref(double r, Extreme extreme) const;

  std::vector<std::unique_ptr<XY>> curves_;
};
