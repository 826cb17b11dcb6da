// A river: open-channel flow from the reservoir, plants, tunnels and rivers
// above it to the reservoir or river below, possibly delayed on the way and
// tied to the level above by a flow description with or without a gate.
// Its hydraulics, delays and queries live in the river_*.h files beside it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"

class tarq_reservoir;
class tarq_discharge_group;
class tarq_plant;
class tarq_sys;
class tarq_tunnel;

class tarq_river : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "river"; }
  // A river below becomes the downstream river (this one joins its upstream
  // rivers), a reservoir the downstream reservoir (this one joins its
  // incoming rivers), a discharge group takes the river as a member. Any
  // other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in the system's river list, the river index of the LP tuples
  // Links to the objects around the river; none is owned.
  std::vector<tarq_discharge_group*> discharge_groups;  // groups the river belongs to
  std::vector<tarq_river*> upstream_rivers;             // rivers flowing into this one
  std::vector<tarq_plant*> upstream_plants;             // plants whose outlet is this river
  std::vector<tarq_tunnel*> feeding_tunnels;           // tunnels ending in this river
  tarq_reservoir* upstream_reservoir = nullptr;         // the reservoir the river leaves
  tarq_river* downstream_river = nullptr;               // the river this one flows into
  tarq_reservoir* downstream_reservoir = nullptr;       // the reservoir this one ends in

  // Attributes, in catalogue order.
  double length = 0.0;
  double upstream_elevation = 0.0;
  double downstream_elevation = 0.0;
  double time_delay_const = 0.0;
  double delayed_water_energy_value = 0.0;
  double delayed_water_value = -1.0;
  double initial_gate_opening = -1.0;
  double linear_ref_flow = 0.0;
  double implicit_factor = 0.5;
  int main_river = 0;
  int submerged_weir = 0;
  int linear_submerged_weir_flow = 0;
  std::unique_ptr<XY> width_depth_curve;
  std::unique_ptr<XY> flow_cost_curve;
  std::unique_ptr<XY> peak_flow_cost_curve;
  std::unique_ptr<XYN> time_delay_curve;
  std::unique_ptr<TimeSeries> past_upstream_flow;
  std::unique_ptr<XYN> up_head_flow_curve;
  std::unique_ptr<XY> gate_opening_curve;
  std::unique_ptr<XYN> delta_head_ref_up_flow_curve;
  std::unique_ptr<XYN> delta_head_ref_down_flow_curve;
  std::unique_ptr<TimeSeries> inflow;
  std::unique_ptr<TimeSeries> min_flow;
  std::unique_ptr<TimeSeries> min_flow_flag;  // flag series of min_flow
  std::unique_ptr<TimeSeries> max_flow;
  std::unique_ptr<TimeSeries> max_flow_flag;  // flag series of max_flow
  std::unique_ptr<TimeSeries> min_flow_penalty_cost;
  std::unique_ptr<TimeSeries> max_flow_penalty_cost;
  double max_flow_const = kValueNotGiven;
  std::unique_ptr<TimeSeries> ramping_up;
  std::unique_ptr<TimeSeries> ramping_up_flag;  // flag series of ramping_up
  std::unique_ptr<TimeSeries> ramping_down;
  std::unique_ptr<TimeSeries> ramping_down_flag;  // flag series of ramping_down
  std::unique_ptr<TimeSeries> ramping_up_penalty_cost;
  std::unique_ptr<TimeSeries> ramping_down_penalty_cost;
  std::unique_ptr<TimeSeries> cost_curve_scaling;
  std::unique_ptr<TimeSeries> flow_schedule;
  std::unique_ptr<TimeSeries> flow_schedule_penalty_cost;
  std::unique_ptr<TimeSeries> gate_opening_schedule;
  std::unique_ptr<TimeSeries> flow_block_merge_tolerance;
  std::unique_ptr<TimeSeries> gate_ramping;
  std::unique_ptr<TimeSeries> gate_ramping_flag;  // flag series of gate_ramping
  std::unique_ptr<TimeSeries> gate_ramping_penalty_cost;
  std::unique_ptr<TimeSeries> gate_adjustment_cost;
  std::unique_ptr<TimeSeries> flow_cost;
  double flow_cost_const = 0.0;
  std::unique_ptr<TimeSeries> mip_flag;
  std::unique_ptr<TimeSeries> flow;  // the upstream flow; "upstream_flow" names it too
  std::unique_ptr<TimeSeries> downstream_flow;
  std::unique_ptr<TimeSeries> gate_height;
  std::unique_ptr<TimeSeries> solver_gate_height;
  std::unique_ptr<TimeSeries> gate_position;
  std::unique_ptr<TimeSeries> min_flow_penalty;
  std::unique_ptr<TimeSeries> max_flow_penalty;
  std::unique_ptr<TimeSeries> ramping_up_penalty;
  std::unique_ptr<TimeSeries> ramping_down_penalty;
  std::unique_ptr<TimeSeries> flow_penalty;
  std::unique_ptr<TimeSeries> peak_flow_penalty;
  std::unique_ptr<TimeSeries> gate_ramping_penalty;
  std::unique_ptr<TimeSeries> gate_adjustment_penalty;
  std::unique_ptr<TimeSeries> flow_schedule_penalty;
  std::unique_ptr<TimeSeries> physical_flow;
  std::unique_ptr<TimeSeries> initial_downstream_flow;
  std::unique_ptr<XY> distributed_past_upstream_flow;
  std::unique_ptr<TimeSeries> sim_flow;
  std::unique_ptr<TimeSeries> sim_downstream_flow;
  double delayed_water_vol = 0.0;
  double sim_delayed_water_vol = 0.0;
  double delayed_water_vol_from_historic_flow = 0.0;
  std::unique_ptr<XY> level_dependent_max_flow;
  std::unique_ptr<XY> level_dependent_min_flow;
};

// The river of that name, or a new one appended to the system's river list
// and registered with the handle (when the system has one).
tarq_river* TARQ_river_create(tarq_sys* system, std::string_view name);
// The river of that name, or null.
tarq_river* TARQ_river_find(const tarq_sys* system, std::string_view name);
