// A junction coupling two reservoirs to a common tunnel. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time_series.h"

class tarq_sys;

class tarq_junction : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "junction"; }

  // 1 once the junction takes part in the junction rows. Least form;
  // completed with the junction object.
  int32_t active = 0;

  int num_inputs = 0;
  std::array<std::unique_ptr<TimeSeries>, 15> input_flows;           // per input: flow of the last solution (m3/s)
  std::array<std::unique_ptr<TimeSeries>, 15> input_flow_estimates;  // per input: estimated flow before the optimisation
  std::array<double, 15> loss_factors{};  // per input: friction loss factor of its tunnel (s2/m5)
  // Per input: the head loss of its tunnel (m), given to the junction when
  // the setting "print_loss" is on; empty otherwise.
  std::vector<std::unique_ptr<TimeSeries>> tunnel_loss_series;
  // The segmentation of the pressure balance per time step, read with the
  // junction's keyword section; not an attribute.
  std::unique_ptr<TimeSeries> pressure_balance_segmentation;

  // Attributes, in catalogue order.
  int id = 0;
  int type = 0;
  int junc_slack = 0;
  double altitude = 0.0;
  std::unique_ptr<TimeSeries> sim_tunnel_flow_1;
  std::unique_ptr<TimeSeries> sim_tunnel_flow_2;
  std::unique_ptr<TimeSeries> min_pressure;
  std::unique_ptr<TimeSeries> pressure_height;
  std::unique_ptr<TimeSeries> sim_pressure_height;
  std::unique_ptr<TimeSeries> incr_cost;
  std::unique_ptr<TimeSeries> local_incr_cost;
};

// Gives each of the junction's first num_inputs inputs (at most 15) its two
// flow series: zero values in m3/s on the model's time axis, one row per
// scenario; the inputs after them lose theirs. The axis must be set.
void TARQ_junction_make_input_flows(const tarq_sys& sys, tarq_junction& junction);

// Marks the junction of the record active. Least form; completed with the
// junction object.
inline void junction_set_active(ObjectRecord* record) {
  if (record == nullptr) return;
  if (auto* junction = dynamic_cast<tarq_junction*>(record->object)) junction->active = 1;
}
