// Solver layer: LP optima, duals, statuses, infinities, bases, parameters,
// NULL-safety, log and LP text writing.
#include <algorithm>
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/plugins/certified_answer.h"
#include "tests/plugins/cpx_layer_test_fixture.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {
namespace {


// Runs the solver layer's LP calls on programs small enough to work out by hand and compares
// statuses, values, files and error codes with the hand answers. Tests follow one path: copy a
// SmallLp into the fixture's problem, run an optimiser, then query the status and values. The
// state they share is the environment and problem of the fixture, so a parameter, terminate flag
// or log file set early in a test still acts on the later calls of that test. A query is
// meaningful after an optimisation, and some tests deliberately ask before one or after a refused
// copy.
struct LpCase {
  const char* id;
  SmallLp program;
  // In the program's own sense: a maximum of 11 is stored as 11, not negated.
  double objective;
  // One value per column. Its size also sizes the buffer that CPXsolution fills, so a missing
  // entry would leave that buffer too short.
  std::vector<double> x;
  // One dual per row, in row order, with the same duty to match the program's size.
  std::vector<double> pi;
};

// The expected duals satisfy cost = sum of dual times coefficient for a column strictly between
// its bounds. In max_two_rows x stops at its bound 3 and row 0 leaves y = 1, so the objective is 9
// + 2 = 11; row 1 reaches 6 of 7 and gets dual 0, and row 0 gets y's cost, 2. In large_values y =
// -4e7 lets x rise to 7e7, giving -7e7 - 8e7 = -1.5e8; x sets the first dual to -1, and y's cost 2
// = -1 + 3 sets the second to 3.
std::vector<LpCase> lp_cases() {
  std::vector<LpCase> cases;
  // min x s.t. x >= 2
  cases.push_back({"min_ge", {CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {2}}, 2, {2}, {1}});
  // min -x s.t. x <= 3
  cases.push_back({"min_le", {CPX_MIN, {-1}, {0}, {CPX_INFBOUND}, {{1}}, "L", {3}}, -3, {3}, {-1}});
  // max -x s.t. x >= 2: the dual is d(objective)/d(rhs) = -1
  cases.push_back({"max_ge", {CPX_MAX, {-1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {2}}, -2, {2}, {-1}});
  // max 3x + 2y s.t. x + y <= 4, x + 3y <= 7, x <= 3 (bound)
  cases.push_back({"max_two_rows", {CPX_MAX, {3, 2}, {0, 0}, {3, CPX_INFBOUND}, {{1, 1}, {1, 3}}, "LL", {4, 7}},
                   11, {3, 1}, {2, 0}});
  // min x + y s.t. x - y = 1, x + y >= 3, y free (bounds of 1e20)
  cases.push_back({"equality_free", {CPX_MIN, {1, 1}, {0, -CPX_INFBOUND}, {10, CPX_INFBOUND}, {{1, -1}, {1, 1}}, "EG", {1, 3}},
                   3, {2, 1}, {0, 1}});
  // rhs 1e20 is no limit: min -x s.t. x <= 1e20, x + y <= 5
  cases.push_back({"rhs_infinite", {CPX_MIN, {-1, 0}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 0}, {1, 1}}, "LL", {CPX_INFBOUND, 5}},
                   -5, {5, 0}, {0, -1}});
  // an upper bound beyond 1e20 is no bound either: min -x s.t. x + y <= 4
  cases.push_back({"bound_beyond_infinite", {CPX_MIN, {-1, 1}, {0, 0}, {2e20, 5e20}, {{1, 1}}, "L", {4}},
                   -4, {4, 0}, {-1}});
  // optimal values far beyond the dual simplex's working bound on columns
  cases.push_back({"large_values", {CPX_MIN, {-1, 2}, {0, -CPX_INFBOUND}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}, {0, 1}}, "LG", {3e7, -4e7}},
                   -1.5e8, {7e7, -4e7}, {-1, 3}});
  return cases;
}

// Loads a program once and runs both simplex methods on it, so the primal run follows the dual on
// the same problem and must still give the full answer. The table needs a unique optimum and
// unique duals in every case, otherwise the two methods could rightly end at different points.
TEST_F(LayerTest, LpTableGivesOptimaPrimalsAndDuals) {
  for (const LpCase& c : lp_cases()) {
    SCOPED_TRACE(c.id);
    load(c.program);
    for (auto optimiser : {CPXdualopt, CPXprimopt}) {
      ASSERT_EQ(optimiser(env, lp), 0);
      int stat = 0;
      double obj = 0;
      std::vector<double> x(c.x.size()), pi(c.pi.size());
      ASSERT_EQ(CPXsolution(env, lp, &stat, &obj, x.data(), pi.data(), nullptr, nullptr), 0);
      EXPECT_EQ(stat, CPX_STAT_OPTIMAL);
      // Relative above 1 and absolute below it: 7e7 may be off by 0.07, 2 by 2e-9 and 0 by 1e-9. A
      // purely absolute 1e-9 would ask more of 7e7 than a double can hold.
      auto tolerance = [](double v) { return 1e-9 * std::max(1.0, std::abs(v)); };
      EXPECT_NEAR(obj, c.objective, tolerance(c.objective));
      for (size_t j = 0; j < x.size(); ++j) EXPECT_NEAR(x[j], c.x[j], tolerance(c.x[j])) << "x" << j;
      // The duals in the table are at most 3 in size, so an absolute tolerance is enough.
      for (size_t i = 0; i < pi.size(); ++i) EXPECT_NEAR(pi[i], c.pi[i], 1e-9) << "pi" << i;
    }
  }
}

TEST_F(LayerTest, SlacksAndReducedCosts) {
  // max 3x + 2y s.t. x + y <= 4, x + 3y <= 7, x <= 3
  load({CPX_MAX, {3, 2}, {0, 0}, {3, CPX_INFBOUND}, {{1, 1}, {1, 3}}, "LL", {4, 7}});
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  double slack[2], dj[2];
  // Outputs that are not wanted are passed as null; the call must still fill the two arrays that
  // are given.
  ASSERT_EQ(CPXsolution(env, lp, nullptr, nullptr, nullptr, nullptr, slack, dj), 0);
  // Slack is right-hand side minus row activity. At x = 3, y = 1 the rows reach 4 and 6, which
  // leaves 4 - 4 = 0 and 7 - 6 = 1.
  EXPECT_NEAR(slack[0], 0, 1e-9);
  EXPECT_NEAR(slack[1], 1, 1e-9);
  // Reduced cost is cost minus the duals times the column. With duals (2, 0), x gives 3 - 2 = 1,
  // the gain from raising its upper bound, and y gives 2 - 2 = 0 because it lies between its
  // bounds.
  EXPECT_NEAR(dj[0], 1, 1e-9);
  EXPECT_NEAR(dj[1], 0, 1e-9);
}

TEST_F(LayerTest, InfeasibleLpReportsThreeAndKeepsTheLastIterate) {
  // x + y <= 1 with x >= 2
  load({CPX_MIN, {1, 1}, {2, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}}, "L", {1}});
  for (auto optimiser : {CPXdualopt, CPXprimopt}) {
    ASSERT_EQ(optimiser(env, lp), 0);
    EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_INFEASIBLE);
    int stat = 0;
    // -7 marks entries that were not written; x has a lower bound of 2, so the marker cannot be
    // mistaken for a sensible value.
    double x[2] = {-7, -7}, pi[1] = {-7};
    EXPECT_EQ(CPXsolution(env, lp, &stat, nullptr, x, pi, nullptr, nullptr), 0);
    EXPECT_EQ(stat, CPX_STAT_INFEASIBLE);
    // Infeasible is a status, not an error: CPXsolution returns 0 and writes x. Just the fact that
    // x was written is checked, since the last iterate depends on the path the method took.
    EXPECT_NE(x[0], -7);
  }
  // The barrier with crossover must reach the same verdict as the two simplex methods.
  ASSERT_EQ(CPXhybbaropt(env, lp, CPX_ALG_PRIMAL), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_INFEASIBLE);
}

// Stepping along (1, 1) leaves x - y unchanged and improves the objective by 1 per step, and (0,
// 0) is feasible, so the program is truly unbounded. The primal simplex can show this; the dual
// simplex learns that no dual solution exists, which fits an infeasible program as well, and so
// reports the combined status.
TEST_F(LayerTest, UnboundedLpIsTwoAfterPrimalAndFourAfterDual) {
  // min -x s.t. x - y <= 1
  load({CPX_MIN, {-1, 0}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, -1}}, "L", {1}});
  ASSERT_EQ(CPXprimopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_UNBOUNDED);
  // Solved again without a reload, so the status must come from this run and not linger from the
  // primal one.
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_INForUNBD);
}

TEST_F(LayerTest, EveryAlgorithmSolvesTheSameLp) {
  load({CPX_MAX, {3, 2}, {0, 0}, {3, CPX_INFBOUND}, {{1, 1}, {1, 3}}, "LL", {4, 7}});
  // The method parameter steers CPXlpopt; the other entries in the table choose their algorithm
  // through the call itself.
  ASSERT_EQ(CPXsetintparam(env, CPX_PARAM_LPMETHOD, CPX_ALG_CONCURRENT), 0);
  // The lambdas fix the extra algorithm argument so that all runs share one signature. They must
  // stay without captures, or they would no longer convert to the function pointer type.
  const std::vector<std::pair<const char*, int (*)(CPXCENVptr, CPXLPptr)>> runs = {
      {"lpopt", CPXlpopt},
      {"barrier", [](CPXCENVptr e, CPXLPptr p) { return CPXhybbaropt(e, p, CPX_ALG_NONE); }},
      {"barrier_crossover", [](CPXCENVptr e, CPXLPptr p) { return CPXhybbaropt(e, p, CPX_ALG_PRIMAL); }},
      {"net_primal", [](CPXCENVptr e, CPXLPptr p) { return CPXhybnetopt(e, p, CPX_ALG_PRIMAL); }},
      {"net_dual", [](CPXCENVptr e, CPXLPptr p) { return CPXhybnetopt(e, p, CPX_ALG_DUAL); }},
  };
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run(env, lp), 0);
    int stat = 0;
    double obj = 0;
    ASSERT_EQ(CPXsolution(env, lp, &stat, &obj, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(stat, CPX_STAT_OPTIMAL);
    // Looser than the 1e-9 of the simplex tests, because a barrier run without crossover stops
    // near the optimum instead of on a vertex.
    EXPECT_NEAR(obj, 11, 1e-6);
  }
}

// The environment keeps the address of the flag, not its value. Raised before the solve, it ends
// the run with the abort status while the call itself still returns 0; lowered, it lets the next
// solve finish without a second CPXsetterminate.
TEST_F(LayerTest, TerminateFlagStopsAnLpWithThirteen) {
  load({CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {2}});
  volatile int flag = 1;
  ASSERT_EQ(CPXsetterminate(env, &flag), 0);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_ABORT_USER);
  flag = 0;
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_OPTIMAL);
}

TEST_F(LayerTest, ForcedStatusHookActsOnTheNextOptimisationOnly) {
  load({CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {2}});
  // The hook is no parameter: model input cannot reach it.
  EXPECT_EQ(CPXsetintparam(env, 9901, CPX_STAT_INForUNBD), TARQ_LAYER_ERR_BAD_PARAM_NUM);
  ASSERT_EQ(tarq_layer_force_next_status(env, CPX_STAT_INForUNBD), 0);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_INForUNBD);
  // Same program, nothing reset in between: the forced status was used up by the previous call, so
  // the true one comes back.
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_OPTIMAL);
}

// A basis for two rows needs two basic members, and this one has a single basic column with both
// slacks nonbasic. CPXcopybase must take it all the same, and the solve must complete it and reach
// x = 3, y = 1, third column 0, which is 9 + 2 = 11.
TEST_F(LayerTest, HeuristicBasisIsAcceptedAndRepaired) {
  // Column states 2/0/1 and every row slack at its side: not a valid basis.
  load({CPX_MAX, {3, 2, 1}, {0, 0, 0}, {3, CPX_INFBOUND, CPX_INFBOUND}, {{1, 1, 1}, {1, 3, 0}}, "LL", {4, 7}});
  const int cstat[3] = {CPX_AT_UPPER, CPX_AT_LOWER, CPX_BASIC};
  const int rstat[2] = {CPX_AT_LOWER, CPX_AT_LOWER};
  ASSERT_EQ(CPXcopybase(env, lp, cstat, rstat), 0);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  double obj = 0;
  ASSERT_EQ(CPXgetobjval(env, lp, &obj), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_OPTIMAL);
  EXPECT_NEAR(obj, 11, 1e-9);
}

TEST_F(LayerTest, BasisFileRoundTrip) {
  TempDir dir;
  const std::string file = dir.file("opt.bas");
  SmallLp p{CPX_MAX, {3, 2}, {0, 0}, {3, CPX_INFBOUND}, {{1, 1}, {1, 3}}, "LL", {4, 7}};
  // An MPS basis file refers to rows and columns by name, so the program that reads it back needs
  // the same names as the one that wrote it.
  p.col_names = {"x1", "y1"};
  p.row_names = {"C1", "C2"};
  load(p);
  // A loaded but unsolved program has no basis to write, which is an error of its own.
  EXPECT_EQ(CPXmbasewrite(env, lp, file.c_str()), TARQ_LAYER_ERR_NO_BASIS);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  ASSERT_EQ(CPXmbasewrite(env, lp, file.c_str()), 0);
  EXPECT_NE(read_file(file).find("x1"), std::string::npos);
  load(p);
  ASSERT_EQ(CPXreadcopybase(env, lp, file.c_str()), 0);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPX_STAT_OPTIMAL);
  // Zero iterations show that the basis from the file was used and was already optimal. The
  // objective alone would not tell, since a cold start reaches it too.
  EXPECT_EQ(CPXgetitcnt(env, lp), 0);
  EXPECT_EQ(CPXreadcopybase(env, lp, dir.file("missing.bas").c_str()), TARQ_LAYER_ERR_FILE_OPEN);
}

// An accepted value returns 0, and the two ways to fail stay distinct: an unknown number or the
// wrong setter gives the parameter-number error, a value outside the limits gives the range error.
// The scaling parameter shows the edges: -1 and 1 pass, 2 does not.
TEST_F(LayerTest, ParametersCheckNumberTypeAndRange) {
  for (int id : {CPX_PARAM_SCRIND, CPX_PARAM_ADVIND, CPX_PARAM_SIMDISPLAY, CPX_PARAM_ITLIM, CPX_PARAM_CLONELOG,
                 CPX_PARAM_SCAIND, CPX_PARAM_MIPINTERVAL, CPX_PARAM_THREADS, CPX_PARAM_PARALLELMODE,
                 CPX_PARAM_LPMETHOD}) {
    EXPECT_EQ(CPXsetintparam(env, id, 1), 0) << id;
  }
  for (int id : {CPX_PARAM_TILIM, CPX_PARAM_EPGAP, CPX_PARAM_EPAGAP, CPX_PARAM_EPINT}) {
    EXPECT_EQ(CPXsetdblparam(env, id, 0.25), 0) << id;
  }
  EXPECT_EQ(CPXsetintparam(env, CPX_PARAM_CLONELOG, -1), 0);
  EXPECT_EQ(CPXsetintparam(env, CPX_PARAM_SCAIND, -1), 0);
  EXPECT_EQ(CPXsetintparam(env, CPX_PARAM_MIPINTERVAL, 100), 0);
  EXPECT_EQ(CPXsetintparam(env, 4242, 1), TARQ_LAYER_ERR_BAD_PARAM_NUM);
  // Scaling is an integer parameter, so the double setter treats its number as unknown, although
  // 1.0 would be in range.
  EXPECT_EQ(CPXsetdblparam(env, CPX_PARAM_SCAIND, 1.0), TARQ_LAYER_ERR_BAD_PARAM_NUM);
  EXPECT_EQ(CPXsetintparam(env, CPX_PARAM_SCAIND, 2), TARQ_LAYER_ERR_PARAM_RANGE);
  EXPECT_EQ(CPXsetdblparam(env, CPX_PARAM_EPGAP, -0.5), TARQ_LAYER_ERR_PARAM_RANGE);
  int def = 0, lo = 0, hi = 0;
  ASSERT_EQ(CPXinfointparam(env, CPX_PARAM_ITLIM, &def, &lo, &hi), 0);
  EXPECT_EQ(lo, 0);
  EXPECT_GE(hi, 10000000);
  char text[CPXMESSAGEBUFSIZE] = {};
  ASSERT_NE(CPXgeterrorstring(env, TARQ_LAYER_ERR_BAD_PARAM_NUM, text), nullptr);
  EXPECT_STREQ(text, "Solver layer error 1204: Unknown parameter number.");
  // A code the layer has no text for yields null instead of a generic message, so callers have to
  // test the result before printing it.
  EXPECT_EQ(CPXgeterrorstring(env, 1268, text), nullptr);
}

TEST_F(LayerTest, FreedProblemIsNullAndEveryRoutineSurvivesNull) {
  ASSERT_EQ(CPXfreeprob(env, &lp), 0);
  EXPECT_EQ(lp, nullptr);
  // The first call set the handle to null, and freeing a null handle counts as success, so cleanup
  // may run twice.
  EXPECT_EQ(CPXfreeprob(env, &lp), 0);
  double v = 0;
  int i = 0;
  TempDir dir;
  const std::string file = dir.file("x.lp");
  // Two passes, with a live environment and with none, so a null problem is met both alone and
  // together with a null environment. Routines that return an error code must return nonzero;
  // those that return a status or a count have no room for an error and must return 0.
  for (CPXCENVptr e : {static_cast<CPXCENVptr>(env), static_cast<CPXCENVptr>(nullptr)}) {
    EXPECT_NE(CPXcopylp(e, nullptr, 0, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr),
              0);
    EXPECT_NE(CPXcopyctype(e, nullptr, "B"), 0);
    EXPECT_NE(CPXcopysos(e, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(CPXcopybase(e, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(CPXreadcopybase(e, nullptr, file.c_str()), 0);
    EXPECT_NE(CPXmbasewrite(e, nullptr, file.c_str()), 0);
    EXPECT_NE(CPXwriteprob(e, nullptr, file.c_str(), nullptr), 0);
    EXPECT_NE(CPXmipopt(e, nullptr), 0);
    EXPECT_NE(CPXlpopt(e, nullptr), 0);
    EXPECT_NE(CPXdualopt(e, nullptr), 0);
    EXPECT_NE(CPXprimopt(e, nullptr), 0);
    EXPECT_NE(CPXhybbaropt(e, nullptr, 0), 0);
    EXPECT_NE(CPXhybnetopt(e, nullptr, 1), 0);
    EXPECT_EQ(CPXgetstat(e, nullptr), 0);
    EXPECT_NE(CPXsolution(e, nullptr, &i, &v, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_NE(CPXgetobjval(e, nullptr, &v), 0);
    EXPECT_NE(CPXgetbestobjval(e, nullptr, &v), 0);
    EXPECT_NE(CPXchgprobtype(e, nullptr, CPXPROB_FIXEDMILP), 0);
    EXPECT_EQ(CPXgetitcnt(e, nullptr), 0);
    EXPECT_EQ(CPXgetnumbin(e, nullptr), 0);
    EXPECT_NE(CPXcallbacksetfunc(nullptr, nullptr, 16, nullptr, nullptr), 0);
    EXPECT_NE(CPXrefineconflictext(e, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CPXgetconflictnumgroups(e, nullptr), 0);
    EXPECT_NE(CPXclpwrite(e, nullptr, file.c_str()), 0);
    EXPECT_NE(CPXgetconflict(e, nullptr, &i, nullptr, nullptr, &i, nullptr, nullptr, &i), 0);
  }
  // This call returns a pointer, so its error arrives through the status argument.
  EXPECT_EQ(CPXcreateprob(nullptr, &i, "x"), nullptr);
  EXPECT_EQ(i, TARQ_LAYER_ERR_NO_ENVIRONMENT);
  EXPECT_NE(CPXsetlogfilename(nullptr, nullptr, "w"), 0);
  EXPECT_NE(CPXsetintparam(nullptr, CPX_PARAM_SCRIND, 0), 0);
  EXPECT_NE(CPXsetterminate(nullptr, nullptr), 0);
  // Unlike freeing a null problem, closing a null environment is reported as an error.
  CPXENVptr none = nullptr;
  EXPECT_NE(CPXcloseCPLEX(&none), 0);
}

TEST_F(LayerTest, BadProgramsAreRefused) {
  SmallLp p{CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "X", {2}};
  EXPECT_EQ(copy_into(env, lp, p), TARQ_LAYER_ERR_BAD_ARGUMENT);
  // Each defect is repaired before the next is put in, so a refusal can have just one cause.
  p.sense = "L";
  p.objsense = 0;
  EXPECT_EQ(copy_into(env, lp, p), TARQ_LAYER_ERR_BAD_ARGUMENT);
  p.objsense = CPX_MIN;
  p.ctype = "S";
  EXPECT_EQ(copy_into(env, lp, p), TARQ_LAYER_ERR_BAD_CTYPE);
  // Row index 3 in a program with one row. SmallLp stores full rows and cannot express a bad
  // index, so the arrays are passed to CPXcopylp directly.
  const int matbeg = 0, matcnt = 1, bad_row = 3;
  const double one = 1, rhs = 1;
  EXPECT_EQ(CPXcopylp(env, lp, 1, 1, CPX_MIN, &one, &rhs, "L", &matbeg, &matcnt, &bad_row, &one, nullptr,
                      nullptr, nullptr),
            TARQ_LAYER_ERR_BAD_ARGUMENT);
}

// A number the solver cannot take is refused by the copy with its own
// error, whose text names the row or column; CLP never sees it (a NaN or a
// cost of 1e25 would end the process on CLP's assertion).
TEST_F(LayerTest, ProgramsWithNumbersTheSolverCannotTakeAreRefusedWithThePlace) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // min x + 2y s.t. row "r1": x + y >= 1, row "r2": x - y <= 4
  const auto program = [] {
    SmallLp p{CPX_MIN, {1, 2}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}, {1, -1}}, "GL", {1, 4}};
    p.col_names = {"cx", "cy"};
    p.row_names = {"r1", "r2"};
    return p;
  };
  // One spoiled number per case: the function writes the value into a fresh program, and the text
  // is what the message must say about that place.
  struct Case {
    const char* what;
    void (*spoil)(SmallLp&, double);
    double value;
    const char* text;
  };
  // What is refused depends on the field. Costs and coefficients must be finite and of moderate
  // size: a cost of -2e15 already fails. For bounds and right-hand sides 1e20 and beyond means
  // infinite, which is refused on the side no value can satisfy: a lower bound or 'G' side at plus
  // infinity, an upper bound or 'L' side at minus infinity, and an 'E' side at infinity.
  const Case cases[] = {
      {"objective nan", [](SmallLp& p, double v) { p.obj[1] = v; }, nan, "Column cy has the objective coefficient nan."},
      {"objective 1e25", [](SmallLp& p, double v) { p.obj[1] = v; }, 1e25, "Column cy has the objective coefficient 1e+25."},
      {"objective inf", [](SmallLp& p, double v) { p.obj[0] = v; }, inf, "Column cx has the objective coefficient inf."},
      {"objective -inf", [](SmallLp& p, double v) { p.obj[0] = v; }, -inf, "Column cx has the objective coefficient -inf."},
      {"objective above 1e15", [](SmallLp& p, double v) { p.obj[0] = v; }, -2e15, "Column cx has the objective coefficient -2e+15."},
      {"matrix nan", [](SmallLp& p, double v) { p.rows[1][1] = v; }, nan, "Row r2 has the coefficient nan of column cy."},
      {"matrix 1e25", [](SmallLp& p, double v) { p.rows[0][0] = v; }, 1e25, "Row r1 has the coefficient 1e+25 of column cx."},
      {"matrix inf", [](SmallLp& p, double v) { p.rows[0][1] = v; }, inf, "Row r1 has the coefficient inf of column cy."},
      {"matrix -inf", [](SmallLp& p, double v) { p.rows[1][0] = v; }, -inf, "Row r2 has the coefficient -inf of column cx."},
      {"lower bound nan", [](SmallLp& p, double v) { p.lb[1] = v; }, nan, "Column cy has the lower bound nan."},
      {"lower bound at +infinity", [](SmallLp& p, double v) { p.lb[1] = v; }, inf, "Column cy has the lower bound inf."},
      {"upper bound nan", [](SmallLp& p, double v) { p.ub[0] = v; }, nan, "Column cx has the upper bound nan."},
      {"upper bound at -infinity", [](SmallLp& p, double v) { p.ub[0] = v; }, -1e20, "Column cx has the upper bound -1e+20."},
      {"rhs nan", [](SmallLp& p, double v) { p.rhs[0] = v; }, nan, "Row r1 has the right-hand side nan."},
      {"'G' rhs at +infinity", [](SmallLp& p, double v) { p.rhs[0] = v; }, inf, "Row r1 has the right-hand side inf."},
      {"'L' rhs at -infinity", [](SmallLp& p, double v) { p.rhs[1] = v; }, -1e25, "Row r2 has the right-hand side -1e+25."},
      {"'E' rhs at infinity", [](SmallLp& p, double v) { p.sense = "GE"; p.rhs[1] = v; }, 1e20, "Row r2 has the right-hand side 1e+20."},
  };
  char buffer[CPXMESSAGEBUFSIZE] = {};
  for (const Case& c : cases) {
    SmallLp p = program();
    c.spoil(p, c.value);
    EXPECT_EQ(copy_into(env, lp, p), TARQ_LAYER_ERR_BAD_NUMBER) << c.what;
    // The place is part of the last failure, so the text is read straight after the refused copy
    // and before another can replace it.
    EXPECT_EQ(std::string(CPXgeterrorstring(env, TARQ_LAYER_ERR_BAD_NUMBER, buffer)),
              std::string("Solver layer error 1218: ") + c.text)
        << c.what;
  }
  // Without names the places are numbered from 1.
  SmallLp unnamed{CPX_MIN, {1, nan}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}}, "G", {1}};
  EXPECT_EQ(copy_into(env, lp, unnamed), TARQ_LAYER_ERR_BAD_NUMBER);
  EXPECT_STREQ(CPXgeterrorstring(env, TARQ_LAYER_ERR_BAD_NUMBER, buffer),
               "Solver layer error 1218: Column x2 has the objective coefficient nan.");
  // Infinity on the side where it is no limit stays the convention, and the
  // refused copies left a problem that takes a sound program and solves it.
  SmallLp sound = program();
  // 1e30 lies beyond 1e20 and counts as no upper bound, and an infinite right-hand side on an 'L'
  // row drops that row's limit. What remains is min x + 2y with x + y >= 1, best at x = 1, y = 0
  // with objective 1.
  sound.ub[1] = 1e30;
  sound.rhs[1] = inf;
  ASSERT_EQ(copy_into(env, lp, sound), 0);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  double objective = 0;
  int status = 0;
  ASSERT_EQ(CPXsolution(env, lp, &status, &objective, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(status, CPX_STAT_OPTIMAL);
  EXPECT_DOUBLE_EQ(objective, 1.0);
}

TEST_F(LayerTest, WritesLpTextWithTheGivenNamesVerbatim) {
  TempDir dir;
  // The columns cover the special forms of the text. A zero cost (qs12) drops out of the objective
  // and a coefficient of 1 is left unprinted. The default range from 0 to infinity (rsv1) gets no
  // bounds line, equal bounds become an equation, and the binary's 0 to 1 is left to the Binaries
  // section.
  SmallLp p{CPX_MIN,
            {1.5, -2, 0, 4},
            {0, -CPX_INFBOUND, 2, 0},
            {CPX_INFBOUND, 10, 2, 1},
            {{1, 1, 0, 0}, {0, 1, -1, 3}, {2, 0, 0, 1}},
            "LGE",
            {4, -1, 3}};
  p.col_names = {"rsv1", "Gate_discharge7", "qs12", "on3"};
  p.row_names = {"C1", "C2", "C3"};
  p.ctype = "CCCB";
  load(p);
  const std::string file = dir.file("model.lp");
  ASSERT_EQ(CPXwriteprob(env, lp, file.c_str(), nullptr), 0);
  EXPECT_EQ(read_file(file),
            "\\Problem name: Hydro system\n"
            "\n"
            "Minimize\n"
            " obj: 1.5 rsv1 - 2 Gate_discharge7 + 4 on3\n"
            "Subject To\n"
            " C1: rsv1 + Gate_discharge7 <= 4\n"
            " C2: Gate_discharge7 - qs12 + 3 on3 >= -1\n"
            " C3: 2 rsv1 + on3 = 3\n"
            "Bounds\n"
            " -inf <= Gate_discharge7 <= 10\n"
            " qs12 = 2\n"
            "Binaries\n"
            " on3\n"
            "End\n");
  const std::string mps = dir.file("model.mps");
  ASSERT_EQ(CPXwriteprob(env, lp, mps.c_str(), nullptr), 0);
  // The name has 15 characters, more than the 8 of a fixed-format MPS field, so this also guards
  // against truncation.
  EXPECT_NE(read_file(mps).find("Gate_discharge7"), std::string::npos);
  // The file name's extension picks the format. An unsupported one is a format error, kept apart
  // from a path that cannot be opened.
  EXPECT_EQ(CPXwriteprob(env, lp, dir.file("model.sav").c_str(), nullptr), TARQ_LAYER_ERR_FILE_FORMAT);
  EXPECT_EQ(CPXwriteprob(env, lp, dir.file("no/such/folder/m.lp").c_str(), nullptr), TARQ_LAYER_ERR_FILE_OPEN);
}

TEST_F(LayerTest, SolverLogGoesToTheLogFileAndChannels) {
  TempDir dir;
  const std::string file = dir.file("solver.log");
  ASSERT_EQ(CPXsetlogfilename(env, file.c_str(), "w"), 0);
  char name[256] = {};
  int surplus = 0;
  ASSERT_EQ(CPXgetlogfilename(env, name, sizeof(name), &surplus), 0);
  EXPECT_EQ(std::string(name), file);
  CPXCHANNELptr results, warning, error, log;
  ASSERT_EQ(CPXgetchannels(env, &results, &warning, &error, &log), 0);
  CPXmsg(log, "\n\nOpt. basis read from : %s\n\n", "in.bas");
  load({CPX_MIN, {1}, {0}, {CPX_INFBOUND}, {{1}}, "G", {2}});
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  // Flushed before the file is read; text still held in a buffer would otherwise be missing from
  // the comparison.
  ASSERT_EQ(CPXflushchannel(env, log), 0);
  const std::string text = read_file(file);
  EXPECT_NE(text.find("\n\nOpt. basis read from : in.bas\n\n"), std::string::npos);
  // The log must hold the solver's own output as well as the message sent through the channel.
  EXPECT_NE(text.find("Clp"), std::string::npos);
  // A null name detaches the log file; asking for the name afterwards is still a valid call.
  ASSERT_EQ(CPXsetlogfilename(env, nullptr, nullptr), 0);
  ASSERT_EQ(CPXgetlogfilename(env, name, sizeof(name), &surplus), 0);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(CPXsetlogfilename(env, "", "w"), 0);
}

// A program whose scaled optimum breaks an unscaled row: CLP scales the
// columns of very different sizes (coefficients from 1 to 8e5), holds the
// rows to its tolerance in the scaled program and ends with row 2 at 0
// against its lower side of 4e-5. The optimum by hand: x0 and x1 cost and
// only tighten row 2, so both stay at 0; x3 costs and row 2 asks for
// a23 x3 >= b2, so x3 = b2 / a23; x2 earns and only row 0 limits it, so
// x2 = (b0 - a03 x3) / a02. Rows 1 and 3 are slack.
TEST_F(LayerTest, AnOptimumOfTheScaledProgramHoldsUnscaled) {
  const double b0 = 0.00048901188126365084, b2 = 3.9600156256516827e-05;
  const double a02 = 97.047414737632224, a03 = 1.249949599487401, a23 = 417.70436864268089;
  const SmallLp program{CPX_MIN,
                        {0.30066628376448068, 363101.52027241595, -0.4966727248193894, 8.6725831100196071},
                        {0, 0, 0, 0},
                        {28.67503918106225, CPX_INFBOUND, 16.169119743765563, CPX_INFBOUND},
                        {{-5.3526845496535165, 228.34550316297509, a02, a03},
                         {-27.063192783921597, 6.9576760814308756, 0, -6864.0385461680207},
                         {-8.9814552815590361, -97.179661514165119, 0, a23},
                         {0, 88.057209208527567, 806446.97849005158, 691.82390810005336}},
                        "LGGL",
                        {b0, -6.0398720394358341, b2, 70.715724782140299}};
  // x3 comes first because x2 depends on it: x3 is about 9.5e-8 and x2 about 5.04e-6. At this
  // point row 3 reaches about 4.06 of 70.7, and row 1 about -6.5e-4 against its lower side of
  // -6.04, so neither limits the answer.
  const double x3 = b2 / a23;
  const double x2 = (b0 - a03 * x3) / a02;
  load(program);
  for (auto optimiser : {CPXdualopt, CPXprimopt}) {
    ASSERT_EQ(optimiser(env, lp), 0);
    ASSERT_EQ(CPXgetstat(env, lp), CPX_STAT_OPTIMAL) << tarq_layer_diagnosis(env, lp);
    // Checks the answer against the program as given, in its unscaled numbers, where a violated
    // row would show.
    EXPECT_EQ(unproven_lp_answer(env, lp, program), "");
    std::vector<double> x(4);
    ASSERT_EQ(CPXsolution(env, lp, nullptr, nullptr, x.data(), nullptr, nullptr, nullptr), 0);
    EXPECT_NEAR(x[0], 0, 1e-12);
    EXPECT_NEAR(x[1], 0, 1e-12);
    // Relative tolerances, because the values are tiny: an absolute 1e-9 would let x3 be wrong by
    // about one percent.
    EXPECT_NEAR(x[2], x2, 1e-9 * x2);
    EXPECT_NEAR(x[3], x3, 1e-9 * x3);
  }
}

}  // namespace
}  // namespace tarq_test
