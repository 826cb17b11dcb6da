// A volume constraint: soft bounds on the summed storage of its reservoirs
// at every step (objects/groups/volume_constraint_lp.h).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_reservoir;
class tarq_sys;

class tarq_volume_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "volume_constraint"; }
  // A reservoir joins the constraint at the end of its list; any other type
  // is refused and nothing changes.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  std::vector<tarq_reservoir*> reservoirs;  // appended when a reservoir is connected; not owned

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> min_vol;          // Mm3
  std::unique_ptr<TimeSeries> max_vol;          // Mm3
  std::unique_ptr<TimeSeries> min_vol_penalty;  // NOK/Mm3
  std::unique_ptr<TimeSeries> max_vol_penalty;  // NOK/Mm3
};

// The constraint of that name (exact bytes), or null.
tarq_volume_constraint* TARQ_volume_constraint_find(const tarq_sys& system, std::string_view name);
// The constraint of that name, made when missing: index = the number of
// constraints, appended to the system's list and filed with the handle when
// the system has one.
tarq_volume_constraint* TARQ_volume_constraint_create(tarq_sys& system, std::string_view name);
