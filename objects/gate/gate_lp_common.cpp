// What the gate builders share.
#include "objects/gate/gate_lp_common.h"

#include <algorithm>
#include <memory>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_delay.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "lp/lp_index_registry.h"
#include "objects/gate/gate_q_penalty.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr int kMinimum = 1;

const ObjectRecord* first_output(const tarq_gate& gate) {
  return gate.record != nullptr && gate.record->n_outputs > 0 ? gate.record->outputs[0] : nullptr;
}

// The kind is tested before the cast, since `object` carries no type of its own; any other kind
// gives null.
const tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_RESERVOIR) return nullptr;
  return static_cast<const tarq_reservoir*>(record->object);
}

}  // namespace

GateArrivals gate_arrivals(tarq_sys& system, const tarq_gate& gate, const tarq_reservoir& above, int t, int s,
                           GateLateWater late, bool to_junction) {
  LpBuilder lp(system);
  GateArrivals arrivals;
  // The row is only looked up here, so the storage row of the reservoir above must be built before
  // its gates.
  arrivals.upstream_row = lp.find(lp_row::kReservoirStorage, t, s, above.reservoir_index);
  const ObjectRecord* below = first_output(gate);
  // Without a receiver the result has no rows or fractions: the water leaves the reservoir above
  // and arrives nowhere. A junction counts as a receiver only when the caller asks for it.
  if (below == nullptr || (below->kind != HKW_RESERVOIR && !(to_junction && below->kind == HKW_JUNCTION))) {
    return arrivals;
  }
  // The call fills the shares and returns the delay in steps. At t = 5, a delay of 2 and shares
  // 0.7 and 0.3 send the water to the rows of steps 7 and 8.
  const int delay =
      TARQ_time_delay_distribution(&system, t, gate.time_delay, gate.shape_discharge.get(), arrivals.fractions);
  const int n = static_cast<int>(arrivals.fractions.size());
  if (below->kind == HKW_JUNCTION) {
    arrivals.rows = lp_junction_balance_rows(&system, below->index, t + delay, s, n);
    return arrivals;
  }
  arrivals.reservoir_below = true;
  const bool delay_row = late == GateLateWater::kDelayRow;
  const int steps = lp.step_count();
  // The last share arrives at step t + delay + n - 1, and the horizon ends at steps - 1. With 24
  // steps, t 22, delay 1 and two shares, the last arrives at step 24, so the delay row is needed.
  if (delay_row && t + delay + n > steps) {
    // The end valuation prices what this row collects.
    lp.set_sense(lp.find_or_add(lp_row::kReservoirTimeDelay, steps, s, below->index), 'E');
  }
  arrivals.rows = lp_reservoir_balance_rows(&system, below->index, t + delay, s, n, delay_row ? 1 : 0);
  return arrivals;
}

void gate_column_terms(LpBuilder& lp, const GateArrivals& arrivals, int column) {
  lp.add_element(arrivals.upstream_row, column, 1.0);
  const double sign = arrivals.reservoir_below ? -1.0 : 1.0;
  for (std::size_t i = 0; i < arrivals.rows.size(); ++i) {
    if (arrivals.rows[i] >= 0) lp.add_element(arrivals.rows[i], column, sign * arrivals.fractions[i]);
  }
}

// The point is a constant moved to the right-hand side, so its signs are the reverse of those in
// gate_column_terms. A point of 10 with shares 0.7 and 0.3 gives -10 above and +7 and +3 below.
void gate_point_terms(LpBuilder& lp, const GateArrivals& arrivals, double point) {
  lp.add_to_rhs(arrivals.upstream_row, -point);
  if (!arrivals.reservoir_below) return;
  for (std::size_t i = 0; i < arrivals.rows.size(); ++i) {
    if (arrivals.rows[i] >= 0) lp.add_to_rhs(arrivals.rows[i], point * arrivals.fractions[i]);
  }
}

tarq_gate& gate_of_record(const ObjectRecord* record) {
  tarq_gate* gate = TARQ_gate_of(record);
  if (gate == nullptr) throw TarqCoreException("A gate builder was given a record that is no gate");
  return *gate;
}

const tarq_reservoir* gate_reservoir_above(const tarq_gate& gate) {
  return gate.record != nullptr && gate.record->n_inputs > 0 ? reservoir_of(gate.record->inputs[0]) : nullptr;
}

const tarq_reservoir* gate_reservoir_below(const tarq_gate& gate) { return reservoir_of(first_output(gate)); }

double gate_storage(const tarq_reservoir& reservoir, int t, int s) {
  return lp_value_or(reservoir.storage.get(), t + 1, s, reservoir_start_volume(reservoir));
}

double gate_level(const tarq_reservoir& reservoir, int t, int s) {
  return reservoir_level_from_volume(reservoir, gate_storage(reservoir, t, s));
}

double gate_level_below(const tarq_gate& gate, int t, int s) {
  const tarq_reservoir* below = gate_reservoir_below(gate);
  return below != nullptr ? gate_level(*below, t, s) : 0.0;
}

double gate_discharge(const tarq_gate& gate, int t, int s) { return lp_value_or(gate.discharge.get(), t, s, 0.0); }

void gate_store_discharge(tarq_sys& system, tarq_gate& gate, int t, int s, double flow) {
  if (gate.discharge == nullptr) {
    if (system.time_resolution == nullptr) {
      throw TarqCoreException("Gate {:s}: the time resolution must be set before its discharge is stored", gate.name);
    }
    const TimeResolution& axis = *system.time_resolution;
    gate.discharge = std::make_unique<TimeSeries>(std::max(system.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                                  axis.time_unit, 0, kInterpolateHoldPrevious, 0, 0, true);
    // Fills the new series with zeros over the time grid, so that steps not stored yet read as 0
    // and the point count covers the axis.
    gate.discharge->zero_on_time_grid(&system);
  }
  // A step past the last point is dropped without a message.
  if (t < gate.discharge->point_count()) gate.discharge->set_value(t, s, flow);
}

double gate_fee(const tarq_gate& gate, int t, int s) {
  return gate_value(gate.discharge_fee, gate.discharge_fee_flag, t, s).value_or(0.0);
}

std::optional<double> gate_value(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flags,
                                 int t, int s) {
  return lp_given_value(series.get(), t, s, flags.get());
}

bool gate_penalty_active(const tarq_sys& system, const tarq_gate& gate, int kind, int t, int s) {
  return TARQ_gate_q_penalty_active(&system, gate.record, nullptr, t, s, kind);
}

// Stricter than gate_penalty_active, which does not look here at whether the limit is given. Any
// kind other than the minimum is read as the maximum.
bool gate_penalty_applies(const tarq_sys& system, const tarq_gate& gate, int kind, int t, int s) {
  const bool given = kind == kMinimum ? gate_value(gate.min_flow, gate.min_flow_flag, t, s).has_value()
                                      : gate_value(gate.max_flow, gate.max_flow_flag, t, s).has_value();
  return given && gate_penalty_active(system, gate, kind, t, s);
}

double hours_before_step(const tarq_sys& system, int t) {
  // Without a time axis no hours are counted, so spill_cost_at_step returns the given cost
  // unchanged.
  if (system.time_resolution == nullptr) return 0.0;
  // step_hours reads a length of 0 as one unit: take the hours of one unit.
  return step_hours(system.time_resolution->time_unit, 1.0) * step_offset(&system, t);
}

double spill_cost_at_step(const tarq_sys& system, int t, double cost) {
  // With a factor of 0.01, 100 hours before the step and a cost of 5, the result is 6.
  return system.settings->overflow_cost_time_factor * hours_before_step(system, t) + cost;
}
