// The plant a record holds. Plant records are read in many places where the
// kind is already certain (the plant table, a unit's plant link); those take
// `plant_of`. Where a record may be of another kind, missing or empty,
// `plant_if_any` answers nullptr instead.
#pragma once

#include "core/object_record.h"
#include "records/plant/plant.h"

// A plant record's object; the record must be a plant's and hold it. The
// record's constness is not the plant's: builders change the plant of a
// record they only read.
inline tarq_plant& plant_of(const ObjectRecord* record) { return *static_cast<tarq_plant*>(record->object); }

// The object of a plant record; nullptr for no record or a record of another
// kind.
inline tarq_plant* plant_if_any(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_PLANT ? static_cast<tarq_plant*>(record->object) : nullptr;
}
