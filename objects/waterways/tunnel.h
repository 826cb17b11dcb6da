// A pressurised tunnel between reservoirs and plants. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time_series.h"
#include "core/xy.h"

class tarq_discharge_group;

class tarq_tunnel : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "tunnel"; }

  // The objects directly below the tunnel, set when the tunnel is linked to
  // them; not owned. Least form; completed with the tunnel object.
  CoreObject* downstream_plant = nullptr;
  CoreObject* downstream_reservoir = nullptr;
  CoreObject* downstream_tunnel = nullptr;
  std::vector<tarq_discharge_group*> discharge_groups;  // groups it belongs to; not owned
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
};
