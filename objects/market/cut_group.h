// Linear cut constraints used as end valuation. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/time_series.h"
#include "core/xyn.h"

class tarq_reservoir;

class cut_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "cut_group"; }

  int index = 0;  // position in its kind's list at creation
  std::vector<tarq_reservoir*> reservoirs;  // appended when a reservoir is connected; not owned

  // Attribute values, in catalogue order.
  std::unique_ptr<XYN>        rhs;               // NOK
  std::unique_ptr<TimeSeries> end_value;         // output, NOK
  std::unique_ptr<TimeSeries> binding_cut_up;    // output
  std::unique_ptr<TimeSeries> binding_cut_down;  // output
};
