// A node of the electricity grid: every producing and consuming object
// connected to it is balanced in its power-balance row. Its connect table
// (busbar_connect.cpp) fills the twelve partner lists and the partners' back
// pointers; its LP rows are built by busbar_lp.cpp.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"

class TARQ_MULTI_MARKET;
class tarq_ac_line;
class tarq_battery;
class tarq_contract;
class tarq_dc_line;
class tarq_generator;
class tarq_pump;
class tarq_solar;
class tarq_thermal_unit;
class tarq_wind;

class tarq_busbar : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "busbar"; }
  // Files a market, generator, pump, thermal unit, line (as outgoing),
  // contract, battery, wind or solar unit and points it back at this busbar;
  // refuses every other type.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> load;           // MW
  std::unique_ptr<SY>         ptdf;           // change of AC-line flow per change of generation here
  std::unique_ptr<TimeSeries> energy_price;   // output, NOK/MWh
  std::unique_ptr<TimeSeries> power_deficit;  // output, MWh
  std::unique_ptr<TimeSeries> power_excess;   // output, MWh

  // The objects connected to the busbar, in connection order; not owned.
  std::vector<tarq_contract*> contracts;
  std::vector<TARQ_MULTI_MARKET*> markets;
  std::vector<tarq_generator*> generators;
  std::vector<tarq_pump*> pumps;
  std::vector<tarq_thermal_unit*> thermal_units;
  std::vector<tarq_ac_line*> ac_lines_in;   // lines whose to-end is this busbar
  std::vector<tarq_ac_line*> ac_lines_out;  // lines whose from-end is this busbar
  std::vector<tarq_dc_line*> dc_lines_in;
  std::vector<tarq_dc_line*> dc_lines_out;
  std::vector<tarq_battery*> batteries;
  std::vector<tarq_wind*> wind_units;
  std::vector<tarq_solar*> solar_units;
};
