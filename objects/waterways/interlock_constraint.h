// Which gates of a tunnel system may be open at the same time. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/time_series.h"

class tarq_interlock_constraint : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "interlock_constraint"; }

  int index = 0;  // position in its kind's list at creation
  std::unique_ptr<TimeSeries> min_open;
  std::unique_ptr<TimeSeries> max_open;

  // Attribute values, in catalogue order.
  double                      forward_switch_time{};
  double                      backward_switch_time{};
};
