// An energy market, or a reserve capacity market when tied to a reserve group. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class TARQ_MULTI_MARKET : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "market"; }
};
