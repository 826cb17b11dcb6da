// The LP model view over a system object: object names from its tables and
// lists, and step start texts from its time axis.
#pragma once

#include "lp/lp_model_view.h"

class tarq_sys;

class SystemModelView : public LpModelView {
 public:
  explicit SystemModelView(const tarq_sys& system) : system_(system) {}

  int object_count(LpObjectList list) const override;
  std::string object_name(LpObjectList list, int index) const override;
  int time_steps() const override;
  int scenarios() const override;
  std::string step_start_text(int t) const override;

  // Per-plant counts over the plant table; cuts are the points of the first
  // "rhs" curve of each cut group; window sizes and offsets come from the
  // ramping attributes of reservoirs and plants.
  int max_generators_per_plant() const override;
  int max_pumps_per_plant() const override;
  int max_units_per_plant() const override;
  int max_penstocks_per_plant() const override;
  int max_needle_combinations() const override;
  int cut_count() const override;
  std::vector<int> window_sizes() const override;
  std::vector<int> start_time_offsets() const override;
  // Over the system's tunnel networks; out-of-range numbers give -1 or
  // empty texts.
  int tunnel_network_count() const override;
  int tunnel_network_of_tunnel(int tunnel) const override;
  std::string tunnel_network_node_name(int network, int node) const override;
  std::string tunnel_network_first_tunnel(int network) const override;
  std::vector<std::string> tunnel_network_open_gates(int network, int state) const override;

 private:
  const tarq_sys& system_;
};

