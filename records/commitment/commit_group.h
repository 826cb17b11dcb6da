// Units that may not run while a related group runs. Its connect and the
// partner link are in objects/commitment/commit_groups.h; its exclusion rows
// in objects/commitment/commit_group_lp.h.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_generator;
class tarq_pump;

class tarq_commit_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "commit_group"; }
  // A "commit_group" becomes the partner (both lose their previous ones), a
  // "generator" or "pump" a member. Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  std::vector<tarq_generator*> generators;      // members; not owned
  std::vector<tarq_pump*> pumps;                // members; not owned
  tarq_commit_group* linked_group = nullptr;   // the partner it may not run together with; mutual; not owned

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> deactivate_exclusion_flag;
};
