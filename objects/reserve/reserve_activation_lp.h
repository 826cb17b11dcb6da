// The reserve activation builder of one plant and scenario: whether any
// reserve type needs activation rows, the two tables that turn a MW of
// activated reserve into volume of the reservoirs above and below the
// plant, and the row calls per type and step (plant_activation_rows.h).
#pragma once

#include "objects/reserve/plant_activation_rows.h"

struct LpBuildCall;

// Nothing when no type has an activation time of at least 1e-6 and a
// delivery column of the plant in scenario s.
void TARQ_build_reserve_activation_lp(tarq_sys& system, const tarq_plant& plant, int s);

// Upstream: the reservoir above the plant with h(t) / E_R, h(t) the hours
// of step t, or each boundary reservoir of the tunnel network above it with
// its share of the plant's flow times h(t) / E_r (the share: its volume
// change per m3/s of the plant's flow over the volume that m3/s carries in
// step t). Empty when the plant's first input is neither. A reservoir whose
// "energy_conversion_factor" is not positive gets no entry.
ActivationTable TARQ_plant_activation_object_map(tarq_sys& system, const tarq_plant& plant, int s);
// Downstream: the reservoir below the plant with h(t) / E, E the upstream
// conversion factor, or each boundary reservoir of the tunnel network below
// with its share of the plant's flow times h(t) / E. Empty when E is not
// positive.
ActivationTable TARQ_plant_activation_factor_map(tarq_sys& system, const tarq_plant& plant, int s);

// The builder table's entry: the plant `call.object`, or every plant of the
// plant table in order when it is -1, in `call.scenario`.
int reserve_activation_lp_call(const LpBuildCall& call);
