// A plant model for the plant and unit checks: hourly steps from 1 January
// 2026, intake reservoir Up and outlet reservoir Down around plant P, whose
// generator G1 has usable curves, and short-hand for the series and curves
// the tests give them.
#pragma once

#include <fmt/core.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "tests/support/model_testing_fixture.h"

namespace tarq_test {

inline constexpr const char* kJanuary = "20260101000000000";

class PlantModel : public ModelTesting {
 protected:
  explicit PlantModel(int steps = 4) {
    set_hours(steps);
    up_ = reservoir("Up", 90.0, 100.0);
    down_ = reservoir("Down", 10.0, 20.0);
    p_ = plant("P");
    TARQ_link_objects(up_, p_);
    TARQ_link_objects(p_, down_);
    plant().main_loss = {0.0};
    plant().penstock_loss = {0.0};
    add_generator("G1");
  }

  // The run's axis and the settings' horizon: `steps` hours from 1 January.
  void set_hours(int steps) {
    sys.time_resolution = uniform_axis(steps, unit::HOUR, 1, kJanuary);
    sys.settings->start_time = kJanuary;
    sys.settings->end_time = fmt::format("202601{:02d}{:02d}0000000", 1 + steps / 24, steps % 24);
  }

  tarq_generator& add_generator(const std::string& name) { return usable_generator(p_, name); }

  // Efficiency curves over discharge: (reference head, points) each.
  static std::unique_ptr<XYN> curves(
      const std::vector<std::pair<double, std::vector<std::pair<double, double>>>>& family) {
    auto result = std::make_unique<XYN>();
    for (const auto& [head, points] : family) {
      auto curve = std::make_unique<XY>(points, unit::M3S, unit::PERCENT);
      curve->set_reference_value(head);
      result->add(std::move(curve));
    }
    return result;
  }

  // A series on the run's axis from 1 January (one point per value).
  static std::unique_ptr<TimeSeries> values(std::initializer_list<double> list, int unit = unit::HOUR) {
    auto result = std::make_unique<TimeSeries>(1, 0, 0, kJanuary, unit, 0, kInterpolateHoldPrevious, -1,
                                               static_cast<int>(list.size()), false);
    int t = 0;
    for (const double v : list) {
      result->set_offset(t, t);
      result->set_value(t++, 0, v);
    }
    return result;
  }

  using ModelTesting::plant;
  tarq_plant& plant() { return plant_of(p_); }
  tarq_generator& g1() { return *plant().generators.front(); }

  ObjectRecord* up_ = nullptr;
  ObjectRecord* down_ = nullptr;
  ObjectRecord* p_ = nullptr;
};

}  // namespace tarq_test
