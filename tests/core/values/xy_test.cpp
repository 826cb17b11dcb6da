// XY curves: construction and setters, interpolation (bisection and scan),
// affinity law, natural spline, hull, flat points, step-curve sum, errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/values/xy.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Units are -1 and the reference value is left to the constructor's default. Vectors of different
// sizes throw from here, which the size tests rely on.
XY curve(std::vector<double> x, std::vector<double> y) { return XY(x, y, -1, -1); }

}  // namespace

TEST(XYConstruction, FormsAndUnits) {
  XY empty(2.5);
  EXPECT_EQ(empty.point_count(), 0);
  EXPECT_EQ(empty.x_unit(), -1);
  EXPECT_EQ(empty.reference_value(), 2.5);

  // The count form makes that many points, all at zero, so x can be read before any setter has
  // run.
  XY zeros(3, 101, 108, 7.0);
  EXPECT_EQ(zeros.x(), std::vector<double>(3, 0.0));
  EXPECT_EQ(zeros.y_unit(), 108);
  EXPECT_EQ(zeros.reference_value(), 7.0);

  XY from_map(std::map<double, double>{{2, 20}, {1, 10}}, 1, 2);
  EXPECT_EQ(from_map.x(), (std::vector<double>{1, 2}));
  EXPECT_EQ(from_map.y(), (std::vector<double>{10, 20}));

  // Pairs stay in the order given, here with x falling from 3 to 1, whereas the map form above
  // comes out sorted by its keys.
  XY from_pairs(std::vector<std::pair<double, double>>{{3, 30}, {1, 10}}, 1, 2);
  EXPECT_EQ(from_pairs.points(), (std::vector<std::pair<double, double>>{{3, 30}, {1, 10}}));
  EXPECT_EQ(from_pairs.reference_value(), 0.0);
}

TEST(XYChangingPoints, SizeRulesAndTexts) {
  EXPECT_EQ(thrown_text([] { curve({1, 2}, {1}); }), "Input x and y vectors must have the same size");

  XY c = curve({0, 1, 2}, {0, 1, 2});
  // Index 3 is one past the last of three points: set_point overwrites and never appends.
  EXPECT_EQ(thrown_text([&] { c.set_point(3, 0, 0); }), "Unable to set value beyond vector sizes");
  EXPECT_EQ(thrown_text([&] { c.assign_values(std::vector<double>{1, 2}, std::vector<double>{1}); }),
            "Input x and y vectors must have the same size");
  // The two inputs agree with each other but not with the three points held: assign_values keeps
  // the point count, and only set_xy may change it.
  EXPECT_EQ(thrown_text([&] { c.assign_values(std::vector<double>{1, 2}, std::vector<double>{1, 2}); }),
            "Input vectors and existing vectors must have the same size");
  // The empty inputs match in size, so it is the start index, 4 on a curve of three points, that
  // is refused.
  EXPECT_EQ(thrown_text([&] { c.assign_values_from(4, std::vector<double>{}, std::vector<double>{}); }),
            "Start index out of range");
  // The values must fill the tail exactly: from index 1 that is 3 - 1 = 2 points, and one is
  // given.
  EXPECT_EQ(thrown_text([&] { c.assign_values_from(1, std::vector<double>{5}, std::vector<double>{6}); }),
            "Span size must be internal size - start_index");
  EXPECT_EQ(thrown_text([&] { c.set_xy(std::vector<double>{1}, std::vector<double>{}); }),
            "Input x and y vectors must have the same size");
  EXPECT_EQ(c.x(), (std::vector<double>{0, 1, 2}));  // unchanged by the refusals

  c.assign_values_from(1, std::vector<double>{5, 6}, std::vector<double>{7, 8});
  EXPECT_EQ(c.x(), (std::vector<double>{0, 5, 6}));
  EXPECT_EQ(c.y(), (std::vector<double>{0, 7, 8}));
  // The raw-array forms take either one count for both arrays or a count after each. Both replace
  // the whole curve, growing it to 4 points and then cutting it to 2.
  const double xs[] = {1, 2, 3, 4};
  const double ys[] = {5, 6, 7, 8};
  c.set_xy(4, xs, ys);
  EXPECT_EQ(c.point_count(), 4);
  c.set_xy(xs, 2, ys, 2);
  EXPECT_EQ(c.point_count(), 2);
  // The point that resize adds is (0, 0), so a curve with rising x may no longer be sorted
  // afterwards.
  c.resize(3);
  EXPECT_EQ(c.points().back(), (std::pair<double, double>{0, 0}));
}

TEST(XYQueries, MonotonicScans) {
  // The argument picks the vector, 0 for x and 1 for y, and the result is the index of the later
  // point of the first offending pair. In x, 1 to 1 breaks strict increase at index 2, and 1 to 0
  // is a decrease at index 3.
  XY c = curve({0, 1, 1, 0}, {3, 2, 2, 5});
  EXPECT_EQ(c.find_not_strictly_increasing(0), 2);
  EXPECT_EQ(c.find_decreasing(0), 3);
  EXPECT_EQ(c.find_not_strictly_decreasing(1), 2);
  EXPECT_EQ(c.find_increasing(1), 3);
  EXPECT_EQ(curve({0, 1, 2}, {0, 0, 0}).find_not_strictly_increasing(0), std::nullopt);
  EXPECT_EQ(curve({5}, {5}).find_increasing(1), std::nullopt);
}

TEST(XYQueries, ExtremesAndEmptyTexts) {
  // The x values are unsorted, so the extremes must come from all points and not from the two
  // ends.
  XY c = curve({3, 1, 2}, {4, 9, 9});
  EXPECT_EQ(c.xmin(), 1);
  EXPECT_EQ(c.xmax(), 3);
  EXPECT_EQ(c.ymin(), 4);
  EXPECT_EQ(c.ymax(), 9);
  EXPECT_EQ(c.ymax_index(), 1);  // the first of two equal maxima

  XY e;
  EXPECT_EQ(thrown_text([&] { e.xmin(); }), "XY is empty, no xmin can be retreived");
  EXPECT_EQ(thrown_text([&] { e.xmax(); }), "XY is empty, no xmax can be retreived");
  EXPECT_EQ(thrown_text([&] { e.ymin(); }), "XY is empty, no ymin can be retreived");
  EXPECT_EQ(thrown_text([&] { e.ymax(); }), "XY is empty, no ymax can be retreived");
  EXPECT_EQ(thrown_text([&] { e.ymax_index(); }), "XY is empty, no ymax index can be retreived");
  EXPECT_EQ(thrown_text([&] { e.y_at(false, 1); }), "XY is empty, cannot interpolate y from x");
  EXPECT_EQ(thrown_text([&] { e.x_at(false, 1); }), "XY is empty, cannot interpolate x from y");
}

// The x range is kept between reads: every change of x after a read must
// show in the next one (a stale range moves the curve-family reads).
TEST(XYQueries, ExtremesFollowEveryChangeOfX) {
  // One way of changing x, with the x range expected when it is applied to x = 3, 1, 2. The
  // lambdas capture nothing, which lets them convert to a plain function pointer.
  struct Change {
    const char* name;
    void (*apply)(XY&);
    double low;
    double high;
  };
  // Worked for two rows: assign_values_from leaves 3, 1, -1, so only the low end moves;
  // transform_x gives 3 * 10 + 0 = 30, 1 * 10 + 1 = 11 and 2 * 10 + 2 = 22, hence 11 to 30.
  const std::vector<Change> changes = {
      {"set_point", [](XY& c) { c.set_point(1, -4, 0); }, -4, 3},
      {"add_point", [](XY& c) { c.add_point(8, 0); }, 1, 8},
      {"assign_values", [](XY& c) { c.assign_values(std::vector<double>{5, 6, 7}, std::vector<double>{0, 0, 0}); }, 5,
       7},
      {"assign_values_from",
       [](XY& c) { c.assign_values_from(2, std::vector<double>{-1}, std::vector<double>{0}); }, -1, 3},
      {"set_xy", [](XY& c) { c.set_xy(std::vector<double>{10, 20}, std::vector<double>{0, 0}); }, 10, 20},
      {"resize", [](XY& c) { c.resize(4); }, 0, 3},  // the new point is 0
      {"transform_x",
       [](XY& c) { c.transform_x([](std::size_t i, double x) { return x * 10 + static_cast<double>(i); }); }, 11, 30},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    XY c = curve({3, 1, 2}, {4, 9, 9});
    // These reads come before the change on purpose: they make the curve keep a range, without
    // which a stale one could not show up below.
    ASSERT_EQ(c.xmin(), 1);
    ASSERT_EQ(c.xmax(), 3);
    change.apply(c);
    EXPECT_EQ(c.xmin(), change.low);
    EXPECT_EQ(c.xmax(), change.high);
    const XY copy = c;  // a copy carries the range of its points
    EXPECT_EQ(copy.xmin(), change.low);
    EXPECT_EQ(copy.xmax(), change.high);
  }
}

TEST(XYInterpolation, ClampsOrExtendsEndSegments) {
  struct Case {
    const char* tn;
    bool extrapolate;
    double x;
    double y;
  };
  // The segments have slopes 10 and 20. Extending gives 0 - 5 * 10 = -50 at x = -5 and 300 + 5 *
  // 20 = 400 at x = 25; clamping gives the end values 0 and 300.
  const XY c = curve({0, 10, 20}, {0, 100, 300});
  const Case cases[] = {
      {"inside first", false, 5, 50},   {"inside last", false, 15, 200},  {"at knot", false, 10, 100},
      {"below clamp", false, -5, 0},    {"above clamp", false, 25, 300},  {"below extend", true, -5, -50},
      {"above extend", true, 25, 400},
  };
  for (const auto& c_ : cases) EXPECT_DOUBLE_EQ(c.y_at(c_.extrapolate, c_.x), c_.y) << c_.tn;
  // The inverse read follows the same rules: y = 200 is half way from 100 to 300, so x = 15; y =
  // 400 extends the last segment to 25; y = -10 clamps to the first x.
  EXPECT_DOUBLE_EQ(c.x_at(false, 200), 15);
  EXPECT_DOUBLE_EQ(c.x_at(true, 400), 25);
  EXPECT_DOUBLE_EQ(c.x_at(false, -10), 0);
}

TEST(XYInterpolation, OnePointGivesItsValueEverywhere) {
  // A single point has no segment to take a slope from, so the extrapolation flag must make no
  // difference.
  const XY c = curve({4}, {7});
  for (bool extrapolate : {false, true}) {
    EXPECT_EQ(c.y_at(extrapolate, -100), 7);
    EXPECT_EQ(c.y_at(extrapolate, 100), 7);
    EXPECT_EQ(c.x_at(extrapolate, 100), 4);
  }
}

// A repeated x at points k, k+1: bisection (8 or more points) stops at the
// first of the pair, the scan (7 or fewer) passes it.
TEST(XYInterpolation, RepeatedXDependsOnSearch) {
  // Eight points, just enough for bisection. The y values 30 and 99 at the repeated x = 3 tell
  // which of the pair was used.
  const XY long_curve = curve({0, 1, 2, 3, 3, 4, 5, 6}, {0, 10, 20, 30, 99, 40, 50, 60});
  EXPECT_EQ(long_curve.y_at(false, 3), 30);  // y[k]
  // The same curve without its last point has seven, which switches the search to the scan.
  const XY short_curve = curve({0, 1, 2, 3, 3, 4, 5}, {0, 10, 20, 30, 99, 40, 50});
  EXPECT_EQ(short_curve.y_at(false, 3), 99);  // y[k+1]
  const XY pair_at_end = curve({0, 1, 1}, {0, 10, 20});
  EXPECT_EQ(pair_at_end.y_at(false, 1), 20);
  // Bisection and scan agree away from a repeat.
  const XY long_plain = curve({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 4, 6, 8, 10, 12, 14, 16});
  // Nine points, so these reads bisect. With y = 2x, x = 9 lies past the last knot and gives 18
  // extended but 16 clamped.
  EXPECT_DOUBLE_EQ(long_plain.y_at(false, 6.5), 13);
  EXPECT_DOUBLE_EQ(long_plain.y_at(true, 9), 18);
  EXPECT_DOUBLE_EQ(long_plain.y_at(false, 9), 16);
}

TEST(XYAffinity, ScalesBySquareRootOfReferenceRatio) {
  // With false, x is scaled by sqrt(own reference / given one): 3 * sqrt(4 / 1) = 6. With true the
  // scaling is undone, 6 back to 3.
  XY c(4.0);
  EXPECT_DOUBLE_EQ(c.affine_x(false, 3, 1.0), 6);
  EXPECT_DOUBLE_EQ(c.affine_x(true, 6, 1.0), 3);
  EXPECT_EQ(thrown_text([&] { c.affine_x(false, 3, 0.0); }),
            "Affine transformation is not possible for ref value 0.000000 on XY with ref value 4.000000");
  // A default-built curve has reference 0, so the law is refused although the value asked for is
  // positive.
  XY no_ref;
  EXPECT_EQ(thrown_text([&] { no_ref.affine_x(false, 3, 2.0); }),
            "Affine transformation is not possible for ref value 2.000000 on XY with ref value 0.000000");
}

TEST(XYSpline, NaturalSplineThroughKnots) {
  XY c = curve({0, 1, 2, 3}, {0, 1, 0, 1});
  // Without coefficients spline_y_at returns 0 and does not throw, whereas spline_value throws.
  EXPECT_EQ(c.spline_y_at(0.5), 0.0);  // no coefficients yet
  c.compute_spline_coefficients();
  ASSERT_EQ(c.spline_coefficients().size(), 3u);
  // Each cubic is read at both its ends, so neighbours are also shown to meet at the knot they
  // share.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(c.spline_value(k, c.x()[k]), c.y()[k], 1e-12);
    EXPECT_NEAR(c.spline_value(k, c.x()[k + 1]), c.y()[k + 1], 1e-12);
  }
  // Natural ends: no curvature at the first and last knot.
  EXPECT_EQ(c.spline_coefficients()[0][1], 0.0);
  // Coefficients run from the highest power down, so the second derivative at the end of an
  // interval of width 1 is 6 * [0] * 1 + 2 * [1].
  const auto& last = c.spline_coefficients()[2];
  EXPECT_NEAR(6 * last[0] * 1 + 2 * last[1], 0.0, 1e-12);
  // The data are point-symmetric around (1.5, 0.5), and so is the spline.
  EXPECT_NEAR(c.spline_y_at(1.5), 0.5, 1e-12);
  EXPECT_NEAR(c.spline_y_at(0.5) + c.spline_y_at(2.5), 1.0, 1e-12);
  // Within 1e-6 above a knot the knot's y exactly; linear outside.
  EXPECT_EQ(c.spline_y_at(1.0 + 5e-7), 1.0);
  // The line outside follows the chord of the end segment, not the spline's tangent: slope 1 gives
  // 1 + 1 = 2 at x = 4, while the tangent's 5/3 would give about 2.67.
  EXPECT_DOUBLE_EQ(c.spline_y_at(4), 2.0);
  EXPECT_DOUBLE_EQ(c.spline_y_at(-1), -1.0);

  // Two knots are the fewest that work, and the spline is then the straight line: 1 + 2 * 0.5 = 2.
  XY line = curve({0, 2}, {1, 5});
  line.compute_spline_coefficients();
  EXPECT_DOUBLE_EQ(line.spline_y_at(0.5), 2.0);
}

TEST(XYSpline, Errors) {
  XY one = curve({1}, {1});
  EXPECT_EQ(thrown_text([&] { one.compute_spline_coefficients(); }), "XY has 1 points, no splines can be calculated");
  XY c = curve({0, 1, 2}, {0, 1, 0});
  EXPECT_EQ(thrown_text([&] { c.spline_value(0, 0.5); }),
            "No spline coefficients have been calculated before attempting to spline interpolate");
  c.compute_spline_coefficients();
  // Three knots make intervals 0 and 1, so 2 is the first index refused. The exception type is
  // checked along with the text.
  EXPECT_EQ(thrown_text<std::out_of_range>([&] { c.spline_value(2, 0.5); }),
            "Index 2 is out of bounds for spline interpolation");
  // The x lies on the curve but in interval 1: spline_value does not look for the right interval,
  // it holds the caller to the one named.
  EXPECT_EQ(thrown_text<std::invalid_argument>([&] { c.spline_value(0, 1.5); }),
            "x value 1.500000 is out of bounds for interpolating interval 0.");
  // Coefficients computed before a point was added do not cover the new
  // interval: refused, not read past their end.
  c.add_point(3, 1);
  EXPECT_EQ(thrown_text<std::out_of_range>([&] { c.spline_value(2, 2.5); }),
            "Index 2 is out of bounds for spline interpolation");
  // Here the interval is found from x: 2.5 falls between the old last knot and the added one, and
  // the same bounds check applies.
  EXPECT_EQ(thrown_text<std::out_of_range>([&] { c.spline_y_at(2.5); }),
            "Index 2 is out of bounds for spline interpolation");
  XY refused = curve({0, 1, 2}, {0, 1, 0});
  refused.compute_spline_coefficients();
  // This makes x 0, 1, 1. Once the new computation is refused, no coefficients from the earlier
  // points may remain for a caller who catches the error.
  refused.set_point(2, 1, 0);
  EXPECT_EQ(thrown_text([&] { refused.compute_spline_coefficients(); }),
            "x values are non-increasing, impossible to calculate spline coefficients");
  EXPECT_FALSE(refused.has_spline_coefficients());
}

TEST(XYHull, ConcaveAndConvexModes) {
  // Mode 1 keeps the upper hull: the chord from (0, 0) to (2, 3) passes x = 1 at 1.5, above the
  // point's 1, so that point goes. The return value counts the points removed.
  XY upper = curve({0, 1, 2, 3}, {0, 1, 3, 4});
  EXPECT_EQ(upper.make_concave(1), 1);
  EXPECT_EQ(upper.points(), (std::vector<std::pair<double, double>>{{0, 0}, {2, 3}, {3, 4}}));

  // Mode 0 keeps the lower hull of the same points: the chord from (1, 1) to (3, 4) passes x = 2
  // at 2.5, below the point's 3, so (2, 3) goes.
  XY lower = curve({0, 1, 2, 3}, {0, 1, 3, 4});
  EXPECT_EQ(lower.make_concave(0), 1);
  EXPECT_EQ(lower.points(), (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}, {3, 4}}));

  XY other_mode = curve({0, 1, 2, 3}, {0, 1, 3, 4});
  EXPECT_EQ(other_mode.make_concave(2), 0);
  // A point lying on the chord is kept.
  XY collinear = curve({0, 1, 2}, {0, 1, 2});
  EXPECT_EQ(collinear.make_concave(1), 0);

  XY repeated = curve({0, 1, 1, 2}, {0, 5, 1, 2});
  EXPECT_EQ(thrown_text([&] { repeated.make_concave(1); }),
            "Cannot make XY concave since the x vector is not strictly increasing");
  // The refusal leaves all points in place.
  EXPECT_EQ(repeated.point_count(), 4);
}

TEST(XYReshape, WithoutFlatPoints) {
  // A rise of 1e-7 still counts as flat, so the first three points shrink to the first of them.
  XY c = curve({0, 1, 2, 3}, {1, 1, 1.0000001, 2});
  c.set_units(3, 4);
  const XY kept = c.without_flat_points();
  EXPECT_EQ(kept.points(), (std::vector<std::pair<double, double>>{{0, 1}, {3, 2}}));
  EXPECT_EQ(kept.x_unit(), 3);
  EXPECT_FALSE(kept.has_spline_coefficients());
  // The result has spline coefficients just when its source has: none above, present here.
  c.compute_spline_coefficients();
  EXPECT_TRUE(c.without_flat_points().has_spline_coefficients());
}

TEST(XYReshape, AddStepCurve) {
  // Each y holds from its x until the next point, and counts as 0 before the first. The sums are 0
  // + 1 at x = 0, 5 + 1 at x = 1, and 5 + 1 at x = 2, where the 5 still holds.
  XY c = curve({1}, {5});
  const XY other = curve({0, 2}, {1, 1});
  c.add_step_curve(&other);
  EXPECT_EQ(c.points(), (std::vector<std::pair<double, double>>{{0, 1}, {1, 6}, {2, 6}}));
  // Neither a null pointer nor an empty curve changes the sum.
  c.add_step_curve(nullptr);
  XY empty;
  c.add_step_curve(&empty);
  EXPECT_EQ(c.point_count(), 3);
}
