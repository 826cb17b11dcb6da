// Plants bound by summed production constraints. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"

class tarq_production_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "production_group"; }

  int index = 0;  // position in its kind's list at creation
  std::vector<ObjectRecord*> member_records;  // records of the member plants; not owned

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
