// A power line whose flow follows PTDF factors. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_ac_line : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "ac_line"; }

  int index = 0;  // position in its kind's list at creation
};
