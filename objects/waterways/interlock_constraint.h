// Which gates of a tunnel system may be open at the same time: two groups of
// gated tunnels of one network, of which one is open while the other is
// closed. Its program rows come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/time_series.h"

class tarq_tunnel;

class tarq_interlock_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "interlock_constraint"; }
  // Accepts only a tunnel, which joins the second group (the constraint
  // joins the tunnel's list); a relation from a tunnel to the constraint is
  // made by the tunnel and fills the first group.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  std::unique_ptr<TimeSeries> min_open;
  std::unique_ptr<TimeSeries> max_open;
  std::vector<tarq_tunnel*> first_group;   // tunnels related to the constraint; not owned
  std::vector<tarq_tunnel*> second_group;  // tunnels the constraint is related to; not owned

  // Attribute values, in catalogue order.
  double                      forward_switch_time{};
  double                      backward_switch_time{};
};
