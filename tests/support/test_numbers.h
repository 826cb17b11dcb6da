// Numbers test cases of several folders are written with: the special
// doubles, the time-unit and value-unit codes, and the water an hourly step
// moves.
#pragma once

#include <limits>

#include "core/time/time_units.h"

namespace tarq_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Time-unit codes of series and time axes; a month has no fixed length and
// no axis counts in it.
inline constexpr int kSecond = kTimeUnitSecond, kMinute = kTimeUnitMinute, kHour = kTimeUnitHour,
                     kDay = kTimeUnitDay, kWeek = kTimeUnitWeek, kMonth = 7;

// Unit codes of attribute values: Mm3, metre, percent, m3/s.
inline constexpr int kUnitMm3 = 101;
inline constexpr int kUnitMeter = 102;
inline constexpr int kUnitPercent = 103;
inline constexpr int kUnitM3s = 108;

// Mm3 that a flow of 1 m3/s moves over an hourly step.
inline constexpr double kHourlyMm3PerM3s = 0.0036;

}  // namespace tarq_test
