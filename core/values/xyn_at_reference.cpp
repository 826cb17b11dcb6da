#include "core/values/xyn_at_reference.h"

#include <cmath>
#include <utility>

#include "core/tarq_core_exception.h"

namespace {

// Curve searches reach this far (as XYN's own searches do).
constexpr double kSearchDistance = 1e20;

double curve_value(const XY& curve, bool spline, double x) {
  return spline ? curve.spline_y_at(x) : curve.y_at(false, x);
}

// The root XY::affine_x multiplies by, or 0 where it throws instead.
double affine_root(const XY& curve, double r) {
  if (r <= 0.0 || curve.reference_value() <= 0.0) return 0.0;
  return std::sqrt(curve.reference_value() / r);
}

// x mapped onto a curve: by the affinity law (x * root, or XY::affine_x's
// error where the law does not apply), or to relative position p within
// the curve's x range [min, min + span].
double x_on(bool affine, double r, const XY& curve, double root, double min, double span, double p, double x) {
  if (affine) return root != 0.0 ? x * root : curve.affine_x(false, x, r);
  return min + p * span;
}

}  // namespace

XYNAtReference::XYNAtReference(const XYN& family, bool affine, double r)
    : XYNAtReference(family, nullptr, nullptr, affine, r, nullptr) {}

// The curves as XYN::curves_around gives them, searched here when both are
// none; the x ranges when they are known.
XYNAtReference::XYNAtReference(const XYN& family, const XY* upper, const XY* lower, bool affine, double r,
                               const Ranges* known)
    : family_(&family), affine_(affine), r_(r) {
  if (lower == nullptr) std::tie(upper, lower) = family.curves_around(r);
  if (lower == nullptr) throw TarqCoreException("No XY curves found above or below ref value {:f}", r);
  below_ = lower;
  above_ = upper;
  if (affine_) below_root_ = affine_root(*below_, r);
  if (above_ == nullptr) return;
  offset_ = r - below_->reference_value();
  distance_ = above_->reference_value() - below_->reference_value();
  if (affine_) {
    above_root_ = affine_root(*above_, r);
    return;
  }
  // Relative position within the x range at r; a range of zero width
  // places x at the start instead of dividing by zero. The range at r is
  // that of the two curves found (what XYN::xmin_at_ref and xmax_at_ref
  // would find again).
  ranges_ = known != nullptr ? *known : Ranges{below_->xmin(), below_->xmax(), above_->xmin(), above_->xmax()};
  low_ = blend_in_reference(*below_, ranges_.below_min, *above_, ranges_.above_min, r);
  width_ = blend_in_reference(*below_, ranges_.below_max, *above_, ranges_.above_max, r) - low_;
  below_span_ = ranges_.below_max - ranges_.below_min;
  above_span_ = ranges_.above_max - ranges_.above_min;
}

XYNAtReference XYNAtReference::at(double r) const {
  // Between two distinct curves no other curve lies (it would have been
  // nearer), so every reference strictly between theirs finds the same two;
  // the distance check keeps the search's limit.
  const bool between = above_ != nullptr && below_->reference_value() < r && r < above_->reference_value() &&
                       distance_ <= kSearchDistance;
  if (between) return XYNAtReference(*family_, above_, below_, affine_, r, affine_ ? nullptr : &ranges_);
  return XYNAtReference(*family_, affine_, r);
}

double XYNAtReference::y_at(bool spline, double x) const {
  if (above_ == nullptr) {
    const double on = affine_ ? x_on(true, r_, *below_, below_root_, 0.0, 0.0, 0.0, x) : x;
    return curve_value(*below_, spline, on);
  }
  const double p = !affine_ && width_ != 0.0 ? (x - low_) / width_ : 0.0;
  const double y_below =
      curve_value(*below_, spline, x_on(affine_, r_, *below_, below_root_, ranges_.below_min, below_span_, p, x));
  const double y_above =
      curve_value(*above_, spline, x_on(affine_, r_, *above_, above_root_, ranges_.above_min, above_span_, p, x));
  return y_below + (y_above - y_below) * offset_ / distance_;
}

double XYNAtReference::xmax() const {
  return extreme_of_curves(*below_, above_, r_, [](const XY& c) { return c.xmax(); });
}
