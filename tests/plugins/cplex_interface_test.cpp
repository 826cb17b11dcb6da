// The solver plug-in loaded with dlopen: exports, set-up from the settings,
// LP and MIP solves with their retries, write-back, iteration control,
// files, conflict lists, closing and status texts.
#include <cstdio>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/plugins/conflict_check.h"
#include "tests/plugins/hard_mip.h"
#include "tests/plugins/plugin_fixture.h"

namespace tarq_test {
namespace {

using ::testing::ElementsAre;


// max 3x + 2y s.t. x + y <= 4, x + 3y <= 7, x <= 3: x = 3, y = 1, duals (2, 0)
SmallLp two_row_lp() { return {CPX_MAX, {3, 2}, {0, 0}, {3, CPX_INFBOUND}, {{1, 1}, {1, 3}}, "LL", {4, 7}}; }

// max 5a + 4b + 3c s.t. 2a + 3b + c <= 5 over binaries: 9 at (1, 1, 0)
SmallLp knapsack() {
  // Of the other pairs, a and c give 8 with weight 3, and b and c give 7 with weight 4; all three
  // together weigh 6 and do not fit.
  SmallLp p{CPX_MAX, {5, 4, 3}, {0, 0, 0}, {1, 1, 1}, {{2, 3, 1}}, "L", {5}};
  p.ctype = "BBB";
  return p;
}

// x + y <= 1 with x >= 2, and a row that does not take part
SmallLp infeasible_lp() { return {CPX_MIN, {1, 1}, {2, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, -1}, {1, 1}}, "LL", {5, 1}}; }

// Returns what the command prints to standard output. The pointer's deleter runs pclose on
// leaving, and if popen fails the loop is skipped and the result is empty.
std::string shell_output(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof(buffer), pipe.get())) out += buffer;
  return out;
}

TEST(PluginExports, OnlyTheFourEntryPointsAreExported) {
  const std::string defined = shell_output("nm -D --defined-only " TARQ_CPLEX_PLUGIN);
  std::vector<std::string> strong;
  size_t start = 0;
  while (start < defined.size()) {
    const size_t end = defined.find('\n', start);
    const std::string line = defined.substr(start, end - start);
    // Without a final newline, end is npos: substr then takes the rest of the text, and start
    // moves to the end so that the loop stops.
    start = end == std::string::npos ? defined.size() : end + 1;
    // With 16 address digits and a space in front, the type letter of an nm line is at index 17
    // and the name begins at 19. T marks a global function in the text section; weak symbols have
    // another letter and are not collected.
    if (line.size() > 19 && line[17] == 'T') strong.push_back(line.substr(19));
    // These two checks run for every line, weak and data symbols included, so solver and layer
    // names may not leak out under any type.
    EXPECT_EQ(line.find("CPX"), std::string::npos) << line;
    EXPECT_EQ(line.find("cpx_layer"), std::string::npos) << line;
  }
  // ElementsAre compares in order. Sorting by character code puts the capital TARQ names before
  // cplex_error_text.
  std::sort(strong.begin(), strong.end());
  EXPECT_THAT(strong, ElementsAre("TARQ_call_cplex", "TARQ_close_cplex", "TARQ_find_infeasible_rows_vars",
                                  "cplex_error_text"));
  // grep -c prints 0 when nothing matches, so the plug-in must not list a libtarq library among
  // its dynamic entries.
  EXPECT_EQ(shell_output("readelf -d " TARQ_CPLEX_PLUGIN " | grep -c libtarq"), "0\n");
}

TEST_F(PluginTest, LpSolutionAndDualsAreWrittenBack) {
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  const LpProblemData& d = *sys->lp_problem;
  // 3 * 3 + 2 * 1 = 11.
  EXPECT_NEAR(d.objective_value, 11, 1e-9);
  EXPECT_NEAR(d.solution[0], 3, 1e-9);
  EXPECT_NEAR(d.solution[1], 1, 1e-9);
  // Row 2 holds 3 + 3 * 1 = 6 of 7 and is slack, so its dual is 0. y lies between its bounds, so
  // its cost 2 must be paid by row 1 alone, which gives the dual 2.
  EXPECT_NEAR(d.duals[0], 2, 1e-9);
  EXPECT_NEAR(d.duals[1], 0, 1e-9);
  EXPECT_EQ(status_text, "Optimal solution is available");
  // The exact list also proves that no warning 3336 and no error 1420 was printed in a plain run.
  EXPECT_THAT(numbers(), ElementsAre(1013, 1016, 1018));
  EXPECT_EQ(find(1013)->text, "LP/MIP-model size: 2 variables. 2 constraints. 4 elements. 0 binaries\n");
  EXPECT_EQ(find(1018)->text, "CPLEX message. Code 1. Optimal solution is available\n");
  EXPECT_EQ(sys->lp_problem->solver_status, 0);
  // The problem does not outlive the call, whereas the environment stays open for the next one
  // until close.
  EXPECT_EQ(sys->solver_holder->problem, nullptr);
  EXPECT_EQ(sys->solver_holder->conflict_row_count, 0);
}

TEST_F(PluginTest, MipSolutionWithAndWithoutDuals) {
  fill(knapsack());
  EXPECT_EQ(solve(), 0);
  EXPECT_NEAR(sys->lp_problem->objective_value, 9, 1e-9);
  EXPECT_NEAR(sys->lp_problem->solution[1], 1, 1e-9);
  // -99 is the mark of an entry the call did not write: without get_duals_from_mip a MIP leaves
  // the duals alone.
  EXPECT_EQ(sys->lp_problem->duals[0], -99.0);
  EXPECT_EQ(find(1013)->text, "LP/MIP-model size: 3 variables. 1 constraints. 3 elements. 3 binaries\n");
  EXPECT_NE(find(3049), nullptr);
  EXPECT_NE(find(3048), nullptr);
  EXPECT_NE(find(1048), nullptr);
  // Both texts are accepted, since the solver may end with status 101 or, when it stops within the
  // gap, with 102.
  EXPECT_TRUE(status_text == "Optimal integer solution found" || status_text == "Optimal within tolerances");

  // The fixed MIP gives the dual of the capacity row: 5a + 4b with a, b fixed
  // at 1 and c at 0 leaves the row slack, so its dual is 0.
  settings().get_duals_from_mip = 1;
  fill(knapsack());
  recorded_messages().clear();
  EXPECT_EQ(solve(), 0);
  EXPECT_NEAR(sys->lp_problem->objective_value, 9, 1e-9);
  EXPECT_NEAR(sys->lp_problem->duals[0], 0, 1e-9);
  // The last solve is now the LP with the integers fixed, so the text is that of LP status 1 and
  // no longer one of the integer texts.
  EXPECT_EQ(status_text, "Optimal solution is available");
}

TEST_F(PluginTest, SolverLogNameTerminalTermAndTer) {
  fill(two_row_lp());
  // The names "terminal" and "term" are words for the screen, not files, so the log must show up
  // in the captured output and no file of that name may appear.
  settings().solver_log_name = "terminal";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(solve(), 0);
  std::string screen = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(screen.find("Solution value = 11.000000"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("terminal"));
  // The environment survives the call, so parameters set by the plug-in can still be read from it
  // here and in the other tests.
  int scrind = 0;
  ASSERT_EQ(CPXgetintparam(environment(), CPX_PARAM_SCRIND, &scrind), 0);
  EXPECT_EQ(scrind, 1);

  settings().solver_log_name = "term";
  fill(two_row_lp());
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(solve(), 0);
  screen = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(screen.find("Solution value = 11.000000"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("term"));

  // "ter" is no such word and is taken as a file name. The same environment had its screen output
  // on from the two runs before, so the 0 read below shows that the plug-in switches it off again.
  settings().solver_log_name = "ter";
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  ASSERT_EQ(CPXgetintparam(environment(), CPX_PARAM_SCRIND, &scrind), 0);
  EXPECT_EQ(scrind, 0);
  ASSERT_TRUE(std::filesystem::exists("ter"));
  // The log is read after the close, when the plug-in has finished with it.
  close(sys.get());
  const std::string log = read_file("ter");
  EXPECT_NE(log.find("\nOptimal solution is available\nSolution value = 11.000000\n\nSimplex iterations = "),
            std::string::npos);
}

TEST_F(PluginTest, AbsoluteGapAloneSetsTheRelativeGapToZero) {
  settings().mipgap_abs = 2.5;
  // A negative gap means that none is given. With only the absolute gap set, the relative one goes
  // to 0, so that a default relative gap cannot end the search before the absolute one is met.
  settings().mipgap_rel = -1;
  fill(knapsack());
  EXPECT_EQ(solve(), 0);
  // The starting values of -1 cannot be mistaken for the expected 0 and 2.5.
  double rel = -1, abs_gap = -1;
  ASSERT_EQ(CPXgetdblparam(environment(), CPX_PARAM_EPGAP, &rel), 0);
  ASSERT_EQ(CPXgetdblparam(environment(), CPX_PARAM_EPAGAP, &abs_gap), 0);
  EXPECT_EQ(rel, 0.0);
  EXPECT_EQ(abs_gap, 2.5);

  // Once a relative gap is given, it is passed on as it is, although the absolute gap is still
  // set.
  settings().mipgap_rel = 0.01;
  fill(knapsack());
  EXPECT_EQ(solve(), 0);
  ASSERT_EQ(CPXgetdblparam(environment(), CPX_PARAM_EPGAP, &rel), 0);
  EXPECT_EQ(rel, 0.01);
}

TEST_F(PluginTest, StatusFourRetriesOnceWithStrongerScalingThenFails) {
  settings().scalecount = 0;
  // The forced status holds for one solve, which is why it is set again before the second call
  // below.
  force_next_status(CPX_STAT_INForUNBD);
  fill(two_row_lp());
  // The call answers 0 although nothing was solved to an accepted end: solve_again = 1 asks the
  // caller for another run, scalecount has gone from 0 to 1, and the solution still holds its -99
  // mark.
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(status_text, "Optimal solution is available");
  EXPECT_EQ(settings().solve_again, 1);
  EXPECT_EQ(settings().finished, 0);
  EXPECT_EQ(settings().scalecount, 1);
  EXPECT_EQ(sys->lp_problem->solution[0], -99.0);
  EXPECT_EQ(find(1420), nullptr);

  // Only solve_again is reset. scalecount stays at 1, so the stronger scaling has been used
  // already and the same status now ends in failure with result 5.
  settings().solve_again = 0;
  fill(two_row_lp());
  force_next_status(CPX_STAT_INForUNBD);
  recorded_messages().clear();
  EXPECT_EQ(solve(), 5);
  const std::string reason = "Model has been proved either infeasible or unbounded";
  EXPECT_EQ(status_text, reason);
  EXPECT_EQ(settings().solve_again, 0);
  EXPECT_EQ(settings().scalecount, 1);
  ASSERT_NE(find(1018), nullptr);
  EXPECT_EQ(find(1018)->text, "CPLEX message. Code 4. " + reason + "\n");
  ASSERT_NE(find(1420), nullptr);
  // A real error is not pending; OptimalWithInfeasibilitiesAfterUnscalingIsAWarning shows the
  // pending counterpart.
  EXPECT_FALSE(find(1420)->pending);
  EXPECT_EQ(find(1420)->text, "CPLEX error. Code 4. " + reason + "\n");
}

// A program holding a number the solver cannot take ends the call with the
// layer's error and its text, which names the place; the process goes on.
TEST_F(PluginTest, ProgramWithAnUnfitNumberEndsWithTheLayersErrorNamingThePlace) {
  struct Case {
    double cost;
    const char* number;
  };
  // 1e25 is finite but still refused, so a test for infinity and NaN alone would not be enough.
  const Case cases[] = {{std::nan(""), "nan"}, {1e25, "1e+25"}, {HUGE_VAL, "inf"}, {-HUGE_VAL, "-inf"}};
  for (const Case& c : cases) {
    SmallLp p = two_row_lp();
    // Index 0 appears in the text as x1: names given to the user count from 1.
    p.obj[0] = c.cost;
    fill(p);
    recorded_messages().clear();
    EXPECT_EQ(solve(), 5) << c.number;
    const std::string text =
        std::string("Solver layer error 1218: Column x1 has the objective coefficient ") + c.number + ".";
    EXPECT_EQ(status_text, text);
    ASSERT_NE(find(1420), nullptr) << c.number;
    EXPECT_EQ(find(1420)->text, "CPLEX error. Code 1218. " + text + "\n");
  }
  // The environment stays fit for the next sound program.
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
}

TEST_F(PluginTest, TimeLimitStatusRetriesLikeStatusFour) {
  force_next_status(CPX_STAT_ABORT_TIME_LIM);
  // Status 11 with no scalecount set by the test: the call answers 0, asks for another run and
  // raises the scaling to 1, as for status 4.
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(settings().solve_again, 1);
  EXPECT_EQ(settings().scalecount, 1);
}

TEST_F(PluginTest, FullIterAndMaxIterSteerTheRun) {
  // The run goes through two phases. Iterations 1 and 2 change nothing; iteration 3 equals
  // full_iter and switches plant_code to 2, leaving 5 - 3 = 2 iterations in max_iter and starting
  // the count again at 0. The second phase then finishes at iteration 2.
  settings().full_iter = 3;
  settings().max_iter = 5;
  settings().plant_code = 0;
  // Set to a value other than 0 so that the reset at the end of the first phase can be seen.
  sys->current_iteration = 3;
  for (int iteration : {1, 2}) {
    fill(two_row_lp());
    EXPECT_EQ(solve(iteration), 0);
    EXPECT_EQ(settings().plant_code, 0);
    EXPECT_EQ(settings().finished, 0);
  }
  fill(two_row_lp());
  EXPECT_EQ(solve(3), 0);
  EXPECT_EQ(settings().plant_code, 2);
  EXPECT_EQ(settings().max_iter, 2);
  EXPECT_EQ(sys->current_iteration, 0);
  EXPECT_EQ(settings().finished, 0);
  // The iteration number starts again at 1, as the caller would count after the reset; finished
  // must wait for iteration 2, the new max_iter.
  fill(two_row_lp());
  EXPECT_EQ(solve(1), 0);
  EXPECT_EQ(settings().finished, 0);
  fill(two_row_lp());
  EXPECT_EQ(solve(2), 0);
  EXPECT_EQ(settings().finished, 1);
  EXPECT_EQ(settings().max_iter, 2);
}

TEST_F(PluginTest, AlgorithmWords) {
  const std::vector<std::string> known = {"DUAL",    "PRIMAL",     "BAROPT",    "BARRIER",
                                          "HYBBAROPT", "NETDUAL", "NETPRIMAL", "CONCURRENT"};
  for (const std::string& word : known) {
    SCOPED_TRACE(word);
    settings().solver_algorithm = word;
    fill(two_row_lp());
    recorded_messages().clear();
    EXPECT_EQ(solve(), 0);
    // The tolerance is wider than elsewhere because the words include barrier methods, which
    // approach the optimum from the inside.
    EXPECT_NEAR(sys->lp_problem->objective_value, 11, 1e-6);
    EXPECT_EQ(find(1236), nullptr);
  }
  // This reads what the last word of the list left in the environment, so CONCURRENT must stay
  // last.
  int method = 0;
  ASSERT_EQ(CPXgetintparam(environment(), CPX_PARAM_LPMETHOD, &method), 0);
  EXPECT_EQ(method, CPX_ALG_CONCURRENT);
  // The words are compared with their case: the lower-case form of a known word is unknown, brings
  // message 1236 and is solved by the default method.
  settings().solver_algorithm = "dual";
  fill(two_row_lp());
  recorded_messages().clear();
  EXPECT_EQ(solve(), 0);
  ASSERT_NE(find(1236), nullptr);
  EXPECT_EQ(find(1236)->text, "Unknown LP solver algorithm dual specified, using default method instead.\n");
  EXPECT_NEAR(sys->lp_problem->objective_value, 11, 1e-9);
}

TEST_F(PluginTest, FileNamesActOnceAndTheModelFileIsListed) {
  settings().model_file_name = "model.lp";
  settings().output_basis_name = "out.bas";
  settings().solver_log_name = "solver.log";
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  // A used name is emptied, so that the next solve does not write the same file again; a caller
  // who wants another file must set the name anew.
  EXPECT_EQ(settings().model_file_name, "");
  EXPECT_EQ(settings().output_basis_name, "");
  EXPECT_THAT(sys->lp_catalogue.model_files, ElementsAre("model.lp"));
  EXPECT_NE(read_file("model.lp").find(" C1: x1 + x2 <= 4\n"), std::string::npos);
  EXPECT_NE(read_file("out.bas").find("x1"), std::string::npos);

  // The second solve starts from the basis the first one wrote. Since model_file_name is empty by
  // now, the catalogue must still hold its single entry afterwards.
  settings().input_basis_name = "out.bas";
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(settings().input_basis_name, "");
  EXPECT_NEAR(sys->lp_problem->objective_value, 11, 1e-9);
  EXPECT_THAT(sys->lp_catalogue.model_files, ElementsAre("model.lp"));
  close(sys.get());
  const std::string log = read_file("solver.log");
  EXPECT_NE(log.find("\n\nOpt. basis stored in : out.bas\n\n"), std::string::npos);
  EXPECT_NE(log.find("\n\nOpt. basis read from : out.bas\n\n"), std::string::npos);
}

TEST_F(PluginTest, RefusedStartBasisIsAWarningAndTheSolveKeepsItsStatus) {
  settings().use_heuristic_basis = 1;
  fill(two_row_lp());
  sys->lp_problem->column_basis = {2, 7};  // 7 is no basis state
  // A start basis only helps the solver along, so its refusal costs a warning 3336 and the program
  // is solved without it: result 0, no 1420.
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(status_text, "Optimal solution is available");
  EXPECT_NEAR(sys->lp_problem->objective_value, 11, 1e-9);
  ASSERT_NE(find(3336), nullptr);
  EXPECT_EQ(find(3336)->text,
            "Heuristic start basis refused by CPLEX, code 1215: Solver layer error 1215: Basis does not match the "
            "problem.\n");
  EXPECT_EQ(find(1420), nullptr);

  settings().input_basis_name = "missing.bas";
  fill(two_row_lp());
  recorded_messages().clear();
  EXPECT_EQ(solve(), 0);
  // The name is emptied even though the file could not be read; otherwise each later call would
  // try the missing file again.
  EXPECT_EQ(settings().input_basis_name, "");
  EXPECT_EQ(find(1420), nullptr);
}

// "Optimal with infeasibilities after unscaling" is a result the run
// accepts: the call answers a warning (3), with 1420 made pending and given
// the warning's kind (the message writer then prints it as a WARNING), and
// the solution is written back.
TEST_F(PluginTest, OptimalWithInfeasibilitiesAfterUnscalingIsAWarning) {
  force_next_status(CPX_STAT_OPTIMAL_INFEAS);
  fill(two_row_lp());
  EXPECT_EQ(solve(), 3);
  ASSERT_NE(find(1420), nullptr);
  EXPECT_TRUE(find(1420)->pending);
  // The 5 in this text is the solver's status, not the result of the call, which is 3.
  EXPECT_EQ(find(1420)->text, "CPLEX error. Code 5. " + status_text + "\n");
  EXPECT_NE(sys->lp_problem->solution[0], -99.0) << "the solution was not written back";
}

TEST_F(PluginTest, InfeasibleLpReportsThreeAndFillsTheConflict) {
  settings().full_iter = 1;
  // With both limits at 1 this is an iteration at which a successful solve could switch the phase
  // or finish. After a failure, plant_code and finished must both stay 0.
  settings().max_iter = 1;
  fill(infeasible_lp());
  EXPECT_EQ(solve(1), 5);
  EXPECT_EQ(status_text, "Model has been proved infeasible");
  ASSERT_NE(find(1018), nullptr);
  EXPECT_EQ(find(1018)->text, "CPLEX message. Code 3. Model has been proved infeasible\n");
  ASSERT_NE(find(1420), nullptr);
  EXPECT_EQ(find(1420)->text, "CPLEX error. Code 3. Model has been proved infeasible\n");
  EXPECT_EQ(settings().plant_code, 0);
  EXPECT_EQ(settings().finished, 0);
  const SolverHolder& h = *sys->solver_holder;
  // Indexes count from 0, so row 1 is the one named C2 in the file. x >= 2 and y >= 0 give x + y
  // >= 2 against the limit of 1, hence one row and the lower bounds of both columns.
  ASSERT_EQ(h.conflict_row_count, 1);
  EXPECT_EQ(h.conflict_rows[0], 1);
  ASSERT_EQ(h.conflict_column_count, 2);
  EXPECT_EQ(h.conflict_columns[0], 0);
  EXPECT_EQ(h.conflict_columns[1], 1);
  // Row C1 and the costs are left out. The bound x2 >= 0 takes part but is not printed, because 0
  // is the default lower bound in the LP format.
  EXPECT_EQ(read_file("minimal_infeasible_problem.lp"),
            "\\Problem name: Hydro system\n\nMinimize\n obj:\nSubject To\n C2: x1 + x2 <= 1\nBounds\n x1 >= 2\nEnd\n");
}

// The program whose re-solve after the dual simplex aborted the process in
// CLP's barrier: with default settings the call ends infeasible (result 5)
// with an irreducible conflict.
TEST_F(PluginTest, FreeColumnInfeasibleLpEndsWithFiveAndItsConflict) {
  const SmallLp p = free_column_infeasible_lp();
  fill(p);
  EXPECT_EQ(solve(), 5);
  EXPECT_EQ(status_text, "Model has been proved infeasible");
  ASSERT_NE(find(1018), nullptr);
  EXPECT_EQ(find(1018)->text, "CPLEX message. Code 3. Model has been proved infeasible\n");
  EXPECT_EQ(find(3336), nullptr);
  const SolverHolder& h = *sys->solver_holder;
  ASSERT_GT(h.conflict_row_count + h.conflict_column_count, 0);
  Conflict conflict;
  // The lists may be longer than the conflict; only the entries up to the count belong to it.
  conflict.rows.assign(h.conflict_rows.begin(), h.conflict_rows.begin() + h.conflict_row_count);
  conflict.columns.assign(h.conflict_columns.begin(), h.conflict_columns.begin() + h.conflict_column_count);
  conflict.column_states.assign(h.conflict_column_states.begin(),
                                h.conflict_column_states.begin() + h.conflict_column_count);
  int status = 0;
  // The check uses an environment of its own, so that no parameter the plug-in has set can
  // influence it.
  CPXENVptr env = CPXopenCPLEX(&status);
  expect_irreducible_infeasible(env, p, conflict);
  CPXcloseCPLEX(&env);
}

// min x s.t. x >= 0.05 under a feasibility tolerance of 0.1: the solver's
// duals do not match its point, and the answer is no success.
TEST_F(PluginTest, UnprovenAnswerIsNumericalDifficultiesWithTheFailedCondition) {
  // The tolerance is larger than the right-hand side: even x = 0, which misses the row by 0.05,
  // counts as feasible under 0.1.
  const SmallLp p{CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {0.05}};
  settings().cplex_double_params =
      std::make_unique<XY>(std::vector<double>{CPX_PARAM_EPRHS}, std::vector<double>{0.1}, -1, -1);
  fill(p);
  EXPECT_EQ(solve(), 5);
  EXPECT_EQ(status_text, "Solution is available, but not proved optimal, due to numeric difficulties during optimization ");
  ASSERT_NE(find(3336), nullptr);
  EXPECT_EQ(find(3336)->text, "The solver's answer failed its check of equal primal and dual objectives\n");
  ASSERT_NE(find(1420), nullptr);
  // Not pending and result 5: an unproven answer is a failure, unlike the accepted status 5, which
  // is a warning.
  EXPECT_FALSE(find(1420)->pending);

  // The checks switched off by parameter 9902: the solver's answer stands.
  settings().cplex_int_params =
      std::make_unique<XY>(std::vector<double>{TARQ_LAYER_PARAM_CHECK_ANSWERS}, std::vector<double>{0}, -1, -1);
  // The same program under the same loose tolerance, so the difference in outcome comes from the
  // switched-off check alone.
  fill(p);
  recorded_messages().clear();
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(status_text, "Optimal solution is available");
  EXPECT_EQ(find(3336), nullptr);
}

TEST_F(PluginTest, TestHookCannotBeSetFromModelInput) {
  // If the id were let through, the value 4 would act as a forced status 4 and set solve_again to
  // 1. The refusal is a mere warning and the solve goes on normally.
  settings().cplex_int_params = std::make_unique<XY>(std::vector<double>{9901}, std::vector<double>{4}, -1, -1);
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(status_text, "Optimal solution is available");
  ASSERT_NE(find(3336), nullptr);
  EXPECT_EQ(find(3336)->text, "Unable to set integer parameter with id 9901 and value 4 in CPLEX\n");
  EXPECT_EQ(settings().solve_again, 0);
}

TEST_F(PluginTest, BasisFileNotWrittenIsAWarningAndLeavesNoCode) {
  settings().output_basis_name = "no/such/folder/out.bas";
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  ASSERT_NE(find(3336), nullptr);
  EXPECT_EQ(find(3336)->text,
            "Unable to write basis file no/such/folder/out.bas in CPLEX, code 1208: Solver layer error 1208: Unable "
            "to open file.\n");
  // The write error must not stay in solver_status: OpeningFailureReportsTheCode shows that a code
  // found there can make a call fail.
  EXPECT_EQ(sys->lp_problem->solver_status, 0);
  // Emptied after a failed write as well, so each part below sets the name again.
  EXPECT_EQ(settings().output_basis_name, "");
  EXPECT_EQ(status_text, "Optimal solution is available");

  // A MIP solved without duals has no basis: said so, no file.
  settings().output_basis_name = "out.bas";
  fill(knapsack());
  recorded_messages().clear();
  EXPECT_EQ(solve(), 0);
  ASSERT_NE(find(3336), nullptr);
  EXPECT_EQ(find(3336)->text,
            "Unable to write basis file out.bas in CPLEX, code 1217: Solver layer error 1217: No basis exists to "
            "write.\n");
  EXPECT_FALSE(std::filesystem::exists("out.bas"));
  EXPECT_EQ(sys->lp_problem->solver_status, 0);

  // With duals, the basis of the fixed LP is written (every column fixed,
  // the slack basic: nothing but the frame).
  settings().output_basis_name = "out.bas";
  settings().get_duals_from_mip = 1;
  fill(knapsack());
  recorded_messages().clear();
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(find(3336), nullptr);
  // rfind with position 0 finds the word only at the very start, so this tests for a prefix.
  EXPECT_EQ(read_file("out.bas").rfind("NAME", 0), 0u);
  EXPECT_NE(read_file("out.bas").find("ENDATA"), std::string::npos);
}

TEST_F(PluginTest, ConflictListsTooShortForTheProgramAreSizedFirst) {
  fill(infeasible_lp());
  SolverHolder& h = *sys->solver_holder;
  // Emptied after fill, so the call itself must bring the lists to the size of the program, 2 rows
  // and 2 columns, before the conflict is fetched into them. Hence the size of at least 2 below
  // although one row takes part.
  h.conflict_rows.clear();
  h.conflict_row_states.clear();
  h.conflict_columns.clear();
  h.conflict_column_states.clear();
  EXPECT_EQ(solve(), 5);
  ASSERT_EQ(h.conflict_row_count, 1);
  ASSERT_GE(h.conflict_rows.size(), 2u);
  ASSERT_GE(h.conflict_columns.size(), 2u);
  EXPECT_EQ(h.conflict_rows[0], 1);
}

TEST_F(PluginTest, FeasibleProgramLeavesTheConflictListsAsTheyWere) {
  fill(two_row_lp());
  SolverHolder& h = *sys->solver_holder;
  // The sevens are a mark. After a feasible solve only the count says that there is no conflict;
  // entries beyond the count may be old and must not be read.
  h.conflict_rows = {7, 7};
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(h.conflict_row_count, 0);
  EXPECT_THAT(h.conflict_rows, ElementsAre(7, 7));
  EXPECT_FALSE(std::filesystem::exists("minimal_infeasible_problem.lp"));
}

TEST_F(PluginTest, MipTimeLimitWithAndWithoutContinueIfFeasible) {
  // The solver really finds the optimum; only its status is replaced by 107. That is why the value
  // 9 can be expected when the solution is accepted.
  force_next_status(CPXMIP_TIME_LIM_FEAS);
  settings().cont_if_feas = 1;
  fill(knapsack());
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(status_text, "Time limit exceeded, integer solution exists");
  EXPECT_NEAR(sys->lp_problem->objective_value, 9, 1e-9);
  ASSERT_NE(find(1018), nullptr);
  EXPECT_EQ(find(1018)->text, "CPLEX message. Code 107. Time limit exceeded, integer solution exists\n");
  EXPECT_NE(find(1219), nullptr);
  EXPECT_EQ(find(1420), nullptr);

  settings().cont_if_feas = 0;
  fill(knapsack());
  force_next_status(CPXMIP_TIME_LIM_FEAS);
  recorded_messages().clear();
  // The result is 0 here too, but nothing was written back and neither 1018 nor 1219 was printed.
  // A caller cannot tell from the result alone that a solution is there.
  EXPECT_EQ(solve(), 0);
  EXPECT_EQ(status_text, "Time limit exceeded, integer solution exists");
  EXPECT_EQ(sys->lp_problem->solution[0], -99.0);
  EXPECT_EQ(find(1018), nullptr);
  EXPECT_EQ(find(1219), nullptr);
}

TEST_F(PluginTest, FailedCopyEndsTheCallWithoutTouchingAProblem) {
  SmallLp bad = two_row_lp();
  // X is no row sense, so the layer refuses the copy with 1203.
  bad.sense = "LX";
  fill(bad);
  EXPECT_EQ(solve(), 5);
  EXPECT_EQ(status_text, "Solver layer error 1203: Invalid argument.");
  ASSERT_NE(find(1420), nullptr);
  EXPECT_EQ(find(1420)->text, "CPLEX error. Code 1203. Solver layer error 1203: Invalid argument.\n");
  // A null handle here means that no half-filled problem is left behind, and the missing 1016
  // below shows that the call stopped before the point a normal run reaches.
  EXPECT_EQ(sys->solver_holder->problem, nullptr);
  EXPECT_EQ(find(1016), nullptr);

  // Arrays shorter than their counts are refused before the solver reads them.
  fill(two_row_lp());
  // Two columns but one count: the lengths must be compared with the program's size, or the solver
  // would read past the end.
  sys->lp_problem->column_counts.resize(1);
  recorded_messages().clear();
  EXPECT_EQ(solve(), 5);
  EXPECT_EQ(status_text, "Solver layer error 1203: Invalid argument.");
}

TEST_F(PluginTest, OpeningFailureReportsTheCode) {
  sys->lp_problem->solver_status = TARQ_LAYER_ERR_NO_ENVIRONMENT;
  fill(two_row_lp());
  // What counts is the code in place when the call starts, so it is set after fill as well.
  sys->lp_problem->solver_status = TARQ_LAYER_ERR_NO_ENVIRONMENT;
  // A failed opening returns the layer's own code, here 1201, and not the 5 of a failed solve.
  EXPECT_EQ(solve(), TARQ_LAYER_ERR_NO_ENVIRONMENT);
  EXPECT_THAT(numbers(), ElementsAre(1421, 1420));
  EXPECT_EQ(find(1420)->text, "CPLEX error. Code 1201. Solver layer error 1201: No environment exists.\n");
  EXPECT_EQ(sys->solver_holder->environment, nullptr);
}

TEST_F(PluginTest, UserParametersAndTheirRefusals) {
  // Ids and values arrive as doubles and are cut, not rounded: 4242.7 becomes 4242 and 3.9 becomes
  // 3.
  settings().cplex_int_params = std::make_unique<XY>(std::vector<double>{1020, 4242.7},
                                                     std::vector<double>{500000, 3.9}, -1, -1);
  settings().cplex_double_params = std::make_unique<XY>(std::vector<double>{2009, 77}, std::vector<double>{0.5, 1.25},
                                                        -1, -1);
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  std::vector<std::string> refusals;
  for (const RecordedMessage& m : recorded_messages()) {
    if (m.number == 3336) refusals.push_back(m.text);
  }
  // Integer parameters are applied before double ones. The accepted ids 1020 and 2009 give no
  // message, and a refused id does not stop the solve or the parameters after it.
  EXPECT_THAT(refusals, ElementsAre("Unable to set integer parameter with id 4242 and value 3 in CPLEX\n",
                                    "Unable to set double parameter with id 77 and value 1.250000 in CPLEX\n"));
  int limit = 0;
  // Reading 500000 back shows that id 1020 reached the solver and was not just passed over in
  // silence.
  ASSERT_EQ(CPXgetintparam(environment(), CPX_PARAM_ITLIM, &limit), 0);
  EXPECT_EQ(limit, 500000);
}

TEST_F(PluginTest, TerminateFlagIsTheSystemsAbortFlag) {
  // The flag is up before the call, so the solver finds the request at its first look; the outcome
  // is a failure with status text 13, trailing space included.
  sys->solver_abort = 1;
  fill(two_row_lp());
  EXPECT_EQ(solve(), 5);
  EXPECT_EQ(status_text, "Stopped due to a request from the user ");
}

// The time limit leaves the search room after the root and its rounding
// trials even in the sanitizer build on a loaded machine: with 0.5 s the
// root alone used it up there, and the search never reported.
TEST_F(PluginTest, ProgressCallbackPrintsFromTheCallingThread) {
  sys->mip_progress_log = true;
  settings().timelimit = 3.0;
  settings().max_num_threads = 2;
  fill(market_split(4, 30, 11));
  // The result is not checked, since the search may end at the time limit or before; the test is
  // about the progress message alone.
  solve();
  const RecordedMessage* progress = find(3056);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->text.rfind("Global progress callback:\n  Solution: ", 0), 0u);
  EXPECT_NE(progress->text.find("\n  Time: "), std::string::npos);
}

TEST_F(PluginTest, CloseWhenNeverOpenedPrintsNothing) {
  // Three ways of having nothing to close: a holder without an environment, no holder, and no
  // system at all. Each answers 0.
  EXPECT_EQ(close(sys.get()), 0);
  EXPECT_TRUE(recorded_messages().empty());
  sys->solver_holder.reset();
  EXPECT_EQ(close(sys.get()), 0);
  EXPECT_EQ(close(nullptr), 0);
}

TEST_F(PluginTest, CloseReleasesTheEnvironmentAndACallOpensANewOne) {
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  ASSERT_NE(sys->solver_holder->environment, nullptr);
  EXPECT_EQ(close(sys.get()), 0);
  // The pointer must be cleared along with the release, because a null environment is what lets
  // the next call open a new one.
  EXPECT_EQ(sys->solver_holder->environment, nullptr);
  fill(two_row_lp());
  EXPECT_EQ(solve(), 0);
  EXPECT_NE(sys->solver_holder->environment, nullptr);
}

TEST_F(PluginTest, StatusTexts) {
  char buffer[CPXMESSAGEBUFSIZE] = {};
  struct Row {
    int code;
    const char* text;
  };
  // The trailing spaces belong to the texts and are compared. Codes without a text, such as 1000,
  // 1999 and 0, must give an empty string, not a null pointer.
  const Row rows[] = {
      {1, "Optimal solution is available"},
      {2, "Model has an Unbounded ray "},
      {3, "Model has been proved infeasible"},
      {4, "Model has been proved either infeasible or unbounded"},
      {5, "Optimal solution is available, but with infeasibilities after unscaling "},
      {6, "Solution is available, but not proved optimal, due to numeric difficulties during optimization "},
      {10, "Stopped due to limit on number of iterations "},
      {11, "Stopped due to a time limit. Changing the MIP gap may solve the problem."},
      {12, "Stopped due to an objective limit "},
      {13, "Stopped due to a request from the user "},
      {101, "Optimal integer solution found"},
      {102, "Optimal within tolerances"},
      {103, "Integer infeasible"},
      {104, "Limit on the number of integer solutions reached, integer solution exists"},
      {105, "Node limit exceeded, integer solution exists"},
      {106, "Node limit exceeded, no integer solution exists"},
      {107, "Time limit exceeded, integer solution exists"},
      {108, "Time limit exceeded, no integer solution exists"},
      {109, "Stopped on an error, integer solution exists"},
      {110, "Stopped on an error, no integer solution exists"},
      {113, "Stopped due to a request from the user, integer solution exists"},
      {114, "Stopped due to a request from the user, no integer solution exists"},
      {119, "Integer infeasible or unbounded"},
      {1000, ""},
      {1268, "Calculation not completed, exceeding time limit"},
      {1206, "Solver layer error 1206: No solution exists."},
      {1999, ""},
      {0, ""},
  };
  // The environment is null, so the texts must not depend on an open one. The buffer is not
  // cleared between rows, so 1000 after 119 also shows that no earlier text is left over.
  for (const Row& row : rows) EXPECT_STREQ(error_text(nullptr, buffer, row.code), row.text) << row.code;
}

// A failure is never reported with an empty reason: every status and error
// code the solver layer can give has a text.
TEST_F(PluginTest, EveryStatusAndErrorOfTheLayerHasAText) {
  char buffer[CPXMESSAGEBUFSIZE] = {};
  // Written out by hand because the statuses have gaps; a status added to the layer must be added
  // here to be covered.
  const int statuses[] = {CPX_STAT_OPTIMAL,        CPX_STAT_UNBOUNDED,     CPX_STAT_INFEASIBLE,
                          CPX_STAT_INForUNBD,      CPX_STAT_OPTIMAL_INFEAS, CPX_STAT_NUM_BEST,
                          CPX_STAT_ABORT_IT_LIM,   CPX_STAT_ABORT_TIME_LIM, CPX_STAT_ABORT_OBJ_LIM,
                          CPX_STAT_ABORT_USER,     CPXMIP_OPTIMAL,         CPXMIP_OPTIMAL_TOL,
                          CPXMIP_INFEASIBLE,       CPXMIP_SOL_LIM,         CPXMIP_NODE_LIM_FEAS,
                          CPXMIP_NODE_LIM_INFEAS,  CPXMIP_TIME_LIM_FEAS,   CPXMIP_TIME_LIM_INFEAS,
                          CPXMIP_FAIL_FEAS,        CPXMIP_FAIL_INFEAS,     CPXMIP_ABORT_FEAS,
                          CPXMIP_ABORT_INFEAS,     CPXMIP_INForUNBD};
  for (int status : statuses) EXPECT_STRNE(error_text(nullptr, buffer, status), "") << status;
  // The error codes must run without gaps from the first to the last name: each number between
  // them needs a text. A code added after the last one needs a new upper end here.
  for (int code = TARQ_LAYER_ERR_NO_ENVIRONMENT; code <= TARQ_LAYER_ERR_BAD_NUMBER; ++code) {
    EXPECT_STRNE(error_text(nullptr, buffer, code), "") << code;
  }
}

}  // namespace
}  // namespace tarq_test
