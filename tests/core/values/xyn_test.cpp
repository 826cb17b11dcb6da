// XYN: nearest-curve searches and their ties, reference extremes, and the
// evaluation between two curves (relative position, affinity law, spline)
// with clamping in x and no extrapolation in r.
#include <gtest/gtest.h>

#include <string>

#include "core/values/xyn.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

std::unique_ptr<XY> curve(double ref, std::vector<double> x, std::vector<double> y) {
  return std::make_unique<XY>(x, y, -1, -1, ref);
}

// Two curves: at r = 10 x in [0, 10] with y = x; at r = 20 x in [0, 20]
// with y = 2x.
XYN two_levels() {
  XYN family(2);
  family.add(curve(10, {0, 10}, {0, 10}));
  family.add(curve(20, {0, 20}, {0, 40}));
  return family;
}

}  // namespace

TEST(XYN, AddRefusesNullAndCopiesDeeply) {
  XYN family;
  EXPECT_TRUE(family.empty());
  EXPECT_EQ(thrown_text([&] { family.add(nullptr); }), "Illegal to add null XY to XYN");
  family.add(curve(1, {0}, {1}));
  XYN copy(family);
  copy.curve(0).set_point(0, 5, 5);
  EXPECT_EQ(family.curve(0).x()[0], 0);
  EXPECT_EQ(copy.size(), 1);
}

TEST(XYN, NearestSearchesPreferTheLaterOfEqualReferences) {
  XYN family;
  family.add(curve(5, {0}, {1}));
  family.add(curve(5, {0}, {2}));
  family.add(curve(9, {0}, {3}));
  EXPECT_EQ(family.nearest_at_or_below(6), &family.curve(1));
  EXPECT_EQ(family.nearest_at_or_above(4), &family.curve(1));
  EXPECT_EQ(family.nearest_at_or_above(6), &family.curve(2));
  EXPECT_EQ(family.nearest_at_or_above(10), nullptr);
  EXPECT_EQ(family.nearest_at_or_below(4), nullptr);
  XYN far;
  far.add(curve(3e20, {0}, {1}));
  EXPECT_EQ(far.nearest_at_or_above(0), nullptr);  // beyond the 1e20 search distance
}

TEST(XYN, ReferenceExtremes) {
  XYN family;
  EXPECT_EQ(thrown_text([&] { family.min_ref_value(); }), "No XY curves found in XYN");
  EXPECT_EQ(thrown_text([&] { family.max_ref_value(); }), "No XY curves found in XYN");
  EXPECT_EQ(thrown_text([&] { family.xmin_at_ref(1); }), "No XY curves found above or below ref value 1.000000");
  EXPECT_EQ(thrown_text([&] { family.y_at(false, false, 1, 2.5); }),
            "No XY curves found above or below ref value 2.500000");
  family.add(curve(20, {0}, {0}));
  family.add(curve(10, {0}, {0}));
  EXPECT_EQ(family.min_ref_value(), 10);
  EXPECT_EQ(family.max_ref_value(), 20);
}

TEST(XYN, XRangeAtReference) {
  const XYN family = two_levels();
  EXPECT_DOUBLE_EQ(family.xmax_at_ref(15), 15);
  EXPECT_DOUBLE_EQ(family.xmax_at_ref(5), 10);   // below all: lowest curve
  EXPECT_DOUBLE_EQ(family.xmax_at_ref(25), 20);  // above all: highest curve
  XYN close;
  close.add(curve(10, {1, 5}, {0, 0}));
  close.add(curve(10 + 5e-7, {3, 5}, {0, 0}));
  EXPECT_DOUBLE_EQ(close.xmin_at_ref(10 + 2e-7), 1);  // references within 1e-6: the lower curve
}

TEST(XYN, ValueBetweenCurves) {
  const XYN family = two_levels();
  // At r = 15 the x range is [0, 15]; x = 7.5 lies half way, which is x = 5
  // on the lower curve (y 5) and x = 10 on the upper one (y 20).
  EXPECT_DOUBLE_EQ(family.y_at(false, false, 7.5, 15), 12.5);
  // A reference equal to one curve's uses that curve alone.
  EXPECT_DOUBLE_EQ(family.y_at(false, false, 5, 10), 5);
  // No extrapolation in r or in x.
  EXPECT_DOUBLE_EQ(family.y_at(false, false, 5, 0), 5);
  EXPECT_DOUBLE_EQ(family.y_at(false, false, 50, 30), 40);
  // Affinity law: x at r maps to x * sqrt(ref / r) on each curve.
  XYN affine;
  affine.add(curve(4, {0, 10}, {0, 10}));
  affine.add(curve(16, {0, 40}, {0, 40}));
  // r = 4: the lower curve alone, x unchanged.
  EXPECT_DOUBLE_EQ(affine.y_at(true, false, 3, 4), 3);
  // r = 9: x_below = 3 * sqrt(4/9) = 2, x_above = 3 * sqrt(16/9) = 4;
  // blended at (9 - 4) / 12.
  EXPECT_DOUBLE_EQ(affine.y_at(true, false, 3, 9), 2 + 2 * 5.0 / 12.0);
}

TEST(XYN, SplineEvaluation) {
  XYN family;
  auto c = curve(10, {0, 1, 2}, {0, 1, 0});
  c->compute_spline_coefficients();
  const double expected = c->spline_y_at(0.5);
  family.add(std::move(c));
  EXPECT_DOUBLE_EQ(family.y_at(false, true, 0.5, 10), expected);
  EXPECT_NE(family.y_at(false, true, 0.5, 10), family.y_at(false, false, 0.5, 10));
  // One curve serves every reference on either side of its own, up to the
  // search distance.
  EXPECT_DOUBLE_EQ(family.y_at(false, true, 0.5, 3), expected);
  EXPECT_DOUBLE_EQ(family.y_at(false, true, 0.5, 1e19), expected);
  EXPECT_EQ(thrown_text([&] { family.y_at(false, true, 0.5, 2e20); }),
            "No XY curves found above or below ref value 200000000000000000000.000000");
  EXPECT_EQ(thrown_text([&] { family.y_at(false, true, 0.5, -2e20); }),
            "No XY curves found above or below ref value -200000000000000000000.000000");
}
