/*
 * Shapes a pump's consumption curve in two separate steps, neither of which changes the curve it
 * is given. One trims the curve to the pump's consumption range, reading new end points off the
 * curve; the other makes it begin at zero upflow, in a way that depends on the description mode
 * and on whether commitment is binary.
 */
#include "objects/pump/pump_pq_curves.h"

#include <vector>

#include "core/values/xy.h"
#include "lp/description_mode.h"
#include "objects/commitment/plant_mip.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr double kConsumptionMargin = 0.001;  // MW a cut must move an end by

std::unique_ptr<XY> curve_like(const XY& source, const std::vector<double>& x, const std::vector<double>& y) {
  return std::make_unique<XY>(x, y, source.x_unit(), source.y_unit(), source.reference_value());
}

}  // namespace

std::unique_ptr<XY> clone_xy(const XY& curve) { return std::make_unique<XY>(curve); }

std::unique_ptr<XY> TARQ_pump_cut_pq_curve(const tarq_pump& pump, const XY& curve) {
  if (curve.empty()) return nullptr;
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  const bool cut_start = pump.p_min > y.front() + kConsumptionMargin;
  const bool cut_end = pump.p_max < y.back() - kConsumptionMargin;
  const double start = cut_start ? pump.p_min : y.front();
  const double end = cut_end ? pump.p_max : y.back();
  // Catches a range wholly above or below the curve before any upflow is looked up.
  if (start > y.back() || end < y.front()) return nullptr;
  const double x_start = cut_start ? curve.x_at(false, start) : x.front();
  const double x_end = cut_end ? curve.x_at(false, end) : x.back();
  std::vector<double> cx{x_start};
  std::vector<double> cy{start};
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Points on or outside the ends are left out, because the end points are added separately.
    if (x[i] <= x_start || x[i] >= x_end) continue;
    cx.push_back(x[i]);
    cy.push_back(y[i]);
  }
  // Only a single-point curve skips the second end, which would repeat its one point.
  if (x_end > x_start || x.size() > 1) {
    cx.push_back(x_end);
    cy.push_back(end);
  }
  std::unique_ptr<XY> cut = curve_like(curve, cx, cy);
  pq_drop_close_points(*cut);
  return cut;
}

std::unique_ptr<XY> TARQ_pump_final_pq_curve(const tarq_sys& system, const tarq_plant& plant, int t, int s,
                                             const XY& curve) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  const std::size_t n = x.size();
  if (n == 0 || x.front() == 0.0) return clone_xy(curve);
  std::vector<double> fx{0.0};
  std::vector<double> fy{0.0};
  std::size_t first = 0;
  if (TARQ_is_full_mode(&system) && !TARQ_plant_mip_active(&system, &plant, t, s) && n > 1) {
    // Without commitment the pump runs on the line from the origin up to
    // its least consumption per upflow, then on the curve.
    first = n - 1;
    // Finds the first point where consumption per upflow stops falling. For (10, 30), (20, 50) and
    // (30, 81) the ratios are 3, 2.5 and 2.7, so the line from the origin goes to the second point
    // and the first is dropped.
    for (std::size_t i = 1; i < n; ++i) {
      if (y[i] / x[i] >= y[i - 1] / x[i - 1]) {
        first = i - 1;
        break;
      }
    }
  } else if (n > 1 && x[1] != x[0]) {
    // Extends the first segment back to zero upflow: (10, 12) and (20, 20) have slope 0.8, so the
    // curve starts at 12 - 8 = 4 MW.
    fy[0] = y[0] - (y[1] - y[0]) / (x[1] - x[0]) * x[0];
  }
  fx.insert(fx.end(), x.begin() + static_cast<std::ptrdiff_t>(first), x.end());
  fy.insert(fy.end(), y.begin() + static_cast<std::ptrdiff_t>(first), y.end());
  return curve_like(curve, fx, fy);
}
