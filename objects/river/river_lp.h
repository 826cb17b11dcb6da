// Rivers in the program of a scenario. Every river has, per step t, its
// upstream flow u(t) ("River upstream flow", what enters its top) and its
// downstream flow d(t) ("River downstream flow", what leaves its bottom),
// each balanced by a row of the same name. The upstream row links the river
// to the rivers, plants and tunnels that feed it and to the reservoir it
// leaves; the downstream row carries the delayed upstream flow that arrives
// in the step, and the reservoir below receives d(t). Water released in the
// horizon that arrives after it is the river's delayed water w
// ("River delayed water", Mm3), priced by the end valuation.
#pragma once

class LpBuilder;
class tarq_reservoir;
class tarq_river;
class tarq_sys;

// All river terms of scenario s, rivers in list order: first the balance
// rows and flow columns of every river (so that a river can refer to the
// downstream flow of the rivers above it in any order) with the height
// above the crest of the rivers described by their level, then per river
// its links, transit, flow description and the optional families of its
// given input. Runs after the per-step terms of reservoirs, plants and
// tunnels, whose rows and columns it links to.
void TARQ_rivers_build_lp(tarq_sys& system, int s);

// Refuses, naming the river, input whose rows the program cannot hold: the
// linear submerged weir takes the river's "River min flow" and
// "River max flow" rows for itself, so it cannot be combined with
// `min_flow`, `max_flow` or `max_flow_const` at any of the `steps` steps of
// scenario s. Checked for every river before any river row is made.
void river_check_lp_input(const tarq_river& river, int steps, int s);

// Into the upstream row of every step: -d(t) of each upstream river, -1 x
// the generator discharge columns of each plant discharging into the river,
// -1 x the flow column of each tunnel ending in it, and the flow out of the
// reservoir above, by the river's flow description or else a freely chosen
// "River controlled flow" that leaves the reservoir's storage row.
void river_upstream_flow_terms(tarq_sys& system, const tarq_river& river, int s);

// The river's u(t) and d(t) columns, made by the driver's first pass;
// TarqCoreException naming the river and the step when missing.
int river_upstream_column(const LpBuilder& lp, const tarq_river& river, int t, int s);
int river_downstream_column(const LpBuilder& lp, const tarq_river& river, int t, int s);
// The "Reservoir storage" row of a reservoir at step t, made by the
// reservoir balance; TarqCoreException naming the reservoir when missing.
int river_reservoir_storage_row(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s);
// The river's upstream flow in the last solution at (t, s) (its `flow`
// result), 0 before there is one.
double river_last_flow(const tarq_river& river, int t, int s);
