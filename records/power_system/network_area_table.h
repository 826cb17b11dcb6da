// NetworkAreaTable: the production areas of models written before busbars,
// with their loads. One slot per area in each parallel list; an empty slot
// holds null. The load list counts as ending at its first empty slot.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/values/time_series.h"

struct NetworkAreaTable {
  std::vector<std::unique_ptr<TimeSeries>> loads;
  std::vector<std::unique_ptr<TimeSeries>> load_flags;
  std::vector<std::unique_ptr<TimeSeries>> area_prices;     // result: dual of the area's balance row per hour
  std::vector<std::unique_ptr<TimeSeries>> load_penalties;  // result: penalty power used in the area's balance
  std::vector<int> area_numbers;                            // 1-based production-area number per slot
  std::unique_ptr<TimeSeries> load_valuation_price;         // values area loads in the objective accounting

  // Every list gets `slots` entries; new ones are empty.
  void resize(std::size_t slots) {
    loads.resize(slots);
    load_flags.resize(slots);
    area_prices.resize(slots);
    load_penalties.resize(slots);
    area_numbers.resize(slots, 0);
  }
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

// The area number of a slot. The table must exist and hold the slot:
// otherwise TarqCoreException.
inline int& area_number_slot(NetworkAreaTable* table, int slot) {
  if (table == nullptr) throw TarqCoreException("The model has no network area table");
  if (slot < 0 || static_cast<std::size_t>(slot) >= table->area_numbers.size()) {
    throw TarqCoreException("Network area slot {:d} does not exist", slot);
  }
  return table->area_numbers[static_cast<std::size_t>(slot)];
}
inline int TARQ_area_number(NetworkAreaTable* table, int slot) { return area_number_slot(table, slot); }
inline void TARQ_set_area_number(NetworkAreaTable* table, int slot, int number) {
  area_number_slot(table, slot) = number;
}
