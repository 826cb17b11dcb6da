// A figure as a fixed-point printf conversion shows it: a value that rounds
// to zero at the printed decimals prints as zero, never as "-0.00".
#pragma once

#include <cmath>

// 0 when `value` rounds to zero at `decimals` decimals (negative zero
// included), else the value unchanged.
inline double TARQ_printed_figure(double value, int decimals) {
  return std::fabs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value;
}
