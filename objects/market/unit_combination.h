// A set of spinning units of a plant, made by the best-profit curves. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

namespace BP {

class TARQ_UNIT_COMBINATION : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "unit_combination"; }

  int n_units = 0;
};

}  // namespace BP
