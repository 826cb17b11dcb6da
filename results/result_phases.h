// The phases of the post-processing of one scenario's solution, in the order
// TARQ_update_results (results/update_results.h) runs them, and the
// pieces the phases call. Each phase takes the pass record and returns the
// worst message kind it printed (0 when none).
#pragma once

class ResultPass;
class TimeSeries;
class tarq_reservoir;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// ---- The phases, in order ----

// 1. The solution into the LP catalogue.
int TARQ_results_store_solution(ResultPass& pass);
// 2. Last scenario, when "add_universal_penalty_vars" is set: the universal
// penalty columns the solution uses.
int TARQ_results_universal_penalties(ResultPass& pass);
// 3. Flows, pressures and gate states of every tunnel network.
int TARQ_results_tunnel_networks(ResultPass& pass);
// 4. Storage, level, area, water value and linearised level of every
// reservoir at every step.
int TARQ_results_reservoir_states(ResultPass& pass);
// 5. Per reservoir: the plants, junction gates and gates below it, its
// penalties and limit reports, its peak and flood volume results.
int TARQ_results_reservoir_outlets(ResultPass& pass);
// 6. Junction flows, pressures, slacks and incremental costs, then the
// plants junctions connect.
int TARQ_results_junctions(ResultPass& pass);
// 7. Junction-gate flows and the plants behind junction gates.
int TARQ_results_junction_gates(ResultPass& pass);
// 8. Gate checks of head-difference gates and gate peak flows.
int TARQ_results_gates(ResultPass& pass);
// 9. River results.
int TARQ_results_rivers(ResultPass& pass);
// 10. Plants that take their water from a tunnel network.
int TARQ_results_tunnel_plants(ResultPass& pass);
// 11. Per plant and step: reserve and needle-combination results, maximum
// and minimum production values.
int TARQ_results_plant_steps(ResultPass& pass);
// 12. Battery reserve deliveries: per step and battery all eight delivery
// series 0, then each type's delivery where its column exists.
int battery_store_results(ResultPass& pass);
// 13. When "fractional_start_perturbation" is set: perturbation costs of
// fractional start columns.
int TARQ_results_start_perturbation(ResultPass& pass);
// 14. Reports of the endpoint, volume and tactical penalties of reservoirs.
int TARQ_results_reservoir_reports(ResultPass& pass);
// 15. The multi-object restriction penalty report with its ramping counts.
int TARQ_results_multi_object_penalties(ResultPass& pass);
// 16. The water-value cut groups and the cut result overview.
int TARQ_results_cut_groups(ResultPass& pass);
// 17. Markets, contracts, load penalties, area prices, thermal units,
// busbars, lines, batteries, wind and solar units.
int TARQ_results_power_system(ResultPass& pass);
// 18. Penalty reports of plants and gates, overflow and creek intakes, plant
// schedule penalties.
int TARQ_results_plant_gate_penalties(ResultPass& pass);
// 19. Reserve, discharge and production groups.
int TARQ_results_groups(ResultPass& pass);
// 20. In solve mode: the solution and duals into the lp_model object.
int TARQ_results_lp_model_solution(ResultPass& pass);
// 21. Local water and energy values of reservoirs, local incremental costs
// of junctions.
int TARQ_results_local_water_values(ResultPass& pass);
// 22. Last scenario of several, with bid groups: bid-group results and bid
// curves.
int TARQ_results_bid_groups(ResultPass& pass);
// 23. Generator reserve results by column kind.
int TARQ_results_generator_reserves(ResultPass& pass);
// 24. In full mode: ramping check of restrictions that made no LP entries.
int TARQ_results_ramping_check(ResultPass& pass);
// 25. When "print_result" is set: the result tables of the scenario.
int TARQ_results_print_tables(ResultPass& pass);

// ---- Pieces the phases call ----

// Head, production and discharge of a plant recomputed at the levels found;
// t = -1 for every step.
void TARQ_plant_recompute_steps(tarq_sys* system, ObjectRecord* plant, const double* x, int t, int s);
// Peak-volume results of a reservoir; flood-volume cost results of one
// with a flood-volume cost curve.
void TARQ_reservoir_peak_volume_penalty(tarq_sys* system, tarq_reservoir& reservoir, int s, const double* x);
void TARQ_reservoir_flood_volume_penalty(tarq_sys* system, tarq_reservoir& reservoir, int s, const double* x);
// Reserve and needle-combination results of one plant's units at (t, s).
void TARQ_plant_reserve_results(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x);
void TARQ_plant_needle_comb_results(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x);

// The flows of the temporary junction of a junction gate below a reservoir
// at every step where both its tunnels are open, routed as in the program.
void TARQ_junction_gate_open_results(ResultPass& pass, ObjectRecord* gate);
// The flow of a junction gate's tunnel k (0: `tunnel_flow_1`, 1:
// `tunnel_flow_2`) at (t, s): the `discharge` of the plant, or the flow of
// the junction input, that the gate's open tunnels feed; nothing written
// when they feed neither.
void TARQ_junction_gate_flow_result(int t, int s, int k, ObjectRecord* gate);

// ---- After the passes of every scenario ----

// Objective breakdown, per-object cost series, system cut and the penalty
// summaries of one solve.
void TARQ_account_solution(tarq_sys* system, const double* x);
