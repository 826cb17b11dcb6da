// An energy market, or a reserve capacity market when tied to a reserve group. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string>
#include <string_view>

#include "core/core_object.h"

class TARQ_MULTI_MARKET : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "market"; }

  int index = 0;          // position in its kind's list at creation
  int market_kind = -1;   // -1 unresolved, 0 energy, 1-8 reserve markets
  int reserve_type = -1;  // -1 energy or unresolved, else 0-7
  std::string market_type = "ENERGY";
  int prod_area = 1;
};
