// The head of a results document written by hand for the checks' tests:
// hourly steps from 2026-01-01 00:00 to `end`, then the "model:" key.
#pragma once

#include <string>

namespace sweeps {

inline std::string hourly_until(const char* end) {
  return std::string("time:\n  starttime: 2026-01-01 00:00:00\n  endtime: ") + end +
         "\n  timeunit: hour\n  timeresolution:\n    2026-01-01 00:00:00: 1\nmodel:\n";
}

}  // namespace sweeps
