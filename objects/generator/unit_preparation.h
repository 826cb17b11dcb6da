// Bringing the unit data of all plants into the form the LP builders expect:
// turbine and pump curves given against power converted to curves against
// discharge, production data of part-owned plants scaled by the ownership
// share (and the scaling undone by "reset ownership"), and stop costs copied
// from start costs on request.
#pragma once

class tarq_plant;
class tarq_sys;

// Every turbine curve of every generator (its needle combinations' for a
// generator with needle combinations) and pump whose x unit is MW (104)
// becomes a curve against discharge (108); curves already in m3/s stay, so
// converting twice changes nothing. A curve point of efficiency 0 or a
// reference head of 0 cannot be converted and throws TarqCoreException.
void TARQ_convert_unit_curves(tarq_sys* system);

// Scales the production data of every plant whose "ownership" differs from
// 100 by more than 1e-6 by ownership / 100, once per plant (a preparation of
// the changed model scales only the plants added since); nothing after
// "reset ownership".
void TARQ_apply_ownership_scaling(tarq_sys* system);

// "reset ownership": once only (the command sets the ownership-reset flag
// afterwards); a plant the preparation has scaled gets its values back
// (ownership keeps its value), any other plant's ownership becomes 100.
void TARQ_undo_ownership_scaling(tarq_sys* system);

// With the setting stop_cost_from_start_cost, every generator's and pump's
// stop costs become copies of its start costs; a unit without a start-cost
// series gets none.
void TARQ_copy_start_cost_to_stop_cost(tarq_sys* system);

// Multiplies the plant's production data by `factor` (flagged series values
// that are given, static limits, generator-efficiency x and turbine-curve y).
void TARQ_scale_plant_production(tarq_plant* plant, double factor);
