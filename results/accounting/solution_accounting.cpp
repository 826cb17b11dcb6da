// The accounting of a solve after every scenario's results are written:
// the objective breakdown, the per-object cost series, the system cut and
// the summaries in the log.
#include <vector>

#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"
#include "results/accounting/cost_series.h"
#include "results/accounting/objective_breakdown.h"
#include "results/penalties/penalty_summary.h"
#include "results/result_phases.h"

void TARQ_account_solution(tarq_sys* system, const double* x) {
  const LpProblemData& problem = *system->lp_problem;
  // The costs the solver saw; the matrix store's when the column form holds
  // fewer (a solve made without it).
  const double* costs = problem.objective.size() >= static_cast<std::size_t>(system->lp_matrix->columns)
                            ? problem.objective.data()
                            : system->lp_matrix->costs.data();
  TARQ_objective_breakdown(system, x, costs);
  TARQ_reservoir_cost_series_reset(system);
  TARQ_reservoir_cost_series(system, x, costs);
  TARQ_plant_cost_series_reset(system);
  TARQ_plant_cost_series(system, x, costs);
  TARQ_generator_cost_series_reset(system);
  TARQ_generator_cost_series(system, x, costs);
  TARQ_objective_step_series(system);
  TARQ_update_system_cut(system, problem.objective_value);
  TARQ_print_objective_summaries(system);
}
