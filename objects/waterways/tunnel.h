// A pressurised tunnel between reservoirs and plants. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

struct ObjectRecord;

class tarq_tunnel : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "tunnel"; }

  ObjectRecord* record = nullptr;  // its own record in its kind's table
  double initial_opening = 0.0;  // gate position before the first step; -1 not given
};
