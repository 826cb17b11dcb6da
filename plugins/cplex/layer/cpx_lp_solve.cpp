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
  // Perturbation stays at CLP's library default (perturb only when the
  // solve stalls). Perturbing from the start, as the standalone clp program
  // does, takes 15 % fewer pivots on the cascade bench's full iterations but
  // ends on other optimal vertices of these degenerate programs: the same
  // objective, but hundreds of row duals (water values) moved, by up to 100 %.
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

ProgramView view_of(const ClpSimplex& model) {
  const CoinPackedMatrix& matrix = *model.matrix();
  return {model.numberRows(),     model.numberColumns(),         model.optimizationDirection() < 0 ? -1.0 : 1.0,
          model.objective(),      model.columnLower(),           model.columnUpper(),
          model.rowLower(),       model.rowUpper(),              matrix.getVectorStarts(),
          matrix.getVectorLengths(), matrix.getIndices(),        matrix.getElements()};
}

bool checks_answers(const cpxenv& env) { return env.int_param(TARQ_LAYER_PARAM_CHECK_ANSWERS) != 0; }

namespace {

// CLP's switch that keeps the simplex asked for from handing the program to
// the other one.
constexpr int kClpKeepAskedSimplex = 8192;

// The dual simplex stays dual. Left to itself CLP hands the program to the
// primal simplex when the columns it starts at their artificial bounds (the
// dual bound) make the start look far off; on hydro programs of many steps
// the primal simplex from that start is hopeless where the dual one takes
// seconds (eight weeks of the cascade bench, a full iteration with the
// head-optimisation terms: stopped after 15 minutes and 146,000 primal
// pivots, against 133,000 dual pivots in 14 s). The dual simplex moves its
// artificial bounds itself when a solution reaches them, so the answer is
// the same.
void keep_the_dual_simplex(ClpSimplex& model, LpMethod method) {
  const int options = model.moreSpecialOptions();
  model.setMoreSpecialOptions(method == LpMethod::dual ? options | kClpKeepAskedSimplex
                                                       : options & ~kClpKeepAskedSimplex);
}

// One CLP run of the method. A cold start uses presolve; when presolve finds
// the program infeasible or unbounded the simplex runs again without it, so
// that the last iterate, the ray and the exact status exist.
void run_simplex(ClpSimplex& model, LpMethod method, bool cold) {
  keep_the_dual_simplex(model, method);
  if (cold) {
    ClpSolve options;
    options.setPresolveType(ClpSolve::presolveOn);
    options.setSolveType(method == LpMethod::primal ? ClpSolve::usePrimal : ClpSolve::useDual);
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

// CLP's secondary statuses of an optimum of the scaled program whose
// unscaled values break a bound or a reduced-cost sign.
bool infeasible_after_unscaling(const ClpSimplex& model) {
  return model.status() == 0 && model.secondaryStatus() >= 2 && model.secondaryStatus() <= 4;
}

// CLP's answer for the program as given. CLP works on a scaled copy and
// holds each bound to its tolerance there; a column that scaling shrinks
// (a discharge segment of a short step whose rows carry large penalties)
// comes back past its bound by the tolerance times its scale factor, e.g.
// -5e-6 on a bound of 0. The simplex then goes on from the optimal basis
// without scaling, which settles the unscaled values in a few pivots.
void run_clp(ClpSimplex& model, LpMethod method, bool cold) {
  run_simplex(model, method, cold);
  if (!infeasible_after_unscaling(model)) return;
  constexpr int kCleanupWithDualOnAnyInfeasibility = 3;
  constexpr int kCleanupWithPrimalOnAnyInfeasibility = 13;
  model.cleanup(method == LpMethod::primal ? kCleanupWithPrimalOnAnyInfeasibility
                                           : kCleanupWithDualOnAnyInfeasibility);
}

// Reduced costs dj = c - A^T pi from the duals: CLP's own come with the
// minimising sign on some maximised programs after presolve.
std::vector<double> reduced_costs(const ClpSimplex& model, const std::vector<double>& pi) {
  const CoinPackedMatrix& matrix = *model.matrix();
  const int n = model.numberColumns();
  std::vector<double> dj(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    double sum = model.objective()[j];
    const CoinBigIndex start = matrix.getVectorStarts()[j];
    for (CoinBigIndex k = start; k < start + matrix.getVectorLengths()[j]; ++k) {
      sum -= matrix.getElements()[k] * pi[static_cast<size_t>(matrix.getIndices()[k])];
    }
    dj[static_cast<size_t>(j)] = sum;
  }
  return dj;
}

// Copies a ray CLP hands out (null when it has none) and frees it.
std::vector<double> take_ray(double* ray, int size) {
  std::vector<double> out;
  if (ray == nullptr) return out;
  out.assign(ray, ray + size);
  delete[] ray;
  return out;
}

std::vector<double> copy_or_zero(const double* values, int size) {
  if (values == nullptr) return std::vector<double>(static_cast<size_t>(size), 0.0);
  return std::vector<double>(values, values + size);
}

void store_lp_results(cpxlp& lp, int status) {
  const ClpSimplex& model = lp.model;
  SolveResult& r = lp.result;
  const int n = model.numberColumns();
  const int m = model.numberRows();
  r.status = status;
  r.has_solution = true;
  r.has_duals = true;
  r.x = copy_or_zero(model.primalColumnSolution(), n);
  r.pi = copy_or_zero(model.dualRowSolution(), m);
  r.dj = reduced_costs(model, r.pi);
  r.row_activity = copy_or_zero(model.primalRowSolution(), m);
  r.objective = model.objectiveValue();
  r.iterations = model.numberIterations();
  r.farkas.clear();
  r.ray.clear();
  if (model.status() == 1) r.farkas = take_ray(model.infeasibilityRay(false), m);
  if (model.status() == 2) r.ray = take_ray(model.unboundedRay(), n);
}

}  // namespace

std::vector<double> elastic_farkas(const ClpSimplex& model) {
  ClpSimplex elastic(model);
  CoinMessageHandler quiet;
  quiet.setLogLevel(0);
  elastic.passInMessageHandler(&quiet);
  elastic.setLogLevel(0);
  elastic.setOptimizationDirection(1.0);
  const int n = model.numberColumns();
  const int m = model.numberRows();
  for (int j = 0; j < n; ++j) elastic.setObjectiveCoefficient(j, 0.0);
  // Two unit-cost columns per row let every row move off its sides.
  std::vector<int> starts, rows;
  std::vector<double> values, lower(2 * static_cast<size_t>(m), 0.0), upper(2 * static_cast<size_t>(m), COIN_DBL_MAX),
      cost(2 * static_cast<size_t>(m), 1.0);
  for (int i = 0; i < m; ++i) {
    for (double sign : {1.0, -1.0}) {
      starts.push_back(static_cast<int>(rows.size()));
      rows.push_back(i);
      values.push_back(sign);
    }
  }
  starts.push_back(static_cast<int>(rows.size()));
  elastic.addColumns(2 * m, lower.data(), upper.data(), cost.data(), starts.data(), rows.data(), values.data());
  elastic.allSlackBasis(true);
  elastic.dual();
  if (elastic.status() != 0) return {};
  return std::vector<double>(elastic.dualRowSolution(), elastic.dualRowSolution() + m);
}

// The certificate of "infeasible or unbounded" (the dual simplex found the
// dual infeasible): a primal run on a copy gives a ray, or a Farkas proof.
void find_dual_infeasibility_certificate(const ClpSimplex& model, SolveResult& r) {
  ClpSimplex copy(model);
  CoinMessageHandler quiet;
  quiet.setLogLevel(0);
  copy.passInMessageHandler(&quiet);
  copy.setLogLevel(0);
  // A column in no row gives its ray at once (and CLP none); crossed bounds
  // prove infeasibility by themselves.
  EmptyColumns empty(copy);
  SolveResult settled;
  settled.status = CPX_STAT_OPTIMAL;
  if (empty.make_unbounded(settled)) {
    r.ray = settled.ray;
    return;
  }
  if (empty.crossed() >= 0) return;
  copy.primal();
  if (copy.status() == 2) r.ray = take_ray(copy.unboundedRay(), copy.numberColumns());
  if (copy.status() == 1) r.farkas = elastic_farkas(model);
}

namespace {

// Proves infeasibility by the solver's Farkas ray or, when that ray does not
// hold (CLP's may carry entries of 1e18), by the duals of the program with
// every row made elastic, which keeps the proof that holds.
std::string prove_infeasible(cpxlp& lp, const ProgramView& view) {
  SolveResult& r = lp.result;
  if (check_farkas(view, r.farkas).proven()) return "";
  r.farkas = elastic_farkas(lp.model);
  return check_farkas(view, r.farkas).failed;
}

// Proves the stored answer from the program: "" when proven, else the
// condition that failed. Limits and aborts claim nothing and pass.
std::string certify(cpxlp& lp) {
  const SolveResult& r = lp.result;
  const ProgramView view = view_of(lp.model);
  switch (r.status) {
    case CPX_STAT_OPTIMAL:
    case CPX_STAT_OPTIMAL_INFEAS:
      return check_optimal(view, r.x, r.pi, &r.dj, r.objective).failed;
    case CPX_STAT_INFEASIBLE:
      return prove_infeasible(lp, view);
    case CPX_STAT_UNBOUNDED:
      return check_primal_ray(view, r.x, r.ray).failed;
    case CPX_STAT_INForUNBD:
      if (!r.ray.empty() && check_recession(view, r.ray).proven()) return "";
      return prove_infeasible(lp, view);
    case CPX_STAT_NUM_BEST:
      return "numerical difficulties of the solver";
    default:
      return "";
  }
}

// One run of the method and its stored, certified answer.
std::string run_and_certify(cpxenv& env, cpxlp& lp, LpMethod method, bool cold, bool checking) {
  ClpSimplex& model = lp.model;
  StopWatch watch(env);
  {
    StopGuard guard(model, watch);
    if (watch.poll() == StopReason::none) {
      run_clp(model, method, cold);
    } else {
      model.setProblemStatus(5);
    }
  }
  store_lp_results(lp, map_clp_status(model, method, watch.reason()));
  if (!checking) return "";
  if (lp.result.status == CPX_STAT_INForUNBD) find_dual_infeasibility_certificate(model, lp.result);
  return certify(lp);
}

// The answer for a program with crossed column bounds, found without a solve.
void store_crossed_bounds(cpxlp& lp) {
  store_lp_results(lp, CPX_STAT_INFEASIBLE);
  lp.result.iterations = 0;
  lp.result.farkas.clear();
  lp.result.ray.clear();
}

LpMethod other_simplex(LpMethod method) { return method == LpMethod::primal ? LpMethod::dual : LpMethod::primal; }

}  // namespace

int solve_lp(cpxenv& env, cpxlp& lp, LpMethod method) {
  lp.reset_results();
  ClpSimplex& model = lp.model;
  apply_lp_params(env, model);
  attach_log(env, lp, model);
  const bool use_basis = env.int_param(CPX_PARAM_ADVIND) != 0 && (lp.basis_given || lp.warm);
  if (!use_basis && model.statusArray() != nullptr) model.allSlackBasis(true);
  const bool checking = checks_answers(env);
  {
    EmptyColumns empty(model);
    if (empty.crossed() >= 0) {
      store_crossed_bounds(lp);
    } else {
      std::string failed = run_and_certify(env, lp, method, !use_basis, checking);
      if (!failed.empty()) {
        // An unproven answer never reaches the caller: the other simplex
        // from scratch, and when that fails too, numerical difficulties.
        model.allSlackBasis(true);
        failed = run_and_certify(env, lp, other_simplex(method), true, checking);
      }
      if (!failed.empty()) {
        lp.result.status = CPX_STAT_NUM_BEST;
        lp.result.diagnosis = failed;
      }
    }
    empty.restore();
    if (empty.make_unbounded(lp.result) && checking) {
      const std::string failed = check_primal_ray(view_of(model), lp.result.x, lp.result.ray).failed;
      if (!failed.empty()) {
        lp.result.status = CPX_STAT_NUM_BEST;
        lp.result.diagnosis = failed;
      }
    }
  }
  if (int forced = take_forced_status(env)) lp.result.status = forced;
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

// The automatic and concurrent choices run the dual simplex (their barrier
// leg is never used).
int CPXlpopt(CPXCENVptr env, CPXLPptr lp) {
  if (int code = check(env, lp)) return code;
  const int method = env->int_param(CPX_PARAM_LPMETHOD);
  return lp_entry(env, lp, method == CPX_ALG_PRIMAL ? LpMethod::primal : LpMethod::dual);
}

// The barrier, with or without crossover, is the primal simplex: it goes on
// from where a dual simplex that found the program infeasible stopped, as
// the barrier after an infeasible dual is meant to.
int CPXhybbaropt(CPXCENVptr env, CPXLPptr lp, int method) {
  if (method == CPX_ALG_NONE || method == CPX_ALG_PRIMAL || method == CPX_ALG_DUAL) {
    return lp_entry(env, lp, LpMethod::primal);
  }
  return check(env, lp) ? check(env, lp) : TARQ_LAYER_ERR_BAD_ARGUMENT;
}

int CPXhybnetopt(CPXCENVptr env, CPXLPptr lp, int method) {
  if (method == CPX_ALG_PRIMAL) return lp_entry(env, lp, LpMethod::primal);
  if (method == CPX_ALG_DUAL) return lp_entry(env, lp, LpMethod::dual);
  return check(env, lp) ? check(env, lp) : TARQ_LAYER_ERR_BAD_ARGUMENT;
}

int CPXgetstat(CPXCENVptr env, CPXCLPptr lp) { return check(env, lp) ? 0 : lp->result.status; }

int CPXgetitcnt(CPXCENVptr env, CPXCLPptr lp) { return check(env, lp) ? 0 : lp->result.iterations; }

const char* tarq_layer_diagnosis(CPXCENVptr env, CPXCLPptr lp) {
  return check(env, lp) ? "" : lp->result.diagnosis.c_str();
}

namespace {

int copy_certificate(const std::vector<double>& certificate, double* out) {
  if (out == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  if (certificate.empty()) return TARQ_LAYER_ERR_NO_SOLUTION;
  std::copy(certificate.begin(), certificate.end(), out);
  return 0;
}

}  // namespace

int tarq_layer_farkas(CPXCENVptr env, CPXCLPptr lp, double* y) {
  if (int code = check(env, lp)) return code;
  return copy_certificate(lp->result.farkas, y);
}

int tarq_layer_primal_ray(CPXCENVptr env, CPXCLPptr lp, double* direction) {
  if (int code = check(env, lp)) return code;
  return copy_certificate(lp->result.ray, direction);
}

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
