// A junction that can close one of its tunnels. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"

class tarq_junction_gate : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "junction_gate"; }

  int branch_count = 0;              // branches, passed to its temporary junction
  std::vector<double> loss_factors;  // per branch (s2/m5)
};
