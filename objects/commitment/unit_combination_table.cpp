// Unit combinations and their tables.
#include "objects/commitment/unit_combination_table.h"

#include <algorithm>

#include "core/tarq_core_exception.h"

UnitCombination* TARQ_new_unit_combination() { return new UnitCombination(); }

void TARQ_free_unit_combination(UnitCombination* combination) { delete combination; }

// With null needle_indexes the combination keeps the indexes it had, which is -1 everywhere for a
// new one. The count is checked before anything is written, so a throw leaves the combination
// unchanged.
void TARQ_set_unit_combination(UnitCombination* combination, int unit_count, const int* units,
                               const int* needle_indexes) {
  if (unit_count < 0 || unit_count > kCombinationUnits) {
    throw TarqCoreException("A unit combination holds at most {:d} units, not {:d}", kCombinationUnits, unit_count);
  }
  // The caller's arrays hold unit_count entries; the slots past them are
  // cleared rather than read.
  combination->unit_count = unit_count;
  // copy_n returns the position after the last copied unit, and the fill starts there: units 3 and
  // 5 become 3, 5 and thirteen zeros.
  std::fill(std::copy_n(units, unit_count, combination->units), combination->units + kCombinationUnits, 0);
  if (needle_indexes != nullptr) {
    std::fill(std::copy_n(needle_indexes, unit_count, combination->needle_indexes),
              combination->needle_indexes + kCombinationUnits, 0);
  }
}

int* TARQ_combination_needle_copy(const UnitCombination* combination) {
  // The trailing parentheses zero the array, which gives the zeros after the count and the whole
  // result for null.
  int* copy = new int[kCombinationUnits]();
  if (combination != nullptr) std::copy_n(combination->needle_indexes, combination->unit_count, copy);
  return copy;
}

int* TARQ_units_from_mask(unsigned int mask) {
  int* units = new int[kCombinationUnits]();
  int n = 0;
  // Mask 5 (bits 0 and 2) gives 1, 3, then zeros; bits from 15 up are ignored.
  for (int j = 0; j < kCombinationUnits; ++j) {
    if ((mask >> j) & 1U) units[n++] = j + 1;
  }
  return units;
}

UnitCombinationTable::UnitCombinationTable(int combinations, int points)
    : combination_count(combinations), point_count(points) {
  const auto n = static_cast<size_t>(std::max(combinations, 0));
  const auto m = static_cast<size_t>(std::max(points, 0));
  // Reserving first means push_back never reallocates while it holds a freshly made raw pointer.
  this->combinations.reserve(n);
  for (size_t i = 0; i < n; ++i) this->combinations.push_back(TARQ_new_unit_combination());
  for (auto* per_combination : {&min_production, &max_production, &min_discharge, &max_discharge}) {
    per_combination->assign(n, 0.0);
  }
  for (auto* per_point : {&efficiency, &discharge, &production, &point_head}) per_point->assign(m, 0.0);
}

UnitCombinationTable::~UnitCombinationTable() {
  // The vector holds plain pointers, so its own destructor would not free the combinations.
  for (UnitCombination* combination : combinations) TARQ_free_unit_combination(combination);
}

// The null result lets a caller clear its pointer in the same statement.
UnitCombinationTable* TARQ_free_combination_table(UnitCombinationTable* table) {
  delete table;
  return nullptr;
}
