// Visiting the system's plants for the best-profit passes, in the order of
// the plant table; empty slots are passed over.
#pragma once

#include <cstddef>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"

template <typename Visit>
void bp_for_each_plant(tarq_sys* system, Visit visit) {
  const ObjectRecordTable& plants = system->object_tables.plants;
  for (int p = 0; p < plants.count; ++p) {
    ObjectRecord* record = plants.slots[static_cast<std::size_t>(p)];
    if (record != nullptr) visit(record);
  }
}
