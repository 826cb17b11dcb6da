// Costs on a river's upstream flow: the peak flow of the horizon and the
// absolute flow of each step, each at least |u(t)| and priced through the
// segments of a cost curve or a plain cost.
#include <memory>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "objects/river/river_families_lp.h"
#include "objects/river/river_lp.h"
#include "records/river/river.h"

namespace {

// `column` >= |u(t)|: (prefix..., 1) column - u(t) >= 0 and (prefix..., 0)
// column + u(t) >= 0.
template <typename... Prefix>
void at_least_absolute_flow(LpBuilder& lp, LpRowKind<4> kind, int column, int u, Prefix... prefix) {
  for (const int j : {kLpUp, kLpDown}) {
    const int row = lp.add(kind, prefix..., j);
    lp.set_sense(row, 'G');
    lp.set_rhs(row, 0.0);
    lp.add_element(row, column, 1.0);
    lp.add_element(row, u, j == kLpUp ? -1.0 : 1.0);
  }
}

// The segments of a piecewise-constant cost curve (x flow, y cost per unit
// of flow) at -1 in the sum row `row`: segment k of the curve's width
// x_(k+1) - x_k at cost y_k x `scale`, the last one unbounded.
template <int N, typename... Prefix>
void cost_segments(LpBuilder& lp, LpColumnKind<N> kind, int row, const XY& curve, double scale, Prefix... prefix) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  for (int k = 0; k < curve.point_count(); ++k) {
    const size_t i = static_cast<size_t>(k);
    const double width = i + 1 < x.size() ? x[i + 1] - x[i] : kLpInfinity;
    const int segment = lp.add(kind, prefix..., k);
    lp.set_column(segment, y[i] * scale, width, 0.0);
    lp.add_element(row, segment, -1.0);
  }
}

// A sum row of sense 'E' holding `column` at +1.
void sum_row(LpBuilder& lp, int row, int column) {
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  lp.add_element(row, column, 1.0);
}

// The cost per m3/s and hour of the absolute flow without a cost curve.
double plain_flow_cost(const tarq_river& river, int t, int s) {
  if (river.flow_cost != nullptr) return lp_value_or(river.flow_cost.get(), t, s, 0.0);
  return river.flow_cost_const;
}

}  // namespace

void river_peak_flow_lp(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const int r = river.index;
  const int peak = lp.add(lp_col::kRiverPeakFlow, s, r);
  lp.set_column(peak, 0.0, kLpInfinity, 0.0);
  const int row = lp.add(lp_row::kRiverPeakFlowSum307, s, r);
  sum_row(lp, row, peak);
  cost_segments(lp, lp_col::kRiverPeakFlowSeg, row, *river.peak_flow_cost_curve, 1.0, s, r);
  for (int t = 0; t < lp.step_count(); ++t) {
    at_least_absolute_flow(lp, lp_row::kRiverPeakFlowSum308, peak, river_upstream_column(lp, river, t, s), t, s, r);
  }
}

void river_flow_cost_lp(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const int r = river.index;
  const bool by_curve = river.flow_cost_curve != nullptr && !river.flow_cost_curve->empty();
  for (int t = 0; t < lp.step_count(); ++t) {
    const double hours = lp.step_hours(t);
    const int absolute = lp.add(lp_col::kRiverAbsFlow, t, s, r);
    lp.set_column(absolute, by_curve ? 0.0 : plain_flow_cost(river, t, s) * hours, kLpInfinity, 0.0);
    at_least_absolute_flow(lp, lp_row::kRiverAbsFlow, absolute, river_upstream_column(lp, river, t, s), t, s, r);
    if (!by_curve) continue;
    const int row = lp.add(lp_row::kRiverAbsFlowSum, t, s, r);
    sum_row(lp, row, absolute);
    const double scale = lp_value_or(river.cost_curve_scaling.get(), t, s, 1.0);
    cost_segments(lp, lp_col::kRiverAbsFlowSeg, row, *river.flow_cost_curve, scale * hours, t, s, r);
  }
}
