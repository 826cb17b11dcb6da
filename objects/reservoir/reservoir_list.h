// The reservoirs of a system in table order, as objects.
#pragma once

#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "records/reservoir/reservoir.h"

inline std::vector<tarq_reservoir*> TARQ_reservoir_objects(const tarq_sys* system) {
  std::vector<tarq_reservoir*> reservoirs;
  const ObjectRecordTable& table = system->object_tables.reservoirs;
  for (int i = 0; i < table.count; ++i) {
    const ObjectRecord* record = table.slots[static_cast<std::size_t>(i)];
    if (record != nullptr && record->object != nullptr) reservoirs.push_back(static_cast<tarq_reservoir*>(record->object));
  }
  return reservoirs;
}
