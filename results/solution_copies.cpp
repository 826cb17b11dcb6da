// The phases that copy the solution as it is: into the LP catalogue at the
// start of every pass, and into the lp_model object in solve mode.
#include "core/lp_catalogue.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "lp/lp_index_texts.h"
#include "records/lp_model.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

int TARQ_results_store_solution(ResultPass& pass) {
  lp_catalogue_store_solution(&pass.system, pass.x, pass.pi);
  return 0;
}

int TARQ_results_lp_model_solution(ResultPass& pass) {
  tarq_lp_model* model = pass.system.lp_model.get();
  if (model == nullptr || model->sim_mode != kLpSimSolveOnly) return 0;
  const LpProblemData& problem = *pass.system.lp_problem;
  lp_model_set_solution(*model, problem.column_count, pass.x, problem.row_count, pass.pi);
  return 0;
}
