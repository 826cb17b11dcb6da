// Plants taking part in the bidding problem. Its connect, preparation and bid
// curves are in objects/market/bid_groups.h; its LP rows in
// objects/market/bid_group_lp.h.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/values/xyt.h"

// One point of a bid curve: the volume offered at a price column.
struct BidPoint {
  double price = 0.0;         // NOK/MWh
  double volume = 0.0;        // MW
  double slope = 0.0;         // volume change per price unit towards the next point holding a result
  double removal_cost = 0.0;  // cost of deleting this price column from the matrix
  unsigned char active = 0;   // holds a scenario result (or became a support point)
};

// A scenario's sale price at one step; a step's table is sorted by price.
struct ScenarioPrice {
  double price = 0.0;
  int scenario = 0;
};

class tarq_bid_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "bid_group"; }
  // Takes a "plant" as member (the plant's bid group becomes this one);
  // every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;                // position in the system's list: the bid-group index of LP tuples
  int bid_start_interval = -1;  // output; first bid step, -1 when none
  std::vector<ObjectRecord*> member_records;  // records of the member plants; not owned
  std::vector<std::vector<BidPoint>> point_rows;            // one row per bid step
  std::vector<std::vector<ScenarioPrice>> scenario_prices;  // one table per model step
  bool curves_built = false;  // the curves were built after the last solve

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
