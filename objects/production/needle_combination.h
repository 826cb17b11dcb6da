// A needle combination of a generator with its own efficiency curves. Least form;
// completed with its model code. Its attribute members are declared here.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/time_series.h"
#include "core/xy.h"
#include "core/xyn.h"
#include "core/xyt.h"

class tarq_needle_comb : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "needle_combination"; }

  // Attributes, in catalogue order.
  int id = 0;
  int type = 0;
  double p_max = 0.0;
  double p_min = 0.0;
  double p_nom = 0.0;
  std::unique_ptr<XYN> turb_eff_curves;
  std::unique_ptr<TimeSeries> p_fcr_min;
  std::unique_ptr<TimeSeries> p_fcr_n_min;
  std::unique_ptr<TimeSeries> p_fcr_d_min;
  std::unique_ptr<TimeSeries> p_fcr_max;
  std::unique_ptr<TimeSeries> p_fcr_n_max;
  std::unique_ptr<TimeSeries> p_fcr_d_max;
  std::unique_ptr<TimeSeries> p_frr_min;
  std::unique_ptr<TimeSeries> p_frr_max;
  std::unique_ptr<XY> production_cost;
  std::unique_ptr<XY> min_discharge;
  std::unique_ptr<XY> max_discharge;
  std::unique_ptr<XYT> original_pq_curves;
  std::unique_ptr<XYT> convex_pq_curves;
  std::unique_ptr<XYT> final_pq_curves;
  std::unique_ptr<TimeSeries> max_prod;
  std::unique_ptr<TimeSeries> min_prod;
  std::unique_ptr<TimeSeries> solver_committed_fraction;
};
