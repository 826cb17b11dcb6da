// XYN: nearest-curve searches and their ties, reference extremes, and the
// evaluation between two curves (relative position, affinity law, spline)
// with clamping in x and no extrapolation in r.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/values/xyn.h"
#include "core/values/xyn_at_reference.h"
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
  // Either side: below first, else above; a reference that is no number lies
  // beside no curve.
  EXPECT_EQ(&family.nearest_either_side(6), &family.curve(1));
  EXPECT_EQ(&family.nearest_either_side(4), &family.curve(1));
  EXPECT_EQ(thrown_text([&] { (void)family.nearest_either_side(std::nan("")); }),
            "No XY curves found above or below ref value nan");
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

namespace {

// XYN's read at (x, r) written out the plain way, every step from scratch:
// the oracle the view's precomputed reads must equal bit for bit.
double straightforward_read(const XYN& family, bool affine, bool spline, double x, double r) {
  const XY* below = family.nearest_at_or_below(r);
  const XY* above = family.nearest_at_or_above(r);
  const auto value = [&](const XY& c, double at) { return spline ? c.spline_y_at(at) : c.y_at(false, at); };
  if (below == nullptr || above == nullptr || below == above) {
    const XY& only = below != nullptr ? *below : *above;
    return value(only, affine ? only.affine_x(false, x, r) : x);
  }
  double x_below = 0.0;
  double x_above = 0.0;
  if (affine) {
    x_below = below->affine_x(false, x, r);
    x_above = above->affine_x(false, x, r);
  } else {
    const double low = family.xmin_at_ref(r);
    const double width = family.xmax_at_ref(r) - low;
    const double p = width != 0.0 ? (x - low) / width : 0.0;
    x_below = below->xmin() + p * (below->xmax() - below->xmin());
    x_above = above->xmin() + p * (above->xmax() - above->xmin());
  }
  const double y_below = value(*below, x_below);
  const double y_above = value(*above, x_above);
  return y_below + (y_above - y_below) * (r - below->reference_value()) /
                       (above->reference_value() - below->reference_value());
}

// Turbine-like curves of different x ranges, a pair of equal references,
// one of references within 1e-6 and a curve of a nearly flat x range,
// spline coefficients on all.
XYN uneven_family() {
  XYN family;
  family.add(curve(25.0, {5.0, 14.0, 24.0}, {84.0, 93.0, 88.0}));
  family.add(curve(31.7, {4.1, 9.3, 15.2, 26.9}, {83.0, 90.5, 93.7, 87.1}));
  family.add(curve(35.0, {5.5, 14.5, 25.0}, {85.0, 94.0, 89.0}));
  family.add(curve(35.0, {6.0, 15.0, 25.5}, {85.5, 94.5, 89.5}));
  family.add(curve(35.0 + 5e-7, {6.5, 15.5, 26.0}, {86.0, 95.0, 90.0}));
  family.add(curve(48.0, {7.0, 7.0 + 1e-9}, {90.0, 91.0}));
  for (int32_t i = 0; i < family.size(); ++i) family.curve(i).compute_spline_coefficients();
  return family;
}

}  // namespace

// Every read of a view at r, repeated, and its x maximum against the plain
// computation, bit for bit.
void expect_view_reads_plainly(const XYN& family, const XYNAtReference& view, bool affine, double r) {
  const double discharges[] = {0.0, 3.2, 5.0, 9.81, 14.0, 17.77, 24.0, 26.3, 40.0};
  EXPECT_EQ(view.xmax(), family.xmax_at_ref(r)) << "r " << r;
  for (int repeat = 0; repeat < 2; ++repeat) {
    for (const bool spline : {false, true}) {
      for (const double x : discharges) {
        const double expected = straightforward_read(family, affine, spline, x, r);
        EXPECT_EQ(view.y_at(spline, x), expected) << "affine " << affine << " spline " << spline << " r " << r
                                                  << " x " << x;
        EXPECT_EQ(family.y_at(affine, spline, x, r), expected);
      }
    }
  }
}

// One view serves every read at its reference (a Newton iteration at one
// head), and a view moved from reference to reference (the candidates of a
// best point) keeps or searches its curves as a fresh one would: on both
// sides of every curve, at equal and nearly equal references, up and down
// the family, with and without the affinity law.
TEST(XYN, ViewAtReferenceReadsAsThePlainComputation) {
  const XYN family = uneven_family();
  std::vector<double> references = {20.0, 25.0,        25.0 + 1e-12, 26.1, 28.3, 31.7, 33.9, 34.99,
                                    35.0, 35.0 + 2e-7, 35.0 + 5e-7,  41.2, 47.9, 48.0, 60.0};
  for (const bool affine : {false, true}) {
    for (const double r : references) expect_view_reads_plainly(family, XYNAtReference(family, affine, r), affine, r);
    for (int direction = 0; direction < 2; ++direction) {
      XYNAtReference moved(family, affine, references.front());
      for (const double r : references) {
        moved = moved.at(r);
        expect_view_reads_plainly(family, moved, affine, r);
      }
      std::reverse(references.begin(), references.end());
    }
  }
}

TEST(XYN, ViewAtReferenceKeepsTheAffinityLawsErrorForTheRead) {
  const XYN family = two_levels();
  const XYNAtReference view(family, true, -1.0);  // built without complaint
  EXPECT_EQ(thrown_text([&] { view.y_at(false, 1.0); }),
            "Affine transformation is not possible for ref value -1.000000 on XY with ref value 10.000000");
  EXPECT_EQ(XYNAtReference(family, false, -1.0).y_at(false, 4.0), 4.0);  // without the law: the lowest curve
}
