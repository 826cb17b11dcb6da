// A gate moving water out of a reservoir: a regular gate or weir passing it
// on to a reservoir or junction below, a spill gate carrying the reservoir's
// overflow, or a bypass gate. The gate's record sits in the system's gate
// table; the LP terms are objects/gate/gate_lp.h and gate_special_lp.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"

// The gate's flow description, made with the gate. One curve list serves the
// two discharge-function attributes (told apart by the x unit of the first
// curve) and one series the two schedule attributes (told apart by its y
// unit), so a gate holds one kind of each.
struct GateFunctionSet {
  std::unique_ptr<XYN> discharge_functions;
  std::unique_ptr<TimeSeries> schedule;
  std::unique_ptr<TimeSeries> schedule_flag;
};

class tarq_discharge_group;
class tarq_sys;

class tarq_gate : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "gate"; }
  // A reservoir or junction below: the gate's record is linked upstream of
  // it. A discharge group: the gate becomes one of its members (once, from
  // whichever end the relation was made). Any other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // slot of the record in the gate table
  // 0 regular gate, 1 spill gate, 2 bypass gate; set when a reservoir or a
  // creek intake links the gate with a spill or bypass relation.
  int32_t special_type = 0;
  std::vector<tarq_discharge_group*> discharge_groups;  // groups it belongs to; not owned
  std::unique_ptr<GateFunctionSet> function_set = std::make_unique<GateFunctionSet>();

  // Attributes, in catalogue order.
  int id = 0;
  int water_course = 0;
  int type = 0;
  int time_delay = 0;
  int add_slack = 1;
  double max_discharge = 100000.0;
  double merged_discharge_min_value = 0.0;
  double merged_discharge_max_value = 0.0;
  double lin_rel_a = kValueNotGiven;
  double lin_rel_b = kValueNotGiven;
  std::unique_ptr<XY> shape_discharge;
  std::unique_ptr<XY> spill_cost_curve;
  std::unique_ptr<XY> peak_flow_cost_curve;
  std::unique_ptr<TimeSeries> peak_flow_penalty;
  std::unique_ptr<TimeSeries> min_flow;
  std::unique_ptr<TimeSeries> min_flow_flag;
  std::unique_ptr<TimeSeries> max_flow;
  std::unique_ptr<TimeSeries> max_flow_flag;
  std::unique_ptr<TimeSeries> setting;
  std::unique_ptr<TimeSeries> setting_flag;
  std::unique_ptr<TimeSeries> discharge_fee;
  std::unique_ptr<TimeSeries> discharge_fee_flag;
  std::unique_ptr<TimeSeries> block_merge_tolerance;
  std::unique_ptr<TimeSeries> min_q_penalty_flag;
  std::unique_ptr<TimeSeries> max_q_penalty_flag;
  std::unique_ptr<TimeSeries> ramping_up;
  std::unique_ptr<TimeSeries> ramping_up_flag;
  std::unique_ptr<TimeSeries> ramping_down;
  std::unique_ptr<TimeSeries> ramping_down_flag;
  std::unique_ptr<TimeSeries> ramp_penalty_cost;
  std::unique_ptr<TimeSeries> ramp_penalty_cost_flag;
  std::unique_ptr<TimeSeries> max_q_penalty_cost;
  std::unique_ptr<TimeSeries> min_q_penalty_cost;
  std::unique_ptr<TimeSeries> max_q_penalty_cost_flag;
  std::unique_ptr<TimeSeries> min_q_penalty_cost_flag;
  std::unique_ptr<TimeSeries> min_q_penalty;
  std::unique_ptr<TimeSeries> max_q_penalty;
  std::unique_ptr<TimeSeries> discharge;
  std::unique_ptr<TimeSeries> sim_discharge;
  std::unique_ptr<TimeSeries> spill_penalty;
};

// Makes a gate with its record (kind 5, index = the gate count) and files
// the record in the gate table, which grows by 50 slots when full. The name
// is checked first (TarqCoreException above 107 characters).
ObjectRecord* TARQ_gate_create(tarq_sys& system, std::string_view name);
// Destroys the gate of the record and frees the record; 0 in every case
// (null record or a record without object included).
int TARQ_gate_release(ObjectRecord* record);
// Whether the record is a gate whose first discharge curve is given against
// the level difference (x unit DELTA_METER).
bool TARQ_gate_is_deltameter(const ObjectRecord* record);
// The gate of a record of kind 5; null for anything else.
tarq_gate* TARQ_gate_of(const ObjectRecord* record);
