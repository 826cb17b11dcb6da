// A hydropower plant with its generators and pumps. Least form; its members come with the object type's own
// attributes and model code.
#pragma once

#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/object_record.h"
#include "core/record_links.h"
#include "core/relations.h"

class tarq_plant : public CoreObject, public ObjectRecordOwner {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "plant"; }

  // Files a generator or pump in the plant's lists and links the plant's
  // record to a reservoir, tunnel or junction below it. Least form; completed
  // with the plant object (its other partner types).
  bool connect(ObjectRelation& relation) override {
    if (relation.to_type == "generator") {
      generators.push_back(relation.to);
      return true;
    }
    if (relation.to_type == "pump") {
      pumps.push_back(relation.to);
      return true;
    }
    if (relation.to_type == "reservoir" || relation.to_type == "tunnel" ||
        relation.to_type == "junction") {
      return TARQ_link_objects(record, TARQ_record_of(relation.to)) == 1;
    }
    return false;
  }

  std::vector<CoreObject*> generators;  // not owned
  std::vector<CoreObject*> pumps;       // not owned
};
