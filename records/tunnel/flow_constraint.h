// A flow constraint: a named object carrying a minimum and a maximum flow
// series. It registers no attributes; the ASCII section "FLOW_CONSTRAINT"
// fills the two series. It takes no relation (CoreObject::connect refuses
// every one) and adds nothing to the program.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_flow_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "flow_constraint"; }

  int index = 0;  // position in its kind's list at creation
  std::unique_ptr<TimeSeries> min_flow;  // m3/s
  std::unique_ptr<TimeSeries> max_flow;  // m3/s
};
