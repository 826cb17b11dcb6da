// Making and releasing a reservoir with its object record.
#include "core/connections/filed_object.h"
#include "records/reservoir/reservoir.h"

ObjectRecord* TARQ_reservoir_create(tarq_sys& system, std::string_view name) {
  return TARQ_create_filed_object<tarq_reservoir>(system, HKW_RESERVOIR, name, [](tarq_reservoir& reservoir, int slot) {
    reservoir.id = slot;
    reservoir.reservoir_index = slot;
  });
}

int TARQ_reservoir_release(ObjectRecord* record) { return TARQ_release_filed_object(record); }
