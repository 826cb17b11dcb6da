// A gate moving water between reservoirs: ordinary, spill or bypass. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/core_object.h"
#include "core/object_record.h"

class tarq_gate : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "gate"; }

  // 0 ordinary gate, 1 spill gate, 2 bypass gate; set when a reservoir or a
  // creek intake links the gate. Least form; completed with the gate object.
  int32_t special_type = 0;
};
