// Unit checks of curves, series and one-unit values: the units that each curve
// kind allows on its two axes and each one-unit value type allows, the tests
// against them and the messages that report a wrong unit (3435 for curves and
// series, 3459 for one-unit values). Also the shape test of a curve that must
// be convex or concave. None of these functions changes any data.
#pragma once

#include <string>
#include <utility>

class TimeSeries;
class XY;
class tarq_sys;

// Curve kinds run from 1 to kCurveKindCount; one-unit value types from 0 to 5.
inline constexpr int kCurveKindCount = 174;
inline constexpr int kUnitValueTypeCount = 6;

// 0 when both units are allowed for the curve kind, 1 when only the x unit is
// not, 2 when only the y unit is not, 3 when neither is. A kind outside 1-174
// allows every unit.
int TARQ_check_xy_units(int x_unit, int y_unit, int curve_kind);
// 0 when the unit is allowed for the one-unit value type (or the type allows
// every unit), 1 when not.
int TARQ_check_xu_unit(int unit, int value_type);

// The names of the valid x units and of the valid y units of a curve kind,
// each joined with ", " in the table's order.
std::pair<std::string, std::string> TARQ_xy_unit_list_texts(int curve_kind);
// The names of the valid units of a one-unit value type joined with ", ".
std::string TARQ_xu_unit_list_text(int value_type);

// Prints message 3435 for the object and curve kind with the given units and
// the kind's valid units; returns the message kind.
int TARQ_report_wrong_xy_units(tarq_sys* sys, const char* object_type, const char* object_name, int curve_kind,
                               int x_unit, int y_unit);
// Prints message 3459 for the object and value type with the given unit and
// the type's valid units; returns the message kind.
int TARQ_report_wrong_xu_unit(tarq_sys* sys, const char* object_type, const char* object_name, int value_type,
                              int unit);

// A series is tested with its time unit as x unit and its y unit; a curve with
// its two unit codes. 0 when allowed, else the kind of the message printed.
int TARQ_verify_xy_units(tarq_sys* sys, const char* object_type, const char* object_name, int curve_kind,
                         const TimeSeries& series);
int TARQ_verify_xy_curve_units(tarq_sys* sys, const char* object_type, const char* object_name, int curve_kind,
                               const XY& curve);
// A one-unit value: 0 when its unit is allowed, else the kind of message 3459.
int TARQ_verify_xu_unit(tarq_sys* sys, const char* object_type, const char* object_name, int value_type, int unit);

// The 0-based index of the first point that breaks the curve's shape, 0 when
// none does (`violation` then 0). Test types: 1 y convex over x, 2 x convex
// over y, 3 y concave over x, 4 x concave over y; any other type, a missing
// curve or one of two points or fewer is not tested. `violation` is how far
// the breaking point lies off the extended previous segment (negative).
int TARQ_xy_convexity_violation(const XY* curve, int test_type, double& violation);
