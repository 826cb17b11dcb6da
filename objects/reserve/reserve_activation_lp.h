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

// Upstream: the reservoir above the plant with h(t) / E_R, or the boundary
// reservoirs of the tunnel network above it with -S_r x the flow of 1 / E_r
// over step t, S_r the volume change per m3/s of the plant's flow. Empty
// when the plant's first input is neither. A reservoir whose
// "energy_conversion_factor" is not positive gets no entry.
ActivationTable TARQ_plant_activation_object_map(tarq_sys& system, const tarq_plant& plant, int s);
// Downstream: the reservoir below the plant with h(t) / E, E the upstream
// conversion factor (no entry when E is not positive), or the tunnel
// network below as upstream.
ActivationTable TARQ_plant_activation_factor_map(tarq_sys& system, const tarq_plant& plant, int s);

// The builder table's entry: the plant `call.object`, or every plant of the
// plant table in order when it is -1, in `call.scenario`.
int reserve_activation_lp_call(const LpBuildCall& call);
