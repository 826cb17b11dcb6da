// A chain of reservoirs for the time loop's allocation test and benchmark:
// reservoir i drains into reservoir i + 1 alternately through a scheduled
// gate and through a river delayed by half an hour; the last one through a
// gate to the sea, the first one spills through a spill gate.
#pragma once

#include <string>

namespace tarq_test {

// `days` days of `minutes`-minute steps from 1 January 2024.
inline std::string chain_model(int reservoirs, int days, int minutes) {
  std::string text = "time:\n  starttime: \"2024-01-01 00:00:00\"\n  endtime: \"2024-01-" +
                     std::string(1 + days < 10 ? "0" : "") + std::to_string(1 + days) +
                     " 00:00:00\"\n  timeunit: minute\n  timeresolution: {\"2024-01-01 00:00:00\": " +
                     std::to_string(minutes) + "}\nmodel:\n  reservoir:\n";
  for (int i = 0; i < reservoirs; ++i) {
    text += "    R" + std::to_string(i) +
            ": {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10, 12], y: [90, 100, 101]}, energy_value_input: 30, start_vol: 5, "
            "flow_descr: {ref: 0, x: [99, 101], y: [0, 500]}, inflow: {\"2024-01-01 00:00:00\": 10}}\n";
  }
  std::string gates = "  gate:\n    Spill: {}\n";
  std::string rivers = "  river:\n";
  std::string connections = "connections:\n  - {from: R0, to: Spill, connection_type: spill}\n";
  for (int i = 0; i < reservoirs; ++i) {
    const std::string from = "R" + std::to_string(i);
    const std::string link = (i % 2 == 0 ? "G" : "W") + std::to_string(i);
    if (i % 2 == 0 || i + 1 == reservoirs) {
      gates += "    " + link + ": {schedule_m3s: {\"2024-01-01 00:00:00\": 12}}\n";
    } else {
      rivers += "    " + link + ": {upstream_elevation: 95, flow_schedule: {\"2024-01-01 00:00:00\": 12}, time_delay_const: 0.5}\n";
    }
    connections += "  - {from: " + from + ", to: " + link + "}\n";
    if (i + 1 < reservoirs) connections += "  - {from: " + link + ", to: R" + std::to_string(i + 1) + "}\n";
  }
  return text + gates + (rivers.size() > 10 ? rivers : "") + connections;
}

}  // namespace tarq_test
