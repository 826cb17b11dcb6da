// A creek intake: unregulated inflow entering the tunnel system. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/time_series.h"

class tarq_creek_intake : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "creek_intake"; }

  // Attributes, in catalogue order.
  int id = 0;
  int index = 0;
  double net_head = 0.0;
  double max_inflow = 0.0;
  std::unique_ptr<TimeSeries> max_inflow_dynamic;
  std::unique_ptr<TimeSeries> inflow;
  std::unique_ptr<TimeSeries> inflow_flag;  // flag series of inflow
  std::unique_ptr<TimeSeries> sim_inflow;
  std::unique_ptr<TimeSeries> sim_pressure_height;
  std::unique_ptr<TimeSeries> inflow_percentage;
  std::unique_ptr<TimeSeries> overflow_cost;
  std::unique_ptr<TimeSeries> overflow_cost_flag;  // flag series of overflow_cost
  std::unique_ptr<TimeSeries> non_physical_overflow_flag;
};
