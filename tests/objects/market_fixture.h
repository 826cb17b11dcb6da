// What the market, busbar and water-value tests share: a system with an
// hourly axis and its matrix store sized, and series made from values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"

namespace tarq_test {

// A series of one scenario row holding `values`, one point per step.
inline std::unique_ptr<TimeSeries> series_of(const std::vector<double>& values) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1,
                                             static_cast<int32_t>(values.size()), false);
  series->set_first_row_values(static_cast<int32_t>(values.size()), values.data());
  return series;
}

// A system of `steps` steps of `hours` hours each, with an empty program.
// It has a handle, so that its numbered messages print.
class SystemFixture : public testing::Test {
 protected:
  explicit SystemFixture(int steps = 3, int hours = 1) : steps_(steps), hours_(hours) {}
  void SetUp() override { fresh_program(); }
  void fresh_program() {
    lp_index_clear(&sys);
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20260301000000000";
    axis->time_unit = 4;  // hours
    axis->step_count = steps_;
    axis->step_lengths.assign(static_cast<std::size_t>(steps_), hours_);
    axis->total_length = steps_ * hours_;
    sys.time_resolution = std::move(axis);
    sys.lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys.lp_matrix, sys), 0);
  }

  std::unique_ptr<tarq_lib_system> lib_ = std::make_unique<tarq_lib_system>();
  std::unique_ptr<tarq_sys> owned_system_ = std::make_unique<tarq_sys>(lib_.get());
  tarq_sys& sys = *owned_system_;
  int steps_;
  int hours_;
};

}  // namespace tarq_test
