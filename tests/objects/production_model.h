// A small production model for the plant and unit tests: a handle with its
// system object, plants with their records, generators, needle combinations
// and pumps in the system's lists, relations applied through the objects'
// connect, series on an hourly axis, and the texts printed or left pending
// for a message number.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

class ProductionModel : public ::testing::Test {
 protected:
  ProductionModel() {
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260301000000000";
    axis->time_unit = 4;  // hours
    axis->step_count = kSteps;
    axis->step_lengths.assign(kSteps, 1);
    axis->total_length = kSteps;
    sys.time_resolution = std::move(axis);
    sys.n_scenarios = 1;
  }

  static constexpr int kSteps = 8;

  tarq_plant& plant(const std::string& name) {
    return *static_cast<tarq_plant*>(TARQ_plant_create(&sys, name)->object);
  }
  tarq_generator& generator(const std::string& name) {
    sys.generators.push_back(std::make_unique<tarq_generator>(name));
    return *sys.generators.back();
  }
  tarq_needle_comb& needle_comb(const std::string& name) {
    sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>(name));
    return *sys.needle_combs.back();
  }
  tarq_pump& pump(const std::string& name) {
    sys.pumps.push_back(std::make_unique<tarq_pump>(name));
    return *sys.pumps.back();
  }
  // A Pelton generator of plant p whose needle combination 0 runs 1 to 2
  // m3/s and combination 1 runs 3 to 4 m3/s, both at 90 % at `head`.
  tarq_generator& pelton(tarq_plant& p, const std::string& name, double head) {
    tarq_generator& g = generator(name);
    connect(p, g);
    for (int i = 0; i < 2; ++i) {
      tarq_needle_comb& nc = needle_comb(name + "_N" + std::to_string(i));
      nc.p_max = 100.0;
      const double low = i == 0 ? 1.0 : 3.0;
      nc.turb_eff_curves = curves({curve(head, {low, low + 1.0}, {90.0, 90.0})});
      connect(g, nc);
    }
    return g;
  }
  // Applies a relation from `from` to `to` through from's connect.
  static bool connect(CoreObject& from, CoreObject& to) {
    ObjectRelation relation(0, &from, &to, RELATION_STANDARD);
    return from.connect(relation);
  }

  // A series of one value per step (the last value repeated to kSteps).
  static std::unique_ptr<TimeSeries> series(std::initializer_list<double> values) {
    auto made = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, 0, kSteps,
                                             false);
    double last = 0.0;
    int t = 0;
    for (const double v : values) {
      made->set_value(t, 0, v);
      made->set_offset(t, t);
      last = v;
      ++t;
    }
    for (; t < kSteps; ++t) {
      made->set_value(t, 0, last);
      made->set_offset(t, t);
    }
    return made;
  }
  // A curve family of (x, y) curves with their reference values.
  static std::unique_ptr<XYN> curves(std::initializer_list<XY> family) {
    auto made = std::make_unique<XYN>();
    for (const XY& curve : family) made->add(std::make_unique<XY>(curve));
    return made;
  }
  static XY curve(double reference, std::vector<double> x, std::vector<double> y) {
    return XY(x, y, 0, 0, reference);
  }

  std::vector<std::string> printed(int number) {
    const MessageTypeDescriptor* type = TARQ_mess_find_type(&sys, number);
    return type == nullptr ? std::vector<std::string>() : type->printed_texts;
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
};
