// An energy market, or a reserve capacity market when tied to a reserve
// group. Its connect (market_connect.cpp) ties it to a busbar or a reserve
// group; the resolution of its type, the lookups and the price of a load
// over markets are in markets.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_busbar;
class tarq_reserve_group;

class TARQ_MULTI_MARKET : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "market"; }
  // A "reserve_group" or a "busbar": the market points at it and is filed in
  // its market list. Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;          // position in its kind's list at creation
  int market_kind = -1;   // -1 unresolved, 0 energy, 1-8 reserve markets
  int reserve_type = -1;  // -1 energy or unresolved, else 0-7
  std::string market_type = "ENERGY";
  int prod_area = 1;  // price area, numbered from 1
  tarq_busbar* busbar = nullptr;                // not owned
  tarq_reserve_group* reserve_group = nullptr;  // not owned
  // "load" and "load_penalty" are not held here: they live in the system's
  // network area table under the market's production area.

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> max_buy;                     // MW
  std::unique_ptr<TimeSeries> max_sale;                    // MW
  std::unique_ptr<TimeSeries> load_price;                  // NOK/MWh
  std::unique_ptr<TimeSeries> buy_price;                   // NOK/MWh
  std::unique_ptr<TimeSeries> sale_price;                  // NOK/MWh
  std::unique_ptr<TimeSeries> buy_delta;                   // NOK/MWh
  std::unique_ptr<TimeSeries> sale_delta;                  // NOK/MWh
  std::unique_ptr<TimeSeries> bid_flag;
  std::unique_ptr<TimeSeries> common_scenario;
  std::unique_ptr<TimeSeries> buy;                         // output, MW
  std::unique_ptr<TimeSeries> sale;                        // output, MW
  std::unique_ptr<TimeSeries> sim_sale;                    // output, MW
  std::unique_ptr<TimeSeries> sim_buy;                     // output, MW
  std::unique_ptr<TimeSeries> reserve_obligation_penalty;  // output, MW
};
