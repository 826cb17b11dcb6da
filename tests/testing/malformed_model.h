// A small clean model for the table of malformed models: reservoir Up feeds
// plant P (one generator G1 on penstock 1), which runs into reservoir Down,
// on 24 hourly steps from 1 January 2026. Each row of the table makes one
// fault in a fresh model, runs the whole model test and compares what was
// printed. Helpers make series on the axis, flags at chosen steps, more
// generators and a gate.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/message_type_list.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "run/model_preparation.h"
#include "testing/model_test.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class MalformedModel {
 public:
  static constexpr int kSteps = 24;
  static constexpr const char* kStart = "20260101000000000";

  MalformedModel() {
    sys.time_resolution = uniform_axis(kSteps, 4, 1, kStart);
    up = reservoir("Up", 90.0, 100.0);
    down = reservoir("Down", 10.0, 20.0);
    p = TARQ_plant_create(&sys, "P");
    TARQ_link_objects(up, p);
    TARQ_link_objects(p, down);
    plant().penstock_loss = {0.0};
    add_generator("G1", 1);
    // The working series of a run (the reservoirs' storage among them), as
    // the model test makes them, for checks called on their own.
    TARQ_init_run_series(&sys);
  }

  tarq_plant& plant() { return *static_cast<tarq_plant*>(p->object); }
  tarq_generator& g1() { return *plant().generators.front(); }

  // A generator of 10-50 MW with turbine curves around the plant's head of
  // about 80 m.
  tarq_generator& add_generator(const std::string& name, int penstock) {
    sys.generators.push_back(std::make_unique<tarq_generator>(name));
    tarq_generator& g = *sys.generators.back();
    g.plant = &plant();
    g.penstock = penstock;
    g.p_nom = 50.0;
    g.p_min = 10.0;
    g.p_max = 50.0;
    g.gen_eff_curve = std::make_unique<XY>(std::vector<double>{10.0, 50.0}, std::vector<double>{95.0, 98.0}, 104, 103);
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{12.0, 40.0, 90.0},
                                                std::vector<double>{80.0, 92.0, 88.0}, 108, 103, 80.0));
    plant().generators.push_back(&g);
    plant().num_gen = static_cast<int>(plant().generators.size());
    g.gen_number = plant().num_gen;
    return g;
  }
  tarq_pump& add_pump(const std::string& name, int penstock) {
    sys.pumps.push_back(std::make_unique<tarq_pump>(name));
    tarq_pump& unit = *sys.pumps.back();
    unit.penstock = penstock;
    plant().pumps.push_back(&unit);
    plant().num_pump = static_cast<int>(plant().pumps.size());
    unit.pump_number = plant().num_pump;
    return unit;
  }
  // Gate G, linked below `above` (and above `below` when given).
  ObjectRecord* add_gate(ObjectRecord* above, ObjectRecord* below) {
    ObjectRecord* gate = TARQ_gate_create(sys, "G");
    if (above != nullptr) TARQ_link_objects(above, gate);
    if (below != nullptr) TARQ_link_objects(gate, below);
    return gate;
  }
  static tarq_gate& gate_of(ObjectRecord* record) { return *static_cast<tarq_gate*>(record->object); }

  // A series on the axis (one point per step and one at the end) holding
  // `value` everywhere, with a y unit.
  static std::unique_ptr<TimeSeries> constant(double value, int y_unit = -1) {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, kStart, 4, 0, kInterpolateHoldPrevious, y_unit, kSteps + 1,
                                               false);
    for (int t = 0; t <= kSteps; ++t) {
      series->set_offset(t, t);
      series->set_value(t, 0, value);
    }
    return series;
  }
  // A flag series on the axis: 1 at the given steps, 0 elsewhere.
  static std::unique_ptr<TimeSeries> on_at(std::initializer_list<int> steps) {
    auto flags = constant(0.0);
    for (int t : steps) flags->set_value(t, 0, 1.0);
    return flags;
  }

  // Runs the model test of scenario 0; returns its status.
  int test() {
    errors = warnings = -1;
    return TARQ_test_model(&sys, 0, errors, warnings);
  }
  const std::vector<std::string>& printed(int number) { return TARQ_mess_find_type(&sys, number)->printed_texts; }
  // The numbers of every warning and error printed at once, ascending (the
  // system object's own information notes left out).
  std::vector<int> printed_numbers() const {
    std::vector<int> numbers;
    for (const auto& message : *sys.message_types) {
      if (message->kind >= 2 && !message->printed_texts.empty()) numbers.push_back(message->number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  ObjectRecord* up = nullptr;
  ObjectRecord* down = nullptr;
  ObjectRecord* p = nullptr;
  int errors = -1;
  int warnings = -1;

 private:
  ObjectRecord* reservoir(const std::string& name, double lrl, double hrl) {
    ObjectRecord* record = TARQ_reservoir_create(sys, name);
    auto& r = *static_cast<tarq_reservoir*>(record->object);
    r.lrl = lrl;
    r.hrl = hrl;
    r.max_vol = 10.0;
    r.vol_head = std::make_unique<XY>(std::vector<double>{0.0, 10.0}, std::vector<double>{lrl, hrl}, 101, 102);
    r.start_vol = 5.0;
    // An end value, so that the clean model has nothing to warn of.
    r.energy_value_input = 30.0;
    return record;
  }
};

// One row of the table: the fault made in a clean model, then what the
// model test gives.
struct MalformedRow {
  const char* tn;
  std::function<void(MalformedModel&)> make_fault;
  int message;                     // the message the fault is told by
  std::vector<std::string> texts;  // every text printed for it
  std::vector<int> printed;        // every message number printed, ascending
  int status;
  int errors;
  int warnings;
};

// Each row's fault made on a fresh model is told by its message, with the
// status and counts the row gives, and nothing else is printed.
// The reservoir a record stands for.
inline tarq_reservoir& reservoir_of(ObjectRecord* record) { return *static_cast<tarq_reservoir*>(record->object); }

inline void expect_each_fault_told(const std::vector<MalformedRow>& rows) {
  for (const MalformedRow& row : rows) {
    MalformedModel m;
    row.make_fault(m);
    EXPECT_EQ(m.test(), row.status) << row.tn;
    EXPECT_EQ(m.printed(row.message), row.texts) << row.tn;
    EXPECT_EQ(m.printed_numbers(), row.printed) << row.tn;
    EXPECT_EQ(m.errors, row.errors) << row.tn;
    EXPECT_EQ(m.warnings, row.warnings) << row.tn;
  }
}

}  // namespace tarq_test
