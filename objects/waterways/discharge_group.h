// A group of objects whose summed discharge is restricted. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_discharge_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "discharge_group"; }

  int index = 0;  // position in its kind's list at creation
  double min_average_discharge_penalty_cost = 0.0;
  double max_average_discharge_penalty_cost = 0.0;
};
