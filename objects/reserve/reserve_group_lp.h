// Reserve groups in the program of a scenario: where the members' reserve
// deliveries meet what the group owes. A type the group trades in a market
// is balanced in that market's "Reserve busbar" row (233), made before the
// steps and joined by the deliveries after them; every other type gets the
// group's own "Reserve group sum" row (212) with a priced shortfall column
// (137) and a cheap surplus column (138). Reserve types k: 0 FCR_N_UP,
// 1 FCR_N_DOWN, 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP,
// 7 RR_DOWN.
#pragma once

#include "lp/lp_build_call.h"

class tarq_reserve_group;
class tarq_sys;

// The cost of one MWh of obligation of type k left undelivered at step t:
// the group's penalty of the type's family (FCR_N, FCR_D, FRR, RR) at
// (t, s), or "reserve_group_penalty_cost" where that is absent, 0 or not
// given.
double TARQ_reserve_group_penalty_per_mwh(const tarq_sys& system, const tarq_reserve_group& group, int k, int t,
                                          int s);

// The cost of one MW of obligation of type k left undelivered over step t:
// the group's penalty of the type's family (FCR_N, FCR_D, FRR, RR) at
// (t, s), or "reserve_group_penalty_cost" where that is absent, 0 or not
// given, times the step's hours. 0 without a group.
double TARQ_reserve_group_series_value(tarq_sys& system, const tarq_reserve_group* group, int k, int t, int s);

// Before the steps: per group in list order, per distinct reserve type of
// its markets, at every step whose obligation is given, row 233
// (t, s, k, G) E obligation with the deviation columns 139 (t, s, k, G, 1)
// at -1 and (..., 0) at +1, both at the group's shortfall cost.
void TARQ_reserve_busbar_rows(tarq_sys& system, int s);
int TARQ_reserve_busbar_rows(const LpBuildCall& call);

// After the steps: the members' delivery columns of every market-traded
// type join the existing 233 rows with +1, at every step, whatever the
// obligation there.
void TARQ_reserve_group_obligation_rows(tarq_sys& system, int s);
int TARQ_reserve_group_obligation_rows(const LpBuildCall& call);

// After the market-linked rows: the own row of every type not traded in a
// market, at each step whose obligation is given and above 1e-6.
void TARQ_reserve_group_build_lp(tarq_sys& system, int s);
int TARQ_reserve_group_build_lp(const LpBuildCall& call);

// Row 212 (t, s, G, k) E obligation: +1 shortfall, -1 surplus, +1 per
// delivery column of the generator, pump and battery members of type k
// (generators with every needle combination). Where no member has a
// delivery column at the step the row holds the shortfall column alone, so
// the unmet obligation is priced and reported.
void TARQ_reserve_group_sum_row(tarq_sys& system, const tarq_reserve_group& group, int t, int s, int k);
