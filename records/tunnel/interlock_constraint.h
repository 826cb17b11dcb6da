// Which gates of a tunnel system may be open at the same time: two groups of
// gated tunnels of one network, of which one is open while the other is
// closed, with bounds on how many of the first group are open. The network's
// state test applies these rules (tunnel_network_states.cpp); the
// switching-time rows are interlock_lp.h's.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"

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

  // Attribute values, in catalogue order. Minutes the first plant of the
  // network stays stopped after the first tunnel of the first (forward) or
  // second (backward) group opens; 0: no such rows.
  double                      forward_switch_time{};
  double                      backward_switch_time{};
};
