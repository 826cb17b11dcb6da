/*
 * Writes one pump's part of the linear program for a time step. Each function opens its own
 * LpBuilder on the system and finds earlier columns by their tuple, so the column calls must come
 * before the rows and terms that use them. Where the sum or P-Q row looks up a missing column, it
 * leaves the term out without an error. The segments hold volume: the P-Q row turns them into
 * consumption, the sum row into flow, and the water balance terms take them as they are. The
 * caller passes the on-off column's number on to the start, stop, limit and P-Q rows.
 */
#include "objects/pump/pump_lp.h"

#include <utility>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/curve_helpers.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_links_lp.h"
#include "objects/generator/unit_lp_rows.h"
#include "objects/pump/pump_state.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr double kSegmentCostStep = 0.001;  // per segment, so that equal slopes fill from below
// A tenth of the segment step, so ten places in the order weigh as much as one segment further
// along the curve.
constexpr double kRankCost = 0.0001;        // per place in the pump priority order

// Each form names the row, the column it limits and the sense: 'G' keeps the column at or above
// the limit, 'L' at or below it.
constexpr UnitLimitRow kMinConsumption{lp_row::kPumpConsumptionMinimum, lp_col::kPumpProduction, 'G'};
constexpr UnitLimitRow kMaxConsumption{lp_row::kPumpConsumptionMaximum, lp_col::kPumpProduction, 'L'};
constexpr UnitLimitRow kMinUpflow{lp_row::kPumpDischargeMinimum, lp_col::kPumpSumDischarge, 'G'};
constexpr UnitLimitRow kMaxUpflow{lp_row::kPumpDischargeMaximum, lp_col::kPumpSumDischarge, 'L'};

// The factor 1.0 here and -1.0 in the stop row turn the same on-off difference round, so one
// helper builds both rows.
constexpr ChangeRowForm kStartRow{lp_row::kPumpStartup, lp_col::kPumpStartup, 1.0, kLpInfinity, true};
constexpr ChangeRowForm kStopRow{lp_row::kPumpStop, lp_col::kPumpStop, -1.0, kLpInfinity, true};

// The plant's flagged discharge fee at the step per Mm3; 0 when not given.
double discharge_fee_per_volume(const tarq_sys& system, const tarq_plant& plant, int t, int s) {
  const double fee = TARQ_flagged_series_value(plant.discharge_fee.get(), plant.discharge_fee_flag.get(), t, s);
  if (fee == kValueNotGiven) return 0.0;
  const TimeResolution& axis = *system.time_resolution;
  // The segment columns are in Mm3, so the fee must be per Mm3 before it can be added to their
  // cost.
  return TARQ_convert_unit_value(plant.discharge_fee->y_unit, unit::NOK_MM3,
                                 axis.step_lengths[static_cast<std::size_t>(t)], axis.time_unit, fee);
}

// The segment columns of the pump at the step, in segment order.
std::vector<int> segment_columns(const LpBuilder& lp, const UnitStep& u) {
  // Column numbers are returned by value, so callers can go on changing the LP while they loop
  // over them. The list is empty when the curve gave no segments.
  std::vector<int> columns;
  for (const auto record : lp.query(lp_col::kPumpDischargeSegment, u.t, u.s, u.p, u.g, kLpAny)) {
    columns.push_back(record.number);
  }
  return columns;
}

OnOffPair on_off_pair(LpBuilder& lp, const tarq_plant& plant, const UnitStep& u, int on_column) {
  // The first step has no earlier on-off column. The -1 marks that, and the start and stop rows
  // bring in the pump's state before the horizon themselves.
  const int previous = u.t > 0 ? unit_previous_on_column(lp, lp_col::kPumpOnOff, plant, u) : -1;
  return {previous, on_column};
}

}  // namespace

void TARQ_pump_discharge_segment_columns(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump,
                                         const UnitStep& u, bool fill, const XY& curve) {
  const int n = curve.point_count();
  if (n < 2) return;
  LpBuilder lp(system);
  double base = unit_time_cost(lp, u.t);
  if (TARQ_is_full_mode(&system)) base += pump.loading_rank * kRankCost;
  base += discharge_fee_per_volume(system, plant, u.t, u.s);
  const std::vector<double>& x = curve.x();
  for (int i = 0; i + 1 < n; ++i) {
    const double width = x[static_cast<std::size_t>(i) + 1] - x[static_cast<std::size_t>(i)];
    // Segment i runs from point i to point i + 1: upflows 0, 0.02 and 0.05 Mm3 give widths 0.02
    // and 0.03, at base cost and base + 0.001. The index must match the slopes in the P-Q row, so
    // both need the same curve.
    const int segment = lp.find_or_add(lp_col::kPumpDischargeSegment, u.t, u.s, u.p, u.g, i);
    // The upper bound comes before the lower one. With fill both equal the width, which leaves the
    // solver no choice but a full segment.
    lp.set_column(segment, base + kSegmentCostStep * i, width, fill ? width : 0.0);
  }
}

int TARQ_pump_production_column(tarq_sys& system, const tarq_plant& plant, const UnitStep& u, bool fixed,
                                const XY& curve) {
  LpBuilder lp(system);
  int which = 0;
  const double fee = plant_fee_at(plant.feeding_fee, plant.feeding_fee_flag, plant.consumption_fee,
                                  plant.consumption_fee_flag, u.t, u.s, &which);
  // Fees are per MWh in every model time unit; feeding is paid back while
  // pumping.
  const double cost = (which == 1 ? -fee : fee) * lp.step_hours(u.t);
  const int column = lp.find_or_add(lp_col::kPumpProduction, u.t, u.s, u.p, u.g);
  // An empty curve gives 0, so a fixed pump without a curve is held at zero consumption.
  const double top = curve.empty() ? 0.0 : curve.y().back();
  lp.set_column(column, cost, fixed ? top : kLpInfinity, fixed ? top : 0.0);
  return column;
}

void TARQ_pump_busbar_term(tarq_sys& system, const UnitStep& u, int busbar) {
  LpBuilder lp(system);
  unit_busbar_term(lp, lp_col::kPumpProduction, u, busbar, -1.0);
}

void TARQ_pump_sum_discharge_column(tarq_sys& system, const UnitStep& u) {
  LpBuilder lp(system);
  lp.set_bounds(lp.find_or_add(lp_col::kPumpSumDischarge, u.t, u.s, u.p, u.g), 0.0, kLpInfinity);
}

void TARQ_pump_discharge_sum_row(tarq_sys& system, const UnitStep& u) {
  LpBuilder lp(system);
  const int row = lp.find_or_add(lp_row::kPumpDischargeSum, u.t, u.s, u.p, u.g);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  const int sum = lp.find(lp_col::kPumpSumDischarge, u.t, u.s, u.p, u.g);
  if (sum >= 0) lp.add_element(row, sum, 1.0);
  // Flow per unit of volume over this step. In a one-hour step 1 Mm3 is about 277.8 m3/s, so
  // segments holding 0.036 Mm3 give a sum of 10 m3/s.
  const double f = lp.volume_to_flow(u.t, 1.0);
  for (const int segment : segment_columns(lp, u)) lp.add_element(row, segment, -f);
}

void TARQ_pump_water_balance_terms(tarq_sys& system, const PlantWaterLinks& links, const UnitStep& u) {
  LpBuilder lp(system);
  const std::vector<int> segments = segment_columns(lp, u);
  // Segments hold volumes already; the upflow runs from the outlet upwards.
  unit_water_links(lp, links, u, segments, -1.0);
}

int TARQ_pump_on_off_column(tarq_sys& system, const tarq_plant& plant, const UnitStep& u, bool committed) {
  LpBuilder lp(system);
  return unit_on_off_column(lp, lp_col::kPumpOnOff, plant, u, committed);
}

void TARQ_pump_startup_row(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, const UnitStep& u,
                           int on_column) {
  // At the first step only a pump known to have been off can start. Any other earlier state gets
  // no row, and so no start cost.
  if (u.t == 0 && pump_state_before(pump) != UnitStateBefore::kOff) return;
  LpBuilder lp(system);
  const OnOffPair pair = on_off_pair(lp, plant, u, on_column);
  unit_change_row(lp, kStartRow, u, {&pair, 1}, TARQ_pump_start_cost(pump, u.t, u.s));
}

// At the first step a pump that ran before the horizon pays its stop when it
// is off: stop + on >= 1.
void TARQ_pump_stop_row(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, const UnitStep& u,
                        int on_column) {
  if (u.t == 0 && pump_state_before(pump) != UnitStateBefore::kRunning) return;
  LpBuilder lp(system);
  const OnOffPair pair = on_off_pair(lp, plant, u, on_column);
  const int row = unit_change_row(lp, kStopRow, u, {&pair, 1}, TARQ_pump_stop_cost(pump, u.t, u.s));
  // The running state before the horizon is a constant 1 instead of a column, so it moves to the
  // right-hand side. With on = 0 the stop must be at least 1, with on = 1 it may stay at 0.
  if (u.t == 0) lp.set_rhs(row, 1.0);
}

// The on-off column scales the limit so that a stopped pump is not forced to consume: a minimum of
// 20 MW becomes consumption >= 20 x on, which is 0 when off. The three limit functions below work
// the same way with their own row form.
void TARQ_pump_consumption_min_row(tarq_sys& system, const UnitStep& u, int on_column, double limit) {
  LpBuilder lp(system);
  unit_limit_row(lp, kMinConsumption, u, on_column, limit);
}
void TARQ_pump_consumption_max_row(tarq_sys& system, const UnitStep& u, int on_column, double limit) {
  LpBuilder lp(system);
  unit_limit_row(lp, kMaxConsumption, u, on_column, limit);
}
void TARQ_pump_discharge_min_row(tarq_sys& system, const UnitStep& u, int on_column, double limit) {
  LpBuilder lp(system);
  unit_limit_row(lp, kMinUpflow, u, on_column, limit);
}
void TARQ_pump_discharge_max_row(tarq_sys& system, const UnitStep& u, int on_column, double limit) {
  LpBuilder lp(system);
  unit_limit_row(lp, kMaxUpflow, u, on_column, limit);
}

void TARQ_pump_committed_row(tarq_sys& system, const UnitStep& u, int on_column) {
  LpBuilder lp(system);
  unit_committed_row(lp, lp_row::kPumpCommittedToRun, u, on_column);
}

void TARQ_pump_pq_row(tarq_sys& system, const UnitStep& u, const XY& curve, int on_column) {
  const int n = curve.point_count();
  if (n < 2) return;
  LpBuilder lp(system);
  std::vector<double> slopes(static_cast<std::size_t>(n - 1));
  // Consumption goes in first and upflow second, giving MW per Mm3. The points (0, 5), (0.02, 9)
  // and (0.05, 18) give slopes 200 and 300; a full first segment and 0.01 in the second then give
  // 5 + 4 + 3 = 12 MW.
  TARQ_segment_slopes(curve.y().data(), curve.x().data(), n, slopes.data());
  const int row = lp.find_or_add(lp_row::kPumpPQ, u.t, u.s, u.p, u.g);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  const int production = lp.find(lp_col::kPumpProduction, u.t, u.s, u.p, u.g);
  // Production enters with -1 and the other terms with plus, so the row reads 0 = -consumption +
  // y0 x on + sum of slope x segment.
  if (production >= 0) lp.add_element(row, production, -1.0);
  // Copied out: the query's view lasts only until the registry's next query.
  std::vector<std::pair<int, int>> segments;
  for (const auto record : lp.query(lp_col::kPumpDischargeSegment, u.t, u.s, u.p, u.g, kLpAny)) {
    segments.emplace_back(record.number, record.values[0]);
  }
  for (const auto& [column, i] : segments) {
    // A segment column whose index lies outside this curve has no slope; the check keeps it from
    // reading past the end of the vector.
    if (i >= 0 && i < n - 1) lp.add_element(row, column, slopes[static_cast<std::size_t>(i)]);
  }
  const double y0 = curve.y().front();
  if (y0 == 0.0) return;
  if (on_column >= 0) {
    lp.add_element(row, on_column, y0);
  } else {
    // Without an on-off column y0 is a constant, so the pump consumes at least y0 even when its
    // segments are empty. With the column, y0 disappears when the pump is off.
    lp.set_rhs(row, -y0);
  }
}
