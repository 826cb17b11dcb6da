// Wind power production. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_busbar;

class tarq_wind : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "wind"; }

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // set by the busbar's connect; not owned

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> power_forecast;    // MW
  std::unique_ptr<TimeSeries> curtailment_cost;  // NOK/MWh
  std::unique_ptr<TimeSeries> power_delivered;   // output, MW
  std::unique_ptr<TimeSeries> power_curtailed;   // output, MW
};
