/*
 * Ties one unit's existing discharge and production columns into the balances and cost terms of
 * the linear program. Rows and columns are shared through the builder's index: each function looks
 * them up by step, scenario, plant and unit, and optional balance rows that are not found are
 * skipped. The discharge links, the cost curve and the needle cost look up columns they do not
 * create, so the sum discharge and production columns must be in place first. The cost curve
 * splits the sum discharge into priced intervals, while the production column carries the fee and
 * feeds the busbar balance.
 */
#include "objects/generator/generator_links_lp.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/series_values.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "objects/generator/unit_lp_rows.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"

namespace {

// Water of the unit's columns into a junction's balance with the
// coefficient given; an inactive junction's split row takes it times the
// split's flow of input 0 per m3/s of plant flow.
void junction_link(LpBuilder& lp, const ObjectRecord* record, const UnitStep& u, std::span<const int> columns,
                   double volume) {
  const int j = TARQ_junction_index(&lp.system(), record);
  const int balance = lp.find(lp_row::kJunctionBalance, u.t, u.s, j);
  if (balance >= 0) {
    for (const int column : columns) lp.add_element(balance, column, volume);
  }
  const auto* junction = dynamic_cast<const tarq_junction*>(record->object);
  // A junction whose active flag is non-zero gets the balance term only; the split row below is
  // for inactive ones.
  if (junction == nullptr || junction->active != 0) return;
  const int split = lp.find(lp_row::kJunctionQ1, u.t, u.s, j, 0);
  if (split < 0) return;
  // Without a split the coefficient is 0. With volume 3.6 and c1 0.5 the balance row takes 3.6 and
  // the split row 1.8; the sign of volume carries over to both.
  const double per_plant_flow = junction->split != nullptr ? junction->split->c1 : 0.0;
  for (const int column : columns) lp.add_element(split, column, volume * per_plant_flow);
}

double step_hours_of(const tarq_sys& system, int t) {
  const TimeResolution& axis = *system.time_resolution;
  return step_hours(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)]);
}

// One interval of a discharge cost curve.
struct CostInterval {
  double lower;
  double upper;
  double rate;
};

// The curve must have a point, since front() is read unchecked; the caller returns early on an
// empty one. Points (10, 1) and (20, 2) with qmax 30 give [10, 20] at rate 1, [20, 30] at rate 2,
// then [0, 10] at rate 0.
std::vector<CostInterval> cost_intervals(const XY& curve, double qmax) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  const std::size_t n = x.size();
  std::vector<CostInterval> intervals;
  for (std::size_t i = 0; i < n; ++i) {
    // The last interval reaches up to qmax, but never ends below its own start when qmax is
    // smaller.
    const double upper = i + 1 < n ? x[i + 1] : std::max(x[i], qmax);
    intervals.push_back({x[i], upper, y[i]});
  }
  // Appended last so that interval i keeps the index of curve point i.
  if (x.front() > 0.0) intervals.push_back({0.0, x.front(), 0.0});
  return intervals;
}

}  // namespace

void unit_water_links(LpBuilder& lp, const PlantWaterLinks& links, const UnitStep& u, std::span<const int> columns,
                      double volume) {
  if (is_kind(links.upstream, HKW_RESERVOIR)) {
    const int row = lp.find(lp_row::kReservoirStorage, u.t, u.s, TARQ_reservoir_index(links.upstream));
    if (row >= 0) {
      for (const int column : columns) lp.add_element(row, column, volume);
    }
  } else if (is_kind(links.upstream, HKW_JUNCTION)) {
    junction_link(lp, links.upstream, u, columns, -volume);
  }
  if (is_kind(links.outlet, HKW_JUNCTION)) {
    junction_link(lp, links.outlet, u, columns, volume);
  } else if (is_kind(links.outlet, HKW_RESERVOIR)) {
    // The shorter list decides, so a weight without a row, or a row without a weight, is ignored.
    const std::size_t n = std::min(links.weights.size(), links.balance_rows.size());
    for (std::size_t j = 0; j < n; ++j) {
      if (links.balance_rows[j] < 0) continue;
      // Arrival has the opposite sign to the release in a storage row: volume 3.6 with weights
      // 0.75 and 0.25 gives -2.7 and -0.9.
      for (const int column : columns) lp.add_element(links.balance_rows[j], column, -volume * links.weights[j]);
    }
  }
}

void pq_water_links(LpBuilder& lp, const PlantWaterLinks& links, const UnitStep& u) {
  const int sum = lp.find(lp_col::kGeneratorSumDischarge, u.t, u.s, u.p, u.g);
  unit_water_links(lp, links, u, {&sum, 1}, lp.flow_to_volume(u.t, 1.0));
}

void pq_discharge_cost_curve(LpBuilder& lp, const tarq_generator& generator, const UnitStep& u, double qmax) {
  const XY* curve = generator.discharge_cost_curve.get();
  if (curve == nullptr || curve->empty()) return;
  // Together with the -1 added after the loop, this row makes the interval flows add up to the
  // unit's sum discharge.
  const int sum_row = lp.find_or_add(lp_row::kGeneratorDischargeCostSum, u.t, u.s, u.p, u.g);
  lp.set_sense(sum_row, 'E');
  lp.set_rhs(sum_row, 0.0);
  // At most one interval can be chosen; with none chosen the interval flows are all held at 0.
  const int exclusive = lp.find_or_add(lp_row::kGeneratorDischargeCostExclusive, u.t, u.s, u.p, u.g);
  lp.set_sense(exclusive, 'L');
  lp.set_rhs(exclusive, 1.0);
  const double hours = step_hours_of(lp.system(), u.t);
  const std::vector<CostInterval> intervals = cost_intervals(*curve, qmax);
  for (std::size_t k = 0; k < intervals.size(); ++k) {
    const CostInterval& interval = intervals[k];
    const int i = static_cast<int>(k);
    const int flow = lp.find_or_add(lp_col::kGeneratorDischargeCostCurveDischarge, u.t, u.s, u.p, u.g, i);
    // The rate applies to the whole discharge, not just the part above the interval's start: 25
    // m3/s in an interval of rate 2 costs 50 per hour. Note that set_column takes the upper bound
    // before the lower one, while set_bounds takes the lower first.
    lp.set_column(flow, hours * interval.rate, interval.upper, 0.0);
    const int chosen = lp.find_or_add(lp_col::kGeneratorDischargeCostCurveSegmentAtMax, u.t, u.s, u.p, u.g, i);
    lp.set_bounds(chosen, 0.0, 1.0);
    lp.set_binary(chosen);
    lp.add_element(sum_row, flow, 1.0);
    lp.add_element(exclusive, chosen, 1.0);
    // Against a right side of 0 the row reads flow >= lower x chosen, so a chosen interval cannot
    // carry less than its lower end.
    const int above_lower = lp.find_or_add(lp_row::kGeneratorDischargeCostSegment, u.t, u.s, u.p, u.g, i, 0);
    lp.set_sense(above_lower, 'L');
    lp.add_element(above_lower, flow, -1.0);
    if (interval.lower != 0.0) lp.add_element(above_lower, chosen, interval.lower);
    // Likewise flow <= upper x chosen, which forces the flow of an interval not chosen to 0.
    const int below_upper = lp.find_or_add(lp_row::kGeneratorDischargeCostSegment, u.t, u.s, u.p, u.g, i, 1);
    lp.set_sense(below_upper, 'L');
    lp.add_element(below_upper, flow, 1.0);
    lp.add_element(below_upper, chosen, -interval.upper);
  }
  lp.add_element(sum_row, lp.find(lp_col::kGeneratorSumDischarge, u.t, u.s, u.p, u.g), -1.0);
}

int pq_production_column(LpBuilder& lp, const tarq_plant& plant, const UnitStep& u, bool scheduled,
                         const XY& final_curve) {
  const int column = lp.find_or_add(lp_col::kGeneratorProduction, u.t, u.s, u.p, u.g);
  int which = 0;
  const double fee = plant_fee_at(plant.feeding_fee, plant.feeding_fee_flag, plant.production_fee,
                                  plant.production_fee_flag, u.t, u.s, &which);
  // Fees are per MWh in every model time unit.
  const double hours = step_hours_of(lp.system(), u.t);
  const double top = final_curve.empty() ? 0.0 : final_curve.y().back();
  // Equal bounds fix a scheduled unit at the curve's last production. Otherwise the column has no
  // upper bound of its own, and the rows build_on_curve adds afterwards limit it.
  lp.set_column(column, hours * fee, scheduled ? top : kLpInfinity, scheduled ? top : 0.0);
  return column;
}

void pq_busbar_link(LpBuilder& lp, const UnitStep& u, int busbar) {
  unit_busbar_term(lp, lp_col::kGeneratorProduction, u, busbar, 1.0);
}

void pq_penstock_links(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, const UnitStep& u) {
  const int sum = lp.find(lp_col::kGeneratorSumDischarge, u.t, u.s, u.p, u.g);
  const int penstocks = static_cast<int>(plant.penstock_loss.size());
  // The index one past the last penstock is the plant's total row, and generator.penstock counts
  // from 1. With three penstocks and a unit on number 2, rows 3 and 1 are looked up; a penstock of
  // 0 gives -1 and is skipped.
  for (const int k : {penstocks, generator.penstock - 1}) {
    const int row = k >= 0 ? lp.find(lp_row::kPlantPenstockFlow, u.t, u.s, u.p, k) : -1;
    if (row >= 0) lp.add_element(row, sum, -1.0);
  }
}

// build_on_curve calls this only for an unscheduled unit whose loading rank is neither -1 nor the
// last place.
void pq_adjust_column(LpBuilder& lp, const UnitStep& u) {
  const int column = lp.find_or_add(lp_col::kGeneratorAdjustProduction, u.t, u.s, u.p, u.g);
  lp.set_column(column, 0.0, 0.0, 0.0);
}

void pq_needle_production_cost(LpBuilder& lp, const tarq_needle_comb& needle_comb, const UnitStep& u) {
  const XY* cost = needle_comb.production_cost.get();
  if (cost == nullptr || cost->empty()) return;
  // Added on top of the fee, so it has to run after pq_production_column, which sets the column's
  // cost.
  lp.add_to_cost(lp.find(lp_col::kGeneratorProduction, u.t, u.s, u.p, u.g), cost->y().front());
}
