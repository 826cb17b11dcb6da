// LP optimisers of the layer on CLP, the status mapping and the results.
#include <ClpEventHandler.hpp>
#include <ClpSolve.hpp>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

StopWatch::StopWatch(const cpxenv& env) : terminate_(env.terminate) {
  const double limit = env.dbl_param(CPX_PARAM_TILIM);
  const auto now = std::chrono::steady_clock::now();
  if (limit >= 1e9) {
    deadline_ = std::chrono::steady_clock::time_point::max();
  } else {
    deadline_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(limit));
  }
}

StopReason StopWatch::poll() {
  if (reason_ != StopReason::none) return reason_;
  if (terminate_ != nullptr && *terminate_ != 0) {
    reason_ = StopReason::terminate;
  } else if (std::chrono::steady_clock::now() >= deadline_) {
    reason_ = StopReason::time_limit;
  }
  return reason_;
}

double StopWatch::seconds_left() const {
  if (deadline_ == std::chrono::steady_clock::time_point::max()) return 1e75;
  std::chrono::duration<double> left = deadline_ - std::chrono::steady_clock::now();
  return left.count() > 0 ? left.count() : 0.0;
}

namespace {

// Stops CLP between iterations when the terminate flag is set or the elapsed
// time is up.
class ClpStopHandler : public ClpEventHandler {
 public:
  explicit ClpStopHandler(StopWatch* watch) : watch_(watch) {}
  ClpEventHandler* clone() const override { return new ClpStopHandler(*this); }
  int event(Event which) override {
    if (which != endOfIteration && which != endOfFactorization) return -1;
    return watch_->poll() == StopReason::none ? -1 : 0;
  }

 private:
  StopWatch* watch_;
};

}  // namespace

StopGuard::StopGuard(ClpSimplex& model, StopWatch& watch) : model_(model) {
  ClpStopHandler handler(&watch);
  model_.passInEventHandler(&handler);
}

StopGuard::~StopGuard() {
  ClpEventHandler plain;
  model_.passInEventHandler(&plain);
}

void apply_lp_params(const cpxenv& env, ClpSimplex& model) {
  model.setPrimalTolerance(env.dbl_param(CPX_PARAM_EPRHS));
  model.setDualTolerance(env.dbl_param(CPX_PARAM_EPOPT));
  model.setMaximumIterations(env.int_param(CPX_PARAM_ITLIM));
  // The dual simplex bounds columns without an upper bound by this value
  // while it works and widens the bound when a solution reaches it, so the
  // result is unchanged. CLP's default is far beyond the values of hydro
  // programs and makes the dual simplex take about one pivot per column on
  // them (a generated 5,000-row program: 97,000 pivots against 11,000).
  model.setDualBound(1e6);
  switch (env.int_param(CPX_PARAM_SCAIND)) {
    case -1:
      model.scaling(0);
      break;
    case 1:
      model.scaling(2);
      break;
    default:
      model.scaling(3);
      break;
  }
}

int map_clp_status(const ClpSimplex& model, LpMethod method, StopReason reason) {
  const int secondary = model.secondaryStatus();
  switch (model.status()) {
    case 0:
      return secondary >= 2 && secondary <= 4 ? CPX_STAT_OPTIMAL_INFEAS : CPX_STAT_OPTIMAL;
    case 1:
      return CPX_STAT_INFEASIBLE;
    case 2:
      return method == LpMethod::primal ? CPX_STAT_UNBOUNDED : CPX_STAT_INForUNBD;
    case 3:
      return secondary == 9 ? CPX_STAT_ABORT_TIME_LIM : CPX_STAT_ABORT_IT_LIM;
    case 5:
      return reason == StopReason::time_limit ? CPX_STAT_ABORT_TIME_LIM : CPX_STAT_ABORT_USER;
    default:
      return CPX_STAT_NUM_BEST;
  }
}

namespace {

// One CLP run of the method. A cold start uses presolve; when presolve finds
// the program infeasible or unbounded the simplex runs again without it, so
// that the last iterate, the ray and the exact status exist.
void run_clp(ClpSimplex& model, LpMethod method, bool cold) {
  switch (method) {
    case LpMethod::barrier:
      model.barrier(false);
      return;
    case LpMethod::barrier_crossover:
      model.barrier(true);
      return;
    default:
      break;
  }
  if (cold) {
    ClpSolve options;
    options.setPresolveType(ClpSolve::presolveOn);
    options.setSolveType(method == LpMethod::primal      ? ClpSolve::usePrimal
                         : method == LpMethod::automatic ? ClpSolve::automatic
                                                         : ClpSolve::useDual);
    model.initialSolve(options);
    if (model.status() != 1 && model.status() != 2) return;
    model.allSlackBasis(true);
  }
  if (method == LpMethod::primal) {
    model.primal();
  } else {
    model.dual();
  }
}

void store_lp_results(cpxlp& lp, int status) {
  const ClpSimplex& model = lp.model;
  SolveResult& r = lp.result;
  const auto n = static_cast<size_t>(model.numberColumns());
  const auto m = static_cast<size_t>(model.numberRows());
  r.status = status;
  r.has_solution = true;
  r.has_duals = true;
  r.x.assign(model.primalColumnSolution(), model.primalColumnSolution() + n);
  r.dj.assign(model.dualColumnSolution(), model.dualColumnSolution() + n);
  r.pi.assign(model.dualRowSolution(), model.dualRowSolution() + m);
  r.row_activity.assign(model.primalRowSolution(), model.primalRowSolution() + m);
  r.objective = model.objectiveValue();
  r.iterations = model.numberIterations();
}

}  // namespace

int solve_lp(cpxenv& env, cpxlp& lp, LpMethod method) {
  lp.reset_results();
  ClpSimplex& model = lp.model;
  apply_lp_params(env, model);
  attach_log(env, lp, model);
  const bool use_basis = env.int_param(CPX_PARAM_ADVIND) != 0 && (lp.basis_given || lp.warm);
  if (!use_basis && model.statusArray() != nullptr) model.allSlackBasis(true);
  StopWatch watch(env);
  {
    StopGuard guard(model, watch);
    if (watch.poll() == StopReason::none) {
      run_clp(model, method, !use_basis);
    } else {
      model.setProblemStatus(5);
    }
  }
  int status = map_clp_status(model, method, watch.reason());
  if (int forced = take_forced_status(env)) status = forced;
  store_lp_results(lp, status);
  lp.basis_given = false;
  lp.warm = model.statusArray() != nullptr;
  return 0;
}

}  // namespace cpx_layer

using cpx_layer::check;
using cpx_layer::LpMethod;

namespace {

int lp_entry(CPXCENVptr env, CPXLPptr lp, LpMethod method) {
  if (int code = check(env, lp)) return code;
  return cpx_layer::solve_lp(*const_cast<cpxenv*>(env), *lp, method);
}

}  // namespace

int CPXdualopt(CPXCENVptr env, CPXLPptr lp) { return lp_entry(env, lp, LpMethod::dual); }

int CPXprimopt(CPXCENVptr env, CPXLPptr lp) { return lp_entry(env, lp, LpMethod::primal); }

int CPXlpopt(CPXCENVptr env, CPXLPptr lp) {
  if (int code = check(env, lp)) return code;
  const int method = env->int_param(CPX_PARAM_LPMETHOD);
  if (method == CPX_ALG_PRIMAL) return lp_entry(env, lp, LpMethod::primal);
  if (method == CPX_ALG_DUAL) return lp_entry(env, lp, LpMethod::dual);
  return lp_entry(env, lp, LpMethod::automatic);
}

int CPXhybbaropt(CPXCENVptr env, CPXLPptr lp, int method) {
  if (method == CPX_ALG_NONE) return lp_entry(env, lp, LpMethod::barrier);
  if (method == CPX_ALG_PRIMAL || method == CPX_ALG_DUAL) return lp_entry(env, lp, LpMethod::barrier_crossover);
  return check(env, lp) ? check(env, lp) : TARQ_LAYER_ERR_BAD_ARGUMENT;
}

int CPXhybnetopt(CPXCENVptr env, CPXLPptr lp, int method) {
  if (method == CPX_ALG_PRIMAL) return lp_entry(env, lp, LpMethod::primal);
  if (method == CPX_ALG_DUAL) return lp_entry(env, lp, LpMethod::dual);
  return check(env, lp) ? check(env, lp) : TARQ_LAYER_ERR_BAD_ARGUMENT;
}

int CPXgetstat(CPXCENVptr env, CPXCLPptr lp) { return check(env, lp) ? 0 : lp->result.status; }

int CPXgetitcnt(CPXCENVptr env, CPXCLPptr lp) { return check(env, lp) ? 0 : lp->result.iterations; }

int CPXsolution(CPXCENVptr env, CPXCLPptr lp, int* lpstat_p, double* objval_p, double* x, double* pi,
                double* slack, double* dj) {
  if (int code = check(env, lp)) return code;
  const cpx_layer::SolveResult& r = lp->result;
  if (!r.has_solution) return TARQ_LAYER_ERR_NO_SOLUTION;
  if ((pi != nullptr || dj != nullptr || slack != nullptr) && !r.has_duals) return TARQ_LAYER_ERR_NO_DUALS;
  if (lpstat_p) *lpstat_p = r.status;
  if (objval_p) *objval_p = r.objective;
  if (x) std::copy(r.x.begin(), r.x.end(), x);
  if (pi) std::copy(r.pi.begin(), r.pi.end(), pi);
  if (dj) std::copy(r.dj.begin(), r.dj.end(), dj);
  if (slack) {
    const double* lower = lp->model.rowLower();
    const double* upper = lp->model.rowUpper();
    for (size_t i = 0; i < r.row_activity.size(); ++i) {
      const double rhs = lower[i] > -COIN_DBL_MAX ? lower[i] : upper[i];
      slack[i] = rhs - r.row_activity[i];
    }
  }
  return 0;
}

int CPXgetobjval(CPXCENVptr env, CPXCLPptr lp, double* objval_p) {
  if (int code = check(env, lp)) return code;
  if (!lp->result.has_solution) return TARQ_LAYER_ERR_NO_SOLUTION;
  if (objval_p == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  *objval_p = lp->result.objective;
  return 0;
}

int CPXgetbestobjval(CPXCENVptr env, CPXCLPptr lp, double* objval_p) {
  if (int code = check(env, lp)) return code;
  if (objval_p == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  const cpx_layer::SolveResult& r = lp->result;
  if (r.has_bound) {
    *objval_p = r.best_bound;
    return 0;
  }
  if (r.has_solution && r.status == CPX_STAT_OPTIMAL) {
    *objval_p = r.objective;
    return 0;
  }
  return TARQ_LAYER_ERR_NO_SOLUTION;
}
