// Reservoirs, plants and gates with their records in the system's tables,
// linked as a watercourse, for the water-value and end-valuation tests. The
// records own their objects; the fixture owns the units it makes.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"

namespace tarq_test {

class Watercourse {
 public:
  explicit Watercourse(tarq_sys& system) : system_(system) {}

  tarq_reservoir& reservoir(const std::string& name) {
    return filed<tarq_reservoir>(name, HKW_RESERVOIR, system_.object_tables.reservoirs);
  }
  tarq_plant& plant(const std::string& name, double prod_factor) {
    tarq_plant& plant = filed<tarq_plant>(name, HKW_PLANT, system_.object_tables.plants);
    plant.prod_factor = prod_factor;
    plant.generators.push_back(unit<tarq_generator>(name + "_G1"));
    return plant;
  }
  tarq_plant& pump_plant(const std::string& name, double prod_factor) {
    tarq_plant& plant = filed<tarq_plant>(name, HKW_PLANT, system_.object_tables.plants);
    plant.prod_factor = prod_factor;
    plant.pumps.push_back(unit<tarq_pump>(name + "_P1"));
    return plant;
  }
  tarq_gate& gate(const std::string& name, int special_type) {
    tarq_gate& gate = filed<tarq_gate>(name, HKW_GATE, system_.object_tables.gates);
    gate.special_type = special_type;
    return gate;
  }
  tarq_junction_gate& junction_gate(const std::string& name) {
    return filed<tarq_junction_gate>(name, HKW_JUNCTION_GATE, system_.object_tables.junction_gates);
  }
  // Water flows from `up` to `down`.
  template <typename Up, typename Down>
  void link(Up& up, Down& down) {
    TARQ_link_objects(up.record, down.record);
  }

 private:
  template <typename T>
  T* unit(const std::string& name) {
    objects_.push_back(std::make_unique<T>(name));
    return static_cast<T*>(objects_.back().get());
  }

  // The record owns its object, as the object factory files them; the
  // system destroys both.
  template <typename T>
  T& filed(const std::string& name, HKW_HYDCO kind, ObjectRecordTable& table) {
    auto object = std::make_unique<T>(name);
    ObjectRecord* record = TARQ_alloc_object();
    record->kind = kind;
    TARQ_set_record_name(record, name);
    record->index = table.count;
    table.slots.at(static_cast<std::size_t>(table.count)) = record;
    ++table.count;
    object->record = record;
    if constexpr (std::is_same_v<T, tarq_reservoir>) object->reservoir_index = record->index;
    record->object = object.release();
    return *static_cast<T*>(record->object);
  }

  tarq_sys& system_;
  std::vector<std::unique_ptr<CoreObject>> objects_;
};

// A water-value curve family of one curve with the points given.
inline std::unique_ptr<XYN> curves_of(const std::vector<std::vector<std::pair<double, double>>>& curves) {
  auto family = std::make_unique<XYN>();
  for (const auto& points : curves) family->add(std::make_unique<XY>(points, 101, 132));
  return family;
}

}  // namespace tarq_test
