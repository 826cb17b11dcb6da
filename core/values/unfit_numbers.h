// Numbers a model value cannot hold: NaN and the infinities. No attribute of
// the model has a use for them (a value that is not given is 1e40, a bound
// without limit is a large finite number), and the computations built on a
// value, up to the solver, turn them into NaN results or stop on them. The
// finders name the first such number in a value and where it stands, so that
// a refusal can say which point of which value is wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class SY;
class TimeSeries;
class XY;
class XYN;
class XYT;

struct UnfitNumber {
  double value;
  std::string point;  // where it stands in the value, e.g. "point 3 (y)"; empty for a single number
};

// A point of a curve picked out by a test on its numbers.
struct CurvePoint {
  int32_t index;     // from 0
  const char* axis;  // "x" or "y"
  double value;
};

// The first point whose x, or else whose y, passes the test.
std::optional<CurvePoint> first_curve_point_where(const XY& curve, bool (*test)(double));

// Whether a number is NaN or infinite.
bool is_unfit_number(double value);

std::optional<UnfitNumber> first_unfit_number(double value);
std::optional<UnfitNumber> first_unfit_number(std::span<const double> values);
std::optional<UnfitNumber> first_unfit_number(const XY& curve);
std::optional<UnfitNumber> first_unfit_number(const XYN& curves);
std::optional<UnfitNumber> first_unfit_number(const XYT& curves);
std::optional<UnfitNumber> first_unfit_number(const SY& table);
// A series point is named by its time (and its scenario when the series
// has a row per scenario); history entries by their minute.
std::optional<UnfitNumber> first_unfit_number(const TimeSeries& series);
