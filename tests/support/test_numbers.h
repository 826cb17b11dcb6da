// Numbers test cases of several folders are written with: the special
// doubles, the time-unit and value-unit codes, and the water an hourly step
// moves.
#pragma once

#include <limits>

namespace tarq_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Time-unit codes of series and time axes.
inline constexpr int kSecond = 2, kMinute = 3, kHour = 4, kDay = 5, kWeek = 6, kMonth = 7;

// Unit codes of attribute values: Mm3, metre, percent, m3/s.
inline constexpr int kUnitMm3 = 101;
inline constexpr int kUnitMeter = 102;
inline constexpr int kUnitPercent = 103;
inline constexpr int kUnitM3s = 108;

// Mm3 that a flow of 1 m3/s moves over an hourly step.
inline constexpr double kHourlyMm3PerM3s = 0.0036;

}  // namespace tarq_test
