// Plants taking part in the bidding problem. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_bid_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "bid_group"; }

  int bid_start_interval = 0;  // first bid step, -1 when none
};
