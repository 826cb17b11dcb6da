#include "run/solve_call.h"

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_output.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"
#include "lp/solver/lp_column_form.h"
#include "records/objective.h"

namespace {

constexpr std::size_t kStatusTextSize = 1024;
constexpr double kReportedPenaltyFloor = 1e-4;

bool known_solver_kind(int kind) { return kind == 4 || kind == 5 || kind == 6; }

bool has_solution(const LpProblemData& problem) {
  return problem.solution.size() >= static_cast<std::size_t>(problem.column_count) &&
         problem.duals.size() >= static_cast<std::size_t>(problem.row_count);
}

SolutionWriter& solution_writer() {
  static SolutionWriter writer = nullptr;
  return writer;
}

// The results layer writes the solution into the objects, accounts it and
// reports each scenario's summary with its largest production unbalance;
// without it the solution only goes to the catalogue.
void write_back(tarq_sys* system, const LpProblemData& problem) {
  if (const SolutionWriter writer = solution_writer()) {
    writer(system, problem.solution.data(), problem.duals.data());
  } else {
    lp_catalogue_store_solution(system, problem.solution.data(), problem.duals.data());
  }
  const double universal = system->average_objective->component_values[TARQ_objective_component_index(
      "safe_mode_universal_penalty")];
  if (universal > kReportedPenaltyFloor) TARQ_mess_print_mess(system, kMessageSumSafeModePenalties, universal);
}

}  // namespace

void TARQ_set_solution_writer(SolutionWriter writer) { solution_writer() = writer; }

const char* TARQ_solver_time_stamp(char (&buffer)[32]) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local) == 0) buffer[0] = '\0';
  return buffer;
}

int TARQ_call_solver(tarq_sys* system, int iteration) {
  if (system->call_solver == nullptr || !known_solver_kind(system->solver_kind)) return 5;
  // Every kind starts without the conflict of an earlier solve.
  TARQ_reset_solver_conflict(system);
  if (system->lp_matrix == nullptr) system->lp_matrix = std::make_unique<LpMatrix>();
  LpProblemData& problem = *system->lp_problem;
  TARQ_build_lp_problem(problem, "Hydro system", *system->lp_matrix, *system->lp_index);
  if (problem.has_mip) {
    TARQ_mess_print_mess(system, kMessageActiveProblemHasMip);
    TARQ_mess_flush(system);
  }
  TARQ_claim_solver_log(system);
  std::vector<char> status_text(kStatusTextSize, '\0');
  char stamp[32];
  TARQ_mess_print_mess(system, kMessageSolverLicenseOpened, TARQ_solver_time_stamp(stamp));
  const int status = system->call_solver(system, iteration, status_text.data(), problem.has_mip);
  TARQ_mess_print_mess(system, kMessageSolverLicenseClosed, TARQ_solver_time_stamp(stamp));
  system->average_objective->solver_status =
      std::string(status_text.data(), strnlen(status_text.data(), kStatusTextSize));
  // A call that asked for a retry ended without a solution: what its vectors
  // hold is not a solution of this program and is not written back.
  const bool retry_requested = system->settings->solve_again != 0;
  if (status <= 3 && !retry_requested && has_solution(problem)) write_back(system, problem);
  TARQ_report_infeasibility(system);
  return status;
}
