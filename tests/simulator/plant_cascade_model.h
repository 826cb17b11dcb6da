// A cascade for the time loop's allocation test and benchmark: reservoir i
// drains through plant i, whose one generator follows a production
// schedule, into reservoir i + 1 a hundred metres lower; the last plant
// discharges into the sea.
#pragma once

#include <string>

namespace tarq_test {

// `days` days of `minutes`-minute steps from 1 January 2024.
inline std::string plant_cascade_model(int reservoirs, int days, int minutes) {
  std::string text = "time:\n  starttime: \"2024-01-01 00:00:00\"\n  endtime: \"2024-01-" +
                     std::string(1 + days < 10 ? "0" : "") + std::to_string(1 + days) +
                     " 00:00:00\"\n  timeunit: minute\n  timeresolution: {\"2024-01-01 00:00:00\": " +
                     std::to_string(minutes) + "}\nmodel:\n  reservoir:\n";
  std::string plants = "  plant:\n";
  std::string generators = "  generator:\n";
  std::string connections = "connections:\n";
  for (int i = 0; i < reservoirs; ++i) {
    const std::string n = std::to_string(i);
    const int top = 100 * (reservoirs - i) + 100;
    const std::string low = std::to_string(top - 10);
    const std::string high = std::to_string(top);
    text += "    R" + n + ": {max_vol: 10, lrl: " + low + ", hrl: " + high + ", vol_head: {ref: 0, x: [0, 10, 12], y: [" +
            low + ", " + high + ", " + std::to_string(top + 1) +
            "]}, energy_value_input: 30, start_vol: 5, inflow: {\"2024-01-01 00:00:00\": 10}}\n";
    plants += "    P" + n + ": {main_loss: [0.0002], penstock_loss: [0.0001], outlet_line: 0}\n";
    generators += "    G" + n +
                  ": {penstock: 1, p_nom: 60, p_max: 60, gen_eff_curve: {ref: 0, x: [0, 60], y: [95, 98]}, "
                  "turb_eff_curves: [{ref: 90, x: [2, 10, 20], y: [80, 92, 88]}, {ref: 110, x: [2, 10, 20], y: [81, 93, 89]}], "
                  "production_schedule: {\"2024-01-01 00:00:00\": 9, \"2024-01-01 12:00:00\": 11}}\n";
    connections += "  - {from: R" + n + ", to: P" + n + "}\n  - {from: P" + n + ", to: G" + n + "}\n";
    if (i + 1 < reservoirs) connections += "  - {from: P" + n + ", to: R" + std::to_string(i + 1) + "}\n";
  }
  return text + plants + generators + connections;
}

}  // namespace tarq_test
