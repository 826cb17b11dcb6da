// Solver layer: the certificate checks, and the answers they guard on
// programs CLP alone gets wrong (an aborting barrier, columns in no row, an
// unbounded MIP relaxation, a bound beyond the incumbent, an answer outside
// the tolerances), the switch that turns the checks off and exact MPS files.
#include <cmath>
#include <thread>

#include <ClpSimplex.hpp>
#include <gtest/gtest.h>

#include "tests/plugins/certified_answer.h"
#include "tests/plugins/cpx_layer_test_fixture.h"
#include "tests/plugins/hard_mip.h"
#include "tests/plugins/lp_methods.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {
namespace {


// min x + 2y s.t. x + y >= 2, x - y <= 1: x = 1.5, y = 0.5, duals (1.5, -0.5)
SmallLp two_row_min() { return {CPX_MIN, {1, 2}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}, {1, -1}}, "GL", {2, 1}}; }
// x + y <= 1 with x >= 2
SmallLp one_row_infeasible() { return {CPX_MIN, {1, 1}, {2, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}}, "L", {1}}; }
// min -x s.t. x - y <= 1
SmallLp unbounded_lp() { return {CPX_MIN, {-1, 0}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, -1}}, "L", {1}}; }

enum class Claim { optimal, infeasible, unbounded };

struct CheckCase {
  const char* id;
  SmallLp program;
  Claim claim;
  std::vector<double> x;      // primal values (optimal, unbounded)
  std::vector<double> duals;  // pi (optimal) or Farkas multipliers (infeasible)
  std::vector<double> ray;    // primal direction (unbounded)
  double objective;
  const char* failed;         // "" when the certificate proves the claim
};

std::vector<CheckCase> check_cases() {
  return {
      {"optimum", two_row_min(), Claim::optimal, {1.5, 0.5}, {1.5, -0.5}, {}, 2.5, ""},
      {"point_off_a_row", two_row_min(), Claim::optimal, {1, 0.5}, {1.5, -0.5}, {}, 2, "primal feasibility (row 0)"},
      {"point_off_a_bound", two_row_min(), Claim::optimal, {2.5, -0.5}, {1.5, -0.5}, {}, 1.5,
       "primal feasibility (column 1)"},
      {"dual_on_a_missing_side", two_row_min(), Claim::optimal, {1.5, 0.5}, {1.5, 0.5}, {}, 2.5,
       "dual feasibility (row 1)"},
      {"zero_duals", two_row_min(), Claim::optimal, {1.5, 0.5}, {0, 0}, {}, 2.5,
       "equal primal and dual objectives"},
      {"feasible_but_not_optimal", two_row_min(), Claim::optimal, {1, 1}, {1.5, -0.5}, {}, 3,
       "equal primal and dual objectives"},
      {"objective_misreported", two_row_min(), Claim::optimal, {1.5, 0.5}, {1.5, -0.5}, {}, 2,
       "objective value of the primal solution"},
      // max -x - 2y is the same program: the duals change sign with the sense
      {"maximum", {CPX_MAX, {-1, -2}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}, {1, -1}}, "GL", {2, 1}}, Claim::optimal,
       {1.5, 0.5}, {-1.5, 0.5}, {}, -2.5, ""},
      {"maximum_with_minimising_duals", {CPX_MAX, {-1, -2}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}, {1, -1}}, "GL", {2, 1}},
       Claim::optimal, {1.5, 0.5}, {1.5, -0.5}, {}, -2.5, "dual feasibility (row 0)"},
      {"farkas", one_row_infeasible(), Claim::infeasible, {}, {-1}, {}, 0, ""},
      {"farkas_either_sign", one_row_infeasible(), Claim::infeasible, {}, {3}, {}, 0, ""},
      {"no_multipliers", one_row_infeasible(), Claim::infeasible, {}, {0}, {}, 0, "Farkas ray proving infeasibility"},
      {"farkas_of_a_feasible_program", two_row_min(), Claim::infeasible, {}, {1, 0}, {}, 0,
       "Farkas ray proving infeasibility"},
      {"crossed_bounds", {CPX_MIN, {1}, {3}, {2}, {{1}}, "L", {10}}, Claim::infeasible, {}, {}, {}, 0, ""},
      {"ray", unbounded_lp(), Claim::unbounded, {0, 0}, {}, {1, 1}, 0, ""},
      {"ray_leaving_a_row", unbounded_lp(), Claim::unbounded, {0, 0}, {}, {1, 0}, 0, "primal ray (row 0)"},
      {"ray_leaving_a_bound", unbounded_lp(), Claim::unbounded, {0, 0}, {}, {0, -1}, 0, "primal ray (column 1)"},
      {"ray_not_improving", unbounded_lp(), Claim::unbounded, {0, 0}, {}, {0, 1}, 0,
       "primal ray improving the objective"},
      {"ray_from_an_infeasible_point", unbounded_lp(), Claim::unbounded, {5, 0}, {}, {1, 1}, 0,
       "primal feasibility (row 0)"},
  };
}

TEST(CertificateChecks, ProveRightAnswersAndNameTheFailedCondition) {
  for (const CheckCase& c : check_cases()) {
    SCOPED_TRACE(c.id);
    const ProgramData data(c.program);
    cpx_layer::CheckResult result;
    switch (c.claim) {
      case Claim::optimal:
        result = cpx_layer::check_optimal(data.view, c.x, c.duals, nullptr, c.objective);
        break;
      case Claim::infeasible:
        result = cpx_layer::check_farkas(data.view, c.duals);
        break;
      case Claim::unbounded:
        result = cpx_layer::check_primal_ray(data.view, c.x, c.ray);
        break;
    }
    EXPECT_EQ(result.failed, c.failed);
  }
}

TEST(CertificateChecks, ReducedCostsMustMatchTheDuals) {
  const SmallLp p = two_row_min();
  const ProgramData data(p);
  const std::vector<double> x = {1.5, 0.5}, pi = {1.5, -0.5};
  std::vector<double> dj = {0, 0};
  EXPECT_EQ(cpx_layer::check_optimal(data.view, x, pi, &dj, 2.5).failed, "");
  dj = {0, 0.25};
  EXPECT_EQ(cpx_layer::check_optimal(data.view, x, pi, &dj, 2.5).failed, "reduced cost (column 1)");
}

// The program that aborts CLP's barrier: every method answers "infeasible"
// with its proof, also the barrier without crossover that called it optimal.
TEST_F(LayerTest, FreeColumnInfeasibleLpIsProvenInfeasibleByEveryMethod) {
  const SmallLp p = free_column_infeasible_lp();
  for (const Method& method : kMethods) {
    SCOPED_TRACE(method.name);
    load(p);
    ASSERT_EQ(method.run(env, lp), 0);
    EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_INFEASIBLE);
    EXPECT_EQ(unproven_lp_answer(env, lp, p), "");
    int stat = 0;
    std::vector<double> x(8, -7.0);
    EXPECT_EQ(CPXsolution(env, lp, &stat, nullptr, x.data(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(stat, CPX_STAT_INFEASIBLE);
  }
}

struct EmptyColumnCase {
  const char* id;
  SmallLp program;  // column 0 is in no row
  int status;
  double x0;         // value of column 0 when optimal
  double objective;  // when optimal
};

std::vector<EmptyColumnCase> empty_column_cases() {
  // Column 1 with y >= 1 at its best at y = 1 is the rest of the program.
  auto with_empty = [](int sense, double cost, double lower, double upper) {
    return SmallLp{sense, {cost, sense == CPX_MIN ? 1.0 : -1.0}, {lower, 0}, {upper, CPX_INFBOUND}, {{0, 1}}, "G", {1}};
  };
  SmallLp rest_infeasible = with_empty(CPX_MIN, -1, 0, CPX_INFBOUND);
  rest_infeasible.ub[1] = 0.5;
  return {
      {"min_x_below_5", with_empty(CPX_MIN, 1, -CPX_INFBOUND, 5), CPX_STAT_UNBOUNDED, 0, 0},
      {"max_x_from_0", with_empty(CPX_MAX, 1, 0, CPX_INFBOUND), CPX_STAT_UNBOUNDED, 0, 0},
      {"max_minus_x_below_4", with_empty(CPX_MAX, -1, -CPX_INFBOUND, 4), CPX_STAT_UNBOUNDED, 0, 0},
      {"min_x_from_3", with_empty(CPX_MIN, 1, 3, CPX_INFBOUND), CPX_STAT_OPTIMAL, 3, 4},
      {"min_minus_x_in_box", with_empty(CPX_MIN, -1, -2, 7), CPX_STAT_OPTIMAL, 7, -6},
      {"max_x_in_box", with_empty(CPX_MAX, 2, -2, 7), CPX_STAT_OPTIMAL, 7, 14 - 1},
      {"no_cost_free", with_empty(CPX_MIN, 0, -CPX_INFBOUND, CPX_INFBOUND), CPX_STAT_OPTIMAL, 0, 1},
      {"no_cost_below_minus_2", with_empty(CPX_MIN, 0, -CPX_INFBOUND, -2), CPX_STAT_OPTIMAL, -2, 1},
      {"unbounded_column_but_rest_infeasible", rest_infeasible, CPX_STAT_INFEASIBLE, 0, 0},
  };
}

TEST_F(LayerTest, ColumnsInNoRowAreSettledBeforeTheSolve) {
  for (const EmptyColumnCase& c : empty_column_cases()) {
    SCOPED_TRACE(c.id);
    for (Optimiser optimiser : {CPXdualopt, CPXprimopt}) {
      load(c.program);
      ASSERT_EQ(optimiser(env, lp), 0);
      ASSERT_EQ(CPXgetstat(env, lp), c.status);
      EXPECT_EQ(unproven_lp_answer(env, lp, c.program), "");
      if (c.status != CPX_STAT_OPTIMAL) continue;
      double objective = 0, x[2], dj[2];
      ASSERT_EQ(CPXsolution(env, lp, nullptr, &objective, x, nullptr, nullptr, dj), 0);
      EXPECT_NEAR(x[0], c.x0, 1e-9);
      EXPECT_NEAR(dj[0], c.program.obj[0], 1e-9);
      EXPECT_NEAR(objective, c.objective, 1e-9);
    }
  }
}

TEST_F(LayerTest, CrossedBoundsAreInfeasibleWithTheColumnAsConflict) {
  // Column 0 in no row with bounds [5, 2]; then the same bounds on a column
  // that is in a row.
  const SmallLp programs[] = {
      {CPX_MIN, {1, 1}, {5, 0}, {2, CPX_INFBOUND}, {{0, 1}}, "G", {1}},
      {CPX_MIN, {1, 1}, {5, 0}, {2, CPX_INFBOUND}, {{1, 1}}, "G", {1}},
  };
  for (const SmallLp& p : programs) {
    load(p);
    ASSERT_EQ(CPXdualopt(env, lp), 0);
    EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_INFEASIBLE);
    EXPECT_EQ(unproven_lp_answer(env, lp, p), "");
    ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    int confstat = 0, nrows = -1, ncols = -1, rows[1], row_states[1], cols[2], col_states[2];
    ASSERT_EQ(CPXgetconflict(env, lp, &confstat, rows, row_states, &nrows, cols, col_states, &ncols), 0);
    EXPECT_EQ(nrows, 0);
    ASSERT_EQ(ncols, 1);
    EXPECT_EQ(cols[0], 0);
    EXPECT_EQ(col_states[0], CPX_CONFLICT_MEMBER);
  }
}

TEST_F(LayerTest, MipWithUnboundedRelaxationIsInfeasibleOrUnbounded) {
  // min -x - y s.t. x - y <= 1, x and y integer
  SmallLp p{CPX_MIN, {-1, -1}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, -1}}, "L", {1}};
  p.ctype = "II";
  load(p);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_INForUNBD);
  double bound = 0;
  EXPECT_EQ(CPXgetbestobjval(env, lp, &bound), TARQ_LAYER_ERR_NO_SOLUTION);
}

struct StopProbe {
  volatile int* flag = nullptr;
};

int stop_at_first_incumbent(CPXCALLBACKCONTEXTptr context, CPXLONG, void* handle) {
  double incumbent = 0;
  CPXcallbackgetinfodbl(context, CPXCALLBACKINFO_BEST_SOL, &incumbent);
  if (incumbent < TARQ_LAYER_NO_INCUMBENT) *static_cast<StopProbe*>(handle)->flag = 1;
  return 0;
}

// Stopped early, the search reports a best bound on its side of the
// incumbent, minimising and maximising.
TEST_F(LayerTest, BestBoundAfterAnEarlyStopIsNeverBeyondTheIncumbent) {
  for (int sense : {CPX_MIN, CPX_MAX}) {
    SCOPED_TRACE(sense);
    SmallLp p = market_split(4, 30, 11);
    p.objsense = sense;
    if (sense == CPX_MAX) {
      for (double& c : p.obj) c = -c;
    }
    load(p);
    volatile int flag = 0;
    StopProbe probe{&flag};
    ASSERT_EQ(CPXsetterminate(env, &flag), 0);
    ASSERT_EQ(CPXcallbacksetfunc(env, lp, CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS, stop_at_first_incumbent, &probe), 0);
    ASSERT_EQ(CPXmipopt(env, lp), 0);
    ASSERT_EQ(CPXgetstat(env, lp), CPXMIP_ABORT_FEAS);
    double objective = 0, bound = 0;
    ASSERT_EQ(CPXgetobjval(env, lp, &objective), 0);
    ASSERT_EQ(CPXgetbestobjval(env, lp, &bound), 0);
    if (sense == CPX_MIN) {
      EXPECT_LE(bound, objective);
    } else {
      EXPECT_GE(bound, objective);
    }
    CPXsetterminate(env, nullptr);
  }
}

// Threaded searches stopped by a short time limit: CBC's own bound was found
// beyond the incumbent (1.2e13 against 425 when minimising) in half of these
// runs.
TEST_F(LayerTest, BestBoundAfterAnEarlyTimeLimitIsNeverBeyondTheIncumbent) {
  int with_incumbent = 0;
  for (double seconds : {0.01, 0.05, 0.1}) {
    for (int threads : {2, 4}) {
      for (unsigned seed : {3u, 7u, 11u}) {
        SCOPED_TRACE(std::to_string(seconds) + " s, " + std::to_string(threads) + " threads, seed " +
                     std::to_string(seed));
        load(market_split(5, 40, seed));
        ASSERT_EQ(CPXsetdblparam(env, CPX_PARAM_TILIM, seconds), 0);
        ASSERT_EQ(CPXsetintparam(env, CPX_PARAM_THREADS, threads), 0);
        ASSERT_EQ(CPXmipopt(env, lp), 0);
        double objective = 0, bound = 0;
        if (CPXgetobjval(env, lp, &objective) != 0) continue;
        ++with_incumbent;
        ASSERT_EQ(CPXgetbestobjval(env, lp, &bound), 0);
        EXPECT_LE(bound, objective);
      }
    }
  }
  EXPECT_GT(with_incumbent, 0);
}

// With a feasibility tolerance of 0.1, CLP ends min x s.t. x >= 0.05 at
// x = 0.05 but with the duals of x = 0 (row dual 0, reduced cost 1): the
// objectives differ by 0.05. The other simplex cannot do better under the
// same tolerance, and the answer is "numerical difficulties" with the
// failed condition, unless the checks are off.
TEST_F(LayerTest, AnswerOutsideTheTolerancesIsNumericalDifficulties) {
  const SmallLp p{CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {0.05}};
  ASSERT_EQ(CPXsetdblparam(env, CPX_PARAM_EPRHS, 0.1), 0);
  for (Optimiser optimiser : {CPXdualopt, CPXprimopt}) {
    load(p);
    ASSERT_EQ(optimiser(env, lp), 0);
    EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_NUM_BEST);
    EXPECT_STREQ(tarq_layer_diagnosis(env, lp), "equal primal and dual objectives");
  }
  ASSERT_EQ(CPXsetintparam(env, TARQ_LAYER_PARAM_CHECK_ANSWERS, 0), 0);
  load(p);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_OPTIMAL);
  EXPECT_STREQ(tarq_layer_diagnosis(env, lp), "");
}

TEST_F(LayerTest, InfeasibleOrUnboundedAfterTheDualCarriesItsProof) {
  const SmallLp p = unbounded_lp();
  std::vector<double> ray(2);
  load(p);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  ASSERT_EQ(CPXgetstat(env, lp), CPX_STAT_INForUNBD);
  ASSERT_EQ(tarq_layer_primal_ray(env, lp, ray.data()), 0);
  EXPECT_EQ(unproven_lp_answer(env, lp, p), "");
}

// Written as MPS and read back, a program has the very same numbers, so it
// solves to the same objective; a maximised one says so.
TEST_F(LayerTest, MpsFileReadsBackToTheSameProgram) {
  TempDir dir;
  SmallLp p{CPX_MIN,
            {0.1 + 1e-12, -123456.78901234567, 1.0 / 3.0},
            {0, -CPX_INFBOUND, 1.0 / 7.0},
            {1e7 / 3.0, CPX_INFBOUND, 1.0 / 7.0},
            {{1.0 / 3.0, 2.0 / 7.0, 1}, {1, -1, 0}},
            "LG",
            {5.0 / 9.0, -1e7 / 7.0}};
  p.col_names = {"x1", "y2", "z3"};
  p.row_names = {"C1", "C2"};
  p.ctype = "CCI";
  load(p);
  const std::string file = dir.file("model.mps");
  ASSERT_EQ(CPXwriteprob(env, lp, file.c_str(), nullptr), 0);
  ClpSimplex read;
  read.setLogLevel(0);
  ASSERT_EQ(read.readMps(file.c_str(), true, false), 0);
  ASSERT_EQ(read.numberColumns(), 3);
  ASSERT_EQ(read.numberRows(), 2);
  EXPECT_EQ(read.optimizationDirection(), 1.0);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(read.objective()[j], p.obj[static_cast<size_t>(j)]) << j;
    EXPECT_EQ(read.columnLower()[j], p.lb[static_cast<size_t>(j)] <= -CPX_INFBOUND ? -COIN_DBL_MAX : p.lb[static_cast<size_t>(j)]);
  }
  EXPECT_EQ(read.columnUpper()[0], 1e7 / 3.0);
  // Coin's reader parses some numbers a unit in the last place off; the
  // file holds every number exactly.
  EXPECT_DOUBLE_EQ(read.rowUpper()[0], 5.0 / 9.0);
  EXPECT_DOUBLE_EQ(read.rowLower()[1], -1e7 / 7.0);
  const std::string text = read_file(file);
  EXPECT_NE(text.find(" C1 0.55555555555555558\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" C2 -1428571.4285714286\n"), std::string::npos) << text;
  EXPECT_TRUE(read.isInteger(2));
  const CoinPackedMatrix by_row(*read.matrix());
  CoinPackedMatrix rows;
  rows.reverseOrderedCopyOf(by_row);
  EXPECT_EQ(rows.getVector(0).getElements()[0], 1.0 / 3.0);
  EXPECT_EQ(rows.getVector(0).getElements()[1], 2.0 / 7.0);

  // Solved, the read program reaches the objective of the written one.
  SmallLp relaxed = p;
  relaxed.ctype.clear();
  load(relaxed);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  double objective = 0;
  ASSERT_EQ(CPXgetobjval(env, lp, &objective), 0);
  read.dual();
  EXPECT_NEAR(read.objectiveValue(), objective, 1e-12 * std::abs(objective));

  relaxed.objsense = CPX_MAX;
  load(relaxed);
  ASSERT_EQ(CPXwriteprob(env, lp, file.c_str(), nullptr), 0);
  EXPECT_EQ(read_file(file).rfind("NAME Hydro_system FREE\nOBJSENSE\n    MAX\nROWS\n", 0), 0u);
}

}  // namespace
}  // namespace tarq_test
