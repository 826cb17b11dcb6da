// Volume constraints in the program of a scenario: at every step the summed
// storage of the constraint's reservoirs plus a shortfall column is at least
// "min_vol" (row 281), and less an excess column at most "max_vol" (row
// 282). The columns cost the constraint's penalty per Mm3 at the step, or
// "rsv_penalty_cost" where it gives none. A limit not given at a step makes
// no row there.
#pragma once

#include "lp/lp_build_call.h"

class tarq_sys;
class tarq_volume_constraint;

// Every constraint of scenario s in list order, step by step: the minimum
// row where "min_vol" exists, then the maximum row where "max_vol" exists.
void TARQ_volume_constraint_build_lp(tarq_sys& system, int s);
// The same as a builder of the construction pass, after the steps.
int TARQ_volume_constraint_build_lp(const LpBuildCall& call);

// The minimum and the maximum row of one constraint at (t, s); nothing for
// a null constraint or a limit not given at the step.
void TARQ_volume_constraint_min_rows(tarq_sys& system, const tarq_volume_constraint* constraint, int t, int s);
void TARQ_volume_constraint_max_rows(tarq_sys& system, const tarq_volume_constraint* constraint, int t, int s);
