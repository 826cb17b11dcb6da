/*
 * Tests units against the allowed-unit tables and turns the outcome into codes, texts and printed
 * messages. The verify functions run the matching check first and call the matching report
 * function just when it fails, so an allowed unit costs no text building. The check and the report
 * each look up the same table entry, which keeps the printed list in step with the test. The shape
 * test at the end stands apart: it compares the slopes of neighbouring segments of a curve.
 */
#include "core/values/unit_checks.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/keywords.h"
#include "core/values/time_series.h"
#include "core/values/unit_check_tables.h"
#include "core/values/xy.h"

namespace {

// The least change of slope that breaks a curve's shape.
constexpr double kShapeTolerance = 1e-4;

bool allows(std::span<const int> units, int unit) { return std::find(units.begin(), units.end(), unit) != units.end(); }

std::string unit_names(std::span<const int> units) {
  std::string text;
  for (const int unit : units) {
    if (!text.empty()) text += ", ";
    text += TARQ_keyword_text(unit, KEYWORD_UNITS);
  }
  return text;
}

}  // namespace

// The two axes add separate bits, 1 for x and 2 for y. For kind 1, which takes MM3 over METER, the
// pair METER and METER gives 1, and METER with MM3 gives 3.
int TARQ_check_xy_units(int x_unit, int y_unit, int curve_kind) {
  const std::optional<AllowedUnits> allowed = unit_check_curve_kind(curve_kind);
  if (!allowed) return 0;
  return (allows(allowed->x, x_unit) ? 0 : 1) + (allows(allowed->y, y_unit) ? 0 : 2);
}

int TARQ_check_xu_unit(int unit, int value_type) {
  const std::optional<std::span<const int>> allowed = unit_check_value_type(value_type);
  // The condition groups as (!allowed || allows(...)) ? 0 : 1, and the short circuit keeps an
  // empty optional from being read.
  return !allowed || allows(*allowed, unit) ? 0 : 1;
}

std::pair<std::string, std::string> TARQ_xy_unit_list_texts(int curve_kind) {
  const std::optional<AllowedUnits> allowed = unit_check_curve_kind(curve_kind);
  if (!allowed) return {};
  return {unit_names(allowed->x), unit_names(allowed->y)};
}

std::string TARQ_xu_unit_list_text(int value_type) {
  const std::optional<std::span<const int>> allowed = unit_check_value_type(value_type);
  return allowed ? unit_names(*allowed) : std::string();
}

int TARQ_report_wrong_xy_units(tarq_sys* sys, const char* object_type, const char* object_name, int curve_kind,
                               int x_unit, int y_unit) {
  // The two strings must live until the print call returns, since the call gets pointers into
  // them.
  const auto [valid_x, valid_y] = TARQ_xy_unit_list_texts(curve_kind);
  return TARQ_mess_print_mess(sys, kMessageWrongXyUnits, object_type, object_name,
                              TARQ_keyword_text(curve_kind, KEYWORD_FUNCTION_TYPES),
                              TARQ_keyword_text(x_unit, KEYWORD_UNITS), TARQ_keyword_text(y_unit, KEYWORD_UNITS),
                              valid_x.c_str(), valid_y.c_str());
}

int TARQ_report_wrong_xu_unit(tarq_sys* sys, const char* object_type, const char* object_name, int value_type,
                              int unit) {
  const std::string valid = TARQ_xu_unit_list_text(value_type);
  return TARQ_mess_print_mess(sys, kMessageWrongXuUnit, object_type, object_name,
                              TARQ_keyword_text(value_type, KEYWORD_CORRECTION_KINDS),
                              TARQ_keyword_text(unit, KEYWORD_UNITS), valid.c_str());
}

int TARQ_verify_xy_units(tarq_sys* sys, const char* object_type, const char* object_name, int curve_kind,
                         const TimeSeries& series) {
  // The code 1 to 3 of the check is dropped here: the message shows both units and both lists,
  // whichever axis is wrong.
  if (TARQ_check_xy_units(series.time_unit, series.y_unit, curve_kind) == 0) return 0;
  return TARQ_report_wrong_xy_units(sys, object_type, object_name, curve_kind, series.time_unit, series.y_unit);
}

int TARQ_verify_xy_curve_units(tarq_sys* sys, const char* object_type, const char* object_name, int curve_kind,
                               const XY& curve) {
  if (TARQ_check_xy_units(curve.x_unit(), curve.y_unit(), curve_kind) == 0) return 0;
  return TARQ_report_wrong_xy_units(sys, object_type, object_name, curve_kind, curve.x_unit(), curve.y_unit());
}

int TARQ_verify_xu_unit(tarq_sys* sys, const char* object_type, const char* object_name, int value_type, int unit) {
  if (TARQ_check_xu_unit(unit, value_type) == 0) return 0;
  return TARQ_report_wrong_xu_unit(sys, object_type, object_name, value_type, unit);
}

int TARQ_xy_convexity_violation(const XY* curve, int test_type, double& violation) {
  violation = 0.0;
  if (curve == nullptr || test_type < 1 || test_type > 4 || curve->point_count() <= 2) return 0;
  // Types 2 and 4 swap the axes, so that the loop below can treat v as a function of u in all four
  // cases.
  const bool y_over_x = test_type == 1 || test_type == 3;
  const std::vector<double>& u = y_over_x ? curve->x() : curve->y();
  const std::vector<double>& v = y_over_x ? curve->y() : curve->x();
  // The sign turns a concave test into a convex one: in both, a slope change below zero after the
  // factor is a break.
  const double sign = test_type <= 2 ? 1.0 : -1.0;
  double slope = (v[1] - v[0]) / (u[1] - u[0]);
  for (std::size_t i = 2; i < u.size(); ++i) {
    const double next = (v[i] - v[i - 1]) / (u[i] - u[i - 1]);
    // A slope change that is not a number never breaks the shape.
    if ((next - slope) * sign < -kShapeTolerance) {
      // The slope change times the segment length is the distance from the extended previous
      // segment. With type 1 and the points (0,0), (1,2), (2,3) the slopes are 2 and 1, so the
      // violation is -1 at index 2: the extended line would reach 4, the point lies at 3.
      violation = (next - slope) * sign * (u[i] - u[i - 1]);
      // The loop starts at 2, so a returned index cannot be mistaken for the 0 that means no
      // break.
      return static_cast<int>(i);
    }
    slope = next;
  }
  return 0;
}
