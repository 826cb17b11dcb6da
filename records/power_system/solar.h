// Solar power production: a forecast delivered to a busbar or curtailed. Its
// connect and program terms live in objects/power_system/ (renewable_*.cpp).
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_busbar;

class tarq_solar : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "solar"; }
  // Only a "busbar" is taken: the unit feeds its balance (both sides point
  // at each other). Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // set by connect; not owned

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> power_forecast;    // MW
  std::unique_ptr<TimeSeries> curtailment_cost;  // NOK/MWh
  std::unique_ptr<TimeSeries> power_delivered;   // output, MW
  std::unique_ptr<TimeSeries> power_curtailed;   // output, MW
};
