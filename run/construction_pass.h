// The construction pass: the whole program of one scenario added to the LP
// index registry and the matrix store, the object builders called in their
// fixed order, and the rows and columns the pass builds itself (the power
// balance of production areas and the market sale and buy columns).
#pragma once

class tarq_sys;

// One scenario's program; returns the worst status of the builders. Without
// a time axis: pending message 1407 and its kind (5), nothing built.
int TARQ_init_vectors(tarq_sys* system, int iteration, int scenario);

// The storage balance of every reservoir at every step (inflow as a volume
// on the right-hand side when given and flagged on) and its end balance.
void TARQ_reservoir_balance_rows(tarq_sys* system, int scenario);
// Adds every reservoir's start volume ("storage" at point 0) to the
// right-hand side of its first storage balance.
void TARQ_reservoir_start_volume_rhs(tarq_sys* system, int scenario);

// Power balance of every production area of an energy market when the model
// has no busbars: one balance row per step with the area's load, and two
// load-penalty slack columns.
void TARQ_area_balance_rows(tarq_sys* system, int scenario);

// Sale and buy columns of every market at one step, in the balance row of
// their busbar or area (energy) or in the reserve busbar row (reserve).
void TARQ_market_build_lp(tarq_sys* system, int step, int scenario);

// The minimum up and down times of scenario s: for every plant in table
// order, each generator and each pump that has a minimum up or down time,
// then the plant itself when it has one.
void TARQ_min_up_down_time_rows(tarq_sys* system, int scenario);
