// A battery of a power system: it charges from and discharges into its
// busbar and may deliver reserves to the reserve groups it serves. Its
// connect lives in objects/power_system/battery_connect.cpp, its program
// terms in objects/power_system/battery_lp.cpp.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_busbar;
class tarq_reserve_group;

class tarq_battery : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "battery"; }
  // A "busbar" takes the battery into its balance (both sides point at each
  // other); a "reserve_group" is joined for every reserve type whose
  // obligation is given at this moment. Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // set by connect; not owned
  // Per reserve type (0-7), the reserve groups the battery serves, in the
  // order it joined them; a type's entry exists once a group is joined.
  // Not owned.
  std::map<int, std::vector<tarq_reserve_group*>> reserve_groups;
  double charge_efficiency = 1.0;
  double discharge_efficiency = 1.0;

  // Attribute values, in catalogue order.
  double                      max_charge_power{};              // MW
  double                      max_discharge_power{};           // MW
  double                      max_energy{};                    // MWh
  double                      initial_energy{};                // MWh
  double                      discharge_cost{};                // NOK/MWh
  double                      charge_cost{};                   // NOK/MWh
  std::unique_ptr<TimeSeries> max_charge_power_constraint;     // MW
  std::unique_ptr<TimeSeries> max_discharge_power_constraint;  // MW
  std::unique_ptr<TimeSeries> max_energy_constraint;           // MWh
  std::unique_ptr<TimeSeries> min_energy_constraint;           // MWh
  std::unique_ptr<TimeSeries> charge_discharge_mip;
  std::unique_ptr<TimeSeries> charge_schedule;                 // MW
  std::unique_ptr<TimeSeries> discharge_schedule;              // MW
  std::unique_ptr<TimeSeries> net_discharge_schedule;          // MW
  std::unique_ptr<TimeSeries> fcr_n_up_cost;                   // NOK/MWh
  std::unique_ptr<TimeSeries> fcr_n_down_cost;                 // NOK/MWh
  std::unique_ptr<TimeSeries> fcr_d_up_cost;                   // NOK/MWh
  std::unique_ptr<TimeSeries> fcr_d_down_cost;                 // NOK/MWh
  std::unique_ptr<TimeSeries> frr_up_cost;                     // NOK/MWh
  std::unique_ptr<TimeSeries> frr_down_cost;                   // NOK/MWh
  std::unique_ptr<TimeSeries> rr_up_cost;                      // NOK/MWh
  std::unique_ptr<TimeSeries> rr_down_cost;                    // NOK/MWh
  std::unique_ptr<TimeSeries> power_charge;                    // output, MW
  std::unique_ptr<TimeSeries> power_discharge;                 // output, MW
  std::unique_ptr<TimeSeries> net_power_discharge;             // output, MW
  std::unique_ptr<TimeSeries> energy;                          // output, MWh
  std::unique_ptr<TimeSeries> energy_value;                    // output, NOK/MWh
  std::unique_ptr<TimeSeries> fcr_n_up_delivery;               // output, MW
  std::unique_ptr<TimeSeries> fcr_n_down_delivery;             // output, MW
  std::unique_ptr<TimeSeries> fcr_d_up_delivery;               // output, MW
  std::unique_ptr<TimeSeries> fcr_d_down_delivery;             // output, MW
  std::unique_ptr<TimeSeries> frr_up_delivery;                 // output, MW
  std::unique_ptr<TimeSeries> frr_down_delivery;               // output, MW
  std::unique_ptr<TimeSeries> rr_up_delivery;                  // output, MW
  std::unique_ptr<TimeSeries> rr_down_delivery;                // output, MW
};
