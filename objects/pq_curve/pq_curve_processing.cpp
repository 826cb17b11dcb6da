/*
 * Builds and reshapes a unit's discharge-production curve in separate steps that the caller
 * chains, each working on copies except the close-point filter, which edits its curve in place.
 * Description mode steers much of it: it selects the segment counts, permits building by discharge
 * limits and decides how the final curve reaches zero discharge. The steps rely on points ordered
 * by rising discharge, since they read the ends with front and back and search for cut positions.
 * A null result means there is no curve to pass on.
 */
#include "objects/pq_curve/pq_curve_processing.h"

#include <algorithm>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/curve_helpers.h"
#include "core/values/series_values.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/description_mode.h"
#include "objects/commitment/plant_mip.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/report_once.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_links.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/pq_curve/unit_pq_points.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr double kCloseDischarge = 0.001;  // m3/s: points closer than this are one
constexpr double kProductionMargin = 0.001;  // MW a clip must change to count

// The record holds an untyped link to its object, so the cast is checked; a missing record and one
// of another type both throw.
tarq_plant& plant_of(const ObjectRecord* record) {
  auto* plant = record != nullptr ? dynamic_cast<tarq_plant*>(record->object) : nullptr;
  if (plant == nullptr) throw TarqCoreException("PQ curves need a plant record");
  return *plant;
}

// A plant series value at (t, s) when the plant has the series.
bool plant_value(const std::unique_ptr<TimeSeries>& series, int32_t t, int32_t s, double* value) {
  if (!series) return false;
  *value = series->get_value(t, s);
  return true;
}

// The plant's own count at (t, s), else the global setting's (also where
// the plant's series gives no number).
int32_t segment_count(const std::unique_ptr<TimeSeries>& plant_series, int global, int32_t t, int32_t s) {
  return TARQ_series_whole_value(plant_series.get(), t, s).value_or(global);
}


// Index of the first point whose discharge satisfies `past` (binary search
// for curves of more than 7 points, else a scan); the point count when none.
template <typename Past>
int32_t first_point_past(const XY& curve, Past past) {
  // The binary search is valid only if `past` is false up to some discharge and true from there
  // on. With x = 10, 20, 30 and the test v > 20, the result is index 2.
  const std::vector<double>& x = curve.x();
  if (curve.point_count() > 7) {
    return static_cast<int32_t>(std::partition_point(x.begin(), x.end(), [&](double v) { return !past(v); }) -
                                x.begin());
  }
  int32_t i = 0;
  while (i < curve.point_count() && !past(x[i])) ++i;
  return i;
}

std::unique_ptr<XY> curve_of(const std::vector<double>& x, const std::vector<double>& y) {
  return std::make_unique<XY>(x, y, unit::M3S, unit::MW);
}

}  // namespace

void TARQ_pq_segment_counts(const tarq_sys* system, const tarq_plant* plant, int32_t t, int32_t s,
                            int32_t* n_down, int32_t* n_up) {
  const tarq_global_settings& settings = *system->settings;
  if (TARQ_is_full_mode(system)) {
    *n_down = segment_count(plant->n_mip_seg_down, settings.n_mip_seg_down, t, s);
    *n_up = segment_count(plant->n_mip_seg_up, settings.n_mip_seg_up, t, s);
  } else {
    *n_down = segment_count(plant->n_seg_down, settings.n_seg_down, t, s);
    *n_up = segment_count(plant->n_seg_up, settings.n_seg_up, t, s);
  }
}

std::unique_ptr<XY> pq_original_curve(tarq_sys* system, const ObjectRecord* record, int32_t t, int32_t s,
                                      int32_t unit, int32_t needle, int32_t unit_type) {
  tarq_plant& plant = plant_of(record);
  int32_t n_down = 0;
  int32_t n_up = 0;
  TARQ_pq_segment_counts(system, &plant, t, s, &n_down, &n_up);
  const std::unique_ptr<UnitCombinationTable> points =
      TARQ_unit_pq_curve_at_step(system, plant, t, s, unit, needle, unit_type, n_down, n_up);
  // No points is a normal outcome and gives null, which callers must check before using the curve.
  if (!points) return nullptr;
  auto curve = curve_of(points->discharge, points->production);
  pq_drop_close_points(*curve);
  return curve;
}

// The distance is measured from the last point kept, not from the preceding input point. From 10,
// 10.0006 and 10.0012 the second is dropped, but the third stays because it lies 0.0012 above 10.
void pq_drop_close_points(XY& curve) {
  const int32_t n = curve.point_count();
  if (n <= 1) return;
  std::vector<double> x{curve.x()[0]};
  std::vector<double> y{curve.y()[0]};
  for (int32_t i = 1; i < n; ++i) {
    if (curve.x()[i] - x.back() < kCloseDischarge) continue;
    x.push_back(curve.x()[i]);
    y.push_back(curve.y()[i]);
  }
  // The curve is rewritten only when a point was dropped.
  if (static_cast<int32_t>(x.size()) != n) curve.set_xy(x, y);
}

bool TARQ_plant_pq_by_discharge_limits(const tarq_sys* system, const tarq_plant* plant, int32_t t, int32_t s) {
  if (!TARQ_is_full_mode(system)) return false;
  if (system->settings->build_original_pq_curves_by_discharge_limits == 1) return true;
  double value = 0.0;
  // The plant series can switch this on where the setting is off, but not the reverse, and only
  // the exact value 1 counts.
  return plant_value(plant->build_original_pq_curves_by_discharge_limits, t, s, &value) && value == 1.0;
}

// Cuts the lower end first and then the upper end of that result. For discharges 10, 20, 30 with
// limits 15 and 25, the first cut gives 15, 20, 30 and the second 15, 20, 25, provided each cut
// changes production by more than the margin.
std::unique_ptr<XY> pq_clip_to_discharge_limits(tarq_sys* system, const ObjectRecord* record,
                                                tarq_generator* generator, int32_t t, int32_t s, const XY& curve) {
  const tarq_plant& plant = plant_of(record);
  if (curve.empty()) return nullptr;
  // Both limits are taken at the same gross head, so they describe one operating state.
  const double head = TARQ_plant_gross_head_at(plant, t, s);
  const double q_min = TARQ_generator_min_discharge_at_head(generator, system, t, s, false, head);
  const double q_max = TARQ_generator_max_discharge_at_head(generator, system, t, s, false, head);
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  const int32_t n = curve.point_count();

  // The lower end.
  const double d = std::max(x.front(), q_min);
  if (d > x.back()) {
    TARQ_print_once(system, system->report_counters.pq_clip_minimum_3531, kMessageMinDischargeAboveCurveMax,
                    plant.name.c_str(), generator->gen_number, d, x.back());
    return nullptr;
  }
  const double f = curve.y_at(true, d);
  std::vector<double> lx;
  std::vector<double> ly;
  // The test is on production, not discharge: a limit that would raise the first production by
  // 0.001 MW or less leaves the lower end as it was.
  if (f > y.front() + kProductionMargin) {
    lx.push_back(d);
    ly.push_back(f);
    // The strict comparison skips a curve point lying exactly at d, which has just been added.
    for (int32_t i = first_point_past(curve, [&](double v) { return v > d; }); i < n; ++i) {
      lx.push_back(x[i]);
      ly.push_back(y[i]);
    }
  } else {
    lx = x;
    ly = y;
  }
  const XY lower(lx, ly, unit::M3S, unit::MW);

  // The upper end, judged on the input curve, cut on the lower-clipped one.
  const double h = std::min(x.back(), q_max);
  if (h < x.front()) {
    TARQ_print_once(system, system->report_counters.pq_clip_maximum_3532, kMessageMaxDischargeBelowCurveMin,
                    plant.name.c_str(), generator->gen_number, h, x.front());
    return nullptr;
  }
  // The production at the cut comes from the input curve, so the lower clip cannot alter it.
  const double l = curve.y_at(true, h);
  std::unique_ptr<XY> result;
  if (y.back() > l + kProductionMargin) {
    // Points at or above h are left out before h itself is appended, so a curve point exactly at h
    // is not doubled.
    const int32_t end = first_point_past(lower, [&](double v) { return v >= h; });
    std::vector<double> ux(lx.begin(), lx.begin() + end);
    std::vector<double> uy(ly.begin(), ly.begin() + end);
    ux.push_back(h);
    uy.push_back(l);
    result = curve_of(ux, uy);
  } else {
    result = curve_of(lx, ly);
  }
  // A cut can land very near an existing point, so the close-point rule is applied again.
  pq_drop_close_points(*result);
  return result;
}

std::unique_ptr<XY> pq_convex_curve(const tarq_sys* system, const XY* curve, int32_t unit_type) {
  if (curve == nullptr || curve->empty()) return nullptr;
  // The hull and the compaction work on these copies, leaving the caller's curve unchanged.
  std::vector<double> x = curve->x();
  std::vector<double> y = curve->y();
  const auto n = static_cast<int32_t>(x.size());
  std::vector<int32_t> hull;
  if (unit_type == kPqGeneratorType) {
    if (system->settings->pq_upper_convex_flag == 0) return nullptr;
    hull = TARQ_concave_hull_indices(x.data(), y.data(), n);
  } else if (unit_type == kPqPumpType) {
    if (system->settings->pq_lower_convex_flag == 0) return nullptr;
    hull = TARQ_unit_lower_convex_hull(x.data(), y.data(), n);
  } else {
    return nullptr;
  }
  const auto count = static_cast<int32_t>(hull.size());
  // The kept points are moved to the front in hull order; the resizes then cut off the leftovers
  // behind them.
  TARQ_compact_by_index(x.data(), y.data(), n, hull.data(), count);
  x.resize(count);
  y.resize(count);
  return curve_of(x, y);
}

std::unique_ptr<XY> pq_generator_convex_curve(const tarq_sys* system, const XY& curve,
                                              const tarq_generator& generator, const tarq_plant& plant) {
  if (curve.empty()) {
    throw TarqCoreException("Generator {:s} of plant {:s} has a PQ curve without points to build on",
                            generator.name, plant.name);
  }
  std::unique_ptr<XY> convex = pq_convex_curve(system, &curve, kPqGeneratorType);
  // Empty curves were refused above, so null here can only mean that the hull flag is off, and the
  // points are taken over unreduced.
  return convex != nullptr ? std::move(convex) : curve_of(curve.x(), curve.y());
}

std::unique_ptr<XY> pq_final_curve(const tarq_sys* system, const ObjectRecord* record, int32_t t, int32_t s,
                                   const XY& convex) {
  const tarq_plant& plant = plant_of(record);
  const std::vector<double>& x = convex.x();
  const std::vector<double>& y = convex.y();
  const int32_t n = convex.point_count();
  // A curve already starting at zero discharge needs no extra point. Returning here also keeps a
  // zero first discharge out of the divisions below.
  if (n == 0 || x.front() == 0.0) return std::make_unique<XY>(convex);

  double incorrect = 0.0;
  // Recovery needs both the setting and a positive plant value. It replaces the whole curve by one
  // straight line from the origin to the last point.
  if (system->settings->simple_pq_recovery == 1 && plant_value(plant.incorrect_pq_uploading, t, s, &incorrect) &&
      incorrect > 0.0) {
    return curve_of({0.0, x.back()}, {0.0, y.back()});
  }

  if (TARQ_is_full_mode(system) && !TARQ_plant_mip_active(system, &plant, t, s) && n > 1) {
    // Without commitment the unit runs on the line from the origin up to
    // its best average efficiency, then on the curve.
    int32_t k = 0;
    while (k + 1 < n && y[k + 1] / x[k + 1] > y[k] / x[k]) ++k;
    // For points (10, 8), (20, 18), (30, 26) the ratios are 0.8, 0.9 and 0.867, so k stops at 1
    // and the result is (0, 0), (20, 18), (30, 26). Points before k are dropped.
    std::vector<double> fx{0.0};
    std::vector<double> fy{0.0};
    fx.insert(fx.end(), x.begin() + k, x.end());
    fy.insert(fy.end(), y.begin() + k, y.end());
    return curve_of(fx, fy);
  }

  // With the on-off column: the first segment extended back to zero
  // discharge gives the intercept (negative when that segment is steep).
  double b = 0.0;
  // For (10, 8) and (20, 18) the slope is 1 and the intercept 8 - 10 = -2, so the curve starts at
  // (0, -2). A single point has no slope, and b stays 0, giving a line from the origin.
  if (n > 1 && x[1] != x[0]) b = y[0] - (y[1] - y[0]) / (x[1] - x[0]) * x[0];
  std::vector<double> fx{0.0};
  std::vector<double> fy{b};
  fx.insert(fx.end(), x.begin(), x.end());
  fy.insert(fy.end(), y.begin(), y.end());
  return curve_of(fx, fy);
}
