// A hydropower plant with its generators and pumps. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"

struct ObjectRecord;

class tarq_plant : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "plant"; }

  ObjectRecord* record = nullptr;  // its own record in its kind's table
};
