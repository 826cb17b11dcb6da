// Bounds on the total volume of reservoirs. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_reservoir;

class tarq_volume_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "volume_constraint"; }

  int index = 0;  // position in its kind's list at creation
  std::vector<tarq_reservoir*> reservoirs;  // appended when a reservoir is connected; not owned

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> min_vol;          // Mm3
  std::unique_ptr<TimeSeries> max_vol;          // Mm3
  std::unique_ptr<TimeSeries> min_vol_penalty;  // NOK/Mm3
  std::unique_ptr<TimeSeries> max_vol_penalty;  // NOK/Mm3
};
