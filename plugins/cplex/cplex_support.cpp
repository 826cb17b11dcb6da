// Closing the solver, the conflict refiner entry, the status texts and the
// MIP progress callback of the plug-in.
#include <ctime>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "plugins/cplex/cplex_interface.h"

namespace {

// Turns solver codes into text, closes the solver, collects the conflict found in the current
// problem and reports MIP progress. Closing and conflict refinement work on the environment and
// problem handles kept in the shared SolverHolder, so refinement has to run before the problem is
// freed, which is the order finish() keeps. The progress callback gets the system through the
// handle registered with it and prints through that system's message services.
struct StatusText {
  int code;
  const char* text;
};

// The trailing blanks are part of the texts. Every status the solver layer
// can return has a text, so that no failure is reported with an empty
// reason.
// clang-format off
constexpr StatusText kStatusTexts[] = {
    {1,    "Optimal solution is available"},
    {2,    "Model has an Unbounded ray "},
    {3,    "Model has been proved infeasible"},
    {4,    "Model has been proved either infeasible or unbounded"},
    {5,    "Optimal solution is available, but with infeasibilities after unscaling "},
    {6,    "Solution is available, but not proved optimal, due to numeric difficulties during optimization "},
    {10,   "Stopped due to limit on number of iterations "},
    {11,   "Stopped due to a time limit. Changing the MIP gap may solve the problem."},
    {12,   "Stopped due to an objective limit "},
    {13,   "Stopped due to a request from the user "},
    {101,  "Optimal integer solution found"},
    {102,  "Optimal within tolerances"},
    {103,  "Integer infeasible"},
    {104,  "Limit on the number of integer solutions reached, integer solution exists"},
    {105,  "Node limit exceeded, integer solution exists"},
    {106,  "Node limit exceeded, no integer solution exists"},
    {107,  "Time limit exceeded, integer solution exists"},
    {108,  "Time limit exceeded, no integer solution exists"},
    {109,  "Stopped on an error, integer solution exists"},
    {110,  "Stopped on an error, no integer solution exists"},
    {113,  "Stopped due to a request from the user, integer solution exists"},
    {114,  "Stopped due to a request from the user, no integer solution exists"},
    {119,  "Integer infeasible or unbounded"},
    {1268, "Calculation not completed, exceeding time limit"},
};
// clang-format on

// The conflict lists must hold every row and column of the program before
// the solver fills them.
void size_conflict_lists(SolverHolder& holder, int rows, int columns) {
  // Lists grow but never shrink: one of 500 entries stays at 500 for a program of 300 rows.
  // Readers must therefore go by the conflict counts, not by the list sizes.
  auto at_least = [](std::vector<int>& list, int size) {
    if (static_cast<int>(list.size()) < size) list.resize(static_cast<size_t>(size), 0);
  };
  at_least(holder.conflict_rows, rows);
  at_least(holder.conflict_row_states, rows);
  at_least(holder.conflict_columns, columns);
  at_least(holder.conflict_column_states, columns);
}

}  // namespace

const char* cplex_error_text(CPXCENVptr environment, char* buffer, int code) {
  for (const StatusText& entry : kStatusTexts) {
    if (entry.code == code) return entry.text;
  }
  // The table goes first, so 1268 gets its fixed wording although it is above 1000. An unlisted
  // code of 1000 or less, such as 115, gives the empty string, which callers detect by testing the
  // first character. A text returned in the buffer lasts only until the buffer is used again.
  if (code > 1000 && buffer != nullptr && CPXgeterrorstring(environment, code, buffer) != nullptr) return buffer;
  return "";
}

int TARQ_close_cplex(tarq_sys* system) {
  if (system == nullptr || system->solver_holder == nullptr) return 0;
  SolverHolder& holder = *system->solver_holder;
  if (holder.environment == nullptr) return 0;
  auto environment = static_cast<CPXENVptr>(holder.environment);
  // A null name detaches the log file while the environment it belongs to still exists.
  CPXsetlogfilename(environment, nullptr, nullptr);
  const int code = CPXcloseCPLEX(&environment);
  // A successful close sets the local pointer to null; storing it back makes the next
  // open_solver() open a new environment instead of reusing a dead one.
  holder.environment = environment;
  if (code != 0) return system->message_services->print_mess(system, kMessageSolverCloseFailed, code);
  // The channels belong to the closed environment, so they are dropped with it, but only once
  // closing has succeeded.
  holder.results_channel = nullptr;
  holder.warning_channel = nullptr;
  holder.error_channel = nullptr;
  holder.log_channel = nullptr;
  return 0;
}

void TARQ_find_infeasible_rows_vars(tarq_sys* system) {
  if (system == nullptr || system->solver_holder == nullptr) return;
  SolverHolder& holder = *system->solver_holder;
  auto environment = static_cast<CPXENVptr>(holder.environment);
  auto problem = static_cast<CPXLPptr>(holder.problem);
  if (environment == nullptr || problem == nullptr) return;
  CPXrefineconflictext(environment, problem, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (CPXgetconflictnumgroups(environment, problem) == 0) return;
  CPXclpwrite(environment, problem, system->settings->minimal_infeasible_problem_file.c_str());
  // Sizing must come before the data() pointers are taken below, since a resize can move the
  // storage. The program's full dimensions are the upper limit of what a conflict can contain.
  size_conflict_lists(holder, CPXgetnumrows(environment, problem), CPXgetnumcols(environment, problem));
  int conflict_status = 0;
  CPXgetconflict(environment, problem, &conflict_status, holder.conflict_rows.data(),
                 holder.conflict_row_states.data(), &holder.conflict_row_count, holder.conflict_columns.data(),
                 holder.conflict_column_states.data(), &holder.conflict_column_count);
}

int TARQ_cplex_progress_callback(CPXCALLBACKCONTEXTptr context, CPXLONG context_id, void* handle) {
  if (context_id != CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS) return 0;
  auto* system = static_cast<tarq_sys*>(handle);
  const std::time_t now = std::time(nullptr);
  char time_text[64] = {};
  // ctime_r needs room for at least 26 characters and ends its text with a newline.
  ctime_r(&now, time_text);
  double solution = 0.0;
  double bound = 0.0;
  // A nonzero return makes the solver stop the optimisation, so a failed query ends the solve,
  // while 0 lets it go on.
  if (int code = CPXcallbackgetinfodbl(context, CPXCALLBACKINFO_BEST_SOL, &solution)) return code;
  if (int code = CPXcallbackgetinfodbl(context, CPXCALLBACKINFO_BEST_BND, &bound)) return code;
  system->message_services->print_mess(system, kMessageGlobalProgress, solution, bound, time_text);
  return 0;
}
