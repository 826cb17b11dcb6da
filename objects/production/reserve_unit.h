// What generators and pumps share as units that deliver reserves: the
// reserve limits, schedules, costs and droop inputs and the reserve results,
// which both object types have under the same names. It derives from
// CoreObject so that catalogue rows can name these members through the base
// class that declares them.
#pragma once

#include <memory>
#include <vector>

#include "core/core_object.h"
#include "core/relations.h"
#include "core/time_series.h"

class tarq_busbar;

class tarq_reserve_unit : public CoreObject {
 public:
  using CoreObject::CoreObject;

  tarq_busbar* busbar = nullptr;  // set by the busbar's connect; not owned

  // A generator or pump connected to a plant is filed in the plant's lists
  // exactly as the plant's own connect files it, so the connection may be
  // made from either end. Least form; completed with the generator and pump
  // objects (their other partner types).
  bool connect(ObjectRelation& relation) override {
    if (relation.to_type != "plant" || relation.to == nullptr) return false;
    ObjectRelation from_plant(relation.index, relation.to, relation.from, relation.kind);
    return relation.to->connect(from_plant);
  }

  std::unique_ptr<TimeSeries> p_rr_min;
  std::unique_ptr<TimeSeries> frr_up_min;
  std::unique_ptr<TimeSeries> frr_up_max;
  std::unique_ptr<TimeSeries> frr_down_min;
  std::unique_ptr<TimeSeries> frr_down_max;
  std::unique_ptr<TimeSeries> fcr_n_up_min;
  std::unique_ptr<TimeSeries> fcr_n_up_max;
  std::unique_ptr<TimeSeries> fcr_n_down_min;
  std::unique_ptr<TimeSeries> fcr_n_down_max;
  std::unique_ptr<TimeSeries> fcr_d_up_min;
  std::unique_ptr<TimeSeries> fcr_d_up_max;
  std::unique_ptr<TimeSeries> fcr_d_down_min;
  std::unique_ptr<TimeSeries> fcr_d_down_max;
  std::unique_ptr<TimeSeries> rr_up_min;
  std::unique_ptr<TimeSeries> rr_up_max;
  std::unique_ptr<TimeSeries> rr_down_min;
  std::unique_ptr<TimeSeries> rr_down_max;
  std::unique_ptr<TimeSeries> fcr_n_up_schedule;
  std::unique_ptr<TimeSeries> fcr_n_up_schedule_flag;
  std::unique_ptr<TimeSeries> fcr_n_down_schedule;
  std::unique_ptr<TimeSeries> fcr_n_down_schedule_flag;
  std::unique_ptr<TimeSeries> fcr_d_up_schedule;
  std::unique_ptr<TimeSeries> fcr_d_up_schedule_flag;
  std::unique_ptr<TimeSeries> fcr_d_down_schedule;
  std::unique_ptr<TimeSeries> fcr_d_down_schedule_flag;
  std::unique_ptr<TimeSeries> frr_up_schedule;
  std::unique_ptr<TimeSeries> frr_up_schedule_flag;
  std::unique_ptr<TimeSeries> frr_down_schedule;
  std::unique_ptr<TimeSeries> frr_down_schedule_flag;
  std::unique_ptr<TimeSeries> rr_up_schedule;
  std::unique_ptr<TimeSeries> rr_up_schedule_flag;
  std::unique_ptr<TimeSeries> rr_down_schedule;
  std::unique_ptr<TimeSeries> rr_down_schedule_flag;
  std::unique_ptr<TimeSeries> droop_cost;
  std::unique_ptr<TimeSeries> fixed_droop;
  std::unique_ptr<TimeSeries> fixed_droop_flag;
  std::unique_ptr<TimeSeries> droop_min;
  std::unique_ptr<TimeSeries> droop_max;
  std::vector<double> discrete_droop_values;
  std::vector<double> fcr_n_discrete_droop_values;
  std::vector<double> fcr_d_up_discrete_droop_values;
  std::vector<double> fcr_d_down_discrete_droop_values;
  std::unique_ptr<TimeSeries> reserve_ramping_cost_up;
  std::unique_ptr<TimeSeries> reserve_ramping_cost_down;
  std::unique_ptr<TimeSeries> fcr_n_up_cost;
  std::unique_ptr<TimeSeries> fcr_n_down_cost;
  std::unique_ptr<TimeSeries> fcr_d_up_cost;
  std::unique_ptr<TimeSeries> fcr_d_down_cost;
  std::unique_ptr<TimeSeries> frr_up_cost;
  std::unique_ptr<TimeSeries> frr_down_cost;
  std::unique_ptr<TimeSeries> rr_up_cost;
  std::unique_ptr<TimeSeries> rr_down_cost;
  std::unique_ptr<TimeSeries> spinning_reserve_up_max;
  std::unique_ptr<TimeSeries> spinning_reserve_down_max;
  std::unique_ptr<TimeSeries> fcr_n_droop_cost;
  std::unique_ptr<TimeSeries> fcr_d_up_droop_cost;
  std::unique_ptr<TimeSeries> fcr_d_down_droop_cost;
  std::unique_ptr<TimeSeries> fcr_n_fixed_droop;
  std::unique_ptr<TimeSeries> fcr_d_up_fixed_droop;
  std::unique_ptr<TimeSeries> fcr_d_down_fixed_droop;
  std::unique_ptr<TimeSeries> fcr_n_droop_min;
  std::unique_ptr<TimeSeries> fcr_d_up_droop_min;
  std::unique_ptr<TimeSeries> fcr_d_down_droop_min;
  std::unique_ptr<TimeSeries> fcr_n_droop_max;
  std::unique_ptr<TimeSeries> fcr_d_up_droop_max;
  std::unique_ptr<TimeSeries> fcr_d_down_droop_max;

  // Results.
  std::unique_ptr<TimeSeries> fcr_n_up_delivery;
  std::unique_ptr<TimeSeries> fcr_n_down_delivery;
  std::unique_ptr<TimeSeries> fcr_d_up_delivery;
  std::unique_ptr<TimeSeries> fcr_d_down_delivery;
  std::unique_ptr<TimeSeries> frr_up_delivery;
  std::unique_ptr<TimeSeries> frr_down_delivery;
  std::unique_ptr<TimeSeries> rr_up_delivery;
  std::unique_ptr<TimeSeries> rr_down_delivery;
  std::unique_ptr<TimeSeries> fcr_n_up_delivery_physical;
  std::unique_ptr<TimeSeries> fcr_n_down_delivery_physical;
  std::unique_ptr<TimeSeries> fcr_d_up_delivery_physical;
  std::unique_ptr<TimeSeries> fcr_d_down_delivery_physical;
  std::unique_ptr<TimeSeries> fcr_n_up_schedule_penalty;
  std::unique_ptr<TimeSeries> fcr_n_down_schedule_penalty;
  std::unique_ptr<TimeSeries> fcr_d_up_schedule_penalty;
  std::unique_ptr<TimeSeries> fcr_d_down_schedule_penalty;
  std::unique_ptr<TimeSeries> frr_up_schedule_penalty;
  std::unique_ptr<TimeSeries> frr_down_schedule_penalty;
  std::unique_ptr<TimeSeries> rr_up_schedule_penalty;
  std::unique_ptr<TimeSeries> rr_down_schedule_penalty;
  std::unique_ptr<TimeSeries> droop_result;
};
