// A needle combination of a Pelton generator with its own limits and
// efficiency curves, which it lends to its generator while selected.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/core_object.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/pq_curve/pq_point_grid.h"

class tarq_generator;
class tarq_needle_comb_reserve_capability;

class tarq_needle_comb : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "needle_combination"; }
  // Generator (as the generator's own connect) and needle-combination
  // reserve capabilities; false (nothing changed) for other types.
  bool connect(ObjectRelation& relation) override;

  // Not attributes.
  tarq_generator* generator = nullptr;  // the owning generator; not owned
  std::vector<tarq_needle_comb_reserve_capability*> reserve_capabilities;  // not owned
  PqPointGrid pq_points;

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
