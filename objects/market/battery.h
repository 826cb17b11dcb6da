// A battery of a power system. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_battery : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "battery"; }

  int index = 0;  // position in its kind's list at creation
  double charge_efficiency = 0.0;
  double discharge_efficiency = 0.0;
};
