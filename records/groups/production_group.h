// A production group: plants whose summed generator production is bounded
// at each step and whose energy over marked steps is steered to a target
// (objects/groups/production_group_lp.h). Each member plant keeps its own
// list of the groups it belongs to.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"

class tarq_sys;

class tarq_production_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "production_group"; }
  // A plant joins the group: its record goes to the end of the group's
  // list and the group to the end of the plant's. Any other type is
  // refused and nothing changes.
  bool connect(ObjectRelation& relation) override;

  int group_index = 0;  // position in the system's list at creation; the index of its LP tuples
  std::vector<ObjectRecord*> member_records;  // records of the member plants, in connection order; not owned

  // Attribute values, in catalogue order.
  double                      energy_target{};             // MWh
  double                      energy_penalty_cost_up{};    // NOK/MWh
  double                      energy_penalty_cost_down{};  // NOK/MWh
  std::unique_ptr<TimeSeries> energy_target_period_flag;   // MWh
  std::unique_ptr<TimeSeries> max_p_limit;                 // MW
  std::unique_ptr<TimeSeries> max_p_limit_flag;            // 0 switches max_p_limit off in a step
  std::unique_ptr<TimeSeries> min_p_limit;                 // MW
  std::unique_ptr<TimeSeries> min_p_limit_flag;            // 0 switches min_p_limit off in a step
  std::unique_ptr<TimeSeries> max_p_penalty_cost;          // NOK/MWh
  std::unique_ptr<TimeSeries> min_p_penalty_cost;          // NOK/MWh
  std::unique_ptr<TimeSeries> sum_production;              // output, MW
  std::unique_ptr<TimeSeries> min_p_penalty;               // output, NOK
  std::unique_ptr<TimeSeries> max_p_penalty;               // output, NOK
  std::unique_ptr<TimeSeries> energy_penalty_up;           // output, NOK
  std::unique_ptr<TimeSeries> energy_penalty_down;         // output, NOK
};

// The group of that name (exact bytes), made when missing: group_index = the
// number of groups, appended to the system's list and filed with the handle
// when the system has one.
tarq_production_group* TARQ_production_group_create(tarq_sys& system, std::string_view name);
