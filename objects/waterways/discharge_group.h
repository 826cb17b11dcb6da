// A group of objects whose summed discharge is restricted. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time_series.h"
#include "core/xyt.h"

class tarq_plant;

class tarq_discharge_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "discharge_group"; }

  int index = 0;  // position in its kind's list at creation
  std::vector<tarq_plant*> plants;  // member plants; not owned
  std::vector<ObjectRecord*> gates;  // records of the member gates, in the order they joined; not owned
  double min_average_discharge_penalty_cost = 0.0;
  double max_average_discharge_penalty_cost = 0.0;

  // Attributes, in catalogue order.
  double initial_deviation_mm3 = 0.0;
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_up;
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_up_flag;  // flag series of max_accumulated_deviation_mm3_up
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_down;
  std::unique_ptr<TimeSeries> max_accumulated_deviation_mm3_down_flag;  // flag series of max_accumulated_deviation_mm3_down
  std::unique_ptr<TimeSeries> weighted_discharge_m3s;
  std::unique_ptr<TimeSeries> penalty_cost_up_per_mm3;
  std::unique_ptr<TimeSeries> penalty_cost_down_per_mm3;
  std::unique_ptr<TimeSeries> min_discharge_m3s;
  std::unique_ptr<TimeSeries> min_discharge_m3s_flag;  // flag series of min_discharge_m3s
  std::unique_ptr<TimeSeries> max_discharge_m3s;
  std::unique_ptr<TimeSeries> max_discharge_m3s_flag;  // flag series of max_discharge_m3s
  std::unique_ptr<TimeSeries> min_discharge_penalty_cost;
  std::unique_ptr<TimeSeries> max_discharge_penalty_cost;
  std::unique_ptr<TimeSeries> ramping_up_m3s;
  std::unique_ptr<TimeSeries> ramping_up_m3s_flag;  // flag series of ramping_up_m3s
  std::unique_ptr<TimeSeries> ramping_down_m3s;
  std::unique_ptr<TimeSeries> ramping_down_m3s_flag;  // flag series of ramping_down_m3s
  std::unique_ptr<TimeSeries> ramping_up_penalty_cost;
  std::unique_ptr<TimeSeries> ramping_down_penalty_cost;
  std::unique_ptr<XYT> min_average_discharge;
  std::unique_ptr<XYT> max_average_discharge;
  std::unique_ptr<TimeSeries> historical_discharge;
  std::unique_ptr<TimeSeries> actual_discharge_m3s;
  std::unique_ptr<TimeSeries> accumulated_deviation_mm3;
  std::unique_ptr<TimeSeries> upper_penalty_mm3;
  std::unique_ptr<TimeSeries> lower_penalty_mm3;
  std::unique_ptr<TimeSeries> upper_slack_mm3;
  std::unique_ptr<TimeSeries> lower_slack_mm3;
  std::unique_ptr<TimeSeries> min_discharge_penalty;
  std::unique_ptr<TimeSeries> max_discharge_penalty;
  std::unique_ptr<TimeSeries> ramping_up_penalty;
  std::unique_ptr<TimeSeries> ramping_down_penalty;
};
