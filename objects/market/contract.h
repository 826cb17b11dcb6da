// A financial contract for buying and selling outside the market. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_contract : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "contract"; }

  int index = 0;  // position in its kind's list at creation
  double initial_trade = 0.0;  // 1e40: not given
};
