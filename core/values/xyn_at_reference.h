// XYNAtReference: a family of curves (XYN) read at one reference value, with
// the enclosing curves, their x ranges and the blend weights found once for
// many reads at that reference (the discharges a Newton iteration tries at
// one head). Reads give the values of XYN::y_at and XYN::xmax_at_ref at the
// reference bit for bit: the same operations on the same operands, only
// those that do not depend on x are done once. The family must outlive the
// view and stay unchanged while the view is used.
#pragma once

#include <cmath>

#include "core/values/xy.h"
#include "core/values/xyn.h"

// A value of two distinct enclosing curves at reference r, linear in the
// reference between them; curves of (nearly) one reference give the lower
// one's value. Inline: it runs once or twice per view, in the innermost
// loops of the plants' physics.
inline double blend_in_reference(const XY& below, double at_below, const XY& above, double at_above, double r) {
  if (std::fabs(above.reference_value() - below.reference_value()) < 1e-6) return at_below;
  return at_below + (at_above - at_below) * (r - below.reference_value()) /
                        (above.reference_value() - below.reference_value());
}

// What `extreme` gives of the curves read at one reference r: of the one
// curve, or of the two blended in the reference (the x range at r).
template <typename Extreme>
double extreme_of_curves(const XY& below, const XY* above, double r, Extreme extreme) {
  if (above == nullptr) return extreme(below);
  return blend_in_reference(below, extreme(below), *above, extreme(*above), r);
}

class XYNAtReference {
 public:
  // Throws as XYN::y_at does when no curve lies around r.
  XYNAtReference(const XYN& family, bool affine, double r);
  // The view at another reference. Strictly between the two curves of this
  // view the search would find them again: it is skipped and their x ranges
  // are kept; anywhere else the curves are searched anew.
  XYNAtReference at(double r) const;
  double y_at(bool spline, double x) const;
  double xmax() const;

 private:
  // The x ranges of the two curves read.
  struct Ranges {
    double below_min = 0.0;
    double below_max = 0.0;
    double above_min = 0.0;
    double above_max = 0.0;
  };

  XYNAtReference(const XYN& family, const XY* upper, const XY* lower, bool affine, double r, const Ranges* known);

  const XYN* family_;
  const XY* below_;  // the curve read when only one is
  const XY* above_;  // none when a single curve is read
  bool affine_;
  double r_;
  // Affinity law: x * root maps x onto a curve; 0 where the law does not
  // apply (XY::affine_x then throws on the read).
  double below_root_ = 0.0;
  double above_root_ = 0.0;
  // Without the affinity law: the curves' x ranges and the range at r.
  Ranges ranges_;
  double below_span_ = 0.0;
  double above_span_ = 0.0;
  double low_ = 0.0;
  double width_ = 0.0;
  // r - below reference and above reference - below reference.
  double offset_ = 0.0;
  double distance_ = 0.0;
};
