// MIP optimiser of the layer on CBC, its status mapping and the progress
// callback.
#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <CbcEventHandler.hpp>
#include <CbcHeuristic.hpp>
#include <CbcHeuristicFPump.hpp>
#include <CbcHeuristicLocal.hpp>
#include <CbcModel.hpp>
#include <CbcSOS.hpp>
#include <CglClique.hpp>
#include <CglFlowCover.hpp>
#include <CglGomory.hpp>
#include <CglKnapsackCover.hpp>
#include <CglMixedIntegerRounding2.hpp>
#include <CglProbing.hpp>
#include <OsiClpSolverInterface.hpp>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

namespace {

// State shared by the clones of the event handler that CBC makes.
struct SearchState {
  StopWatch* watch = nullptr;
  cpxlp* lp = nullptr;
  std::thread::id caller;
  cpxcallbackcontext last_reported;
  int callback_error = 0;
};

// Stops the search on the terminate flag or the elapsed-time limit and
// reports progress to the registered callback, on the caller's thread only
// (the callback prints through services that are not thread-safe).
class SearchHandler : public CbcEventHandler {
 public:
  explicit SearchHandler(SearchState* state) : state_(state) {}
  CbcEventHandler* clone() const override { return new SearchHandler(*this); }

  CbcAction event(CbcEvent which) override {
    if (which != node && which != solution && which != heuristicSolution && which != treeStatus) {
      return noAction;
    }
    if (std::this_thread::get_id() == state_->caller && report_progress(which) != 0) return stop;
    return state_->watch->poll() == StopReason::none ? noAction : stop;
  }

 private:
  int report_progress(CbcEvent which) {
    cpxlp& lp = *state_->lp;
    if (lp.callback == nullptr || (lp.callback_mask & CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS) == 0) return 0;
    if (model_ == nullptr) return 0;
    cpxcallbackcontext context;
    if (model_->bestSolution() != nullptr) context.incumbent = model_->getObjValue();
    context.bound = model_->getBestPossibleObjValue();
    const bool changed = context.incumbent != state_->last_reported.incumbent ||
                         context.bound != state_->last_reported.bound;
    if (!changed && which != solution && which != heuristicSolution) return 0;
    state_->last_reported = context;
    state_->callback_error = lp.callback(&context, CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS, lp.callback_handle);
    return state_->callback_error;
  }

  SearchState* state_;
};

void add_cut_generators(CbcModel& cbc) {
  CglProbing probing;
  probing.setUsingObjective(1);
  probing.setMaxPass(1);
  probing.setMaxPassRoot(5);
  probing.setMaxProbe(10);
  probing.setMaxProbeRoot(1000);
  probing.setMaxLook(50);
  probing.setMaxLookRoot(500);
  probing.setMaxElements(200);
  probing.setRowCuts(3);
  CglGomory gomory;
  gomory.setLimit(300);
  CglKnapsackCover knapsack;
  CglClique clique;
  clique.setStarCliqueReport(false);
  clique.setRowCliqueReport(false);
  CglMixedIntegerRounding2 mixed;
  CglFlowCover flow;
  cbc.addCutGenerator(&probing, -1, "Probing");
  cbc.addCutGenerator(&gomory, -1, "Gomory");
  cbc.addCutGenerator(&knapsack, -1, "Knapsack");
  cbc.addCutGenerator(&clique, -1, "Clique");
  cbc.addCutGenerator(&flow, -1, "FlowCover");
  cbc.addCutGenerator(&mixed, -1, "MixedIntegerRounding2");
}

void add_heuristics(CbcModel& cbc) {
  CbcRounding rounding(cbc);
  cbc.addHeuristic(&rounding);
  CbcHeuristicLocal local(cbc);
  cbc.addHeuristic(&local);
  CbcHeuristicFPump pump(cbc);
  cbc.addHeuristic(&pump);
}

void load_solver(const cpxenv& env, const cpxlp& lp, OsiClpSolverInterface& osi) {
  const ClpSimplex& model = lp.model;
  osi.loadProblem(*model.matrix(), model.columnLower(), model.columnUpper(), model.objective(), model.rowLower(),
                  model.rowUpper());
  osi.setObjSense(model.optimizationDirection());
  // The feasibility and optimality tolerances of the LP solves hold for the
  // search too. CBC checks each incumbent against the solver's primal
  // tolerance: with CLP's own 1e-7 it threw away the integral root optimum
  // of a hydro program (its own re-solve missed a row by 2.3e-5) and ended
  // the search "infeasible".
  osi.setDblParam(OsiPrimalTolerance, env.dbl_param(CPX_PARAM_EPRHS));
  osi.setDblParam(OsiDualTolerance, env.dbl_param(CPX_PARAM_EPOPT));
  for (size_t j = 0; j < lp.ctype.size(); ++j) {
    const int col = static_cast<int>(j);
    if (lp.ctype[j] == 'C') continue;
    osi.setInteger(col);
    if (lp.ctype[j] == 'B') {
      osi.setColLower(col, std::max(0.0, model.columnLower()[j]));
      osi.setColUpper(col, std::min(1.0, model.columnUpper()[j]));
    }
  }
}

void add_sos(const cpxlp& lp, CbcModel& cbc) {
  std::vector<CbcObject*> objects;
  int id = 0;
  for (const SosSet& set : lp.sos) {
    objects.push_back(new CbcSOS(&cbc, static_cast<int>(set.members.size()), set.members.data(),
                                 set.weights.data(), id++, 1));
  }
  if (objects.empty()) return;
  cbc.addObjects(static_cast<int>(objects.size()), objects.data());
  for (CbcObject* object : objects) delete object;
}

int map_cbc_status(const CbcModel& cbc, StopReason reason, bool has_incumbent) {
  if (reason == StopReason::terminate) return has_incumbent ? CPXMIP_ABORT_FEAS : CPXMIP_ABORT_INFEAS;
  if (reason == StopReason::time_limit) return has_incumbent ? CPXMIP_TIME_LIM_FEAS : CPXMIP_TIME_LIM_INFEAS;
  // An unbounded relaxation ends the search as "infeasible" in CBC's
  // status; the program is infeasible or unbounded.
  if (cbc.isProvenDualInfeasible() || cbc.isContinuousUnbounded()) return CPXMIP_INForUNBD;
  switch (cbc.secondaryStatus()) {
    case 1:
      // "Relaxation infeasible or worse than the cutoff": with an incumbent
      // (a rounding trial's that meets the root bound), nothing better
      // exists and the incumbent is the optimum.
      return has_incumbent ? CPXMIP_OPTIMAL : CPXMIP_INFEASIBLE;
    case 2:
      return CPXMIP_OPTIMAL_TOL;
    case 3:
      return has_incumbent ? CPXMIP_NODE_LIM_FEAS : CPXMIP_NODE_LIM_INFEAS;
    case 4:
      return has_incumbent ? CPXMIP_TIME_LIM_FEAS : CPXMIP_TIME_LIM_INFEAS;
    case 5:
      return has_incumbent ? CPXMIP_ABORT_FEAS : CPXMIP_ABORT_INFEAS;
    case 6:
      return CPXMIP_SOL_LIM;
    case 7:
      return CPXMIP_INForUNBD;
    default:
      break;
  }
  if (cbc.status() == 0) return has_incumbent ? CPXMIP_OPTIMAL : CPXMIP_INFEASIBLE;
  return has_incumbent ? CPXMIP_FAIL_FEAS : CPXMIP_FAIL_INFEAS;
}

void set_search_params(const cpxenv& env, CbcModel& cbc, const StopWatch& watch) {
  cbc.setAllowableFractionGap(env.dbl_param(CPX_PARAM_EPGAP));
  cbc.setAllowableGap(env.dbl_param(CPX_PARAM_EPAGAP));
  cbc.setIntegerTolerance(env.dbl_param(CPX_PARAM_EPINT));
  cbc.setUseElapsedTime(true);
  const double seconds = watch.seconds_left();
  if (seconds < 1e9) cbc.setMaximumSeconds(seconds);
  const int threads = env.int_param(CPX_PARAM_THREADS);
  if (threads > 1) cbc.setNumberThreads(threads);
  const int interval = env.int_param(CPX_PARAM_MIPINTERVAL);
  if (interval > 0) cbc.setPrintFrequency(interval);
}

// The root relaxation, solved as the LP solves are: a verdict of CLP's
// presolve that it is infeasible or unbounded is checked by the simplex
// without presolve. The presolve refuses programs that the simplex meets
// within the feasibility tolerance: a hydro program whose head rows for two
// scenarios of a shared step differ in the thirteenth digit, and whose
// scenario rows then miss each other by 1.6e-12, ended "infeasible" before
// any search. The search goes on from a fresh copy of the program: a second
// solve of the refusing solver, even from a slack basis, kept the verdict.
void solve_root(CbcModel& cbc, const OsiClpSolverInterface& loaded, CoinMessageHandler* quiet) {
  cbc.initialSolve();
  const OsiSolverInterface& root = *cbc.solver();
  if (!root.isProvenPrimalInfeasible() && !root.isProvenDualInfeasible()) return;
  OsiSolverInterface* fresh = loaded.clone();
  fresh->setHintParam(OsiDoPresolveInInitial, false, OsiHintTry);
  fresh->passInMessageHandler(quiet);
  cbc.assignSolver(fresh, true);
  cbc.initialSolve();
}

// How a rounding trial rounds the integer columns of the root relaxation.
enum class Rounding { nearest, up, down };

double rounded(double value, Rounding rule, double tolerance) {
  switch (rule) {
    case Rounding::up: return std::ceil(value - tolerance);
    case Rounding::down: return std::floor(value + tolerance);
    case Rounding::nearest: break;
  }
  return std::round(value);
}

// Rounding trials before the search: the integer columns of the root
// relaxation rounded by one rule each (nearest, up, down) and fixed, and the
// program solved again for the continuous ones, from the root's basis. The
// best feasible point becomes the search's first incumbent. A program whose
// relaxation optimum only needs its binaries rounded the right way (a
// reservoir's spill switch, fractional wherever the relaxation spills a
// little) then ends at the root, where without the trial CBC's heuristics
// found nothing near the bound and its search went through 11,000 nodes to
// the point the rounding gives. The incumbent is checked as every one is.
void seed_incumbent(CbcModel& cbc, const cpxlp& lp, const StopWatch& watch) {
  const OsiSolverInterface& root = *cbc.solver();
  // Programs that maximise are left to the search: given an incumbent, CBC's
  // cutoff on such a program took a relaxation with a gap of 107 to the
  // incumbent for one worse than it, and reported the incumbent optimal.
  if (!root.isProvenOptimal() || root.getObjSense() != 1.0) return;
  const int n = root.getNumCols();
  const std::vector<double> relaxed(root.getColSolution(), root.getColSolution() + n);
  const double tolerance = cbc.getIntegerTolerance();
  bool fractional = false;
  for (size_t j = 0; j < lp.ctype.size() && static_cast<int>(j) < n; ++j) {
    if (lp.ctype[j] != 'C' && std::abs(relaxed[j] - std::round(relaxed[j])) > tolerance) fractional = true;
  }
  if (!fractional) return;
  const ClpSimplex relaxed_program = relaxation(lp);
  const ProgramView program = view_of(relaxed_program);
  std::vector<double> best;
  double best_objective = 0.0;
  for (const Rounding rule : {Rounding::nearest, Rounding::up, Rounding::down}) {
    if (watch.reason() != StopReason::none) return;
    std::unique_ptr<OsiSolverInterface> fixed(root.clone());
    fixed->messageHandler()->setLogLevel(0);
    for (size_t j = 0; j < lp.ctype.size() && static_cast<int>(j) < n; ++j) {
      if (lp.ctype[j] == 'C') continue;
      const int column = static_cast<int>(j);
      const double value = std::clamp(rounded(relaxed[j], rule, tolerance), fixed->getColLower()[j],
                                      fixed->getColUpper()[j]);
      fixed->setColLower(column, value);
      fixed->setColUpper(column, value);
    }
    fixed->resolve();
    if (!fixed->isProvenOptimal()) continue;
    const double objective = fixed->getObjValue();
    if (!best.empty() && objective >= best_objective) continue;
    // The point must pass the check every answer passes: CLP's re-solve
    // meets the bounds within its scaled tolerance only, and a point that
    // misses one by more became CBC's incumbent and the search's answer,
    // which the check then refused (a whole hydro model, "primal
    // feasibility (column 2944)").
    std::vector<double> point(fixed->getColSolution(), fixed->getColSolution() + n);
    if (!check_primal_feasible(program, point).proven()) continue;
    best = std::move(point);
    best_objective = objective;
  }
  if (!best.empty()) cbc.setBestSolution(best.data(), n, best_objective, true);
}

// One branch and bound over the loaded program.
std::unique_ptr<CbcModel> search(const cpxenv& env, const cpxlp& lp, const OsiClpSolverInterface& osi,
                                 const StopWatch& watch, SearchHandler& handler, LogHandler& search_log,
                                 CoinMessageHandler* quiet) {
  auto cbc = std::make_unique<CbcModel>(osi);
  cbc->passInMessageHandler(&search_log);
  cbc->solver()->passInMessageHandler(quiet);
  cbc->setLogLevel(search_log.logLevel());
  set_search_params(env, *cbc, watch);
  add_cut_generators(*cbc);
  add_heuristics(*cbc);
  add_sos(lp, *cbc);
  cbc->passInEventHandler(&handler);
  solve_root(*cbc, osi, quiet);
  seed_incumbent(*cbc, lp, watch);
  cbc->branchAndBound();
  return cbc;
}

// A search that ran to its end, unstopped, without any incumbent and
// without proving the relaxation unbounded. CBC inspects each incumbent
// again before it keeps it: on a hydro program whose root optimum was
// already integral and met every row, that inspection, with CLP's presolve
// on, reported a row missed by 0.011, threw the optimum away and ended
// "infeasible" at the root; with the presolve off it kept the optimum. Such
// a search is run once more with the presolve off.
bool ended_without_incumbent(const CbcModel& cbc, const SearchState& state) {
  if (cbc.bestSolution() != nullptr || cbc.status() != 0) return false;
  if (state.watch->reason() != StopReason::none || state.callback_error != 0) return false;
  return !cbc.isProvenDualInfeasible() && !cbc.isContinuousUnbounded();
}

// CBC's best bound after an early stop may lie beyond the incumbent (a
// bound of 1.47e12 against an incumbent of 183 when minimising): such a
// bound proves nothing, and the incumbent's objective is the best bound
// known. Without an incumbent only a finite bound is one.
void settle_bound(SolveResult& r, double sense, double cbc_bound) {
  r.has_bound = std::abs(cbc_bound) < CPX_INFBOUND;
  r.best_bound = cbc_bound;
  if (!r.has_solution) return;
  const double beyond = sense * (cbc_bound - r.objective);
  if (!r.has_bound || beyond > kCheckTolerance * (1.0 + std::abs(r.objective))) {
    r.has_bound = true;
    r.best_bound = r.objective;
  }
}

// CBC ends an unbounded relaxation as "infeasible" without saying so: a
// proven ray of the relaxation shows it, and the program is infeasible or
// unbounded.
bool relaxation_is_unbounded(const cpxlp& lp) {
  const ClpSimplex relaxed = relaxation(lp);
  SolveResult proof;
  find_dual_infeasibility_certificate(relaxed, proof);
  return !proof.ray.empty() && check_recession(view_of(relaxed), proof.ray).proven();
}

// Integer columns of an incumbent hold integer values.
std::string check_integrality(const cpxlp& lp, const std::vector<double>& x, double tolerance) {
  for (size_t j = 0; j < lp.ctype.size(); ++j) {
    if (lp.ctype[j] == 'C') continue;
    if (std::abs(x[j] - std::round(x[j])) > tolerance) {
      return "integrality (column " + std::to_string(j) + ")";
    }
  }
  return "";
}

// Proves a MIP answer as far as its data allow: an incumbent is feasible and
// integral; "infeasible or unbounded" has a ray or a Farkas proof of the
// relaxation; "infeasible" has a Farkas proof when the relaxation is already
// infeasible (infeasibility by integrality alone rests on the search).
std::string certify_mip(const cpxenv& env, const cpxlp& lp) {
  const SolveResult& r = lp.result;
  const ClpSimplex relaxed = relaxation(lp);
  const ProgramView view = view_of(relaxed);
  if (r.has_solution) {
    if (CheckResult point = check_primal_feasible(view, r.x); !point.proven()) return point.failed;
    return check_integrality(lp, r.x, std::max(env.dbl_param(CPX_PARAM_EPINT), 1e-6));
  }
  if (r.status == CPXMIP_INForUNBD) {
    SolveResult proof;
    find_dual_infeasibility_certificate(relaxed, proof);
    if (!proof.ray.empty() && check_recession(view, proof.ray).proven()) return "";
    return check_farkas(view, proof.farkas).failed;
  }
  return "";
}

}  // namespace

ClpSimplex relaxation(const cpxlp& lp) {
  ClpSimplex model(lp.model);
  for (size_t j = 0; j < lp.ctype.size(); ++j) {
    if (lp.ctype[j] != 'B') continue;
    const int column = static_cast<int>(j);
    model.setColumnLower(column, std::max(0.0, model.columnLower()[j]));
    model.setColumnUpper(column, std::min(1.0, model.columnUpper()[j]));
  }
  return model;
}

bool polish_incumbent(const cpxenv& env, const cpxlp& lp, SolveResult& r) {
  ClpSimplex fixed = relaxation(lp);
  for (size_t j = 0; j < lp.ctype.size(); ++j) {
    if (lp.ctype[j] == 'C') continue;
    const double value = std::round(r.x[j]);
    fixed.setColumnLower(static_cast<int>(j), value);
    fixed.setColumnUpper(static_cast<int>(j), value);
  }
  apply_lp_params(env, fixed);
  fixed.setLogLevel(0);
  fixed.dual();
  if (fixed.status() != 0) return false;
  r.x.assign(fixed.primalColumnSolution(), fixed.primalColumnSolution() + lp.num_cols());
  r.objective = 0.0;
  for (int j = 0; j < lp.num_cols(); ++j) r.objective += lp.model.objective()[j] * r.x[j];
  return true;
}

int solve_mip(cpxenv& env, cpxlp& lp) {
  lp.reset_results();
  SolveResult& r = lp.result;
  StopWatch watch(env);
  if (watch.poll() != StopReason::none) {
    r.status = watch.reason() == StopReason::terminate ? CPXMIP_ABORT_INFEAS : CPXMIP_TIME_LIM_INFEAS;
    if (int forced = take_forced_status(env)) r.status = forced;
    return 0;
  }
  OsiClpSolverInterface osi;
  load_solver(env, lp, osi);
  LogHandler quiet(&env);
  quiet.setLogLevel(0);
  osi.passInMessageHandler(&quiet);
  StopGuard lp_guard(*osi.getModelPtr(), watch);

  LogHandler search_log(&env);
  SearchState state;
  state.watch = &watch;
  state.lp = &lp;
  state.caller = std::this_thread::get_id();
  SearchHandler handler(&state);
  std::unique_ptr<CbcModel> searched = search(env, lp, osi, watch, handler, search_log, &quiet);
  if (ended_without_incumbent(*searched, state)) {
    osi.setHintParam(OsiDoPresolveInInitial, false, OsiHintTry);
    searched = search(env, lp, osi, watch, handler, search_log, &quiet);
  }
  const CbcModel& cbc = *searched;

  const double* best = cbc.bestSolution();
  const bool has_incumbent = best != nullptr;
  r.status = map_cbc_status(cbc, watch.reason(), has_incumbent);
  r.has_solution = has_incumbent;
  if (has_incumbent) {
    r.x.assign(best, best + lp.num_cols());
    // From the incumbent itself: after an interrupted threaded search CBC's
    // own objective field may still hold its "none" value.
    r.objective = 0.0;
    for (int j = 0; j < lp.num_cols(); ++j) r.objective += lp.model.objective()[j] * best[j];
  }
  if (r.status == CPXMIP_INFEASIBLE && relaxation_is_unbounded(lp)) r.status = CPXMIP_INForUNBD;
  settle_bound(r, lp.model.optimizationDirection(), cbc.getBestPossibleObjValue());
  r.iterations = cbc.getIterationCount();
  if (checks_answers(env)) {
    r.diagnosis = certify_mip(env, lp);
    if (!r.diagnosis.empty() && has_incumbent && polish_incumbent(env, lp, r)) {
      r.diagnosis = certify_mip(env, lp);
      settle_bound(r, lp.model.optimizationDirection(), cbc.getBestPossibleObjValue());
    }
    // An incumbent that fails its check is no solution.
    if (!r.diagnosis.empty()) {
      r.status = has_incumbent ? CPXMIP_FAIL_FEAS : CPXMIP_FAIL_INFEAS;
      r.has_solution = false;
    }
  }
  if (int forced = take_forced_status(env)) r.status = forced;
  if (r.status == CPXMIP_INFEASIBLE || r.status == CPXMIP_INForUNBD) r.has_bound = false;
  return state.callback_error;
}

}  // namespace cpx_layer

int CPXmipopt(CPXCENVptr env, CPXLPptr lp) {
  if (int code = cpx_layer::check(env, lp)) return code;
  if (!lp->is_mip) return cpx_layer::solve_lp(*const_cast<cpxenv*>(env), *lp, cpx_layer::LpMethod::dual);
  return cpx_layer::solve_mip(*const_cast<cpxenv*>(env), *lp);
}

int CPXcallbacksetfunc(CPXENVptr env, CPXLPptr lp, CPXLONG contextmask, CPXCALLBACKFUNC cb, void* userhandle) {
  if (int code = cpx_layer::check(env, lp)) return code;
  if (cb != nullptr && contextmask != 0 && (contextmask & ~CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS) != 0) {
    return TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
  lp->callback = contextmask != 0 ? cb : nullptr;
  lp->callback_mask = contextmask;
  lp->callback_handle = userhandle;
  return 0;
}

int CPXcallbackgetinfodbl(CPXCALLBACKCONTEXTptr context, int what, double* data_p) {
  if (context == nullptr || data_p == nullptr) return TARQ_LAYER_ERR_BAD_ARGUMENT;
  switch (what) {
    case CPXCALLBACKINFO_BEST_SOL:
      *data_p = context->incumbent;
      return 0;
    case CPXCALLBACKINFO_BEST_BND:
      *data_p = context->bound;
      return 0;
    default:
      return TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
}
