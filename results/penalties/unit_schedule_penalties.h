// Per-unit results after a solve that do not concern reserves: the schedule
// penalties of generators and pumps, the needle combination that holds
// RR_UP on Pelton generators, and the start perturbation costs that push
// fractional start decisions towards 0 or 1 in the next iteration.
#pragma once

class tarq_plant;
class tarq_sys;

// At (t, s): each generator's "production_schedule_penalty" and
// "discharge_schedule_penalty" (both directions added, from its running LP
// unit) and each pump's "consumption_schedule_penalty" and
// "upflow_schedule_penalty"; missing columns count 0.
void TARQ_unit_schedule_penalties(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x);

// "pelton_rr_up_needle_commit" of every Pelton generator at every step of
// every scenario: 1e40 where it takes no part in RR_UP; else the running
// needle combination (0-based) while it produces, or the first combination
// whose binary RR_UP contribution column is above 0.5; -1 when its binary
// columns are all at most 0.5. Only in the full description.
void TARQ_pelton_rr_up_needle_results(tarq_sys* system, const double* x);

// The start perturbation costs of every unit that is not a Pelton generator
// for scenario s: a tenth of the start cost, up for an on-off value in
// [0.5, 1), down for one in (0, 0.5); 0 for 0, 1 or a binary column.
void TARQ_start_perturbation_costs(tarq_sys* system, const double* x, int s);
