// A junction gate joins two tunnels like a junction, but its schedule selects
// per time step which of them is open: only tunnel 1, only tunnel 2, both,
// or none. It has no program terms of its own: per step the plant below a
// chain of junction gates is linked to the object the schedules select, and
// a gate with both tunnels open is replaced by a temporary junction
// (objects/junction/junction_gate_routing.h). The record sits in the
// system's junction-gate table; its inputs are its branches (input 0 =
// tunnel 1, input 1 = tunnel 2), its first output a plant or another
// junction gate.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"

class tarq_sys;

// Entries of a junction gate's loss-factor block.
inline constexpr size_t kJunctionGateLossFactorCount = 5;

// One re-linking of a plant made by the routing, with the links it replaced.
struct JunctionGateRouteStep {
  ObjectRecord* plant;
  ObjectRecord* plant_input_before;  // the plant's first input before
  ObjectRecord* target;              // the object the plant was linked to
  ObjectRecord* target_output_before;  // the target's first output before
};

class tarq_junction_gate : public CoreObject, public ObjectRecordOwner {
 public:
  explicit tarq_junction_gate(std::string object_name)
      : CoreObject(std::move(object_name)), loss_factors(kJunctionGateLossFactorCount, 0.0) {}
  ~tarq_junction_gate() override;
  std::string_view type_name() const override { return "junction_gate"; }

  int branch_count = 0;              // branches, passed to its temporary junction
  std::vector<double> loss_factors;  // per branch (s2/m5)
  std::array<std::unique_ptr<TimeSeries>, 15> branch_flows;  // per branch: flow of the last solution (m3/s)
  // Per tunnel: its head loss (m), when the setting "print_loss" is on.
  std::vector<std::unique_ptr<TimeSeries>> tunnel_loss_series;

  // The junction that stands in for the gate while both tunnels are open in
  // the step being routed; null otherwise.
  ObjectRecord* temporary_junction = nullptr;
  // The record of that junction, kept (and owned) from its first use until
  // the gate is destroyed, so that the routing's undo steps can always reach
  // it; its object exists only while the junction stands in.
  ObjectRecord* temporary_junction_record = nullptr;
  // What the gate's routing changed, undone in reverse order.
  std::vector<JunctionGateRouteStep> route_steps;
  // The gates whose temporary junction the routing brought in.
  std::vector<ObjectRecord*> junctions_made;

  // Attributes, in catalogue order.
  int id = 0;
  int type = 0;
  int add_slack = 0;
  double height_1 = 0.0;
  std::unique_ptr<TimeSeries> schedule;
  std::unique_ptr<TimeSeries> pressure_height;
};

// A new junction gate of that name with its record, linked both ways and
// filed in the junction-gate table: two branches and a zeroed loss-factor
// block. A name longer than a record holds throws TarqCoreException before
// anything is made.
ObjectRecord* TARQ_junction_gate_create(tarq_sys& system, std::string_view name);
// Destroys the junction gate (with its temporary junction) and frees its
// record; 0, also for a null record. The caller takes the record out of its
// table.
int TARQ_junction_gate_release(ObjectRecord* record);

// The gate's position at (t, s): the whole part of its `schedule` minus 1:
// 0 only tunnel 1 open, 1 only tunnel 2, -1 closed, -3 both open. A schedule
// not given at (t, s) reads 0 (closed); any other value gives a position
// that routes nothing (-2 for a value outside the range of positions).
int junction_gate_position(const ObjectRecord* record, int t, int s);
