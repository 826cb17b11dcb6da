// A pressurised tunnel between reservoirs and plants. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"
#include "core/object_record.h"

class tarq_tunnel : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "tunnel"; }

  // The objects directly below the tunnel, set when the tunnel is linked to
  // them; not owned. Least form; completed with the tunnel object.
  CoreObject* downstream_plant = nullptr;
  CoreObject* downstream_reservoir = nullptr;
  CoreObject* downstream_tunnel = nullptr;
  double initial_opening = 0.0;  // gate position before the first step; -1 not given
};
