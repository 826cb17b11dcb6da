// Objective accounting: after every solve the optimal objective value is
// split into named costs, incomes and penalties, per scenario (the objective
// objects "scen_<n>") and as their probability-weighted average (the
// system's "average_objective").
//
// x and cost are the solved program's column values and objective
// coefficients, both indexed by column number. The columns of scenario s are
// the range the run driver recorded while it built the scenario. LP costs
// carry the scenario's probability (the scenario coupling weighs them), so
// every figure taken from LP costs is multiplied by w(s) = 1 / p(s) again
// (TARQ_scenario_factor).
#pragma once

class TARQ_OBJECTIVE;
class tarq_reservoir;
class tarq_sys;

// Appends objective objects "scen_<k>" (k the 1-based position each takes)
// until the system's list holds one per scenario, registering each with the
// handle when there is one. Objects beyond the scenario count stay.
void TARQ_create_scenario_objectives(tarq_sys* system);

// Fills the average objective and every scenario objective from the solved
// program; returns the average's "grand_total".
double TARQ_objective_breakdown(tarq_sys* system, const double* x, const double* cost);

// The totals of an objective from its stored terms: "minor_penalties",
// "major_penalties", "sum_ramping_penalty", "sum_penalties", "total" and
// "grand_total".
void TARQ_objective_totals(TARQ_OBJECTIVE& objective);

// The end value e of one reservoir in scenario s and its change r against
// the value of the start volume. For a reservoir without a cut group, e is
// the cost of its end-volume columns (segments, else the single column) and
// r = e + start volume x water value; for one with a cut group, e is minus
// its end storage valued by the group's binding cuts.
struct ReservoirEndValue {
  double end_value = 0.0;
  double change = 0.0;
};
ReservoirEndValue TARQ_reservoir_end_value(tarq_sys* system, const tarq_reservoir& reservoir, const double* x,
                                           const double* cost, int s, double w);
