// A pump's FCR rows: the inverse droop columns with their discrete fix and
// convex cost segments, and the FCR limit F = 2 x band x "p_nom" x I that
// caps each FCR delivery.
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/pump/pump_reserve_rows.h"
#include "objects/pump/pump_reserves.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// The inverse droop type k uses: its own for FCR-D with separate droops,
// else that of FCR_N_UP.
int droop_type(const PumpReserveStep& step, int k) { return step.pump.separate_droop != 0 && k != 1 ? k : 0; }

// Types 2 and 3 take the FCR-D band, types 0 and 1 the FCR-N band, whichever inverse droop column
// they use.
double band(const tarq_global_settings& settings, int k) {
  return k == 2 || k == 3 ? settings.fcr_d_band : settings.fcr_n_band;
}

}  // namespace

// The column gets its cost and bounds before the early return, so a pump with a fixed droop still
// has a column for the droop rows to use. The returned index is that column.
int TARQ_pump_inverse_droop_column(PumpReserveStep& step, int k) {
  const tarq_pump& pump = step.pump;
  const double dmin = TARQ_pump_min_droop(pump, k, step.t, step.s);
  const double dmax = TARQ_pump_max_droop(pump, k, step.t, step.s);
  const unit_reserve::Bounds bounds =
      unit_reserve::inverse_droop_bounds("Pump " + pump.name + " of plant " + step.plant.name, k, dmin, dmax);
  LpBuilder& lp = step.lp;
  const int column = lp.add(lp_col::kPumpInverseDroop, step.t, step.s, step.p, step.u, k);
  lp.set_column(column, TARQ_pump_droop_cost(&step.system, pump, k, step.t, step.s), bounds.upper, bounds.lower);
  // With no droop range left the bounds alone settle the column, so neither the discrete fix nor
  // the cost segments are needed.
  if (dmax - dmin <= unit_reserve::kTiny) return column;
  const tarq_global_settings& settings = *step.system.settings;
  // The previous solve's droop is fixed in the incremental iterations only.
  if (settings.droop_discretization_limit > 0.0 && !step.full) TARQ_pump_fix_droop(step, column, k);
  // At an exponent of 1 or less the linear cost set on the column stands alone.
  if (settings.droop_cost_exponent > 1.0) TARQ_pump_droop_cost_segments(step, column, k);
  return column;
}

void TARQ_pump_fix_droop(PumpReserveStep& step, int column, int k) {
  unit_reserve::fix_inverse_droop(
      step.lp, column,
      unit_reserve::discrete_droop_target(TARQ_pump_droop_result(step.pump, k, step.t, step.s),
                                          step.system.settings->droop_discretization_limit,
                                          TARQ_pump_discrete_droop_values(step.pump, k)));
}

// The shared helper decides when to create the row and how many segment columns; the two lambdas
// only give them this pump's tuple, with the segment index i last.
void TARQ_pump_droop_cost_segments(PumpReserveStep& step, int column, int k) {
  LpBuilder& lp = step.lp;
  const tarq_global_settings& settings = *step.system.settings;
  unit_reserve::droop_segment_columns(
      lp, column, TARQ_pump_discrete_droop_values(step.pump, k), settings.droop_cost_exponent,
      settings.droop_ref_value,
      [&] { return lp.add(lp_row::kReservePumpDroopSegment, step.t, step.s, step.p, step.u, k); },
      [&](int i) { return lp.add(lp_col::kPumpInverseDroopSegment, step.t, step.s, step.p, step.u, k, i); });
}

// Adds F - 2 x band x p_nom x I = 0 and delivery - F <= 0. With a band of 0.1, p_nom 50 and I =
// 0.2 the coefficient is -10, so F is 2 and the delivery can't exceed 2.
void TARQ_pump_fcr_droop_rows(PumpReserveStep& step, int k) {
  // A negative index means the type has no delivery column, so no limit column or rows are made
  // for it.
  const int d = step.delivery(k);
  if (d < 0) return;
  LpBuilder& lp = step.lp;
  const int limit = lp.add(lp_col::kPumpFcrLimit, step.t, step.s, step.p, step.u, k);
  lp.set_bounds(limit, 0.0, kLpInfinity);
  const int droop_row = lp.add(lp_row::kReservePumpDroopLimit, step.t, step.s, step.p, step.u, k);
  lp.set_sense(droop_row, 'E');
  lp.add_element(droop_row, limit, 1.0);
  lp.add_element(droop_row, step.inverse_droop(droop_type(step, k)),
                 -2.0 * band(*step.system.settings, k) * step.pump.p_nom);
  const int delivery_row = lp.add(lp_row::kReservePumpDeliveryLimit, step.t, step.s, step.p, step.u, k);
  lp.set_sense(delivery_row, 'L');
  lp.add_element(delivery_row, d, 1.0);
  lp.add_element(delivery_row, limit, -1.0);
}

// Column 0 comes first because types 0 and 1 share it, as do 2 and 3 without separate droops.
// Separate columns for 2 and 3 are likewise added just before the droop rows that look them up.
void TARQ_pump_fcr_rows(PumpReserveStep& step) {
  TARQ_pump_inverse_droop_column(step, 0);
  for (int k = 0; k < 4; ++k) {
    if (step.pump.separate_droop != 0 && (k == 2 || k == 3)) TARQ_pump_inverse_droop_column(step, k);
    TARQ_pump_fcr_droop_rows(step, k);
  }
}
