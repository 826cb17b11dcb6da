/*
 * Adds a balance row with right-hand side 0 that makes a plant's net water volume in a step equal
 * the sum of priced segment columns, so that the objective pays for it. Generator discharge enters
 * with plus, segments and pumped volume with minus. Pump segments are looked up in the program, so
 * they must be there before the row is built.
 */
#include "objects/plant/plant_discharge_cost_rows.h"

#include <cstddef>
#include <vector>

#include "core/object_record.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_unit_terms.h"
#include "records/plant/plant.h"

namespace {

// Cost per hour and m3/s to cost per Mm3.
constexpr double kPerHourM3sToPerMm3 = 1e6 / 3600;

void cost_segments(LpBuilder& lp, const XY& curve, int row, int t, int s, int p) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Curve points are ends of segments, so a width is the distance to the point before: points 20
    // and 50 give 20 and 30 m3/s, then turned into the step's volume.
    const double width = lp.flow_to_volume(t, i == 0 ? x[0] : x[i] - x[i - 1]);
    const int column = lp.find_or_add(lp_col::kPlantDischargeCostCurveDischarge, t, s, p, static_cast<int>(i));
    // 1 m3/s for an hour is 0.0036 Mm3, so a cost of 1 becomes about 277.8 per Mm3. The last
    // segment has no upper bound, so discharge beyond the curve still finds a place.
    lp.set_column(column, y[i] * kPerHourM3sToPerMm3, i + 1 == n ? kLpInfinity : width, 0.0);
    lp.add_element(row, column, -1.0);
  }
}

// Pump segments are in Mm3 already.
void pumped_volume(LpBuilder& lp, int row, int t, int s, int p) {
  std::vector<int> segments;
  for (const auto record : lp.query(lp_col::kPumpDischargeSegment, t, s, p, kLpAny, kLpAny)) {
    segments.push_back(record.number);
  }
  for (const int column : segments) lp.add_element(row, column, -1.0);
}

}  // namespace

void plant_discharge_cost_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(plant_record->object);
  if (plant.discharge_cost_curve == nullptr || plant.discharge_cost_curve->empty()) return;
  LpBuilder lp(system);
  const int row = lp.add(lp_row::kPlantDischargeCostCurve, t, s, p);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  cost_segments(lp, *plant.discharge_cost_curve, row, t, s, p);
  plant_unit_terms(lp, row, lp_col::kGeneratorSumDischarge, t, s, p, lp.flow_to_volume(t, 1.0));
  pumped_volume(lp, row, t, s, p);
}
