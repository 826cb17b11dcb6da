// A small model for the reservoir tests: a system object with a time axis,
// reservoirs made through TARQ_reservoir_create, and short-hand for the
// series and curves the tests give them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/test_numbers.h"

namespace tarq_test {

// A series with the given values in scenario row 0 (each row of a
// scenario-dependent series gets one list).
inline std::unique_ptr<TimeSeries> series(std::initializer_list<double> values, int y_unit = -1) {
  auto result = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, y_unit,
                                             static_cast<int>(values.size()), false);
  int t = 0;
  for (double v : values) {
    result->set_offset(t, t);
    result->set_value(t++, 0, v);
  }
  return result;
}

inline std::unique_ptr<TimeSeries> scenario_series(const std::vector<std::vector<double>>& rows, int y_unit) {
  const int points = static_cast<int>(rows.front().size());
  auto result = std::make_unique<TimeSeries>(static_cast<int>(rows.size()), 0, 0, "20260301000000000", 4, 0, 0,
                                             y_unit, points, true);
  for (int s = 0; s < static_cast<int>(rows.size()); ++s) {
    for (int t = 0; t < points; ++t) result->set_value(t, s, rows[s][t]);
  }
  return result;
}

inline std::unique_ptr<XY> curve(std::vector<std::pair<double, double>> points) {
  return std::make_unique<XY>(points, unit::MM3, unit::METER);
}

class ReservoirModel : public ::testing::Test {
 protected:
  ReservoirModel() { set_axis(std::vector<int>(3, 60), 3); }

  // The system's time axis: steps of the given lengths in `unit` (3
  // minutes, 4 hours).
  void set_axis(const std::vector<int>& lengths, int unit) {
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260301000000000";
    axis->time_unit = unit;
    axis->step_count = static_cast<int>(lengths.size());
    axis->step_lengths = lengths;
    axis->total_length = 0;
    for (int length : lengths) axis->total_length += length;
    sys.time_resolution = std::move(axis);
  }

  tarq_reservoir& reservoir(const std::string& name = "Lake") {
    ObjectRecord* record = TARQ_reservoir_create(sys, name);
    return *static_cast<tarq_reservoir*>(record->object);
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
};

}  // namespace tarq_test
