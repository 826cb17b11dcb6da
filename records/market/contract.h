// A financial contract for buying and selling outside the market. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"

class tarq_busbar;

class tarq_contract : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "contract"; }

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // set by the busbar's connect; not owned
  double initial_trade = kValueNotGiven;  // MW

  // Attribute values, in catalogue order.
  std::unique_ptr<XYT>        trade_curve;                // NOK/MWh
  std::unique_ptr<TimeSeries> min_trade;                  // MW
  std::unique_ptr<TimeSeries> max_trade;                  // MW
  std::unique_ptr<TimeSeries> ramping_up;                 // MW/h
  std::unique_ptr<TimeSeries> ramping_down;               // MW/h
  std::unique_ptr<TimeSeries> ramping_up_penalty_cost;    // NOK/MW
  std::unique_ptr<TimeSeries> ramping_down_penalty_cost;  // NOK/MW
  std::unique_ptr<TimeSeries> trade;                      // output, MW
  std::unique_ptr<TimeSeries> ramping_up_penalty;         // output, NOK
  std::unique_ptr<TimeSeries> ramping_down_penalty;       // output, NOK
};
