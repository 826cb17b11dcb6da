// Plants taking part in the bidding problem. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"

class tarq_bid_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "bid_group"; }

  int bid_start_interval = -1;  // output; first bid step, -1 when none
  std::vector<ObjectRecord*> member_records;  // records of the member plants; not owned

  // Attribute values, in catalogue order.
  int                         price_dimension{};        // output
  int                         time_dimension{};         // output
  int                         bid_end_interval{};       // output
  std::vector<int>            active_points_each_hour;  // internal
  double                      reduction_cost{};         // output
  std::vector<double>         sorted_prices;            // internal
  std::unique_ptr<XYT>        bid_curves;               // output, MWh
  std::unique_ptr<TimeSeries> bid_penalty;              // output, MWh
  std::unique_ptr<XYT>        best_profit_bid_matrix;   // output, MWh
};
