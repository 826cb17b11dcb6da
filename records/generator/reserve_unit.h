// What generators and pumps share as units that deliver reserves: the
// reserve limits, schedules, costs and droop inputs and the reserve results,
// which both object types have under the same names. It derives from
// CoreObject so that catalogue rows can name these members through the base
// class that declares them. Both also share the partners a unit keeps lists
// of (reserve and commitment groups, its busbar, its plant) and the working
// copies of its commitment inputs.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "core/connections/relations.h"
#include "core/core_object.h"
#include "core/values/time_series.h"
#include "records/generator/unit_step_values.h"

class tarq_busbar;
class tarq_commit_group;
class tarq_plant;
class tarq_reserve_group;

class tarq_reserve_unit : public CoreObject {
 public:
  explicit tarq_reserve_unit(std::string object_name);
  ~tarq_reserve_unit() override;

  // Whether this unit is a pump (the partner lists differ by unit kind).
  virtual bool is_pump() const = 0;

  // Applies the relations every unit accepts in the same way: "plant",
  // "reserve_group", "commit_group" and "busbar". Returns false for any
  // other type, having changed nothing; the unit classes try their own
  // partner types first.
  bool connect_unit_partner(ObjectRelation& relation);
  // Joins the group for every reserve type whose obligation is given now:
  // the unit is listed with the group and the group with the unit.
  void join_reserve_group(tarq_reserve_group& group);

  // Not attributes.
  tarq_plant* plant = nullptr;    // the owning plant; not owned
  tarq_busbar* busbar = nullptr;  // the busbar the unit feeds or draws from; not owned
  // Per reserve type, the unit's participation series per reserve-group id;
  // the eight type keys exist from construction.
  std::map<int, std::map<int, std::unique_ptr<TimeSeries>>> group_participation;
  // Per reserve type, the reserve groups the unit serves (not owned); the
  // eight type keys exist from construction.
  std::map<int, std::vector<tarq_reserve_group*>> reserve_groups;
  std::vector<tarq_commit_group*> commit_groups;  // not owned
  // Working copies of "committed_in" and "committed_flag" made by the run
  // preparation; the commitment state reads these, never the inputs.
  std::unique_ptr<TimeSeries> committed_work;
  std::unique_ptr<TimeSeries> committed_flag_work;
  // Start perturbation costs per (step, scenario), up and down: set after a
  // solve from a fractional on-off value, read by the unit LP of the next
  // iteration to push the start decision towards 0 or 1.
  UnitStepValues start_perturbation_up;
  UnitStepValues start_perturbation_down;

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
