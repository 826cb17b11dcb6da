/*
 * Formats a number with fixed decimals and, if that text does not read back as the same double,
 * with the fewest significant digits that do.
 */
#include "formats/ascii/writing/ascii_fixed_figure.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string printed(const char *format, int width, int digits, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, width, digits, value);
  return text;
}

bool reads_back(const std::string &text, double value) {
  return std::strtod(text.c_str(), nullptr) == value;
}

} // namespace

std::string ascii_fixed_figure(double value, int width, int decimals) {
  // -0.0 prints as 0, as every number the library prints.
  const std::string fixed =
      printed("%*.*f", width, decimals, value == 0.0 ? 0.0 : value);
  // Infinity and NaN leave here, as more digits cannot help; NaN would never compare equal.
  if (!std::isfinite(value) || reads_back(fixed, value))
    return fixed;
  // For 1234.56789 with 3 decimals, 1234.568 fails and nine digits succeed.
  for (int digits = 1; digits < 17; ++digits) {
    const std::string shortest = printed("%*.*g", width, digits, value);
    if (reads_back(shortest, value))
      return shortest;
  }
  // Seventeen significant digits identify any double, so no check is needed.
  return printed("%*.*g", width, 17, value);
}
