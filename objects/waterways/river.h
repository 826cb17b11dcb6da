// Open-channel flow between reservoirs. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/time_series.h"
#include "core/xy.h"
#include "core/xyn.h"

// Forward declarations are enough here because the class holds only pointers to these types; code
// that follows the pointers must include their headers.
class tarq_reservoir;
class tarq_discharge_group;
class tarq_plant;
class tarq_tunnel;

// Owns its curves and series through unique_ptr, which makes a river non-copyable, while its links
// to other objects are raw pointers that it never deletes. Whoever deletes a linked object must
// therefore also see to the pointers kept here.
class tarq_river : public CoreObject {
 public:
  using CoreObject::CoreObject;
  // The same text that tarq_tunnel::connect compares with a relation's to_type before casting to
  // this class.
  std::string_view type_name() const override { return "river"; }

  int index = 0;  // position in its kind's list at creation
  // Null until a reservoir is linked, so test it before use.
  tarq_reservoir* upstream_reservoir = nullptr;  // the reservoir the river leaves; not owned
  std::vector<tarq_plant*> upstream_plants;  // plants discharging into the river; not owned
  // Filled by tarq_tunnel::connect, which also points the tunnel's own river back here. Nothing
  // checks for duplicates there: connecting the same tunnel twice lists it twice.
  std::vector<tarq_tunnel*> feeding_tunnels;  // tunnels discharging into the river; not owned
  std::vector<tarq_discharge_group*> discharge_groups;  // groups it belongs to; not owned

  // Attributes, in catalogue order.
  double length = 0.0;
  // Both elevations start at 0.0, so a river given neither has a drop of 0.0 - 0.0 = 0.
  double upstream_elevation = 0.0;
  double downstream_elevation = 0.0;
  double time_delay_const = 0.0;
  double delayed_water_energy_value = 0.0;
  double delayed_water_value = -1.0;
  // Starts at -1.0 rather than 0.0, which keeps an untouched value apart from an opening given as
  // zero.
  double initial_gate_opening = -1.0;
  double linear_ref_flow = 0.0;
  double implicit_factor = 0.5;
  int main_river = 0;
  int submerged_weir = 0;
  int linear_submerged_weir_flow = 0;
  // The curve and series pointers are null until something is assigned, so a reader must test each
  // one before following it.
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
  // Held apart from its value series, so either of the two can be present while the other is null.
  std::unique_ptr<TimeSeries> min_flow_flag;  // flag series of min_flow
  std::unique_ptr<TimeSeries> max_flow;
  std::unique_ptr<TimeSeries> max_flow_flag;  // flag series of max_flow
  std::unique_ptr<TimeSeries> min_flow_penalty_cost;
  std::unique_ptr<TimeSeries> max_flow_penalty_cost;
  // Starts at a marker instead of zero, so a limit given as 0 stays distinct from no limit given.
  // Compare with the marker before using it as a number.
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
  // Unlike max_flow_const, this starts at plain 0.0, so a cost left out and a cost given as zero
  // look the same.
  double flow_cost_const = 0.0;
  std::unique_ptr<TimeSeries> mip_flag;
  std::unique_ptr<TimeSeries> flow;
  std::unique_ptr<TimeSeries> upstream_flow;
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
  // An XY, whereas past_upstream_flow is a TimeSeries, so code written for one cannot take the
  // other.
  std::unique_ptr<XY> distributed_past_upstream_flow;
  std::unique_ptr<TimeSeries> sim_flow;
  std::unique_ptr<TimeSeries> sim_downstream_flow;
  // The three delayed volumes are separate plain numbers starting at 0.0; setting one does not
  // update the others, and a zero does not show whether it was ever computed.
  double delayed_water_vol = 0.0;
  double sim_delayed_water_vol = 0.0;
  double delayed_water_vol_from_historic_flow = 0.0;
  std::unique_ptr<XY> level_dependent_max_flow;
  std::unique_ptr<XY> level_dependent_min_flow;
};
