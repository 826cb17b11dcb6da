// Water-value cuts of a group of reservoirs: each cut is a plane in the end
// volumes of the group's reservoirs, whose right-hand side may depend on the
// inflow (through connected inflow series) and on the price level (one cut
// set per price level). Its connect (cut_group_connect.cpp) takes reservoirs
// and inflow series; the preparation and the end value are in cut_groups.h.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"

class cut_inflow_series;
class tarq_reservoir;

class cut_group : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "cut_group"; }
  // A "reservoir" joins the group (and points at it); an "inflow_series" is
  // linked both ways. Every other type is refused.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation

  // Attribute values, in catalogue order.
  std::unique_ptr<XYN>        rhs;               // NOK; one curve per cut set, reference = price level
  std::unique_ptr<TimeSeries> end_value;         // output, NOK
  std::unique_ptr<TimeSeries> binding_cut_up;    // output
  std::unique_ptr<TimeSeries> binding_cut_down;  // output

  std::vector<tarq_reservoir*> reservoirs;       // in connection order; not owned
  std::vector<cut_inflow_series*> inflow_series;  // in connection order; not owned

  // Per scenario, made by the preparation (cut_groups.h): the adjusted
  // right-hand sides, one XYN of the shape of "rhs" each; the up and down cut
  // set (the one at or nearest above the average price, the one nearest
  // below; -1 none) with their weights; the values of their binding cuts at
  // the end volumes of the last solution.
  std::vector<XYN> adjusted_rhs;
  std::vector<int> index_up;
  std::vector<int> index_down;
  std::vector<double> weight_up;
  std::vector<double> weight_down;
  std::vector<double> binding_value_up;
  std::vector<double> binding_value_down;
  double expected_end_value = 0.0;

  // The binding cut of cut set k at step t of scenario s: the first cut of
  // the largest value C(s, k, i) - sum of coefficient x volume over the
  // group's reservoirs, with that value; (-1, 0) when there is none.
  std::pair<int, double> binding_cut(int k, int t, int s) const;
  // The same at the end volumes `volume` gives each of the group's
  // reservoirs (the simulator's, for one).
  std::pair<int, double> binding_cut_at(int k, int s,
                                        const std::function<double(const tarq_reservoir&)>& volume) const;
};
