// The coupling of the scenarios of a stochastic run into one program, added
// after every scenario's own program is built: decisions that must agree
// while scenarios cannot be told apart, market trades tied to a common
// scenario, constraints that take another scenario's earlier decisions as
// their history, the probability weighting of every scenario's costs, and
// the common decisions of the first steps.
#pragma once

#include <vector>

class tarq_sys;
struct LpBuildCall;

// Per step t and scenario j coupled to another scenario c (its
// "common_scenario" value at t less 1; a value of 0 or below, or no series,
// gives the first scenario): for every column kind with a step and a
// scenario position (but the non-anticipativity slack), the q-th column of
// j and the q-th column of c enter a row "C" 285 (t, j, kind, q) as
// c - j = 0. Throws TarqCoreException when j and c have a different number
// of columns of a kind at a step. Then, with more than one scenario, every
// column cost of scenario j at step t is multiplied by j's "probability" at
// t (0 without the series); kinds without a step are weighted once, by the
// probability at the last step. Nothing without time steps.
void TARQ_add_nonanticipativity(tarq_sys* system);

// Per market with a "common_scenario" series, step t and scenario s whose
// value f is neither 0 nor s + 1: the sale columns of scenario f - 1 and s
// are made equal (row 286, or 288 for a reserve market), and then their buy
// columns (287, 289). A pair of which a sale column is missing adds no row;
// a reserve market without a reserve group is skipped.
void TARQ_add_market_nonanticipativity(tarq_sys* system);

// Per step t from 1 and scenario j whose "common_history" value at t names
// another scenario h: every row of j at t refers to h's columns of the
// earlier steps in place of j's own (the coefficient moves; j's element is
// left at 0). A column h does not have keeps its coefficient.
void TARQ_apply_common_history(tarq_sys* system);

// Per step from 0 to the common-decision period: every generator and pump
// production column of the first scenario and its counterpart in each other
// scenario enter a row 283 with +1 and -1; the right-hand side is the
// difference of their reference values, so that the columns plus their
// reference values agree. A counterpart that is not found once prints
// "common var not found" to standard output.
void TARQ_add_common_decisions(tarq_sys* system);

// Whether scenario j (0-based) shares the decisions of another scenario at
// step t in the coupled program: its common scenario at t is another one
// (the first one for a scenario without the series), or the common-decision
// period, when it is on, ties j's production to the first scenario's at t.
// False with fewer than two scenarios.
bool TARQ_scenario_shares_decisions(const tarq_sys& system, int j, int t);

// The scenarios whose decisions at step t are one in the coupled program
// with those of scenario j: the scenarios linked to j through their common
// scenarios at t (a chain of common scenarios makes one group), j among
// them, ascending. Just j where it shares step t with no other scenario.
// The common-decision period, which ties production alone, makes no group.
std::vector<int> TARQ_scenarios_sharing_step(const tarq_sys& system, int j, int t);

// The run driver's calls: the first three above, in order, and the common
// decisions. Both return 0.
int TARQ_scenario_coupling_call(const LpBuildCall& call);
int TARQ_common_decisions_call(const LpBuildCall& call);
