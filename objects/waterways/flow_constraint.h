// A flow constraint. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_flow_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "flow_constraint"; }

  int index = 0;  // position in its kind's list at creation
};
