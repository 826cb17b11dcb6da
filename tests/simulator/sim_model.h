// A handle that loads a YAML model of a few hours and runs "start tarqsim"
// on it, with the objects, their simulated series and the printed messages
// at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace tarq_test {

// The time section of `hours` hourly steps from 1 January 2024.
inline std::string hourly_time(int hours) {
  const int end_day = 1 + hours / 24;
  return "time:\n  starttime: \"2024-01-01 00:00:00\"\n  endtime: \"2024-01-" + std::string(end_day < 10 ? "0" : "") +
         std::to_string(end_day) + " " + (hours % 24 < 10 ? "0" : "") + std::to_string(hours % 24) +
         ":00:00\"\n  timeunit: hour\n";
}

class SimModel : public ::testing::Test {
 protected:
  SimModel() : lib(TarqInit(true, true)) {}
  ~SimModel() override { TarqFree(lib); }

  // A new handle in place of the one used so far.
  void renew() {
    TarqFree(lib);
    lib = TarqInit(true, true);
  }
  void load(const std::string& document) { TarqYaml::LoadFromString(lib, document, true); }
  bool run(const char* command) { return TarqExecuteCommand(lib, command); }

  tarq_sys& sys() { return *lib->core; }
  SimulatorState& state() { return *sys().simulator_state; }
  tarq_reservoir& reservoir(const char* name) {
    return *static_cast<tarq_reservoir*>(TARQ_find_object(&sys(), name, HKW_RESERVOIR)->object);
  }
  tarq_gate& gate(const char* name) { return *TARQ_gate_of(TARQ_find_object(&sys(), name, HKW_GATE)); }
  tarq_river& river(const char* name) { return *TARQ_river_find(&sys(), name); }
  const std::vector<std::string>& printed(int number) { return TARQ_mess_find_type(&sys(), number)->printed_texts; }

  // A series of one point per hour from the model's start, holding each
  // value until the next.
  std::unique_ptr<TimeSeries> hourly(const std::vector<double>& values) {
    auto series = std::make_unique<TimeSeries>(1, 0, 0, sys().time_resolution->start_time.c_str(), 4, 0,
                                               kInterpolateHoldPrevious, 108, static_cast<int>(values.size()), false);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) series->set_point(i, 0, i, values[static_cast<std::size_t>(i)]);
    return series;
  }

  // The first `n` points of scenario 0 of a series (all of them for n < 0).
  static std::vector<double> points(const std::unique_ptr<TimeSeries>& series, int n = -1) {
    std::vector<double> values;
    if (!series) return values;
    const int count = n < 0 ? series->point_count() : n;
    for (int i = 0; i < count; ++i) values.push_back(series->get_value(i, 0));
    return values;
  }

  TarqSystem* lib;
};

// Each value within `tolerance` of the expected one.
inline void expect_near_all(const std::vector<double>& actual, const std::vector<double>& expected,
                            double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "point " << i;
}

}  // namespace tarq_test
