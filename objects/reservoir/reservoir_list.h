// The reservoirs of a system in table order, as objects.
#pragma once

#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

inline std::vector<tarq_reservoir*> TARQ_reservoir_objects(const tarq_sys* system) {
  std::vector<tarq_reservoir*> reservoirs;
  for (tarq_reservoir& reservoir : objects_of<tarq_reservoir>(system->object_tables.reservoirs)) {
    reservoirs.push_back(&reservoir);
  }
  return reservoirs;
}
