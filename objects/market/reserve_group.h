// Units that together fulfil a reserve obligation. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_reserve_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "reserve_group"; }

  int group_id = 0;  // position in the reserve-group list at creation
};
