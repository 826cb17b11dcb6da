// Equidistant lookup tables of the simulator. The build samples every curve
// a component needs once; inside the time loop a lookup is a clamped linear
// (or bilinear) read that finds its cell by one multiplication, without
// search or allocation. Arguments outside a table's range read its first or
// last point; nothing is extrapolated at read time.
#pragma once

#include <cstdint>
#include <vector>

class XY;
class XYN;

// Level tables (discharge over a level: spill gates, rivers, the level axis
// of percent gates) take this many times the state's base table points.
inline constexpr int kSimLevelTableFactor = 10;

struct SimTable1D {
  std::int32_t count = 0;
  double first = 0.0;            // argument of point 0
  double points_per_unit = 0.0;  // (count - 1) / argument range; 0 for a constant table
  double spacing = 0.0;          // 1 / points_per_unit, or 0
  std::vector<double> values;

  // The curve over its own x range, read without extrapolation; a curve
  // whose points share one x gives a constant table of its first y. A
  // negative count throws std::bad_array_new_length; an empty curve throws
  // from XY.
  static SimTable1D from_curve(const XY& curve, std::int32_t count);
  // The curve over the union of its x range and [low, high], its end
  // segments extended beyond its ends; a one-point curve gives a constant
  // table.
  static SimTable1D from_curve_over(const XY& curve, std::int32_t count, double low, double high);

  // Clamped linear read; a NaN argument reads the first point. An empty
  // table throws TarqCoreException "Trying to interpolate an empty vector in
  // the simulator".
  double value(double x) const;
};

struct SimTable2D {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  double row_first = 0.0;
  double rows_per_unit = 0.0;
  double row_spacing = 0.0;
  double column_first = 0.0;
  double columns_per_unit = 0.0;
  double column_spacing = 0.0;
  std::vector<std::vector<double>> values;  // values[i][j] at (row i, column j)

  // Samples a curve family: the first argument is the curves' reference
  // value (rows over [row_low, row_high]), the second the x of each curve
  // (columns over [column_low, column_high]); the steps only choose the
  // number of points. Each row blends the two curves around its reference
  // linearly, reading them with extrapolation. Throws TarqCoreException
  // "XYN does not have any curves above or below <r>" where no curve lies on
  // either side, std::bad_array_new_length for a negative or unbounded
  // number of points. An empty range gives one row (or column).
  static SimTable2D from_curves(const XYN& curves, double row_low, double row_high, double column_low,
                                double column_high, double row_step, double column_step);

  // Clamped bilinear read. Fewer than two points along either argument
  // throws TarqCoreException "Trying to interpolate a matrix of dimension
  // <rows>x<columns> in the simulator, must be at least 2x2".
  double value(double r, double c) const;
};
