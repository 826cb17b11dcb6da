// Inflow cut information of the extended cut format: the inflow
// coefficients of the cuts of the groups it is connected to, over the
// weekly inflow of its reservoirs. Its connect is in cut_group_connect.cpp.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"

class cut_group;
class tarq_reservoir;

class cut_inflow_series : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "inflow_series"; }
  // A "reservoir" is appended (and points at the series); a "cut_group" is
  // linked both ways. Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation

  // Attribute values, in catalogue order.
  std::unique_ptr<XYN>        cut_coeffs;        // NOK/Mm3; x reference weekly inflow (Mm3), y coefficient
  std::unique_ptr<TimeSeries> connected_inflow;  // output, m3/s

  std::vector<tarq_reservoir*> reservoirs;  // not owned
  std::vector<cut_group*> groups;           // not owned
  std::vector<double> weekly_inflow;        // Mm3 per week, per scenario; empty until computed
};
