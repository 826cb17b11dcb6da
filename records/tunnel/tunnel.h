// A pressurised tunnel between reservoirs and plants. Its start and end lie
// at given heights and its head loss grows with the square of its flow.
// Tunnels that touch each other form a tunnel network with the reservoirs and
// plants at their ends (tunnel_network.h). It exists twice: as this object and
// as its object record of kind 27 in the tunnel table; the two point at each
// other.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"

class tarq_discharge_group;
class tarq_interlock_constraint;
class tarq_river;
class tarq_sys;
struct TunnelNetwork;

class tarq_tunnel : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "tunnel"; }
  // By the type of the other end: "tunnel", "plant" and "reservoir" link the
  // records by the kind rules of the record links (false when a side has no
  // room); "river" joins the river's list of feeding tunnels without a record
  // link; "interlock_constraint" puts the tunnel in the constraint's first
  // group; "discharge_group" makes it a member. Any other type is refused.
  bool connect(ObjectRelation& relation) override;

  // Not attributes.
  int table_index = 0;          // position in the tunnel table; the tunnel index of LP tuples
  int start_node = -1;          // node of the start in its network
  int end_node = -1;            // node of the end in its network
  bool start_node_set = false;  // numbering marks while a network is numbered
  bool end_node_set = false;
  int placed = 0;  // 1 once the tunnel belongs to a network
  int network_position = -1;  // index in its network's tunnel list
  // The objects last connected of each kind; not owned. The record links
  // below the tunnel set the first three too.
  CoreObject* downstream_plant = nullptr;
  CoreObject* downstream_reservoir = nullptr;
  CoreObject* downstream_tunnel = nullptr;
  tarq_river* river = nullptr;
  std::vector<tarq_interlock_constraint*> interlock_constraints;  // not owned
  std::vector<tarq_discharge_group*> discharge_groups;  // groups it belongs to; not owned
  TunnelNetwork* network = nullptr;  // its network; owned by the system object
  double initial_opening = 0.0;  // gate position before the first step; -1 not given
  // Read with the tunnel's keyword section; not attributes. 1 in the steps
  // in which the gate may be adjusted.
  std::unique_ptr<TimeSeries> adjustment_allowed;
  std::unique_ptr<TimeSeries> own_inflow;  // inflow entering the tunnel itself (m3/s)

  // Attributes, in catalogue order.
  double start_height = 0.0;
  double end_height = 0.0;
  double diameter = 0.0;
  double length = 0.0;
  double loss_factor = 0.0;
  double weir_width = 0.0;
  int time_delay = 0;
  std::unique_ptr<XY> gate_opening_curve;
  std::unique_ptr<XY> gate_loss_factor_curve;
  std::unique_ptr<TimeSeries> gate_adjustment_cost;
  std::unique_ptr<TimeSeries> gate_iteration_deviation_cost;
  std::unique_ptr<TimeSeries> gate_opening_schedule;
  int continuous_gate = 0;
  std::unique_ptr<TimeSeries> end_pressure;
  std::unique_ptr<TimeSeries> start_pressure;
  std::unique_ptr<TimeSeries> sim_end_pressure;
  std::unique_ptr<TimeSeries> flow;
  std::unique_ptr<TimeSeries> physical_flow;
  std::unique_ptr<TimeSeries> sim_flow;
  std::unique_ptr<TimeSeries> gate_opening;
  int network_no = 0;
  std::unique_ptr<TimeSeries> min_flow;
  std::unique_ptr<TimeSeries> max_flow;
  std::unique_ptr<TimeSeries> min_flow_penalty_cost;
  std::unique_ptr<TimeSeries> max_flow_penalty_cost;
  std::unique_ptr<TimeSeries> min_start_pressure;
  // Added later to the catalogue: the penalty paid per step for flow below
  // min_flow and above max_flow.
  std::unique_ptr<TimeSeries> min_flow_penalty;
  std::unique_ptr<TimeSeries> max_flow_penalty;
};

// Whether the tunnel's gate stands only at the positions of its opening
// curve (a curve and `continuous_gate` 0): such tunnels span the network's
// states.
inline bool tunnel_is_gated(const tarq_tunnel& tunnel) {
  return tunnel.gate_opening_curve != nullptr && tunnel.continuous_gate == 0;
}

// A gate position (an x of the opening curve) or scheduled value as an
// opening factor: mapped through the curve when it has more than one point,
// else the value itself.
inline double tunnel_mapped_opening(const tarq_tunnel& tunnel, double value) {
  const XY* curve = tunnel.gate_opening_curve.get();
  return curve != nullptr && curve->point_count() > 1 ? curve->y_at(false, value) : value;
}

// Makes a tunnel named `name` with `initial_opening` -1 and everything else
// zero, and files its record (kind 27, index = the tunnel count) at the end
// of the tunnel table, which grows by 50 slots when full. A name longer than
// 107 characters throws TarqCoreException before anything is made. Returns
// the record; the table owns record and object.
ObjectRecord* TARQ_tunnel_create(tarq_sys& system, std::string_view name);

// Destroys the tunnel of the record and frees the record. A null record, or
// one without an object, is left alone. Returns null.
ObjectRecord* TARQ_tunnel_release(ObjectRecord* record);
