// Water values of reservoirs; see water_values.h.
#include "objects/cut/water_values.h"

#include <algorithm>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/cut/cut_groups.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/cut/cut_group.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

namespace {

// The reservoir's own water-value curve, or null: a curve list without
// curves counts as none.
const XY* first_curve(const tarq_reservoir* reservoir) {
  const XYN* curves = reservoir->water_value_input.get();
  return curves != nullptr && !curves->empty() ? &curves->curve(0) : nullptr;
}

// R's coefficient in the binding cut of cut set k at step 0.
double binding_coefficient(const cut_group& group, const tarq_reservoir* reservoir, int k, int s) {
  const int cut = group.binding_cut(k, 0, s).first;
  if (cut < 0) return 0.0;
  return reservoir->water_value_input->curve(k).y()[cut];
}

// The weighted coefficients of the reservoir in the binding cuts of its
// group's up and down set for scenario s.
double weighted_cut_coefficient(const tarq_reservoir* reservoir, int s) {
  const cut_group& group = *reservoir->cuts;
  if (s < 0 || s >= static_cast<int>(group.weight_up.size())) return 0.0;
  const auto at = static_cast<std::size_t>(s);
  return group.weight_up[at] * binding_coefficient(group, reservoir, group.index_up[at], s) +
         group.weight_down[at] * binding_coefficient(group, reservoir, group.index_down[at], s);
}

// The integral of the curve's step function (y of a point holds up to the
// next point, the last y beyond) from the first x to v; negative below it.
double step_integral(const XY& curve, double v) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  if (v < x[0]) return -(x[0] - v) * y[0];
  double area = 0.0;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    const double end = i < x.size() ? std::min(x[i], v) : v;
    if (end > x[i - 1]) area += (end - x[i - 1]) * y[i - 1];
    if (i < x.size() && x[i] >= v) break;
  }
  return area;
}

double mean_to_start_volume(const XY& curve, double start_volume) {
  if (curve.empty()) return 0.0;
  const double area = step_integral(curve, start_volume);
  return start_volume > 0.0 ? area / start_volume : area;
}

}  // namespace

double TARQ_water_value_start_volume(const tarq_reservoir& reservoir) { return reservoir_start_volume(reservoir); }

double TARQ_reservoir_result_volume(const tarq_reservoir& reservoir, int t, int s) {
  if (const auto storage = lp_given_value(reservoir.storage.get(), t, s)) return *storage;
  if (const auto storage = lp_given_value(reservoir.sim_storage.get(), t, s)) return *storage;
  return TARQ_water_value_start_volume(reservoir);
}

double TARQ_reservoir_water_value(tarq_sys* system, const tarq_reservoir* reservoir, int s, bool* found) {
  if (found != nullptr) *found = true;
  const XY* curve = first_curve(reservoir);
  if (curve == nullptr && reservoir->energy_value_converted != 1) {
    if (found != nullptr) *found = false;
    return 0.0;
  }
  if (reservoir->energy_value_converted == 1) return reservoir->calc_global_water_value;
  if (curve->point_count() == 1) return curve->y()[0];
  if (reservoir->cuts != nullptr) {
    if (!TARQ_cut_groups_weighted(system)) TARQ_cut_groups_prepare(system);
    return weighted_cut_coefficient(reservoir, s);
  }
  return mean_to_start_volume(*curve, TARQ_water_value_start_volume(*reservoir));
}

double TARQ_reservoir_delay_water_value(const tarq_sys* system, const tarq_reservoir* reservoir, int s) {
  const XY* curve = first_curve(reservoir);
  if (curve == nullptr) return reservoir->calc_global_water_value;
  if (reservoir->cuts != nullptr) return weighted_cut_coefficient(reservoir, s);
  if (curve->empty()) return 0.0;
  const int n = curve->point_count();
  const int point = n > 1 && system->settings->delay_valuation_mode == 1 ? n / 2 : 0;
  return curve->y()[static_cast<std::size_t>(point)];
}

double TARQ_highest_water_value(const tarq_sys* system) {
  double highest = 0.0;
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    if (reservoir.energy_value_converted == 1) highest = std::max(highest, reservoir.calc_global_water_value);
    if (reservoir.water_value_input == nullptr) continue;
    for (int k = 0; k < reservoir.water_value_input->size(); ++k) {
      for (const double y : reservoir.water_value_input->curve(k).y()) highest = std::max(highest, y);
    }
  }
  return highest;
}
