// Curve and array helpers: stable sort with companions, fractional indices and
// slopes, curve-list interpolation with derivatives, unit conversion of a
// curve for a step, and the concave hull with its two uses.
#include <gtest/gtest.h>

#include <cmath>

#include "core/time/time_resolution.h"
#include "core/values/curve_helpers.h"

// The last argument picks the order, 0 for descending and 1 for ascending. The return value tells
// whether anything moved, so a caller can skip reordering related data.
TEST(CurveHelpers, SortWithIndex) {
  double desc[] = {3, 1, 2};
  int32_t companions[] = {0, 1, 2};
  EXPECT_TRUE(TARQ_sort_with_index(3, desc, companions, 0));
  EXPECT_EQ(std::vector<double>(desc, desc + 3), (std::vector<double>{3, 2, 1}));
  // The companions move with their values: starting as 0, 1, 2 they end as the original positions,
  // here 0, 2, 1.
  EXPECT_EQ(std::vector<int32_t>(companions, companions + 3), (std::vector<int32_t>{0, 2, 1}));

  double asc[] = {3, 1, 2, 1};
  int32_t ids[] = {0, 1, 2, 3};
  EXPECT_TRUE(TARQ_sort_with_index(4, asc, ids, 1));
  EXPECT_EQ(std::vector<double>(asc, asc + 4), (std::vector<double>{1, 1, 2, 3}));
  EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{1, 3, 2, 0}));  // stable

  double sorted[] = {1, 2, 3};
  // Companions may be null, and input already in order, or of one element, returns false.
  EXPECT_FALSE(TARQ_sort_with_index(3, sorted, nullptr, 1));
  EXPECT_FALSE(TARQ_sort_with_index(1, sorted, nullptr, 0));
}

// The whole part of a fractional index names the segment and the fraction the place in it. Values
// outside the array extend the end segments: 25 lies 5 past the last point of a segment 10 wide,
// which gives 2.5, and -5 gives -0.5.
TEST(CurveHelpers, FractionalIndexAndSegments) {
  const double x[] = {0, 10, 20};
  const double y[] = {0, 5, 25};
  struct Case {
    double v, f;
  };
  for (const Case& c : {Case{5, 0.5}, Case{25, 2.5}, Case{-5, -0.5}, Case{15, 1.5}, Case{10, 1.0}}) {
    EXPECT_DOUBLE_EQ(TARQ_fractional_index(3, x, c.v), c.f) << c.v;
  }
  // The last segment has no width, so a plain division by it would fail; the index of the last
  // point comes back instead.
  const double flat_end[] = {0, 10, 10};
  EXPECT_EQ(TARQ_fractional_index(3, flat_end, 10), 2.0);
  EXPECT_EQ(TARQ_fractional_index(1, x, 10), 0.0);

  // The four numbers are x and y of the segment's start, then x and y of its end. An index before
  // the first or after the last point picks the nearest end segment, so the result still has a
  // direction to extrapolate along.
  double s[4];
  TARQ_segment_at_fractional_index(x, y, 3, s, -0.5);
  EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{0, 0, 10, 5}));
  TARQ_segment_at_fractional_index(x, y, 3, s, 2.5);
  EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{10, 5, 20, 25}));
  TARQ_segment_at_fractional_index(x, y, 1, s, 0.3);
  EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{0, 0, 0, 0}));
  TARQ_segment_at_fractional_index(x, y, 0, s, 0.3);
  EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{0, 0, 0, 0}));
  // Index 1.2 lies in the segment from (10, 5) to (20, 25), so the slope is 20 / 10 = 2. A single
  // point has no segment and gives 0.
  EXPECT_DOUBLE_EQ(TARQ_slope_at_fractional_index(x, y, 3, 1.2), 2.0);
  EXPECT_EQ(TARQ_slope_at_fractional_index(x, y, 1, 0), 0.0);

  // Blending the segments (0,0)-(10,5) and (0,0)-(10,25) half way.
  EXPECT_DOUBLE_EQ(TARQ_slope_between_curves(x, y, 3, x, y, 3, 0.5, 0.2, 1.2), (0.5 * 5 + 0.5 * 25 - 2.5) / 10);
  // The weight belongs to the second point: 0.75 * 0 + 0.25 * 4 = 1 and 0.75 * 10 + 0.25 * 20 =
  // 12.5.
  const double p[] = {0, 10};
  const double q[] = {4, 20};
  double out[2];
  TARQ_blend_points(p, q, out, 0.25);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 12.5);
}

// The multiplication returns its destination, and the absolute values may be written over their
// own input.
TEST(CurveHelpers, ArrayOperations) {
  const double a[] = {1, -2, 3};
  const double b[] = {2, 2, -1};
  double out[3];
  EXPECT_EQ(TARQ_multiply_arrays(out, a, b, 3), out);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{2, -4, -3}));
  TARQ_abs_array(out, out, 3);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{2, 4, 3}));
  const int32_t keys[] = {4, 7, 7};
  // With duplicate keys the first position wins; a missing key gives -1.
  EXPECT_EQ(TARQ_find_int(7, keys, 3), 1);
  EXPECT_EQ(TARQ_find_int(5, keys, 3), -1);

  // The first two points are 1e-7 apart, which counts as no width: the slope is set to 0 instead
  // of 1e7. Note that y comes before x in the call.
  const double sx[] = {0, 1e-7, 1};
  const double sy[] = {0, 1, 3};
  double slopes[2] = {-1, -1};
  TARQ_segment_slopes(sy, sx, 3, slopes);
  EXPECT_EQ(slopes[0], 0.0);
  EXPECT_NEAR(slopes[1], 2.0, 1e-6);
  // n points give n - 1 slopes, so a single point writes nothing and the output keeps its old
  // content.
  double untouched = -1;
  TARQ_segment_slopes(sy, sx, 1, &untouched);
  EXPECT_EQ(untouched, -1);
}

// Each curve is read at x first, then the two results are blended by reference value. At x = 5 the
// curves give 5 and 15, and r = 150 is half way, so the value is 10. The derivative in r is (15 -
// 5) / 100 = 0.1, and the one in x is the mean of the slopes 1 and 3.
TEST(CurveHelpers, CurveListInterpolation) {
  const XY low({0, 10}, {0, 10}, -1, -1, 100);
  const XY high({0, 10}, {0, 30}, -1, -1, 200);
  const XY* list[] = {&low, &high};
  int32_t found = -1;
  double d_dr = 0;
  double d_dx = 0;
  EXPECT_DOUBLE_EQ(TARQ_interpolate_curve_list(list, 2, &d_dr, &d_dx, &found, 150, 5, false), 10);
  EXPECT_EQ(found, 1);
  EXPECT_DOUBLE_EQ(d_dr, 0.1);
  EXPECT_DOUBLE_EQ(d_dx, 2);
  // Beyond the last reference: linear in r, extrapolated.
  EXPECT_DOUBLE_EQ(TARQ_interpolate_curve_list_value(list, 2, &found, 250, 5), 20);

  // With one usable curve r has no effect and its derivative is 0. With the last argument true, x
  // = 12 is read on the extended line; the value form stops at the curve's end and gives 10.
  const XY* single[] = {&low, nullptr};
  EXPECT_DOUBLE_EQ(TARQ_interpolate_curve_list(single, 2, &d_dr, &d_dx, &found, 999, 12, true), 12);
  EXPECT_EQ(d_dr, 0.0);
  EXPECT_DOUBLE_EQ(d_dx, 1.0);
  EXPECT_DOUBLE_EQ(TARQ_interpolate_curve_list_value(single, 1, &found, 999, 12), 10);

  // An empty or null first curve ends the search with the value 0, even when a usable curve
  // follows it.
  const XY empty(50);
  const XY* none[] = {&empty, &low};
  found = -1;
  EXPECT_EQ(TARQ_interpolate_curve_list_value(none, 2, &found, 10, 5), 0.0);
  EXPECT_EQ(found, 0);
  const XY* null_first[] = {nullptr};
  EXPECT_EQ(TARQ_interpolate_curve_list_value(null_first, 1, &found, 10, 5), 0.0);

  // Three curves: the neighbours around r are found by walking on.
  const XY top({0, 10}, {0, 50}, -1, -1, 300);
  // At x = 5 the curves of 200 and 300 give 15 and 25, so r = 250 gives 20.
  const XY* three[] = {&low, &high, &top};
  EXPECT_DOUBLE_EQ(TARQ_interpolate_curve_list_value(three, 3, &found, 250, 5), 20);
}

// The step index matters because flow to volume and power to energy both scale with the step's
// duration. Step 1 lasts half an hour, so 200 M3/S becomes 200 * 0.5 * 3600 * 1e-6 = 0.36 MM3 and
// 10 MW becomes 5 MWH.
TEST(CurveHelpers, ConvertUnitsForAStep) {
  TimeResolution axis;
  axis.time_unit = 3;
  axis.step_count = 2;
  axis.step_lengths = {60, 30};
  // Flow (108 M3/S) to volume (101 MM3) over a 30-minute step; y MW (104) to
  // MWH (106); the reference value follows the x units.
  const XY source({100, 200}, {10, 20}, 108, 104, 100);
  const auto converted = TARQ_convert_xy_units(&source, 1, axis, 101, 106);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->x_unit(), 101);
  EXPECT_EQ(converted->y_unit(), 106);
  EXPECT_DOUBLE_EQ(converted->x()[1], 200 * 0.5 * 3600 * 1e-6);
  EXPECT_DOUBLE_EQ(converted->y()[0], 5);
  EXPECT_DOUBLE_EQ(converted->reference_value(), 100 * 0.5 * 3600 * 1e-6);
  // Equal codes keep the values; a pair without a conversion gives 0.
  const auto kept = TARQ_convert_xy_units(&source, 0, axis, 108, 126);
  EXPECT_EQ(kept->x()[0], 100);
  EXPECT_EQ(kept->y()[0], 0);
  // A null source gives a null result, so callers must test the pointer before using it.
  EXPECT_EQ(TARQ_convert_xy_units(nullptr, 0, axis, 1, 1), nullptr);
}

// The hull keeps the points where the slope really falls. Points 0, 1 and 2 lie on one line, so
// the middle one is dropped although it is not below the hull.
TEST(CurveHelpers, ConcaveHullAndItsUses) {
  double x[] = {0, 1, 2, 3};
  const double y[] = {0, 1, 2, 2.5};
  EXPECT_EQ(TARQ_concave_hull_indices(x, y, 4), (std::vector<int32_t>{0, 2, 3}));

  // Equal x values would give segments without width, so the hull call moves them apart by 0.001
  // each. It changes the caller's x array in doing so, which is why that argument is not const.
  double same_x[] = {0, 0, 0};
  const double zeros[] = {0, 0, 0};
  TARQ_concave_hull_indices(same_x, zeros, 3);
  EXPECT_EQ(same_x[1], 0.001);
  EXPECT_DOUBLE_EQ(same_x[2], 0.002);
  double one[] = {5};
  EXPECT_EQ(TARQ_concave_hull_indices(one, zeros, 1), (std::vector<int32_t>{0}));

  // A dip in the middle: points 1 and 2 lie under the chord from 0 to 3.
  double dx[] = {0, 1, 2, 3, 4};
  double dy[] = {0, 0.5, 1, 3, 3.5};
  const auto hull = TARQ_concave_hull_indices(dx, dy, 5);
  EXPECT_EQ(hull, (std::vector<int32_t>{0, 3, 4}));
  double moved_y[] = {0, 0.5, 1, 3, 3.5};
  // The first use keeps all points and lifts the dropped ones onto the chord between their hull
  // neighbours: y at 1 and 2 goes from 0.5 and 1 to 1 and 2.
  TARQ_interpolate_between_hull_points(dx, moved_y, hull.data(), static_cast<int32_t>(hull.size()));
  EXPECT_EQ(std::vector<double>(moved_y, moved_y + 5), (std::vector<double>{0, 1, 2, 3, 3.5}));

  double cx[] = {0, 1, 2, 3, 4};
  double cy[] = {10, 11, 12, 13, 14};
  const int32_t keep[] = {0, 2};
  // The second use moves the kept points to the front and fills the rest with zeros, so the caller
  // must go on with the new count 2 and not with the old 5.
  TARQ_compact_by_index(cx, cy, 5, keep, 2);
  EXPECT_EQ(std::vector<double>(cx, cx + 5), (std::vector<double>{0, 2, 0, 0, 0}));
  EXPECT_EQ(std::vector<double>(cy, cy + 5), (std::vector<double>{10, 12, 0, 0, 0}));
}
