// Solver layer: MIP optima and statuses, the fixed MIP with duals, the
// terminate flag, elapsed-time limits and the progress callback.
#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "plugins/cplex/layer/cpx_internal.h"
#include "tests/plugins/cpx_layer_test_fixture.h"
#include "tests/plugins/hard_mip.h"

namespace tarq_test {
namespace {


struct MipCase {
  const char* id;
  SmallLp program;
  int status;  // 101 stands for "101 or 102"
  double objective;
  std::vector<double> x;
};

std::vector<MipCase> mip_cases() {
  std::vector<MipCase> cases;
  auto with_types = [](SmallLp p, const char* ctype) {
    p.ctype = ctype;
    return p;
  };
  // max 5a + 4b + 3c s.t. 2a + 3b + c <= 5
  cases.push_back({"knapsack", with_types({CPX_MAX, {5, 4, 3}, {0, 0, 0}, {1, 1, 1}, {{2, 3, 1}}, "L", {5}}, "BBB"),
                   CPXMIP_OPTIMAL, 9, {1, 1, 0}});
  // min -x - y s.t. 2x + 2y <= 7, general integers
  cases.push_back({"general", with_types({CPX_MIN, {-1, -1}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{2, 2}}, "L", {7}}, "II"),
                   CPXMIP_OPTIMAL, -3, {}});
  // min 2b + x s.t. x + 3b >= 4, x <= 2, b binary, x continuous
  cases.push_back({"mixed", with_types({CPX_MIN, {2, 1}, {0, 0}, {1, 2}, {{3, 1}}, "G", {4}}, "BC"),
                   CPXMIP_OPTIMAL, 3, {1, 1}});
  // a + b = 1.5 over binaries: the relaxation is feasible, no integer point
  cases.push_back({"integer_infeasible",
                   with_types({CPX_MIN, {1, 1}, {0, 0}, {1, 1}, {{1, 1}}, "E", {1.5}}, "BB"), CPXMIP_INFEASIBLE, 0,
                   {}});
  // a + b >= 3 over binaries: the relaxation is infeasible
  cases.push_back({"relaxation_infeasible",
                   with_types({CPX_MIN, {1, 1}, {0, 0}, {1, 1}, {{1, 1}}, "G", {3}}, "BB"), CPXMIP_INFEASIBLE, 0,
                   {}});
  return cases;
}

TEST_F(LayerTest, MipTableGivesOptimaAndStatuses) {
  for (const MipCase& c : mip_cases()) {
    SCOPED_TRACE(c.id);
    load(c.program);
    ASSERT_EQ(CPXmipopt(env, lp), 0);
    const int stat = CPXgetstat(env, lp);
    if (c.status == CPXMIP_OPTIMAL) {
      EXPECT_TRUE(stat == CPXMIP_OPTIMAL || stat == CPXMIP_OPTIMAL_TOL) << stat;
      double obj = 0;
      ASSERT_EQ(CPXgetobjval(env, lp, &obj), 0);
      EXPECT_NEAR(obj, c.objective, 1e-6);
      std::vector<double> x(static_cast<size_t>(c.program.num_cols()));
      ASSERT_EQ(CPXsolution(env, lp, nullptr, &obj, x.data(), nullptr, nullptr, nullptr), 0);
      for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(x[j], c.x[j], 1e-6);
      double pi = 0;
      EXPECT_EQ(CPXsolution(env, lp, nullptr, nullptr, nullptr, &pi, nullptr, nullptr), TARQ_LAYER_ERR_NO_DUALS);
    } else {
      EXPECT_EQ(stat, c.status);
      double obj = 0;
      EXPECT_EQ(CPXgetobjval(env, lp, &obj), TARQ_LAYER_ERR_NO_SOLUTION);
      EXPECT_EQ(CPXsolution(env, lp, nullptr, &obj, nullptr, nullptr, nullptr, nullptr),
                TARQ_LAYER_ERR_NO_SOLUTION);
    }
  }
}

TEST_F(LayerTest, FixedMipGivesDualsWithIntegersFixed) {
  // min 2b + x s.t. x + 3b >= 4, x <= 2: b = 1, x = 1; fixed, the row's dual is 1
  SmallLp p{CPX_MIN, {2, 1}, {0, 0}, {1, 2}, {{3, 1}}, "G", {4}};
  p.ctype = "BC";
  load(p);
  EXPECT_EQ(CPXgetnumbin(env, lp), 1);
  EXPECT_EQ(CPXchgprobtype(env, lp, CPXPROB_FIXEDMILP), TARQ_LAYER_ERR_NO_INCUMBENT);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  ASSERT_EQ(CPXchgprobtype(env, lp, CPXPROB_FIXEDMILP), 0);
  EXPECT_EQ(CPXgetnumbin(env, lp), 0);
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  int stat = 0;
  double obj = 0, x[2], pi[1];
  ASSERT_EQ(CPXsolution(env, lp, &stat, &obj, x, pi, nullptr, nullptr), 0);
  EXPECT_EQ(stat, CPX_STAT_OPTIMAL);
  EXPECT_NEAR(obj, 3, 1e-9);
  EXPECT_NEAR(x[0], 1, 1e-9);
  EXPECT_NEAR(pi[0], 1, 1e-9);
}

TEST_F(LayerTest, MipSearchKeepsTheFeasibilityToleranceOfTheLpSolves) {
  // min x + b s.t. x - b >= 5e-7, b >= 1, x <= 1, b binary: b = 1 and x = 1
  // miss the first row by 5e-7. The default feasibility tolerance of 1e-6
  // takes that as met (objective 2), as an LP solve does; 1e-9 does not.
  SmallLp p{CPX_MIN, {1, 1}, {0, 0}, {1, 1}, {{1, -1}, {0, 1}}, "GG", {5e-7, 1}};
  p.ctype = "CB";
  load(p);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_OPTIMAL);
  double obj = 0, x[2];
  ASSERT_EQ(CPXsolution(env, lp, nullptr, &obj, x, nullptr, nullptr, nullptr), 0);
  EXPECT_NEAR(obj, 2, 1e-6);
  EXPECT_NEAR(x[0], 1, 1e-6);
  EXPECT_NEAR(x[1], 1, 1e-9);

  ASSERT_EQ(CPXsetdblparam(env, CPX_PARAM_EPRHS, 1e-9), 0);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_INFEASIBLE);
}

TEST_F(LayerTest, RootRelaxationThatPresolveRefusesIsSolvedWithoutIt) {
  // Columns a b c d e f g h i k; b binary, a d h i k free. Rows 5 to 8 are
  // the head rows of one step in two scenarios that share it: h = k,
  // h = 0.211361109149999 d - 1.7780181566837521,
  // k >= 0.21136110915014009 i - 1.778018156682188, d <= i. They meet only
  // where d - i is 7.4e-12 short of 0: the rows miss each other by 1.6e-12,
  // far inside the feasibility tolerance. With every cost 0 the optimum is 0
  // (a = b = c = f = g = 0, d = i = 0.03, e = 1). CLP's presolve calls this
  // program infeasible.
  const double inf = CPX_INFBOUND;
  SmallLp p{CPX_MIN,
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            {-inf, 0, 0, -inf, 0, 0, 0, -inf, -inf, -inf},
            {inf, 1, inf, inf, inf, inf, inf, inf, inf, inf},
            {{1, 0, 0.002, 0, 0, 0, 0, 0, 0, 0},
             {-1, 0, 0, 1, 0, 0.002, 0, 0, 0, 0},
             {0, 0, 0, 0, 0, 0, -0.5, 0, 0, 0},
             {-1, 20, 0, 0, 0, 0, 0, 0, 0, 0},
             {0, 0, 0, -1, 20, 0, 0, 0, 0, 0},
             {0, 0, 0, -0.211361109149999, 0, 0, 0, 1, 0, 0},
             {0, 0, 0, 0, 0, 0, 0, 0, -0.21136110915014009, 1},
             {0, 0, 0, 1, 0, 0, 0, 0, -1, 0},
             {0, 0, 0, 0, 0, 0, 0, 1, 0, -1}},
            "LELLLEGLE",
            {8, 0.03, 0, 0, 0, -1.7780181566837521, -1.778018156682188, 0, 0}};
  p.ctype = "CBCCCCCCCC";
  load(p);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_OPTIMAL);
  double obj = 1;
  double x[10];
  ASSERT_EQ(CPXsolution(env, lp, nullptr, &obj, x, nullptr, nullptr, nullptr), 0);
  EXPECT_NEAR(obj, 0, 1e-9);
  EXPECT_NEAR(x[7], x[9], 1e-6);
  EXPECT_LE(x[3] - x[8], 1e-6);
  EXPECT_NEAR(x[1], std::round(x[1]), 1e-9);
}

TEST_F(LayerTest, PolishedIncumbentKeepsItsIntegersAndMeetsEveryRow) {
  // min 2b + x s.t. x + 3b >= 4, x <= 2, b binary, x continuous. A search's
  // incumbent near b = 1 with x off the row: b fixed at 1, the row asks
  // x >= 1, so x = 1 and the objective is 3. Near b = 0 the row asks x >= 4
  // against x <= 2: no optimum, and the incumbent is left as it was.
  SmallLp p{CPX_MIN, {2, 1}, {0, 0}, {1, 2}, {{3, 1}}, "G", {4}};
  p.ctype = "BC";
  load(p);
  struct PolishCase {
    const char* id;
    std::vector<double> incumbent;
    bool polished;
    std::vector<double> x;
    double objective;
  };
  const PolishCase cases[] = {
      {"row missed by 1e-4", {0.9999999, 0.9999}, true, {1, 1}, 3},
      {"no point with these integers", {1e-7, 2}, false, {1e-7, 2}, 7},
  };
  for (const PolishCase& c : cases) {
    SCOPED_TRACE(c.id);
    cpx_layer::SolveResult r;
    r.x = c.incumbent;
    r.objective = 7;
    EXPECT_EQ(cpx_layer::polish_incumbent(*env, *lp, r), c.polished);
    ASSERT_EQ(r.x.size(), c.x.size());
    for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(r.x[j], c.x[j], 1e-9);
    EXPECT_NEAR(r.objective, c.objective, 1e-9);
  }
}

TEST_F(LayerTest, SpecialOrderedSetsAllowOneMember) {
  // max a + b + c with a, b, c in [0, 1] and one SOS1 over them
  load({CPX_MAX, {1, 2, 1.5}, {0, 0, 0}, {1, 1, 1}, {{1, 1, 1}}, "L", {3}});
  const char type = '1';
  const int beg = 0, ind[3] = {0, 1, 2};
  const double wt[3] = {1, 2, 3};
  ASSERT_EQ(CPXcopysos(env, lp, 1, 3, &type, &beg, ind, wt, nullptr), 0);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  double obj = 0;
  ASSERT_EQ(CPXgetobjval(env, lp, &obj), 0);
  EXPECT_NEAR(obj, 2, 1e-6);
  const char bad = '2';
  EXPECT_EQ(CPXcopysos(env, lp, 1, 3, &bad, &beg, ind, wt, nullptr), TARQ_LAYER_ERR_BAD_ARGUMENT);
}

TEST_F(LayerTest, TerminateFlagSetBeforeAMipGivesOneHundredFourteen) {
  load(market_split(3, 20, 7));
  volatile int flag = 1;
  ASSERT_EQ(CPXsetterminate(env, &flag), 0);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_ABORT_INFEAS);
}

struct ProgressProbe {
  volatile int* flag = nullptr;
  std::thread::id thread;
  int calls = 0;
  bool other_thread = false;
  double last_incumbent = 0;
};

int stop_on_first_incumbent(CPXCALLBACKCONTEXTptr context, CPXLONG id, void* handle) {
  auto* probe = static_cast<ProgressProbe*>(handle);
  ++probe->calls;
  probe->other_thread |= std::this_thread::get_id() != probe->thread;
  EXPECT_EQ(id, CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS);
  double incumbent = 0, bound = 0;
  EXPECT_EQ(CPXcallbackgetinfodbl(context, CPXCALLBACKINFO_BEST_SOL, &incumbent), 0);
  EXPECT_EQ(CPXcallbackgetinfodbl(context, CPXCALLBACKINFO_BEST_BND, &bound), 0);
  probe->last_incumbent = incumbent;
  if (incumbent < TARQ_LAYER_NO_INCUMBENT) *probe->flag = 1;
  return 0;
}

TEST_F(LayerTest, TerminateFlagDuringTheSearchKeepsTheIncumbent) {
  load(market_split(4, 30, 11));
  volatile int flag = 0;
  ProgressProbe probe;
  probe.flag = &flag;
  probe.thread = std::this_thread::get_id();
  ASSERT_EQ(CPXsetterminate(env, &flag), 0);
  ASSERT_EQ(CPXsetintparam(env, CPX_PARAM_THREADS, 2), 0);
  ASSERT_EQ(CPXcallbacksetfunc(env, lp, CPX_CALLBACKCONTEXT_GLOBAL_PROGRESS, stop_on_first_incumbent, &probe), 0);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_ABORT_FEAS);
  EXPECT_GT(probe.calls, 0);
  EXPECT_FALSE(probe.other_thread);
  double obj = 0;
  ASSERT_EQ(CPXgetobjval(env, lp, &obj), 0);
  EXPECT_EQ(obj, probe.last_incumbent);
}

TEST_F(LayerTest, MipTimeLimitCountsElapsedTimeNotThreadTime) {
  load(market_split(5, 40, 3));
  ASSERT_EQ(CPXsetdblparam(env, CPX_PARAM_TILIM, 1.0), 0);
  ASSERT_EQ(CPXsetintparam(env, CPX_PARAM_THREADS, 4), 0);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int stat = CPXgetstat(env, lp);
  EXPECT_TRUE(stat == CPXMIP_TIME_LIM_FEAS || stat == CPXMIP_TIME_LIM_INFEAS) << stat;
  // Counting the four threads' time would stop near 0.25 s. The search runs
  // well past a minute without the limit, so 30 s leaves room for a loaded
  // sanitizer build (one took 11 s) and still shows that the limit stopped it.
  EXPECT_GE(seconds, 0.95);
  EXPECT_LT(seconds, 30.0);
  double bound = 0;
  EXPECT_EQ(CPXgetbestobjval(env, lp, &bound), 0);
}

TEST_F(LayerTest, ForcedTimeLimitStatusKeepsTheMipSolution) {
  SmallLp p{CPX_MAX, {5, 4, 3}, {0, 0, 0}, {1, 1, 1}, {{2, 3, 1}}, "L", {5}};
  p.ctype = "BBB";
  load(p);
  ASSERT_EQ(tarq_layer_force_next_status(env, CPXMIP_TIME_LIM_FEAS), 0);
  ASSERT_EQ(CPXmipopt(env, lp), 0);
  EXPECT_EQ(CPXgetstat(env, lp), CPXMIP_TIME_LIM_FEAS);
  double obj = 0;
  EXPECT_EQ(CPXsolution(env, lp, nullptr, &obj, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_NEAR(obj, 9, 1e-9);
}

}  // namespace
}  // namespace tarq_test
