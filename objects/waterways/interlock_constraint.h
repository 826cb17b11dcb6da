// Which gates of a tunnel system may be open at the same time. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_interlock_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "interlock_constraint"; }

  int index = 0;  // position in its kind's list at creation
};
