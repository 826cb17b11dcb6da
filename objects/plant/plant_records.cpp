// Creating and releasing plants with their records.
#include "objects/plant/plant_records.h"

#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "records/plant/plant.h"

ObjectRecord* TARQ_plant_create(tarq_sys* sys, std::string_view name) {
  TARQ_check_record_name(name);
  // The count is read before the record is filed, so it equals the new plant's position.
  auto plant = std::make_unique<tarq_plant>(std::string(name), TARQ_get_n_plants(sys));
  ObjectRecord* record = TARQ_file_object_record(sys, HKW_PLANT, name, plant.get());
  plant->record = record;
  // Ownership is given up only after filing, so an exception there still destroys the plant.
  plant.release();
  return record;
}

int TARQ_plant_release(ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_PLANT || record->object == nullptr) return 0;
  delete record->object;
  // Cleared so that freeing the record does not meet a dangling pointer.
  record->object = nullptr;
  TARQ_free_object(record);
  return 0;
}
