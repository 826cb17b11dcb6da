/*
 * Finds the first NaN or infinity in a number or a container of numbers and says in words where it
 * stands. Each overload scans in stored order, stops at the first hit and returns nothing when
 * there is none, so an empty container passes. The overloads for curves share in_curve(), which
 * builds on first_curve_point_where(). Positions in the texts count from 1, while the indexes in
 * the code count from 0.
 */
#include "core/values/unfit_numbers.h"

#include <cmath>
#include <string>

#include "core/time/time_routines.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"

namespace {

// The prefix names the curve within a set: index 2 on the y axis with prefix "curve 2, " reads
// "curve 2, point 3 (y)".
std::optional<UnfitNumber> in_curve(const XY& curve, const std::string& prefix) {
  const std::optional<CurvePoint> found = first_curve_point_where(curve, is_unfit_number);
  if (!found) return std::nullopt;
  return UnfitNumber{found->value, prefix + "point " + std::to_string(found->index + 1) + " (" + found->axis + ")"};
}

// A series point by its time: the start text moved by the offset in the
// series' own time unit; by its number when that gives no time.
std::string series_point_text(const TimeSeries& series, int32_t i) {
  // The buffer starts zeroed, so it still reads as empty below if no time is written into it.
  char text[TIME_TEXT_BUFFER_SIZE] = {};
  TIME_timeadd(series.start_text(), text, series.time_unit, series.offset(i));
  if (text[0] == '\0') return "point " + std::to_string(i + 1);
  return std::string("time ") + text;
}

}  // namespace

// At each point x is tested before y, so a point where both match is reported by its x.
std::optional<CurvePoint> first_curve_point_where(const XY& curve, bool (*test)(double)) {
  for (int32_t i = 0; i < curve.point_count(); ++i) {
    if (test(curve.x()[i])) return CurvePoint{i, "x", curve.x()[i]};
    if (test(curve.y()[i])) return CurvePoint{i, "y", curve.y()[i]};
  }
  return std::nullopt;
}

// 1e40 and the schedule markers are finite and therefore pass this test.
bool is_unfit_number(double value) { return !std::isfinite(value); }

std::optional<UnfitNumber> first_unfit_number(double value) {
  if (is_unfit_number(value)) return UnfitNumber{value, ""};
  return std::nullopt;
}

std::optional<UnfitNumber> first_unfit_number(std::span<const double> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (is_unfit_number(values[i])) return UnfitNumber{values[i], "entry " + std::to_string(i + 1)};
  }
  return std::nullopt;
}

std::optional<UnfitNumber> first_unfit_number(const XY& curve) {
  if (is_unfit_number(curve.reference_value())) return UnfitNumber{curve.reference_value(), "the reference value"};
  return in_curve(curve, "");
}

std::optional<UnfitNumber> first_unfit_number(const XYN& curves) {
  for (int32_t k = 0; k < curves.size(); ++k) {
    const XY& curve = curves.curve(k);
    const std::string prefix = "curve " + std::to_string(k + 1) + ", ";
    if (is_unfit_number(curve.reference_value())) {
      return UnfitNumber{curve.reference_value(), prefix + "the reference value"};
    }
    if (auto found = in_curve(curve, prefix)) return found;
  }
  return std::nullopt;
}

std::optional<UnfitNumber> first_unfit_number(const XYT& curves) {
  for (int32_t k = 0; k < curves.size(); ++k) {
    if (auto found = in_curve(curves.curve_at(k), "curve " + std::to_string(k + 1) + ", ")) return found;
  }
  return std::nullopt;
}

std::optional<UnfitNumber> first_unfit_number(const SY& table) {
  for (int32_t i = 0; i < table.size(); ++i) {
    if (is_unfit_number(table.value_at(i))) return UnfitNumber{table.value_at(i), "key \"" + table.key_at(i) + "\""};
  }
  return std::nullopt;
}

// One row is searched to its end before the next, so a hit at the last point of scenario 1 is
// reported ahead of one at the first point of scenario 2.
std::optional<UnfitNumber> first_unfit_number(const TimeSeries& series) {
  // The scenario is named only when there are several rows; with a single row the time alone
  // identifies the value.
  const bool per_scenario = series.scenario_dependent() && series.scenario_count() > 1;
  for (int32_t s = 0; s < series.scenario_count(); ++s) {
    const std::span<const double> row = series.scenario_values(s);
    for (int32_t i = 0; i < series.point_count() && i < static_cast<int32_t>(row.size()); ++i) {
      if (!is_unfit_number(row[i])) continue;
      std::string point = series_point_text(series, i);
      if (per_scenario) point += ", scenario " + std::to_string(s + 1);
      return UnfitNumber{row[i], point};
    }
  }
  // The history comes after the points and has no rows, so its text names no scenario.
  for (int32_t i = 0; i < series.history_size(); ++i) {
    if (is_unfit_number(series.history_value(i))) {
      return UnfitNumber{series.history_value(i),
                         "history at minute " + std::to_string(series.history_time(i))};
    }
  }
  return std::nullopt;
}
