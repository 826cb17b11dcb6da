// Making an object of a hydraulic kind together with its record filed in the
// kind's table, and releasing the two: what the create and release functions
// of reservoirs, gates, junction gates and creek intakes share.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/connections/object_tables.h"
#include "core/core_object.h"
#include "core/object_record.h"

class tarq_sys;

// A new object of class T of that name, its record of `kind` filed at the end
// of the kind's table, linked both ways. `setup` receives the object and the
// slot it takes in the table before the record is filed. A name longer than
// a record holds throws TarqCoreException before anything is made.
template <typename T, typename Setup>
ObjectRecord* TARQ_create_filed_object(tarq_sys& system, HKW_HYDCO kind, std::string_view name, Setup setup) {
  TARQ_check_record_name(name);
  auto object = std::make_unique<T>(std::string(name));
  setup(*object, TARQ_object_table(&system, kind)->count);
  ObjectRecord* record = TARQ_file_object_record(&system, kind, name, object.get());
  object->record = record;
  object.release();  // the table owns it from here
  return record;
}

// Destroys the record's object and frees the record; 0, also for a null
// record or a record without object (then nothing is freed). The caller takes
// the record out of its table.
inline int TARQ_release_filed_object(ObjectRecord* record) {
  if (record == nullptr || record->object == nullptr) return 0;
  delete record->object;
  record->object = nullptr;
  TARQ_free_object(record);
  return 0;
}
