// Making and releasing a reservoir with its object record.
#include <memory>
#include <string>

#include "core/object_tables.h"
#include "core/tarq_sys.h"
#include "objects/waterways/reservoir.h"

ObjectRecord* TARQ_reservoir_create(tarq_sys& system, std::string_view name) {
  TARQ_check_record_name(name);
  // Read before filing and used for both id and reservoir_index, so the two start equal: with
  // three reservoirs counted, each becomes 3.
  const int index = system.object_tables.reservoirs.count;
  auto reservoir = std::make_unique<tarq_reservoir>(std::string(name));
  reservoir->id = index;
  reservoir->reservoir_index = index;
  ObjectRecord* record = TARQ_file_object_record(&system, HKW_RESERVOIR, name, reservoir.get());
  reservoir->record = record;
  reservoir.release();  // the table owns it from here
  return record;
}

// Gives 0 whether or not anything was released, so the result does not tell a caller if the record
// held an object.
int TARQ_reservoir_release(ObjectRecord* record) {
  if (record == nullptr || record->object == nullptr) return 0;
  delete record->object;
  record->object = nullptr;
  TARQ_free_object(record);
  return 0;
}
