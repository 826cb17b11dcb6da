// The category operations of the objective accounting, called only by the
// breakdown (objective_breakdown.cpp) in the order of its steps. Each reads
// the solved program and the results of scenario s and returns or writes
// the figures of its category.
#pragma once

#include <span>
#include <utility>

class TARQ_OBJECTIVE;
class tarq_sys;

struct ScenarioAccount {
  tarq_sys* system;
  const double* x;
  const double* cost;
  int s;
  double w;  // the scenario factor 1 / p(s)
};

// ---- Sums of LP costs (objective_lp_sums.cpp) ----

// The columns [first, end) the run driver recorded for scenario s, bounded
// by the columns the matrix store holds; empty when it recorded none.
std::pair<int, int> TARQ_scenario_columns(const tarq_sys* system, int s);

// Every term of the three tables that is an LP sum, from one pass over the
// scenario's columns.
void TARQ_objective_lp_sums(const ScenarioAccount& account, TARQ_OBJECTIVE& objective);
// Every term that is a query sum of kinds with the scenario fixed, the end
// value of water over the highest regulated level (kind 12 at the last
// step) and the group ramping penalty of the ramping restrictions.
void TARQ_objective_query_sums(const ScenarioAccount& account, TARQ_OBJECTIVE& objective);
// The costs of the generators' discharge segments (the order of use of
// units and steps), without the plant discharge fees they carry, which
// "sum_discharge_fee" counts from the results.
double TARQ_objective_discharge_segment_costs(const ScenarioAccount& account);
// cost x value summed over every column of a kind, whatever its indices.
double TARQ_objective_kind_total(tarq_sys* system, const double* x, const double* cost, int kind);
// cost x value summed over the columns the registry finds for a pattern of
// the kind's tuple (-6 any value).
double TARQ_objective_query_total(tarq_sys* system, const double* x, const double* cost, int kind,
                                  std::span<const int> pattern);

// ---- Economic figures from result series (objective_values.cpp) ----

// "rsv_end_value" and "rsv_end_value_relative": reservoirs without a cut
// group, then the cut groups.
void TARQ_objective_end_values(const ScenarioAccount& account, TARQ_OBJECTIVE& objective);
// The value of the loads of the network areas and busbars at the list
// price of their energy markets (positive; the term is its negative).
double TARQ_objective_load_value(const tarq_sys* system, int s);
// The value of the reserve groups' obligations at their markets' list
// price (positive; the term is its negative).
double TARQ_objective_reserve_obligation_value(const tarq_sys* system, int s);
// Start and stop costs of every generator and pump from their results.
double TARQ_objective_startup_costs(const tarq_sys* system, int s);
// Production cost of Pelton generators by their committed needle combination.
double TARQ_objective_production_cost(const tarq_sys* system, int s);
// Feeding fees of the plants on their net production.
double TARQ_objective_feeding_fee(const tarq_sys* system, int s);
// Discharge fees of the plants and gates on their discharged volume.
double TARQ_objective_discharge_fee(const tarq_sys* system, int s);

// ---- Penalties outside the LP (objective_penalties.cpp) ----

// The spill splits of gates and creek intakes (minor terms 5 to 9) and the
// spilled volumes.
void TARQ_objective_spill_split(const ScenarioAccount& account, TARQ_OBJECTIVE& objective);
// In the incremental description: the penalties of plants whose production
// or discharge stays at 0 below a flagged minimum or schedule, which no LP
// column carries there.
void TARQ_objective_incremental_penalties(const ScenarioAccount& account, TARQ_OBJECTIVE& objective);
