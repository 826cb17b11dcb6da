// A node of the electricity grid. Its attribute members are declared;
// connections and model code come with the object type's own work.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/sy.h"
#include "core/time_series.h"

class tarq_busbar : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "busbar"; }

  int index = 0;  // position in its kind's list at creation

  // Attribute values, in catalogue order.
  std::unique_ptr<TimeSeries> load;           // MW
  std::unique_ptr<SY>         ptdf;           // change of AC-line flow per change of generation here
  std::unique_ptr<TimeSeries> energy_price;   // output, NOK/MWh
  std::unique_ptr<TimeSeries> power_deficit;  // output, MWh
  std::unique_ptr<TimeSeries> power_excess;   // output, MWh
};
