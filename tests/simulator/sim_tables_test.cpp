// The simulator's lookup tables: sampling of curves and curve families, the
// clamped reads inside and outside the range, and the refusals of empty
// tables and of families without a curve around a reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "simulator/sim_tables.h"
#include "tests/support/thrown_text.h"

namespace {

XY line(std::vector<double> x, std::vector<double> y, double reference = 0.0) {
  return XY(x, y, 102, 108, reference);
}

XYN family(const std::vector<XY>& curves) {
  XYN result;
  for (const XY& curve : curves) result.add(std::make_unique<XY>(curve));
  return result;
}

TEST(SimTable1D, ReadsOfTheOwnRangeAndOfAWiderRange) {
  const XY curve = line({0.0, 10.0}, {0.0, 5.0});
  const SimTable1D own = SimTable1D::from_curve(curve, 11);
  const SimTable1D wide = SimTable1D::from_curve_over(curve, 21, 0.0, 20.0);
  struct Case {
    double x;
    double own;
    double wide;
  };
  // clang-format off
  const Case cases[] = {
      {-5.0,  0.0,  0.0},   // below the range: the first point
      { 0.0,  0.0,  0.0},
      { 2.5,  1.25, 1.25},  // between grid points
      { 4.0,  2.0,  2.0},   // on a grid point
      {10.0,  5.0,  5.0},
      {15.0,  5.0,  7.5},   // the wide table extends the last segment
      {20.0,  5.0, 10.0},
      {1e30,  5.0, 10.0},   // far above: the last point
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_NEAR(own.value(c.x), c.own, 1e-12) << c.x;
    EXPECT_NEAR(wide.value(c.x), c.wide, 1e-12) << c.x;
  }
  EXPECT_EQ(own.value(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(SimTable1D, CurvesWithoutRangeGiveConstantTables) {
  const SimTable1D same_x = SimTable1D::from_curve(line({3.0, 3.0, 3.0}, {7.0, 8.0, 9.0}), 100);
  const SimTable1D one_point = SimTable1D::from_curve_over(line({2.0}, {4.0}), 50, -100.0, 100.0);
  for (double x : {-1e6, 0.0, 3.0, 1e6}) {
    EXPECT_EQ(same_x.value(x), 7.0) << x;
    EXPECT_EQ(one_point.value(x), 4.0) << x;
  }
}

TEST(SimTable1D, EmptyTablesAndNegativeCountsAreRefused) {
  const SimTable1D empty = SimTable1D::from_curve(line({0.0, 1.0}, {0.0, 1.0}), 0);
  EXPECT_EQ(tarq_test::thrown_text([&] { empty.value(0.5); }), "Trying to interpolate an empty vector in the simulator");
  EXPECT_THROW(SimTable1D::from_curve(line({0.0, 1.0}, {0.0, 1.0}), -1), std::bad_array_new_length);
}

TEST(SimTable2D, BlendsTheCurvesAroundEachReference) {
  // Flow 10 * x at reference 0 and 20 * x at reference 10.
  const XYN curves = family({line({0.0, 1.0}, {0.0, 10.0}, 0.0), line({0.0, 1.0}, {0.0, 20.0}, 10.0)});
  const SimTable2D table = SimTable2D::from_curves(curves, 0.0, 10.0, 0.0, 2.0, 1.0, 0.5);
  EXPECT_EQ(table.rows, 11);
  EXPECT_EQ(table.columns, 5);
  struct Case {
    double r;
    double c;
    double expected;
  };
  // clang-format off
  const Case cases[] = {
      { 0.0, 1.0, 10.0},
      { 5.0, 1.0, 15.0},   // halfway between the curves
      { 2.5, 0.5,  6.25},  // bilinear inside a cell
      {10.0, 2.0, 40.0},   // the curves read with extrapolation beyond x = 1
      {-3.0, 1.0, 10.0},   // below: the first row
      {50.0, 9.0, 40.0},   // both above: the last value of the last row exactly
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_NEAR(table.value(c.r, c.c), c.expected, 1e-9) << c.r << ", " << c.c;
}

TEST(SimTable2D, SingleCurvesAndEqualReferences) {
  const SimTable2D single =
      SimTable2D::from_curves(family({line({0.0, 1.0}, {0.0, 10.0}, 5.0)}), 0.0, 10.0, 0.0, 1.0, 5.0, 0.5);
  for (double r : {0.0, 5.0, 10.0}) EXPECT_NEAR(single.value(r, 0.5), 5.0, 1e-12) << r;
  // Two curves at one reference: the one found at or below it is used alone.
  const XYN twins = family({line({0.0, 1.0}, {0.0, 10.0}, 5.0), line({0.0, 1.0}, {0.0, 30.0}, 5.0)});
  const double below = twins.nearest_at_or_below(5.0)->y_at(true, 1.0);
  const SimTable2D table = SimTable2D::from_curves(twins, 5.0, 6.0, 0.0, 1.0, 1.0, 1.0);
  EXPECT_NEAR(table.value(5.0, 1.0), below, 1e-12);
}

TEST(SimTable2D, RefusalsOfEmptyFamiliesAndDegenerateTables) {
  const XYN above_only = family({line({0.0, 1.0}, {0.0, 1.0}, 5.0)});
  const XYN empty;
  EXPECT_EQ(tarq_test::thrown_text([&] { SimTable2D::from_curves(empty, 3.0, 4.0, 0.0, 1.0, 1.0, 1.0); }),
            "XYN does not have any curves above or below 3.000000");
  const SimTable2D one_row = SimTable2D::from_curves(above_only, 1.0, 1.0, 0.0, 4.0, 1.0, 1.0);
  EXPECT_EQ(one_row.rows, 1);
  EXPECT_EQ(tarq_test::thrown_text([&] { one_row.value(1.0, 1.0); }),
            "Trying to interpolate a matrix of dimension 1x5 in the simulator, must be at least 2x2");
  EXPECT_THROW(SimTable2D::from_curves(above_only, 0.0, 1.0, 0.0, 1.0, -0.5, 1.0), std::bad_array_new_length);
}

}  // namespace
