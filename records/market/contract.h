// A financial contract for buying and selling outside the market along a
// price curve, at one busbar. Made by the object factory or by
// TARQ_contract_create (objects/market/contracts.h); its LP terms are built
// by contract_lp.cpp.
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
  // Takes a busbar and joins its contracts; refuses every other type.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* busbar = nullptr;  // set by either end's connect; not owned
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
