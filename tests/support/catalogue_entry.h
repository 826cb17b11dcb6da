// The number of a column or row of the last built program by its kind and
// index tuple, as the LP catalogue recorded it, for tests that read a
// program back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"

namespace tarq_test {

// -1 when the program has no such column (is_var) or row.
inline int catalogue_number(const tarq_sys& system, bool is_var, int kind, const std::vector<int>& tuple) {
  const LpCatalogue& catalogue = system.lp_catalogue;
  const int count = is_var ? catalogue.column_count() : catalogue.row_count();
  for (int number = 0; number < count; ++number) {
    const LpEntryInfo* entry = catalogue.recorded(is_var, number);
    if (entry == nullptr || entry->kind != kind) continue;
    const std::span<const std::int32_t> indices = catalogue.indices(*entry);
    if (std::equal(indices.begin(), indices.end(), tuple.begin(), tuple.end())) return number;
  }
  return -1;
}

}  // namespace tarq_test
