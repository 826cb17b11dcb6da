// NetworkAreaTable: the production areas of models written before busbars,
// with their loads. One slot per area in each parallel list; an empty slot
// holds null. The load list counts as ending at its first empty slot.
// Least form; completed with the busbar and area balance.
#pragma once

#include <memory>
#include <vector>

#include "core/time_series.h"

struct NetworkAreaTable {
  std::vector<std::unique_ptr<TimeSeries>> loads;
  std::vector<std::unique_ptr<TimeSeries>> load_flags;
  std::vector<std::unique_ptr<TimeSeries>> load_penalties;
  std::vector<int> area_numbers;
};

// The slot of 0-based area `area` (area number area + 1), searched up to the
// first empty load slot; -1 when there is none or no table.
inline int TARQ_find_area_slot(const NetworkAreaTable* table, int area) {
  if (table == nullptr) return -1;
  for (size_t slot = 0; slot < table->loads.size() && table->loads[slot] != nullptr; ++slot) {
    if (slot < table->area_numbers.size() && table->area_numbers[slot] == area + 1) return static_cast<int>(slot);
  }
  return -1;
}
