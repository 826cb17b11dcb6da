// Units that may not run while a related group runs. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

class tarq_commit_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "commit_group"; }

  int index = 0;  // position in its kind's list at creation
};
