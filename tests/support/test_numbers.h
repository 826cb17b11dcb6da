// Numbers test cases of several folders are written with: the special
// doubles and the water an hourly step moves. Unit codes are those of
// core/values/unit_codes.h.
#pragma once

#include <limits>

#include "core/values/unit_codes.h"

namespace tarq_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Mm3 that a flow of 1 m3/s moves over an hourly step.
inline constexpr double kHourlyMm3PerM3s = 0.0036;

}  // namespace tarq_test
