// Production groups in the program of a scenario. Per step the group's sum
// column equals the summed generator production of its plants (row 278),
// bounded above and below by its power limits (rows 279 and 280) with a
// violation column each, priced per MWh; over the steps its period flag
// marks, the group's energy meets "energy_target" (row 277) up to an excess
// and a shortfall column, priced per MWh.
#pragma once

#include "lp/lp_build_call.h"

class tarq_production_group;
class tarq_sys;

// Every group of scenario s in list order; a group without plants, or with
// none of a period flag, a maximum and a minimum limit, adds nothing.
void TARQ_production_groups_build_lp(tarq_sys& system, int s);
// The same as a builder of the construction pass, after the steps.
int TARQ_production_groups_build_lp(const LpBuildCall& call);

// Row and column 278/177 (t, s, G) at every step: the sum column less every
// "Generator production" column of the group's plants = 0. A plant without
// such a column at a step adds nothing there.
void TARQ_production_group_sum_rows(tarq_sys& system, const tarq_production_group& group, int s);
// Row 277 (s, G) = "energy_target": h(t) x the sum column at every step
// whose period flag is not 0 (a mark, not a weight), less the excess column
// 176 (s, G, 1) at "energy_penalty_cost_up", plus the shortfall column
// 176 (s, G, 0) at "energy_penalty_cost_down".
void TARQ_production_group_energy_target_row(tarq_sys& system, const tarq_production_group& group, int s);
// Rows 279 'L' "max_p_limit" and 280 'G' "min_p_limit" at every step where
// the limit is given and its flag series is absent or on there, over the sum
// column. Unless "power_limit_penalty_flag" is 0 (hard limits), each has a
// violation column 178 (t, s, G, 1 max / 0 min) costing h(t) x the group's
// penalty cost at the step, or "power_limit_penalty_cost" where the group
// gives none.
void TARQ_production_group_limit_rows(tarq_sys& system, const tarq_production_group& group, int s);
