// A thermal generating unit with a fuel cost. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_busbar;

class tarq_thermal_unit : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "thermal"; }

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // set by the busbar's connect; not owned
  std::unique_ptr<TimeSeries> fuel_cost;            // NOK/MWh
  std::unique_ptr<TimeSeries> quadratic_fuel_cost;  // NOK/MWh

  // Attribute values, in catalogue order.
  int                         n_segments{};
  std::unique_ptr<TimeSeries> min_prod;             // MW
  std::unique_ptr<TimeSeries> max_prod;             // MW
  std::unique_ptr<TimeSeries> startcost;            // NOK
  std::unique_ptr<TimeSeries> stopcost;             // NOK
  std::unique_ptr<TimeSeries> production;           // output, MW
};
