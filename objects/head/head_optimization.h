// Head optimisation: the unit descriptions of a plant hold the head of the
// previous solution, so per plant and step free correction columns add the
// production (or, for pumps, consumption) that a change of the reservoirs'
// storage from that solution brings through the head. Each correction is tied
// to a storage column by an equality row and enters the unit's busbar power
// balance. What lies at the intake and outlet decides which reservoirs count:
// a reservoir above or below, a junction fed by two reservoirs, or the
// reservoirs of a tunnel network above, whose gate configuration (its
// state) changes the head too.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Share of a reservoir's "max_vol" over which the storage slope of the
// level is taken.
inline constexpr double kHeadSlopeShare = 0.01;

// Whether the program gets the head-optimisation terms: the setting
// "power_head_optimization" is 1. The run's parameter report tells this, so
// that "Head optimization on." and "off" say what the program holds.
bool TARQ_head_optimization_built(const tarq_sys* system);

// The corrections of every plant at (t, s), in plant-table order. A plant
// whose discharge result is negative is left out unless the setting
// "pump_head_optimization" is on. Reservoir and junction terms come from
// iteration 2 on (or at once with "plant_code" above 1); reservoir terms
// not at t = 0. A plant below a tunnel gets the terms of its network in
// every iteration and at every step.
void TARQ_head_optimization_terms(tarq_sys* system, int t, int s);

// The terms of the reservoir above the plant: per generator j a free
// "Head optimization gen prod" column (t, s, plant, j, R) and the row
// "Head optimization gen prod limit": column - f c storage(t - 1) = -f c V0,
// with c = 0.001 g Q S + E P S (S the storage slope of the level at the
// storage result V0 of (t, s), Q and P the unit's results, E the change of
// its turbine efficiency per metre of head between the curves around the
// gross head); the column enters the busbar balance with 1. With
// "pump_head_optimization" the pumps likewise, with c = 0.001 g U S and -1
// in the busbar balance. Nothing without the storage column of t - 1 or
// the storage row of t.
void TARQ_head_opt_upstream_reservoir(tarq_sys* system, const ObjectRecord* plant, int t, int s, double share,
                                      double factor);
// The same for the reservoir below with the signs of the storage terms
// turned (a higher level below lowers the head); nothing when the plant's
// "outlet_line" lies above the reservoir's level.
void TARQ_head_opt_downstream_reservoir(tarq_sys* system, const ObjectRecord* plant, int t, int s, double share,
                                        double factor);
// The terms of the two reservoirs feeding the junction above the plant,
// each on the storage of (t, s) around its result of t + 1, without the
// efficiency term or factor, entering the busbar balance with 0.5 each
// (pumps with -1). Nothing unless the junction has exactly two inputs and
// both are reservoirs.
void TARQ_head_opt_junction(tarq_sys* system, const ObjectRecord* plant, int t, int s, double share);

// The terms of the reservoirs of the network above the plant: per reservoir
// W whose storage column and row of (t, s) exist and whose storage moves the
// pressure at the plant's inlet (L per Mm3, from two solves of the network),
// per generator j a free "Head optimization gen prod" column (t, s, plant,
// j, W) and the row column - f N storage_W(t) = -f N Vn, N = 0.001 g Q L,
// Vn the storage result of t + 1; the column enters the busbar balance with
// 1. Nothing for a plant outside a network's inlets or without generators;
// pumps get no network terms.
void TARQ_head_opt_tunnel_reservoirs(tarq_sys* system, const ObjectRecord* plant, int t, int s, double factor);
// The state terms of the network above the plant ("plant_code" at most 1):
// D_k the change of the inlet pressure when the network switches to state k,
// over the states allowed at (t, s). Per generator a "Head optimization
// state" column (t, s, plant, j, network) within 0.9 x 0.001 g D x Qmax for
// the smallest and largest D (Qmax the largest turbine-curve discharge), and
// per allowed state the rows "Head optimization state change" (side 1 'L',
// side 0 'G'): column - 0.9 x 0.001 g D_k x (the generator's "Generator sum
// discharge" columns) +/- M x "Network state on off" of k <= / >= +/- M, M =
// Qmax x 0.9 x 0.001 g (Dmax - Dmin). A generator none of whose discharge
// columns exist (and which is no Pelton generator) keeps the column alone in
// its rows. The column enters the busbar balance with 1. When no state is
// allowed at the step nothing is added.
void TARQ_head_opt_tunnel_states(tarq_sys* system, const ObjectRecord* plant, int t, int s);
