/*
 * Builds the rows that measure and limit the change of a gate's flow between two neighbouring
 * steps. One equality splits the change into an upward and a downward column, and up to two limit
 * rows then bound the difference of those columns, so the limits never touch the discharge columns
 * themselves. The equality picks up the discharge and bypass columns by query, which means the
 * columns of both steps must exist before these rows are made.
 */
#include "objects/gate/gate_ramping_rows.h"

#include <memory>
#include <optional>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/gate/gate_lp_common.h"
#include "records/gate/gate.h"

namespace {

constexpr int kRampingOff = -1;

// The change of flow from step t-1 to t as up minus down.
void amount_row(LpBuilder& lp, const tarq_gate& gate, int g, int t, int s, int up, int down) {
  const int row = lp.add(lp_row::kGateRampingAmount, t, s, g);
  lp.set_sense(row, 'E');
  lp.add_element(row, up, -1.0);
  lp.add_element(row, down, 1.0);
  for (const auto kind : {lp_col::kGateDischarge, lp_col::kBypassDischarge}) {
    // Each step's volumes are turned into flow with that step's own factor, since the two steps
    // may differ in length.
    for (const auto entry : lp.query(kind, t, s, g, kLpAny)) lp.add_element(row, entry.number, lp.volume_to_flow(t, 1.0));
    for (const auto entry : lp.query(kind, t - 1, s, g, kLpAny)) {
      lp.add_element(row, entry.number, -lp.volume_to_flow(t - 1, 1.0));
    }
  }
  // With discharges of 10 at t-1 and 14 at t and the columns at 0, the right side is -4, so up -
  // down = 4.
  lp.add_to_rhs(row, gate_discharge(gate, t - 1, s) - gate_discharge(gate, t, s));
}

}  // namespace

void TARQ_gate_ramping_rows(tarq_sys& system, const ObjectRecord* gate_record, int t, int s) {
  // The first step has no earlier step to measure a change from.
  if (t == 0) return;
  const tarq_gate& gate = gate_of_record(gate_record);
  const tarq_global_settings& settings = *system.settings;
  LpBuilder lp(system);
  const int g = TARQ_gate_index(gate_record);
  const int up = lp.add(lp_col::kGateRampingUp, t, s, g);
  const int down = lp.add(lp_col::kGateRampingDown, t, s, g);
  for (const int column : {up, down}) lp.set_column(column, settings.gate_ramp_cost, kLpInfinity, 0.0);
  amount_row(lp, gate, g, t, s, up, down);
  if (settings.ramp_code == kRampingOff) return;
  const double cost =
      gate_value(gate.ramp_penalty_cost, gate.ramp_penalty_cost_flag, t, s).value_or(settings.gate_ramp_penalty_cost);
  const double hours = lp.step_hours(t - 1);
  // The upward row takes the penalty of direction 0, the downward row the
  // one of direction 1.
  for (const bool rising : {true, false}) {
    const std::optional<double> limit = rising ? gate_value(gate.ramping_up, gate.ramping_up_flag, t, s)
                                               : gate_value(gate.ramping_down, gate.ramping_down_flag, t, s);
    // A direction without a limit loses only its own row; the other direction can still be
    // bounded.
    if (!limit) continue;
    // A limit of 20 per hour over a half-hour step with scale factor 1 allows a change of 10.
    const double allowed = *limit * hours * settings.ramp_scale_factor;
    const int row = lp.add(lp_row::kGateDischargeRamping, t, s, g, rising ? kLpUp : kLpDown);
    lp.set_sense(row, rising ? 'L' : 'G');
    lp.set_rhs(row, rising ? allowed : -allowed);
    lp.add_element(row, up, 1.0);
    lp.add_element(row, down, -1.0);
    if (settings.gate_ramp_penalty_flag == 0) continue;
    const int penalty = lp.add(lp_col::kGateRampingPenalty, t, s, g, rising ? kLpDown : kLpUp);
    lp.set_column(penalty, cost, kLpInfinity, 0.0);
    lp.add_element(row, penalty, rising ? -1.0 : 1.0);
  }
}
