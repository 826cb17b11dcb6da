// What the plant and unit section tests share: a time axis, a plant P with
// two generators and a pump, TXY blocks of hourly values, and look-ups of
// plants, groups and relations.
#pragma once

#include <initializer_list>
#include <string>

#include <fmt/core.h>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "records/plant/plant.h"
#include "tests/formats/ascii/ascii_test_support.h"

class UnitSectionTest : public AsciiReaderTest {
 protected:
  // The time section of a one-day hourly axis.
  static std::string axis() { return time_section(); }
  static std::string time_lines() { return time_section(); }

  // Plant P: id 1, outlet line 10, generators P_G1 and P_G2, pump P_P1, one
  // main and one penstock loss value.
  static std::string plant_block() { return "PLANT attributes P\n1 1 0 0 1 2 1\n1 1 0 0.0 10.0\n0.1\n0.05\n"; }

  // A TXY block with one value per hour from the axis' start.
  static std::string txy(const char* unit, std::initializer_list<const char*> values) {
    std::string text = fmt::format("0 0 20240101000000000 HOUR 0 -1 {:s} {:d}\n", unit, values.size());
    int hour = 0;
    for (const char* value : values) text += fmt::format("20240101{:02d}0000000 {:s}\n", hour++, value);
    return text;
  }

  tarq_plant* plant(const char* name = "P") {
    ObjectRecord* record = TARQ_find_object(sys(), name, HKW_PLANT);
    return record != nullptr ? dynamic_cast<tarq_plant*>(record->object) : nullptr;
  }

  template <typename T>
  T* find(const char* type, const char* name) {
    return dynamic_cast<T*>(lib->FindObject(type, name));
  }

  // Relations between the two objects, in either direction.
  int relations_between(const CoreObject* a, const CoreObject* b) const {
    int count = 0;
    for (const auto& relation : lib->core->relations) {
      if ((relation->from == a && relation->to == b) || (relation->from == b && relation->to == a)) ++count;
    }
    return count;
  }
};
