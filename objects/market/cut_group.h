// Linear cut constraints used as end valuation. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class cut_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "cut_group"; }

  int index = 0;  // position in its kind's list at creation
};
