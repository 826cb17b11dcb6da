// What the gate builders share: where the water of a gate column goes (the
// balance row of the reservoir above, and the rows below that receive it
// after the gate's delay), the gate's own series read at a step, and the
// storage and level of the reservoirs around it.
//
// Gate discharge columns are volumes over the step (Mm3) measured from a
// linearisation point, the gate's `discharge` at (t, s). A column leaves the
// reservoir above (+1 in its balance row) and arrives below: -f[i] in the
// balance rows of a reservoir below, +f[i] in the balance rows of a junction
// below, f the shares of the delay distribution. The point itself goes on
// the right-hand sides: -p in the row above, +p f[i] in the reservoir rows
// below (a junction's rows never take it).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "lp/lp_build.h"

class tarq_gate;
class tarq_reservoir;
class tarq_sys;
class TimeSeries;
struct ObjectRecord;

struct GateArrivals {
  int upstream_row = -1;         // balance row of the reservoir above at (t, s)
  bool reservoir_below = false;  // the rows are a reservoir's (else a junction's, or none)
  std::vector<double> fractions;
  std::vector<int> rows;  // one per fraction; -1 where the water leaves the model
};

// How water arriving past the horizon is treated.
enum class GateLateWater {
  kDelayRow,  // to the "Reservoir time delay" row of the reservoir below, made when missing
  kDropped,   // leaves the model
};

// The arrival rows of the water released at step t: the gate's delay and
// discharge shape spread it over the balance rows of the reservoir or
// junction that is the gate's first output.
GateArrivals gate_arrivals(tarq_sys& system, const tarq_gate& gate, const tarq_reservoir& above, int t, int s,
                           GateLateWater late, bool to_junction);
// +1 in the row above and -f[i] (reservoir) or +f[i] (junction) below.
void gate_column_terms(LpBuilder& lp, const GateArrivals& arrivals, int column);
// -p on the right-hand side above, +p f[i] on the reservoir rows below.
void gate_point_terms(LpBuilder& lp, const GateArrivals& arrivals, double point);

// The gate of a record (kind 5); TarqCoreException for anything else.
tarq_gate& gate_of_record(const ObjectRecord* record);
// The reservoir that is the first input or first output of the gate; null
// when that is no reservoir.
const tarq_reservoir* gate_reservoir_above(const tarq_gate& gate);
const tarq_reservoir* gate_reservoir_below(const tarq_gate& gate);
// The reservoir's storage at the end of step t (its `storage` at t + 1, the
// start volume while it has none) and the level there (adjusted scale).
double gate_storage(const tarq_reservoir& reservoir, int t, int s);
double gate_level(const tarq_reservoir& reservoir, int t, int s);
// The level below a gate at the end of step t; 0 when no reservoir is below.
double gate_level_below(const tarq_gate& gate, int t, int s);

// The gate's discharge at (t, s), 0 where it has none, and storing one
// (the series is made on the time axis when the gate has none yet).
double gate_discharge(const tarq_gate& gate, int t, int s);
void gate_store_discharge(tarq_sys& system, tarq_gate& gate, int t, int s, double flow);
// The discharge fee (NOK/Mm3) in force at (t, s), 0 when not.
double gate_fee(const tarq_gate& gate, int t, int s);
// A series with its flag series at (t, s), when given there.
std::optional<double> gate_value(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flags,
                                 int t, int s);
// Whether the maximum (kind 2) or minimum (kind 1) penalty applies at
// (t, s): the limit is given with its flag on and the penalty is active.
bool gate_penalty_applies(const tarq_sys& system, const tarq_gate& gate, int kind, int t, int s);
bool gate_penalty_active(const tarq_sys& system, const tarq_gate& gate, int kind, int t, int s);

// Hours from the start of the horizon to the start of step t.
double hours_before_step(const tarq_sys& system, int t);
// A spill cost (NOK/Mm3) at step t: the cost given plus the setting
// "overflow_cost_time_factor" per hour before the step, so that spill late
// in the horizon costs more than spill early.
double spill_cost_at_step(const tarq_sys& system, int t, double cost);
