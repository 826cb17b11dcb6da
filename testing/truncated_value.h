// Input values the checks read as whole numbers (flags, windows, lengths):
// truncated toward zero without overflowing on input far out of range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A value truncated toward zero; a value beyond the range of the result
// keeps its end, and a value that is not a number reads 0.
inline std::int64_t TARQ_check_truncated(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9.2e18;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}
