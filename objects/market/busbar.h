// A node of the electricity grid. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_busbar : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "busbar"; }

  int index = 0;  // position in its kind's list at creation
};
