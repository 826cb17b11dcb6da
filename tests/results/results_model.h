// A small model for the tests of the post-processing pieces: a system object
// on an hourly axis, reservoirs, plants, units and gates in the system's
// tables and lists, a fresh program of the current iteration into which a
// test adds the columns a solution would have, with their values, and the
// texts printed for a message number.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_records.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

class ResultsModel : public ::testing::Test {
 protected:
  ResultsModel() {
    set_axis(3, 4);
    sys.n_scenarios = 1;
    fresh_program();
  }

  // `steps` steps of one unit (3 minutes, 4 hours) from 2026-03-01 00:00.
  void set_axis(int steps, int unit, int length = 1) {
    sys.time_resolution = uniform_axis(steps, unit, length);
  }

  void fresh_program() {
    lp_index_clear(&sys);
    lp_catalogue_clear(&sys);
    sys.lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
    x_.clear();
  }

  // A column of the program with its value in the solution.
  template <int N, typename... Values>
  int column(double value, LpColumnKind<N> kind, Values... tuple) {
    LpBuilder lp(sys);
    const int c = lp.find_or_add(kind, tuple...);
    if (static_cast<std::size_t>(c) >= x_.size()) x_.resize(static_cast<std::size_t>(c) + 1, 0.0);
    x_[static_cast<std::size_t>(c)] = value;
    return c;
  }
  // The same with its objective coefficient.
  template <int N, typename... Values>
  int costed(double value, double cost, LpColumnKind<N> kind, Values... tuple) {
    const int c = column(value, kind, tuple...);
    LpBuilder(sys).set_cost(c, cost);
    return c;
  }
  const double* x() {
    x_.resize(static_cast<std::size_t>(sys.lp_matrix->columns) + 1, 0.0);
    return x_.data();
  }

  tarq_reservoir& reservoir(const std::string& name) {
    return *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, name)->object);
  }
  tarq_plant& plant(const std::string& name) {
    return *static_cast<tarq_plant*>(TARQ_plant_create(&sys, name)->object);
  }
  tarq_generator& generator(tarq_plant& plant, const std::string& name) {
    sys.generators.push_back(std::make_unique<tarq_generator>(name));
    connect(plant, *sys.generators.back());
    return *sys.generators.back();
  }
  tarq_pump& pump(tarq_plant& plant, const std::string& name) {
    sys.pumps.push_back(std::make_unique<tarq_pump>(name));
    connect(plant, *sys.pumps.back());
    return *sys.pumps.back();
  }
  tarq_gate& gate(const std::string& name, int special_type) {
    auto made = std::make_unique<tarq_gate>(name);
    made->special_type = special_type;
    made->record = TARQ_file_object_record(&sys, HKW_GATE, name, made.get());
    return *made.release();
  }
  static bool connect(CoreObject& from, CoreObject& to) {
    ObjectRelation relation(0, &from, &to, RELATION_STANDARD);
    return from.connect(relation);
  }
  // Water flows from `up` to `down`.
  static void link(ObjectRecordOwner& up, ObjectRecordOwner& down) { TARQ_link_objects(up.record, down.record); }

  // A series of one row with one value per point.
  static std::unique_ptr<TimeSeries> series(std::initializer_list<double> values, int y_unit = -1) {
    auto made = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, y_unit,
                                             static_cast<int>(values.size()), false);
    int t = 0;
    for (const double v : values) {
      made->set_offset(t, t);
      made->set_value(t++, 0, v);
    }
    return made;
  }
  static std::vector<double> values(const std::unique_ptr<TimeSeries>& series) {
    const auto row = series->scenario_values(0);
    return {row.begin(), row.end()};
  }

  std::vector<std::string> printed(int number) {
    const MessageTypeDescriptor* type = TARQ_mess_find_type(&sys, number);
    return type == nullptr ? std::vector<std::string>() : type->printed_texts;
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};

 private:
  std::vector<double> x_;
};

}  // namespace tarq_test
