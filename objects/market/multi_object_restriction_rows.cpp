// Multi-object restrictions. Least form; completed with the multi-object
// restrictions.
#include "objects/market/multi_object_restriction_rows.h"

#include "core/tarq_sys.h"
#include "objects/market/multi_object_restriction.h"

void TARQ_multi_object_reset_row_counts(tarq_sys* sys) {
  for (const int kind : {251, 252, 253, 254, 255, 256, 262, 267, 268}) sys->multi_object_row_counters[kind] = 0;
}

void TARQ_multi_object_clear_rows(tarq_sys* sys) {
  if (sys->multi_object_restrictions.empty()) return;
}
