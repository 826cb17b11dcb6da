/*
 * Keeps a family of curves and answers reads at a reference value. Searches by reference go
 * through one linear scan of the family, so insertion order matters only for ties. The pair that
 * curves_around makes of the scan result has its lower part set whenever a curve was found, and
 * the extreme reads test only that part before blending. Pointers and references handed out point
 * at curves the family owns.
 */
#include "core/values/xyn.h"

#include <algorithm>
#include <cmath>

#include "core/tarq_core_exception.h"
#include "core/values/xyn_at_reference.h"

namespace {

// Curve searches start from this distance: a curve further away is never
// found.
constexpr double kSearchDistance = 1e20;

struct Enclosing {
  const XY* below;
  const XY* above;
};

// The nearest curves at or below and at or above r, found in one pass over
// the family (curve reads search both sides every time).
Enclosing nearest_around(const XYN& family, double r) {
  Enclosing found{nullptr, nullptr};
  double below_distance = kSearchDistance;
  double above_distance = kSearchDistance;
  for (int32_t i = 0; i < family.size(); ++i) {
    const XY& c = family.curve(i);
    const double below = r - c.reference_value();
    // With references 10 and 20 and r = 14 the distances below are 4 and -6, so the first curve is
    // taken. A NaN r fails both this test and the one above, which leaves both sides none.
    if (below >= 0 && below <= below_distance) {
      found.below = &c;
      below_distance = below;
    }
    const double above = c.reference_value() - r;
    if (above >= 0 && above <= above_distance) {
      found.above = &c;
      above_distance = above;
    }
  }
  return found;
}

}  // namespace

XYN::XYN(int32_t capacity) {
  if (capacity > 0) curves_.reserve(capacity);
}

XYN::XYN(const XYN& other) {
  curves_.reserve(other.curves_.size());
  for (const auto& c : other.curves_) curves_.push_back(std::make_unique<XY>(*c));
}

XYN& XYN::operator=(const XYN& other) {
  // The copy is built in full before it is moved in, so a failed allocation leaves this family as
  // it was.
  if (this != &other) *this = XYN(other);
  return *this;
}

void XYN::add(std::unique_ptr<XY> curve) {
  // Copying, searching and the min/max scans dereference every entry without a check, so no null
  // may get in.
  if (!curve) throw TarqCoreException("Illegal to add null XY to XYN");
  curves_.push_back(std::move(curve));
}

const XY* XYN::nearest_at_or_above(double r) const { return nearest_around(*this, r).above; }

const XY* XYN::nearest_at_or_below(double r) const { return nearest_around(*this, r).below; }

std::pair<const XY*, const XY*> XYN::curves_around(double r) const {
  // For references 10 and 20: r = 5 gives (none, 10), r = 14 gives (20, 10), r = 20 gives (none,
  // 20) and r = 25 gives (none, 20).
  const auto [lower, upper] = nearest_around(*this, r);
  if (lower == nullptr) return {nullptr, upper};
  if (upper == lower) return {nullptr, lower};
  return {upper, lower};
}

const XY& XYN::nearest_either_side(double r) const {
  if (const XY* below = nearest_at_or_below(r)) return *below;
  if (const XY* above = nearest_at_or_above(r)) return *above;
  throw TarqCoreException("No XY curves found above or below ref value {:f}", r);
}

double XYN::min_ref_value() const {
  if (curves_.empty()) throw TarqCoreException("No XY curves found in XYN");
  double result = curves_[0]->reference_value();
  for (const auto& c : curves_) result = std::min(result, c->reference_value());
  return result;
}

double XYN::max_ref_value() const {
  if (curves_.empty()) throw TarqCoreException("No XY curves found in XYN");
  double result = curves_[0]->reference_value();
  for (const auto& c : curves_) result = std::max(result, c->reference_value());
  return result;
}

template <typename Extreme>
double XYN::extreme_at_ref(double r, Extreme extreme) const {
  const auto [upper, lower] = curves_around(r);
  if (lower == nullptr) throw TarqCoreException("No XY curves found above or below ref value {:f}", r);
  // If xmax is 100 at reference 10 and 200 at reference 20, r = 14 gives 100 + 100 * 4 / 10 = 140.
  return extreme_of_curves(*lower, upper, r, extreme);
}

double XYN::xmin_at_ref(double r) const {
  return extreme_at_ref(r, [](const XY& c) { return c.xmin(); });
}

double XYN::xmax_at_ref(double r) const {
  return extreme_at_ref(r, [](const XY& c) { return c.xmax(); });
}

double XYN::y_at(bool affine, bool spline, double x, double r) const {
  // The view lives for this one read, so the curve search is repeated on each call; for many reads
  // at one r, hold an XYNAtReference instead.
  return XYNAtReference(*this, affine, r).y_at(spline, x);
}
