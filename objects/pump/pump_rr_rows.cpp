// A pump's RR rows beyond its head-room rows: RR_DOWN that a stopped pump
// delivers by starting, and RR_UP that a running pump delivers by stopping.
#include <algorithm>
#include <array>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/generator/unit_reserve_participation.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_reserve_rows.h"
#include "objects/pump/pump_reserves.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr std::array<int, 3> kOtherDownTypes{1, 3, 5};
// A previous consumption this far above the previous RR_UP delivery means
// the pump did not stop for RR_UP.
constexpr double kStoppedForRrUp = 0.1;

// The other down deliveries +1 and their extras -1 in `row`.
void other_down_terms(PumpReserveStep& step, int row) {
  for (const int k : kOtherDownTypes) {
    if (const int d = step.delivery(k); d >= 0) step.lp.add_element(row, d, 1.0);
    if (const int x = step.extra(k); x >= 0) step.lp.add_element(row, x, -1.0);
  }
}

// Without an on-off column, a pump that ran above its turn-off limit in the
// previous solve is taken as running.
bool was_running(PumpReserveStep& step) {
  if (step.full) return false;
  const double head = get_series_value_raw(step.plant.gross_head.get(), step.t, step.s);
  const double limit = TARQ_pump_turn_off_limit(&step.system, step.pump, step.t, step.s, false, head);
  return limit < get_series_value_raw(step.pump.upflow.get(), step.t, step.s);
}

}  // namespace

void TARQ_pump_rr_down_step_rows(PumpReserveStep& step) {
  LpBuilder& lp = step.lp;
  const unit_reserve::TypeSeries series = unit_reserve::type_series(step.pump, kRrDown);
  double value = 0.0;
  const int d = lp.add(lp_col::kPumpReserveDelivery, step.t, step.s, step.p, step.u, kRrDown);
  lp.set_column(d, step.given(series.cost, &value) ? value * step.h : 0.0, kLpInfinity, 0.0);
  const int b = TARQ_pump_reserve_contribution(step, kRrDown);
  const auto& schedule = unit_reserves::kSchedules[kRrDown];
  if (TARQ_series_given_and_flag_on((step.pump.*schedule.schedule).get(), (step.pump.*schedule.flag).get(), step.t,
                                    step.s) &&
      step.given((step.pump.*schedule.schedule).get(), &value)) {
    TARQ_pump_reserve_schedule_row(step, kRrDown, value);
  }
  double rr_min = 0.0;
  const double start = step.given(step.pump.p_rr_min.get(), &rr_min) ? std::min(step.K, rr_min) : step.K;
  // A contributing pump that starts takes at least its lowest consumption.
  const int min_row = lp.add(lp_row::kReservePumpRrDownMin, step.t, step.s, step.p, step.u);
  lp.set_sense(min_row, 'G');
  lp.add_element(min_row, d, 1.0);
  lp.add_element(min_row, b, -start);
  if (step.on >= 0) {
    lp.add_element(min_row, step.on, start);
  } else if (was_running(step)) {
    lp.set_rhs(min_row, -start);
  }
  const int upper_row = lp.add(lp_row::kReservePumpRrDownMinUpperBound, step.t, step.s, step.p, step.u);
  lp.set_sense(upper_row, 'L');
  lp.add_element(upper_row, d, 1.0);
  lp.add_element(upper_row, b, -2.0 * step.M);
  const int max_row = lp.add(lp_row::kReservePumpRrDownMax, step.t, step.s, step.p, step.u);
  lp.set_sense(max_row, 'L');
  lp.set_rhs(max_row, step.M);
  if (const int p = step.production(); p >= 0) lp.add_element(max_row, p, 1.0);
  lp.add_element(max_row, d, 1.0);
  other_down_terms(step, max_row);
  if (step.single_point) {
    // A pump at one point delivers all its down reserve by starting.
    const int whole = lp.add(lp_row::kReserveBinaryPumpRrDown, step.t, step.s, step.p, step.u);
    lp.set_sense(whole, 'E');
    lp.add_element(whole, d, 1.0);
    other_down_terms(step, whole);
    lp.add_element(whole, b, -step.M);
  }
  if (step.given(series.minimum, &value)) TARQ_pump_reserve_min_rows(step, kRrDown, value, step.M);
  if (step.given(series.maximum, &value)) TARQ_pump_reserve_max_row(step, kRrDown, value);
}

void TARQ_pump_rr_up_stop_rows(PumpReserveStep& step) {
  const int d = step.delivery(kRrUp);
  const int x = step.extra(kRrUp);
  if (d < 0 || (x < 0 && !step.single_point)) return;
  LpBuilder& lp = step.lp;
  const double big = 2.0 * step.pump.p_max;
  const int z = lp.add(lp_col::kReservePumpRrUpStop, step.t, step.s, step.p, step.u);
  lp.set_column(z, 0.0, 1.0, 0.0);
  if (step.full) {
    if (step.system.settings->universal_mip != 0) lp.set_binary(z);
  } else {
    const double previous = get_series_value_raw(step.pump.solver_consumption.get(), step.t, step.s) -
                            get_series_value_raw(step.pump.rr_up_delivery.get(), step.t, step.s);
    if (previous < kStoppedForRrUp) {
      lp.set_lb(z, 1.0);
    } else {
      lp.set_ub(z, 0.0);
    }
  }
  // A stopping pump delivers its whole consumption as RR_UP.
  const int stop = lp.add(lp_row::kReservePumpRrUpStop, step.t, step.s, step.p, step.u);
  lp.set_sense(stop, 'L');
  lp.set_rhs(stop, big);
  if (const int p = step.production(); p >= 0) lp.add_element(stop, p, 1.0);
  lp.add_element(stop, d, -1.0);
  lp.add_element(stop, z, big);
  const int activate = lp.add(lp_row::kReservePumpRrUpActivateStop, step.t, step.s, step.p, step.u);
  lp.set_sense(activate, 'L');
  lp.add_element(activate, step.single_point ? d : x, 1.0);
  lp.add_element(activate, z, -big);
  // No other reserve from a pump that stops for RR_UP.
  std::array<int, 6> others{};
  int count = 0;
  for (const int k : {0, 2, 4, 1, 3, 5}) {
    if (const int other = step.delivery(k); other >= 0) others[static_cast<std::size_t>(count++)] = other;
  }
  if (count == 0) return;
  const int exclusion = lp.add(lp_row::kReservePumpRrUpExclusion, step.t, step.s, step.p, step.u);
  lp.set_sense(exclusion, 'L');
  lp.set_rhs(exclusion, big);
  lp.add_element(exclusion, z, big);
  for (int i = 0; i < count; ++i) lp.add_element(exclusion, others[static_cast<std::size_t>(i)], 1.0);
}

void TARQ_pump_rr_down_rows(tarq_sys& system, const tarq_plant& plant, const tarq_pump& pump, int t, int s, int u,
                            double lowest, double highest, int on_column) {
  if (!pump_in_reserve(pump, kRrDown, t, s)) return;
  PumpReserveStep step(system, plant, pump, t, s, u, lowest, highest, on_column);
  TARQ_pump_rr_down_step_rows(step);
}
