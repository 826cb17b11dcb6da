// A small model for the model-testing tests: a system object with an hourly
// axis, reservoirs and plants made through their create functions,
// generators and pumps attached to plants, and the messages each number
// printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class ModelTesting : public ::testing::Test {
 protected:
  ModelTesting() { sys.time_resolution = hourly_axis(3); }

  ObjectRecord* reservoir(const std::string& name, double lrl = 90.0, double hrl = 100.0) {
    ObjectRecord* record = TARQ_reservoir_create(sys, name);
    auto& r = *static_cast<tarq_reservoir*>(record->object);
    r.lrl = lrl;
    r.hrl = hrl;
    r.max_vol = 10.0;
    // A level-volume relation, a start and an end value, which the reservoir
    // checks ask for.
    r.vol_head = std::make_unique<XY>(std::vector<double>{0.0, 10.0}, std::vector<double>{lrl, hrl}, 101, 102);
    r.start_vol = 5.0;
    r.energy_value_input = 30.0;
    return record;
  }
  ObjectRecord* plant(const std::string& name) { return TARQ_plant_create(&sys, name); }
  static tarq_plant& plant_of(ObjectRecord* record) { return *static_cast<tarq_plant*>(record->object); }

  tarq_generator& generator(ObjectRecord* record, const std::string& name) {
    tarq_plant& p = plant_of(record);
    sys.generators.push_back(std::make_unique<tarq_generator>(name));
    tarq_generator& g = *sys.generators.back();
    g.plant = &p;
    p.generators.push_back(&g);
    p.num_gen = static_cast<int>(p.generators.size());
    return g;
  }
  // A generator whose curves and limits pass the unit checks: turbine
  // efficiency at head 85 from 12 to 70 m3/s (about 8 to 50 MW), a generator
  // curve up to p_max 50, p_min 10, on penstock 1, numbered as the plant
  // numbers it.
  tarq_generator& usable_generator(ObjectRecord* record, const std::string& name) {
    tarq_generator& g = generator(record, name);
    g.gen_number = plant_of(record).num_gen;
    g.penstock = 1;
    g.p_min = 10.0;
    g.p_max = 50.0;
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{12.0, 40.0, 70.0},
                                                std::vector<double>{80.0, 92.0, 88.0}, 108, 103, 85.0));
    g.gen_eff_curve = std::make_unique<XY>(std::vector<double>{10.0, 50.0}, std::vector<double>{95.0, 98.0}, 104, 103);
    return g;
  }
  tarq_pump& pump(ObjectRecord* record, const std::string& name) {
    tarq_plant& p = plant_of(record);
    sys.pumps.push_back(std::make_unique<tarq_pump>(name));
    tarq_pump& unit = *sys.pumps.back();
    p.pumps.push_back(&unit);
    p.num_pump = static_cast<int>(p.pumps.size());
    return unit;
  }

  // Head-loss curves of (discharge, loss) points at the given reference levels.
  static std::unique_ptr<XYN> losses(const std::vector<std::pair<double, std::vector<double>>>& curves) {
    auto family = std::make_unique<XYN>();
    for (const auto& [reference, xs] : curves) {
      std::vector<double> ys(xs.size(), 0.0);
      for (std::size_t i = 1; i < xs.size(); ++i) ys[i] = 0.1 * static_cast<double>(i);
      family->add(std::make_unique<XY>(xs, ys, 108, 102, reference));
    }
    return family;
  }

  const std::vector<std::string>& printed(int number) { return TARQ_mess_find_type(&sys, number)->printed_texts; }
  // Every message printed at once, by number, in catalogue order.
  std::vector<int> printed_numbers() {
    std::vector<int> numbers;
    for (int number : {1206, 1418, 3205, 3288, 3402, 3403, 3521, 3522, 3523, 3524, 3525, 3528, 3535}) {
      if (!printed(number).empty()) numbers.push_back(number);
    }
    return numbers;
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  int errors = -1;
  int warnings = -1;
};

}  // namespace tarq_test
