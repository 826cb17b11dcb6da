// Visiting the system's plants for the best-profit passes, in the order of
// the plant table; empty slots are passed over.
#pragma once

#include <cstddef>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "records/object_ranges.h"

template <typename Visit>
void bp_for_each_plant(tarq_sys* system, Visit visit) {
  for (ObjectRecord* record : plant_records(system)) visit(record);
}
