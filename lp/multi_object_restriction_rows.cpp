/*
 * Hands out consecutive row numbers per row kind from counters kept on the system, and stores on
 * each restriction the rows built for it.
 */
#include "lp/multi_object_restriction_rows.h"

#include "core/tarq_sys.h"
#include "records/groups/multi_object_restriction.h"

namespace {

// Row kinds that number their rows (the reserve kinds 3 and 4 do not).
constexpr int kNumberedRowKinds[] = {253, 254, 255, 256, 252, 262, 267, 268, 251};

}  // namespace

void TARQ_multi_object_reset_row_counts(tarq_sys* sys) {
  // Assignment also creates missing counters, which the lookup below needs, as it never adds one.
  for (const int kind : kNumberedRowKinds) sys->multi_object_row_counters[kind] = 0;
}

int TARQ_multi_object_next_row_number(tarq_sys* sys, int row_kind) {
  const auto found = sys->multi_object_row_counters.find(row_kind);
  // The first call after a reset gives 0, the next 1.
  return found != sys->multi_object_row_counters.end() ? found->second++ : -1;
}

void TARQ_multi_object_record_row(MultiObjectRestriction* item, int row, int restriction_row) {
  item->rows.emplace_back(row, restriction_row);
}

void TARQ_multi_object_clear_rows(tarq_sys* sys) {
  for (const auto& item : sys->multi_object_restrictions) item->rows.clear();
}
