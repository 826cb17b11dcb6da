// The simulator's plant models: SimModel with the plants, their units,
// junctions, creek intakes and tunnels at hand, and the YAML texts of a
// reservoir and a one-generator plant the plant tests vary.
#pragma once

#include <cmath>
#include <string>

#include "records/generator/generator.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/tunnel/tunnel.h"
#include "tests/simulator/sim_model.h"

namespace tarq_test {

class PlantSimModel : public SimModel {
 protected:
  tarq_plant& plant(const char* name) {
    return *static_cast<tarq_plant*>(TARQ_find_object(&sys(), name, HKW_PLANT)->object);
  }
  tarq_generator& generator(const char* plant_name, std::size_t k = 0) { return *plant(plant_name).generators.at(k); }
  tarq_pump& pump(const char* plant_name, std::size_t k = 0) { return *plant(plant_name).pumps.at(k); }
  tarq_junction& junction(const char* name) {
    return *static_cast<tarq_junction*>(TARQ_find_object(&sys(), name, HKW_JUNCTION)->object);
  }
  tarq_creek_intake& creek(const char* name) {
    return *static_cast<tarq_creek_intake*>(TARQ_find_object(&sys(), name, HKW_CREEK_INTAKE)->object);
  }
  tarq_tunnel& tunnel(const char* name) {
    return *static_cast<tarq_tunnel*>(TARQ_find_object(&sys(), name, HKW_TUNNEL)->object);
  }
  // Point 0 (1) of scenario 0 of a series; NaN without one.
  static double first(const std::unique_ptr<TimeSeries>& series) {
    return series && series->point_count() > 0 ? series->get_value(0, 0) : std::nan("");
  }
  static double second(const std::unique_ptr<TimeSeries>& series) {
    return series && series->point_count() > 1 ? series->get_value(1, 0) : std::nan("");
  }
  // The index of a registered quantity, or -1.
  int quantity(const std::string& name) {
    const auto& names = state().quantity_names;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
};

// A reservoir whose level stays at 100 m whatever a plant draws in a few
// hours (`name` may be given to make a second one).
inline std::string held_reservoir(const std::string& name = "R", double level = 100.0) {
  const std::string low = std::to_string(level - 1);
  const std::string high = std::to_string(level + 1);
  return "    " + name + ": {max_vol: 1000000, lrl: " + low + ", hrl: " + high +
         ", vol_head: {ref: 0, x: [0, 1000000], y: [" + low + ", " + high +
         "]}, energy_value_input: 30, start_vol: 500000}\n";
}

// A generator named `name` with a flat 90 % turbine curve at 100 m up to
// 100 m3/s and a flat 98 % generator curve, with extra attributes.
inline std::string flat_generator(const std::string& name, const std::string& extra = "") {
  return "    " + name +
         ": {p_nom: 200, p_max: 200, turb_eff_curves: [{ref: 100, x: [0, 100], y: [90, 90]}], gen_eff_curve: {ref: 0, x: [0, 200], "
         "y: [98, 98]}" +
         (extra.find("penstock:") == std::string::npos ? ", penstock: 1" : "") + (extra.empty() ? "" : ", " + extra) +
         "}\n";
}

// The YAML section of plant P without losses, its outlet line at
// `outlet_line`, with extra attributes.
inline std::string lossless_plant(double outlet_line = 0.0, const std::string& extra = "") {
  std::string line = std::to_string(outlet_line);
  line.erase(line.find_last_not_of('0') + 1);
  if (line.back() == '.') line.pop_back();
  return "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: " + line + (extra.empty() ? "" : ", " + extra) +
         "}\n";
}

// Plant P below R with a Pelton generator G of two needle combinations: N1
// up to 5 m3/s (80 % to 90 %), N2 up to 10 m3/s (70 % to 85 %), both at
// 100 m; `extra` adds attributes of G.
inline std::string pelton_plant(const std::string& extra = "") {
  return lossless_plant() + R"(  generator:
    G: {penstock: 1, gen_eff_curve: {ref: 0, x: [0, 60], y: [98, 98]})" +
         (extra.empty() ? "" : ", " + extra) + R"(}
  needle_combination:
    N1: {p_max: 20, turb_eff_curves: [{ref: 100, x: [1, 5], y: [80, 90]}]}
    N2: {p_max: 30, turb_eff_curves: [{ref: 100, x: [2, 4, 10], y: [70, 75, 85]}]}
connections:
  - {from: R, to: P}
  - {from: P, to: G}
  - {from: G, to: N1}
  - {from: G, to: N2}
)";
}

}  // namespace tarq_test
