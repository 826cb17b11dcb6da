// TtxyBlock: a period block of the ASCII model format (rows of start time,
// end time and value) while it is read, before the reader turns it into a
// series with TARQ_series_from_periods. The reader owns it; the series code
// only reads it. TxyPeriodTable is its name on the series side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/values/unit_codes.h"

struct TtxyBlock {
  int32_t id = 0;
  int32_t number = 0;
  char start_text[20] = {};  // time text, zero-terminated (at most 19 characters)
  int32_t time_unit = 0;
  int32_t period = 0;
  int32_t interpolation = 0;
  int32_t y_unit = unit::NONE;
  int32_t period_count = 0;            // row capacity while reading, row count afterwards
  std::vector<int32_t> start_offsets;  // row start times
  std::vector<int32_t> end_offsets;    // row end times
  std::vector<double> values;          // row values
  int32_t midnight = 0;                // 1 when the start text is "MIDNIGHT"
};

using TxyPeriodTable = TtxyBlock;

// Releases a block and its rows; accepts an empty pointer. Returns 0.
inline int TARQ_txy_block_free(std::unique_ptr<TtxyBlock>& block) {
  block.reset();
  return 0;
}
