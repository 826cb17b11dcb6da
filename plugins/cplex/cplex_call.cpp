// TARQ_call_cplex: opens the solver once, sets it up from the run settings,
// copies the program in, solves it as an LP or MIP (with the retries the run
// settings allow), writes solution and duals back and steers the iterations.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "lp/lp_matrix.h"
#include "plugins/cplex/cplex_interface.h"

namespace {

constexpr int kIterationLimit = 10000000;

// State of one call: the shared records and what the call has decided.
struct Call {
  Call(tarq_sys* system, bool mip)
      : sys(system), msg(*system->message_services), holder(*system->solver_holder), data(*system->lp_problem),
        settings(*system->settings), is_mip(mip) {}

  tarq_sys* sys;
  MessageServices& msg;
  SolverHolder& holder;
  LpProblemData& data;
  tarq_global_settings& settings;
  CPXENVptr env = nullptr;
  CPXLPptr lp = nullptr;
  bool is_mip = false;
  std::optional<int> recorded;  // status to report, decided before the solution call
  int solve_status = 0;         // status of the last optimisation
  bool solution_called = false;
  int solution_code = 0;        // return code of CPXsolution
  std::optional<int> last_kind;  // kind of the last message that decides the result

  // Stores the return code of a solver call in the shared status field.
  int status(int code) {
    data.solver_status = code;
    return code;
  }
  char* text_buffer() {
    if (data.text_buffer.size() < CPXMESSAGEBUFSIZE) data.text_buffer.resize(CPXMESSAGEBUFSIZE, '\0');
    return data.text_buffer.data();
  }
  void log(const char* format, const char* text) {
    CPXmsg(static_cast<CPXCHANNELptr>(holder.log_channel), format, text);
  }
  void warn(const std::string& text) { msg.print_mess(sys, kMessageDiagnosisWarningText, text.c_str()); }
  // The answer of an optimisation that the solver layer could not prove is
  // reported with the condition it failed (its status says the rest).
  int optimised(int code) {
    const char* failed = tarq_layer_diagnosis(env, lp);
    if (failed != nullptr && failed[0] != '\0') {
      warn(std::string("The solver's answer failed its check of ") + failed);
    }
    return code;
  }
  // A warning for a refused solver call: what was refused, the code and the
  // solver's text for it.
  void warn_refused(const std::string& what, int code) {
    warn(what + ", code " + std::to_string(code) + ": " + cplex_error_text(env, text_buffer(), code));
  }
};

// ---- Opening -------------------------------------------------------------------

// Opens the environment when there is none; on failure returns the result
// of the call (the solver's code).
std::optional<int> open_solver(Call& c) {
  if (c.holder.environment != nullptr) {
    c.env = static_cast<CPXENVptr>(c.holder.environment);
    return std::nullopt;
  }
  CPXENVptr env = nullptr;
  if (c.data.solver_status == 0) {
    env = CPXopenCPLEX(&c.data.solver_status);
    c.holder.environment = env;
    if (c.data.solver_status == 0) {
      CPXCHANNELptr results = nullptr, warning = nullptr, error = nullptr, log = nullptr;
      c.status(CPXgetchannels(env, &results, &warning, &error, &log));
      c.holder.results_channel = results;
      c.holder.warning_channel = warning;
      c.holder.error_channel = error;
      c.holder.log_channel = log;
    }
  }
  if (c.data.solver_status != 0) {
    const int code = c.data.solver_status;
    c.msg.print_mess(c.sys, kMessageSolverOpenFailed);
    c.msg.flush(c.sys);
    const char* text = CPXgeterrorstring(env, code, c.text_buffer());
    c.msg.print_mess(c.sys, kMessageSolverError, code, text != nullptr ? text : "");
    return c.msg.worst_status(0, code);
  }
  c.env = env;
  return std::nullopt;
}

// ---- Set-up ----------------------------------------------------------------------

// The log goes to the file the library chose for this handle's solver (a
// name of its own while another handle's solver writes the one set), else to
// the setting's.
void set_up_log(Call& c) {
  const std::string& name = c.sys->solver_log_file.empty() ? c.settings.solver_log_name : c.sys->solver_log_file;
  c.status(CPXsetintparam(c.env, CPX_PARAM_SCRIND, 0));
  if (name.size() > 3 && name.compare(0, 4, "term") == 0) {
    c.status(CPXsetintparam(c.env, CPX_PARAM_SCRIND, 1));
    return;
  }
  std::string current(CPXMESSAGEBUFSIZE, '\0');
  int surplus = 0;
  c.status(CPXgetlogfilename(c.env, current.data(), static_cast<int>(current.size()), &surplus));
  current.resize(std::strlen(current.c_str()));
  if (current != name) c.status(CPXsetlogfilename(c.env, name.c_str(), "w"));
}

// True when the program's arrays hold what their counts promise, so that the
// solver reads nothing beyond them.
bool program_is_consistent(const LpProblemData& d, bool is_mip, bool with_names) {
  const auto cols = static_cast<size_t>(d.column_count);
  const auto rows = static_cast<size_t>(d.row_count);
  if (d.column_count < 0 || d.row_count < 0) return false;
  if (d.objective.size() < cols || d.lower_bounds.size() < cols || d.upper_bounds.size() < cols) return false;
  if (d.column_starts.size() < cols || d.column_counts.size() < cols) return false;
  if (d.rhs.size() < rows || d.senses.size() < rows) return false;
  for (size_t j = 0; j < cols; ++j) {
    const long end = static_cast<long>(d.column_starts[j]) + d.column_counts[j];
    if (d.column_starts[j] < 0 || d.column_counts[j] < 0) return false;
    if (end > static_cast<long>(d.element_rows.size()) || end > static_cast<long>(d.element_values.size())) {
      return false;
    }
  }
  if (with_names && (d.column_name_pointers.size() < cols || d.row_name_pointers.size() < rows)) return false;
  if (is_mip && d.column_types.size() < cols) return false;
  return true;
}

// Creates the problem and copies the program in; false ends the call.
bool copy_program(Call& c) {
  int create_status = 0;
  c.lp = CPXcreateprob(c.env, &create_status, c.data.problem_name.c_str());
  c.holder.problem = c.lp;
  c.status(create_status);
  if (c.lp == nullptr || create_status != 0) {
    c.recorded = create_status != 0 ? create_status : TARQ_LAYER_ERR_NO_PROBLEM;
    return false;
  }
  const LpProblemData& d = c.data;
  const bool with_names = c.settings.min_lp_info == 0;
  int code = 0;
  if (!program_is_consistent(d, c.is_mip, with_names)) {
    code = TARQ_LAYER_ERR_BAD_ARGUMENT;
  } else if (!with_names) {
    code = CPXcopylp(c.env, c.lp, d.column_count, d.row_count, d.objective_sense, d.objective.data(), d.rhs.data(),
                     d.senses.data(), d.column_starts.data(), d.column_counts.data(), d.element_rows.data(),
                     d.element_values.data(), d.lower_bounds.data(), d.upper_bounds.data(),
                     d.ranges.size() >= d.rhs.size() ? d.ranges.data() : nullptr);
  } else {
    code = CPXcopylpwnames(c.env, c.lp, d.column_count, d.row_count, d.objective_sense, d.objective.data(),
                           d.rhs.data(), d.senses.data(), d.column_starts.data(), d.column_counts.data(),
                           d.element_rows.data(), d.element_values.data(), d.lower_bounds.data(),
                           d.upper_bounds.data(), d.ranges.size() >= d.rhs.size() ? d.ranges.data() : nullptr,
                           d.column_name_pointers.data(), d.row_name_pointers.data());
  }
  if (code == 0 && c.is_mip && d.sos_count > 0) {
    const std::vector<char> types(static_cast<size_t>(d.sos_count), '1');
    const bool sized = d.sos_starts.size() >= types.size() &&
                       d.sos_members.size() >= static_cast<size_t>(d.sos_member_count) &&
                       d.sos_weights.size() >= static_cast<size_t>(d.sos_member_count);
    code = sized ? CPXcopysos(c.env, c.lp, d.sos_count, d.sos_member_count, types.data(), d.sos_starts.data(),
                              d.sos_members.data(), d.sos_weights.data(), nullptr)
                 : TARQ_LAYER_ERR_BAD_ARGUMENT;
  }
  if (code == 0 && c.is_mip) code = CPXcopyctype(c.env, c.lp, d.column_types.data());
  c.status(code);
  if (code != 0) {
    CPXfreeprob(c.env, &c.lp);
    c.holder.problem = nullptr;
    c.recorded = code;
    return false;
  }
  return true;
}

// A start basis the solver refuses is reported as a warning; the solve goes
// on from the solver's own start and keeps its own status.
void apply_start_basis(Call& c) {
  c.status(CPXsetintparam(c.env, CPX_PARAM_ADVIND, 1));
  if (c.settings.use_heuristic_basis != 0) {
    const bool sized = c.data.column_basis.size() >= static_cast<size_t>(c.data.column_count) &&
                       c.data.row_basis.size() >= static_cast<size_t>(c.data.row_count);
    const int code = sized ? c.status(CPXcopybase(c.env, c.lp, c.data.column_basis.data(), c.data.row_basis.data()))
                           : TARQ_LAYER_ERR_BAD_BASIS;
    if (code == 0) {
      c.log("%s", "\n\nHeuristic opt. basis applied \n\n");
    } else {
      c.log("%s", "\n\nHeuristic opt. basis ignored \n\n");
      c.warn_refused("Heuristic start basis refused by CPLEX", code);
    }
  }
  std::string& input_basis = c.settings.input_basis_name;
  if (!input_basis.empty()) {
    const int code = c.status(CPXreadcopybase(c.env, c.lp, input_basis.c_str()));
    if (code == 0) {
      c.log("\n\nOpt. basis read from : %s\n\n", input_basis.c_str());
    } else {
      c.warn_refused("Unable to read start basis file " + input_basis + " in CPLEX", code);
    }
    input_basis.clear();
  }
}

// The program into the file "print model" named before the solve. A file
// that cannot be written is an error, as every write the user asked for:
// message 3460, then the solver's text and the system's reason.
void write_model_file(Call& c) {
  std::string& name = c.settings.model_file_name;
  if (name.empty()) return;
  errno = 0;
  const int code = c.status(CPXwriteprob(c.env, c.lp, name.c_str(), nullptr));
  const int error = errno;
  if (code == 0) {
    c.msg.add_model_file(c.sys, name);
  } else {
    c.msg.print_mess(c.sys, kMessageFileLocked, name.c_str());
    c.warn_refused("Unable to write model file " + name + " in CPLEX" +
                       (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()),
                   code);
  }
  name.clear();
}

void set_user_params(Call& c) {
  char text[256];
  if (const XY* params = c.settings.cplex_int_params.get()) {
    for (int k = 0; k < params->point_count(); ++k) {
      const int id = static_cast<int>(params->x()[static_cast<size_t>(k)]);
      const int value = static_cast<int>(params->y()[static_cast<size_t>(k)]);
      if (c.status(CPXsetintparam(c.env, id, value)) != 0) {
        std::snprintf(text, sizeof(text), "Unable to set integer parameter with id %d and value %d in CPLEX", id,
                      value);
        c.msg.print_mess(c.sys, kMessageDiagnosisWarningText, text);
      }
    }
  }
  if (const XY* params = c.settings.cplex_double_params.get()) {
    for (int k = 0; k < params->point_count(); ++k) {
      const int id = static_cast<int>(params->x()[static_cast<size_t>(k)]);
      const double value = params->y()[static_cast<size_t>(k)];
      if (c.status(CPXsetdblparam(c.env, id, value)) != 0) {
        std::snprintf(text, sizeof(text), "Unable to set double parameter with id %d and value %f in CPLEX", id,
                      value);
        c.msg.print_mess(c.sys, kMessageDiagnosisWarningText, text);
      }
    }
  }
}

// The whole set-up after opening; false ends the call before the solve.
bool set_up(Call& c) {
  set_up_log(c);
  if (c.status(CPXsetdblparam(c.env, CPX_PARAM_TILIM, c.settings.timelimit)) != 0) {
    c.msg.print_mess(c.sys, kMessageTimeLimitNotSet, c.settings.timelimit);
    c.msg.flush(c.sys);
  }
  if (!copy_program(c)) return false;
  apply_start_basis(c);
  c.status(CPXsetterminate(c.env, &c.sys->solver_abort));
  write_model_file(c);
  // A refused log display would leave the program unsolved: report it as
  // the call's status rather than as success.
  if (int code = c.status(CPXsetintparam(c.env, CPX_PARAM_SIMDISPLAY, 1))) {
    c.recorded = code;
    return false;
  }
  if (c.status(CPXsetintparam(c.env, CPX_PARAM_ITLIM, kIterationLimit)) != 0) {
    c.status(CPXinfointparam(c.env, CPX_PARAM_ITLIM, &c.data.iteration_limit_default, &c.data.iteration_limit_min,
                             &c.data.iteration_limit_max));
  }
  c.status(CPXsetintparam(c.env, CPX_PARAM_CLONELOG, -1));
  const LpMatrix* matrix = c.sys->lp_matrix.get();
  c.msg.print_mess(c.sys, kMessageModelSize, matrix ? matrix->columns : 0, matrix ? matrix->rows : 0,
                   matrix ? matrix->elements : 0, c.is_mip ? CPXgetnumbin(c.env, c.lp) : 0);
  c.msg.print_mess(c.sys, kMessageStartOptimizing);
  c.msg.flush(c.sys);
  c.status(CPXsetintparam(c.env, CPX_PARAM_SCAIND, c.settings.scalecount));
  set_user_params(c);
  return true;
}

// ---- Solution ----------------------------------------------------------------------

// Zeroes the objective and reads primal values (and duals when asked).
void read_solution(Call& c, bool with_duals) {
  LpProblemData& d = c.data;
  if (d.solution.size() < static_cast<size_t>(d.column_count)) d.solution.resize(static_cast<size_t>(d.column_count));
  if (with_duals && d.duals.size() < static_cast<size_t>(d.row_count)) d.duals.resize(static_cast<size_t>(d.row_count));
  d.objective_value = 0.0;
  int solution_status = 0;
  c.solution_called = true;
  c.solution_code = c.status(CPXsolution(c.env, c.lp, &solution_status, &d.objective_value, d.solution.data(),
                                         with_duals ? d.duals.data() : nullptr, nullptr, nullptr));
  if (c.solution_code != 0) return;
  if (!c.recorded) c.recorded = solution_status;
}

// Asks the caller for one more solve with a stronger set-up.
void request_retry(Call& c) {
  c.settings.solve_again = 1;
  c.settings.finished = 0;
}

void raise_scaling(Call& c) {
  ++c.settings.scalecount;
  c.status(CPXsetintparam(c.env, CPX_PARAM_SCAIND, c.settings.scalecount));
}

// ---- MIP ---------------------------------------------------------------------------

// False ends the call before the solve.
bool set_mip_params(Call& c) {
  const double rel = c.settings.mipgap_rel;
  const double abs_gap = c.settings.mipgap_abs;
  auto set_gap = [&](int id, double value) {
    if (c.status(CPXsetdblparam(c.env, id, value)) != 0) {
      c.msg.print_mess(c.sys, kMessageMipGapNotSet, value);
      c.msg.flush(c.sys);
    }
  };
  if (rel != -1) set_gap(CPX_PARAM_EPGAP, rel);
  if (abs_gap != -1) {
    set_gap(CPX_PARAM_EPAGAP, abs_gap);
    if (rel == -1) set_gap(CPX_PARAM_EPGAP, 0.0);
  }
  if (c.status(CPXsetdblparam(c.env, CPX_PARAM_EPINT, c.settings.inteps)) != 0) {
    c.msg.print_mess(c.sys, kMessageIntegerToleranceNotSet, c.settings.inteps);
    c.msg.flush(c.sys);
  }
  // As with the log display: a refusal is the call's status, not success.
  if (int code = c.status(CPXsetintparam(c.env, CPX_PARAM_MIPINTERVAL, c.settings.nodelog))) {
    c.recorded = code;
    return false;
  }
  if (c.settings.max_num_threads != -1) c.status(CPXsetintparam(c.env, CPX_PARAM_THREADS, c.settings.max_num_threads));
  c.status(CPXsetintparam(c.env, CPX_PARAM_PARALLELMODE, c.settings.parallelmode));
  if (c.sys->mip_progress_log) {
    c.status(CPXcallbacksetfunc(c.env, c.lp, CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS, TARQ_cplex_progress_callback, c.sys));
  }
  return true;
}

void report_mip_result(Call& c) {
  double bound = 0.0;
  double objective = 0.0;
  const bool has_bound = CPXgetbestobjval(c.env, c.lp, &bound) == 0;
  const bool has_objective = CPXgetobjval(c.env, c.lp, &objective) == 0;
  if (has_bound && has_objective) {
    c.msg.print_mess(c.sys, kMessageMipGap, std::abs(bound - objective) * 100.0 / (std::abs(bound) + 1e-10));
  }
  if (has_bound) c.msg.print_mess(c.sys, kMessageBestObjectiveValue, bound);
  if (has_objective) {
    c.msg.print_mess(c.sys, kMessageMipObjectiveValue, objective);
    if (has_bound) c.msg.print_mess(c.sys, kMessageDifferenceFromBestObjective, objective - bound);
  }
  c.msg.flush(c.sys);
}

// The fixed MIP solved for its duals: true when a solution was read or the
// call ends; a retry request also ends it.
void solve_fixed_mip(Call& c) {
  const bool continue_if_feasible = c.settings.cont_if_feas != 0;
  c.status(CPXchgprobtype(c.env, c.lp, CPXPROB_FIXEDMILP));
  int code = c.status(c.optimised(CPXdualopt(c.env, c.lp)));
  if (CPXgetstat(c.env, c.lp) != CPX_STAT_OPTIMAL) {
    c.status(CPXsetintparam(c.env, CPX_PARAM_ADVIND, 0));
    code = c.status(c.optimised(CPXprimopt(c.env, c.lp)));
  }
  if (code != 0 && !(code == CPXMIP_TIME_LIM_FEAS && continue_if_feasible)) {
    c.recorded = code;
    return;
  }
  c.solve_status = CPXgetstat(c.env, c.lp);
  const int stat = c.solve_status;
  if (stat == CPX_STAT_OPTIMAL || stat == CPX_STAT_OPTIMAL_INFEAS ||
      (stat == CPXMIP_TIME_LIM_FEAS && continue_if_feasible)) {
    read_solution(c, true);
    return;
  }
  if (c.settings.inteps > 1e-8 && c.settings.scalecount > 0) {
    c.settings.inteps = 1e-8;
  } else if (c.settings.scalecount <= 0) {
    raise_scaling(c);
  } else {
    c.recorded = stat;
    return;
  }
  c.msg.print_mess(c.sys, kMessageFixedMipDualSolveFailed);
  request_retry(c);
}

void solve_mip(Call& c) {
  if (!set_mip_params(c)) return;
  const bool continue_if_feasible = c.settings.cont_if_feas != 0;
  const int code = c.status(c.optimised(CPXmipopt(c.env, c.lp)));
  report_mip_result(c);
  if (code != 0 && !(code == CPXMIP_TIME_LIM_FEAS && continue_if_feasible)) {
    c.recorded = code;
    return;
  }
  c.solve_status = CPXgetstat(c.env, c.lp);
  const int stat = c.solve_status;
  if (stat == CPXMIP_TIME_LIM_FEAS) {
    c.recorded = stat;
    if (!continue_if_feasible) return;
  } else if (stat != CPXMIP_OPTIMAL && stat != CPXMIP_OPTIMAL_TOL && stat != CPXMIP_ABORT_FEAS) {
    c.recorded = stat;
    return;
  }
  if (c.settings.get_duals_from_mip != 0) {
    solve_fixed_mip(c);
  } else {
    read_solution(c, false);
  }
}

// ---- LP ----------------------------------------------------------------------------

int run_lp_algorithm(Call& c) {
  const std::string& algorithm = c.settings.solver_algorithm;
  if (algorithm == "DUAL") return CPXdualopt(c.env, c.lp);
  if (algorithm == "PRIMAL") return CPXprimopt(c.env, c.lp);
  if (algorithm == "BAROPT" || algorithm == "BARRIER" || algorithm == "HYBBAROPT") {
    return CPXhybbaropt(c.env, c.lp, CPX_ALG_NONE);
  }
  if (algorithm == "NETDUAL") return CPXhybnetopt(c.env, c.lp, CPX_ALG_DUAL);
  if (algorithm == "NETPRIMAL") return CPXhybnetopt(c.env, c.lp, CPX_ALG_PRIMAL);
  if (algorithm == "CONCURRENT") {
    c.status(CPXsetintparam(c.env, CPX_PARAM_LPMETHOD, CPX_ALG_CONCURRENT));
    return CPXlpopt(c.env, c.lp);
  }
  c.msg.print_mess(c.sys, kMessageUnknownSolverAlgorithm, algorithm.c_str());
  return CPXdualopt(c.env, c.lp);
}

void solve_lp(Call& c) {
  const int code = c.status(c.optimised(run_lp_algorithm(c)));
  if (code != 0) {
    c.recorded = code;
    return;
  }
  c.solve_status = CPXgetstat(c.env, c.lp);
  int outcome = c.solve_status;
  if (outcome == CPX_STAT_INFEASIBLE) {
    // Once more by the barrier with primal crossover; its return code takes
    // the place of the status below.
    outcome = c.status(c.optimised(CPXhybbaropt(c.env, c.lp, CPX_ALG_PRIMAL)));
    c.solve_status = CPXgetstat(c.env, c.lp);
  }
  if ((outcome == CPX_STAT_INForUNBD || outcome == CPX_STAT_ABORT_TIME_LIM) && c.settings.scalecount <= 0) {
    raise_scaling(c);
    request_retry(c);
    return;
  }
  read_solution(c, true);
}

// ---- After the solution ---------------------------------------------------------------

void after_solution(Call& c, int iteration) {
  std::string& output_basis = c.settings.output_basis_name;
  if (!output_basis.empty()) {
    // A MIP has a basis only when its fixed LP was solved for duals; a
    // basis that is not written is said so, as a model file is.
    const int code = c.status(CPXmbasewrite(c.env, c.lp, output_basis.c_str()));
    if (code == 0) {
      c.log("\n\nOpt. basis stored in : %s\n\n", output_basis.c_str());
    } else {
      c.warn_refused("Unable to write basis file " + output_basis + " in CPLEX", code);
      // Reported: the call itself succeeded, so its code does not stay.
      c.status(0);
    }
    output_basis.clear();
  }
  const int report = *c.recorded;
  const char* text = cplex_error_text(c.env, c.text_buffer(), report);
  c.last_kind = c.msg.print_mess(c.sys, kMessageSolverMessageCode, report, text);
  if (report == CPXMIP_TIME_LIM_FEAS && c.settings.cont_if_feas == 1)
    c.msg.print_mess(c.sys, kMessageContinuesWithFeasibleSolution);
  c.msg.flush(c.sys);

  auto* log = static_cast<CPXCHANNELptr>(c.holder.log_channel);
  if (text[0] != '\0') {
    CPXmsg(log, "\n%s\n", text);
  } else {
    CPXmsg(log, "\nNo solution exists, errcode = %d\n", report);
  }
  CPXmsg(log, "Solution value = %f\n\n", c.data.objective_value);
  if (!c.is_mip) CPXmsg(log, "Simplex iterations = %d\n\n\n", CPXgetitcnt(c.env, c.lp));

  if (report == CPX_STAT_INFEASIBLE) return;
  if (iteration >= c.settings.full_iter) {
    c.settings.plant_code = 2;
    c.settings.max_iter -= iteration;
    iteration = 0;
    c.sys->current_iteration = 0;
  }
  if (iteration >= c.settings.max_iter) c.settings.finished = 1;
}

// ---- End of the call ---------------------------------------------------------------

int finish(Call& c, char* status_text) {
  if (c.lp != nullptr) {
    TARQ_find_infeasible_rows_vars(c.sys);
    CPXfreeprob(c.env, &c.lp);
    c.holder.problem = nullptr;
  }
  for (void* channel : {c.holder.results_channel, c.holder.log_channel, c.holder.error_channel,
                        c.holder.warning_channel}) {
    CPXflushchannel(c.env, static_cast<CPXCHANNELptr>(channel));
  }
  int final_status = 1;
  if (c.recorded) {
    final_status = *c.recorded;
  } else if (c.solution_called && c.solution_code != 0) {
    final_status = c.solve_status != 0 ? c.solve_status : c.solution_code;
  }
  const char* text = cplex_error_text(c.env, c.text_buffer(), final_status);
  if (status_text != nullptr) {
    std::snprintf(status_text, CPXMESSAGEBUFSIZE, "%s", text);
  }
  switch (final_status) {
    case CPX_STAT_OPTIMAL:
    case CPXMIP_OPTIMAL:
    case CPXMIP_OPTIMAL_TOL:
    case CPXMIP_TIME_LIM_FEAS:
      break;
    case CPX_STAT_OPTIMAL_INFEAS:
      c.msg.set_mess(c.sys, kMessageSolverError, final_status, text);
      c.last_kind = c.msg.set_sever_code(c.sys, 3);
      c.msg.flush(c.sys);
      break;
    default:
      if (text[0] != '\0') {
        c.last_kind = c.msg.print_mess(c.sys, kMessageSolverError, final_status, text);
        c.msg.flush(c.sys);
      } else {
        c.last_kind = c.msg.set_mess(c.sys, kMessageSolverError, final_status, "");
      }
      break;
  }
  return c.msg.worst_status(0, c.last_kind.value_or(0));
}

}  // namespace

int TARQ_call_cplex(tarq_sys* system, int iteration, char* status_text, bool is_mip) {
  Call c(system, is_mip);
  if (std::optional<int> failed = open_solver(c)) return *failed;
  if (set_up(c)) {
    if (c.is_mip) {
      solve_mip(c);
    } else {
      solve_lp(c);
    }
    if (c.solution_called && c.solution_code == 0) after_solution(c, iteration);
  }
  return finish(c, status_text);
}
