// A thermal generating unit with a fuel cost, on a busbar. Its connect
// (objects/power_system/thermal_units.cpp) takes the busbar; its LP terms
// are in objects/power_system/thermal_lp.h.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"

class tarq_busbar;

// A ramping limit not given (the library's 1e40): the production may change
// freely between steps, and writers leave the limit out.
inline constexpr double kThermalNoRampLimit = kValueNotGiven;

class tarq_thermal_unit : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "thermal"; }
  // A "busbar": the unit points at it and is filed in its thermal list.
  // Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // not owned
  std::unique_ptr<TimeSeries> fuel_cost;            // NOK/MWh
  std::unique_ptr<TimeSeries> quadratic_fuel_cost;  // NOK/MWh

  // State before the horizon and limits: the THERMAL_UNIT section's keys,
  // registered as attributes after the catalogue's first blocks. Minutes and
  // MW; ramping limits are per time step, none until given.
  double efficiency_percent = 0.0;     // takes no part in the program
  double initial_production_mw = 0.0;  // above 0: the unit was running
  int minutes_since_startup = 0;
  int minutes_since_stop = 0;
  int min_downtime_minutes = 0;
  int min_uptime_minutes = 0;
  double max_ramping_up_mw = kThermalNoRampLimit;
  double max_ramping_down_mw = kThermalNoRampLimit;

  // Attribute values, in catalogue order.
  int                         n_segments{};
  std::unique_ptr<TimeSeries> min_prod;             // MW
  std::unique_ptr<TimeSeries> max_prod;             // MW
  std::unique_ptr<TimeSeries> startcost;            // NOK
  std::unique_ptr<TimeSeries> stopcost;             // NOK
  std::unique_ptr<TimeSeries> production;           // output, MW
};
