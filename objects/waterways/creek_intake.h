// A creek intake: unregulated inflow entering the tunnel system. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>

#include "core/core_object.h"
#include "core/object_record.h"

class tarq_creek_intake : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "creek_intake"; }

};
