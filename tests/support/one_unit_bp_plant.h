// Plant "P" with the single unit G1 below reservoir "Upper", for the tests
// of the best-profit commands and curve files, worked out by hand: gravity
// 10, gross head 125 m, no losses; G1 at 80 % turbine efficiency from 10 to
// 50 m3/s (1 MW per m3/s) with p_max 10, so it runs only at 10 MW; it ran at
// 10 MW and 10 m3/s and stops for 100. Upper's water is worth 10000 per Mm3,
// 36 per MWh at G1's 0.277778 kWh per m3. Hourly steps from 2024-01-01
// 00:00, one scenario, reserve deliveries not given (0).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bidding/best_profit/efficiency_curve_check.h"
#include "core/settings/global_settings.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "records/scenario.h"
#include "tests/support/model_testing_fixture.h"

namespace tarq_test {

class OneUnitBpPlant : public ModelTesting {
 protected:
  static constexpr double kGrossHead = 125.0;

  explicit OneUnitBpPlant(int steps = 1) : steps_(steps) {
    TARQ_set_gravity(10.0);
    sys.time_resolution = uniform_axis(steps, 4, 1, "20240101000000000");
    if (!sys.settings) sys.settings = std::make_unique<tarq_global_settings>();
    sys.settings->gravity = 10.0;
    sys.settings->bp_min_points = 3;
    if (sys.scenarios.empty()) sys.scenarios.push_back(std::make_unique<tarq_scenario>("S1", 1));
    sys.n_scenarios = static_cast<int>(sys.scenarios.size());
    upper = reservoir("Upper");
    auto water_values = std::make_unique<XYN>();
    water_values->add(std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, 10000.0}}, 101, 132));
    upper_reservoir().water_value_input = std::move(water_values);
    station = plant("P");
    tarq_plant& p = plant_p();
    p.gross_head = flat(kGrossHead);
    p.main_loss = {0.0};
    p.penstock_loss = {0.0};
    TARQ_link_objects(upper, station);
    tarq_generator& g = generator(station, "G1");
    g.gen_number = 1;
    g.penstock = 1;
    g.p_min = 0.0;
    g.p_max = 10.0;
    g.stopcost_const = 100.0;
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0, 50.0}, std::vector<double>{80.0, 80.0},
                                                108, 103, kGrossHead));
    g.production = flat(10.0);
    g.discharge = flat(10.0);
    check_turb_eff_curves(&sys);
  }
  ~OneUnitBpPlant() override { TARQ_set_gravity(saved_gravity); }

  // A series of one value at every step, starting with the axis.
  std::unique_ptr<TimeSeries> flat(double value) const {
    auto result = std::make_unique<TimeSeries>(1, 0, 0, "20240101000000000", 4, 0, 0, -1, steps_, false);
    for (int t = 0; t < steps_; ++t) {
      result->set_offset(t, t);
      result->set_value(t, 0, value);
    }
    return result;
  }

  tarq_plant& plant_p() { return plant_of(station); }
  tarq_generator& g1() { return *plant_p().generators.front(); }
  tarq_reservoir& upper_reservoir() { return *static_cast<tarq_reservoir*>(upper->object); }

  ObjectRecord* upper = nullptr;
  ObjectRecord* station = nullptr;
  double saved_gravity = TARQ_get_gravity();

 private:
  int steps_;
};

// The text of a curve file with the creation time, which changes with the
// clock, replaced by "…".
inline std::string masked_creation_time(std::string text) {
  const std::string open = "<created>";
  const std::size_t start = text.find(open);
  const std::size_t end = text.find("</created>");
  if (start == std::string::npos || end == std::string::npos || end < start) return text;
  return text.replace(start + open.size(), end - start - open.size(), "…");
}

}  // namespace tarq_test
