// The best-profit benchmark's model, shared by the benchmark and the test
// that holds its curves to recorded values: plants of four units on two
// penstocks with main, penstock and tailrace losses and a generator
// efficiency curve on each unit (gross head 125 m), each below its own
// reservoir of water worth 30000 per Mm3, the first two units running at
// 30 m3/s as an optimisation left them and the other two off.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/efficiency_curve_check.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace tarq_test::bp_bench {

constexpr int kUnits = 4;
constexpr const char* kStart = "20260301000000000";

inline std::unique_ptr<TimeSeries> hourly_constant(int steps, double value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, kStart, 4, 0, 0, 102, steps, false);
  for (int t = 0; t < steps; ++t) series->set_value(t, 0, value);
  return series;
}

inline std::unique_ptr<TimeResolution> hourly_axis(int steps) {
  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = kStart;
  axis->step_count = steps;
  axis->step_lengths.assign(static_cast<std::size_t>(steps), 1);
  axis->total_length = steps;
  return axis;
}

inline ObjectRecord* add_four_unit_plant(tarq_sys& system, const std::string& name, int steps) {
  ObjectRecord* record = TARQ_plant_create(&system, name);
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  plant.gross_head = hourly_constant(steps, 125.0);
  plant.main_loss = {0.0005};
  plant.penstock_loss = {0.001, 0.002};
  plant.tailrace_loss = std::make_unique<XYN>();
  plant.tailrace_loss->add(
      std::make_unique<XY>(std::vector<double>{0.0, 100.0, 200.0}, std::vector<double>{0.0, 0.4, 1.5}, 108, 102));
  for (int i = 0; i < kUnits; ++i) {
    system.generators.push_back(std::make_unique<tarq_generator>(name + "_G" + std::to_string(i + 1)));
    tarq_generator& g = *system.generators.back();
    g.plant = &plant;
    g.gen_number = i + 1;
    g.penstock = i < 2 ? 1 : 2;
    g.p_max = 60.0;
    g.startcost_const = 500.0 + 100.0 * i;
    g.stopcost_const = 200.0;
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0, 25.0, 40.0, 50.0},
                                                std::vector<double>{80.0 + i, 91.0, 93.0 - i, 88.0}, 108, 103, 125.0));
    g.gen_eff_curve =
        std::make_unique<XY>(std::vector<double>{0.0, 30.0, 60.0}, std::vector<double>{95.0, 97.0, 98.0}, 104, 103);
    plant.generators.push_back(&g);
  }
  plant.num_gen = kUnits;
  return record;
}

// One plant alone on the axis, without reservoir or results.
struct FourUnitPlant {
  explicit FourUnitPlant(int steps) {
    system.time_resolution = hourly_axis(steps);
    record = add_four_unit_plant(system, "Bench", steps);
    check_turb_eff_curves(&system);
  }

  tarq_lib_system handle;
  tarq_sys system{&handle};
  ObjectRecord* record = nullptr;
};

// `plant_count` plants below their reservoirs, with the results of the two
// running units at every step.
struct PlantsBelowReservoirs {
  PlantsBelowReservoirs(int plant_count, int steps) {
    system.time_resolution = hourly_axis(steps);
    for (int k = 0; k < plant_count; ++k) {
      const std::string name = "Bench" + std::to_string(k + 1);
      ObjectRecord* reservoir = TARQ_reservoir_create(system, name + "_Upper");
      auto family = std::make_unique<XYN>();
      family->add(std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{30000.0}, 101, 132));
      static_cast<tarq_reservoir *>(reservoir->object)->water_value_input = std::move(family);
      ObjectRecord* plant = add_four_unit_plant(system, name, steps);
      TARQ_link_objects(reservoir, plant);
      plants.push_back(plant);
    }
    check_turb_eff_curves(&system);
    const std::vector<double> q{30.0, 30.0, 0.0, 0.0};
    std::vector<double> p(kUnits);
    std::vector<double> h(kUnits);
    for (ObjectRecord* record : plants) {
      bp_unit_productions(&system, record, 0, 0, q, p, h);
      tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
      for (std::size_t i = 0; i < kUnits; ++i) {
        plant.generators[i]->production = hourly_constant(steps, p[i]);
        plant.generators[i]->discharge = hourly_constant(steps, q[i]);
      }
    }
  }

  tarq_lib_system handle;
  tarq_sys system{&handle};
  std::vector<ObjectRecord *> plants;
};

}  // namespace tarq_test::bp_bench
