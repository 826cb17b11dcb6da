// A small model for the LP text tests: named objects per list, a time axis
// of hourly steps from 01/03 00:00 and one tunnel network.
#pragma once

#include <fmt/core.h>

#include <map>
#include <string>
#include <vector>

#include "lp/lp_model_view.h"

// Answers the model questions of LpModelView from plain public fields, so a test sets up a model
// by assigning them. Nothing is cached or cross-checked: each call reads the fields as they are
// then, and the test must keep them consistent with each other.
class FakeModelView : public LpModelView {
 public:
  // A name's position is its object index, and the list's length is the object count.
  std::map<LpObjectList, std::vector<std::string>> names;
  int steps = 24;
  int scenario_count = 1;
  int generators = 0, pumps = 0, penstocks = 0, needle_combinations = 1, cuts = 0;
  std::vector<int> windows, offsets;
  // Network 0: tunnels 0 and 1 (1 gated, open in state 1), nodes "N0", "N1".
  std::vector<int> tunnel_networks;

  int object_count(LpObjectList list) const override {
    const auto it = names.find(list);
    return it == names.end() ? 0 : static_cast<int>(it->second.size());
  }
  // Unlike object_count, which gives 0 for a list without names, this throws std::out_of_range for
  // a missing list or a bad index.
  std::string object_name(LpObjectList list, int index) const override {
    return names.at(list).at(static_cast<std::size_t>(index));
  }
  int time_steps() const override { return steps; }
  int scenarios() const override { return scenario_count; }
  // Step 25 gives "02/03 01:00"; the day just counts up and does not roll into the next month
  // after step 743.
  std::string step_start_text(int t) const override { return fmt::format("{:02d}/03 {:02d}:00", 1 + t / 24, t % 24); }
  int max_generators_per_plant() const override { return generators; }
  int max_pumps_per_plant() const override { return pumps; }
  int max_units_per_plant() const override { return generators + pumps; }
  int max_penstocks_per_plant() const override { return penstocks; }
  int max_needle_combinations() const override { return needle_combinations; }
  int cut_count() const override { return cuts; }
  std::vector<int> window_sizes() const override { return windows; }
  std::vector<int> start_time_offsets() const override { return offsets; }
  // The network ids stored are not looked at: one entry or more means one network.
  int tunnel_network_count() const override { return tunnel_networks.empty() ? 0 : 1; }
  int tunnel_network_of_tunnel(int tunnel) const override {
    return tunnel >= 0 && tunnel < static_cast<int>(tunnel_networks.size())
               ? tunnel_networks[static_cast<std::size_t>(tunnel)]
               : -1;
  }
  std::string tunnel_network_node_name(int, int node) const override { return fmt::format("N{:d}", node); }
  std::string tunnel_network_first_tunnel(int) const override { return object_name(LpObjectList::kTunnel, 0); }
  // State 1 needs at least two kTunnel names, otherwise object_name throws; other states have no
  // open gates.
  std::vector<std::string> tunnel_network_open_gates(int, int state) const override {
    if (state == 1) return {object_name(LpObjectList::kTunnel, 1)};
    return {};
  }
};
