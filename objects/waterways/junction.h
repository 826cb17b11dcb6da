// A junction coupling two reservoirs to a common tunnel. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/time_series.h"

struct ObjectRecord;

class tarq_junction : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "junction"; }

  ObjectRecord* record = nullptr;  // its own record in its kind's table
  int num_inputs = 0;
  std::array<std::unique_ptr<TimeSeries>, 15> input_flows;           // per input: flow of the last solution (m3/s)
  std::array<std::unique_ptr<TimeSeries>, 15> input_flow_estimates;  // per input: estimated flow before the optimisation
};
