// TxyPeriodTable: a series given as periods (start offset, end offset,
// value), in which the ASCII model reader hands such a series over to
// TARQ_series_from_periods. The reader owns it; the series code only reads
// it. Least form; completed with the ASCII model reader.
#pragma once

#include <cstdint>
#include <vector>

struct TxyPeriodTable {
  int32_t id = 0;
  int32_t number = 0;
  char start_text[20] = {};  // time text, zero-terminated
  int32_t time_unit = 0;
  int32_t period = 0;
  int32_t interpolation = 0;
  int32_t y_unit = -1;
  int32_t period_count = 0;            // p
  std::vector<int32_t> start_offsets;  // p entries
  std::vector<int32_t> end_offsets;    // p entries
  std::vector<double> values;          // p entries
};
