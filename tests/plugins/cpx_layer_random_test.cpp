// Solver layer on a few hundred random small LPs and MIPs (fixed seeds):
// every method choice answers, no answer is unproven, and the methods agree.
#include <cmath>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "tests/plugins/certified_answer.h"
#include "tests/plugins/cpx_layer_test_fixture.h"
#include "tests/plugins/lp_methods.h"
#include "tests/plugins/random_program.h"

namespace tarq_test {
namespace {

// What an answer says about the program: statuses 2 and 3 are refined
// cases of 4.
enum class Outcome { optimal, infeasible, unbounded, infeasible_or_unbounded };

// The default branch takes in more than status 4, so the caller first asserts that the status lies
// between CPX_STAT_OPTIMAL and CPX_STAT_INForUNBD. An error or limit status would otherwise pass
// as infeasible_or_unbounded.
Outcome outcome_of(int status) {
  switch (status) {
    case CPX_STAT_OPTIMAL:
      return Outcome::optimal;
    case CPX_STAT_INFEASIBLE:
      return Outcome::infeasible;
    case CPX_STAT_UNBOUNDED:
      return Outcome::unbounded;
    default:
      return Outcome::infeasible_or_unbounded;
  }
}

// Symmetric but not transitive: infeasible and unbounded each agree with infeasible_or_unbounded,
// yet not with one another. An optimal answer agrees only with another optimal one.
bool compatible(Outcome a, Outcome b) {
  if (a == b) return true;
  if (a == Outcome::optimal || b == Outcome::optimal) return false;
  return a == Outcome::infeasible_or_unbounded || b == Outcome::infeasible_or_unbounded;
}

TEST_F(LayerTest, RandomLpsAreAnsweredAndProvenByEveryMethod) {
  std::mt19937 random(20261214);
  // Counts one status per method run, not per program, so the totals checked at the end grow with
  // the number of methods.
  std::map<int, int> statuses;
  for (int n = 0; n < sample_size(300); ++n) {
    const SmallLp p = random_lp(random);
    SCOPED_TRACE("program " + std::to_string(n));
    bool first = true;
    Outcome agreed = Outcome::optimal;
    double objective = 0.0;
    for (const Method& method : kMethods) {
      SCOPED_TRACE(method.name);
      load(p);
      ASSERT_EQ(method.run(env, lp), 0);
      const int status = CPXgetstat(env, lp);
      ++statuses[status];
      ASSERT_TRUE(status >= CPX_STAT_OPTIMAL && status <= CPX_STAT_INForUNBD) << "status " << status << ": " << tarq_layer_diagnosis(env, lp);
      EXPECT_EQ(unproven_lp_answer(env, lp, p), "");
      // Stays 0 unless the status is optimal, and is compared only when both outcomes are optimal.
      double value = 0.0;
      if (status == CPX_STAT_OPTIMAL) {
        ASSERT_EQ(CPXgetobjval(env, lp, &value), 0);
      }
      const Outcome outcome = outcome_of(status);
      // The first method's answer is the reference for the later ones, which are not compared with
      // each other.
      if (first) {
        agreed = outcome;
        objective = value;
        first = false;
        continue;
      }
      EXPECT_TRUE(compatible(agreed, outcome)) << static_cast<int>(agreed) << " against " << status;
      if (outcome == Outcome::optimal && agreed == Outcome::optimal) {
        // The tolerance grows with the objective: 1e-6 at 0, about 1e-3 at 1000.
        EXPECT_NEAR(value, objective, 1e-6 * (1 + std::abs(objective)));
      }
    }
  }
  // The programs cover every answer.
  EXPECT_GT(statuses[CPX_STAT_OPTIMAL], sample_size(300));
  EXPECT_GT(statuses[CPX_STAT_INFEASIBLE], sample_size(100));
  // Summed because a method may report an unbounded program under either status.
  EXPECT_GT(statuses[CPX_STAT_UNBOUNDED] + statuses[CPX_STAT_INForUNBD], sample_size(100));
}

// Best objective of a pure integer program by enumeration; false when no
// integer point is feasible.
bool enumerate_optimum(const SmallLp& p, double& best) {
  const auto n = static_cast<size_t>(p.num_cols());
  // Starts at the lower bounds and walks in unit steps, so the bounds must be integers and the
  // upper ones finite, or the loop would not end.
  std::vector<double> x(p.lb.begin(), p.lb.end());
  bool found = false;
  while (true) {
    bool feasible = true;
    for (size_t i = 0; i < p.rows.size() && feasible; ++i) {
      double activity = 0.0;
      for (size_t j = 0; j < n; ++j) activity += p.rows[i][j] * x[j];
      const char s = p.sense[i];
      // Each clause holds trivially for the other senses, so only the row's own sense decides.
      feasible = (s != 'L' || activity <= p.rhs[i] + 1e-9) && (s != 'G' || activity >= p.rhs[i] - 1e-9) &&
                 (s != 'E' || std::abs(activity - p.rhs[i]) <= 1e-9);
    }
    if (feasible) {
      double value = 0.0;
      for (size_t j = 0; j < n; ++j) value += p.obj[j] * x[j];
      // The first feasible point is taken whatever the caller left in best; with no feasible
      // point, best is unchanged.
      if (!found || (p.objsense == CPX_MIN ? value < best : value > best)) best = value;
      found = true;
    }
    // Counts like an odometer: columns at their upper bound go back to the lower one and carry
    // into the next. Two binaries give (0,0), (1,0), (0,1), (1,1); then every column wraps, j
    // reaches n and the walk ends.
    size_t j = 0;
    while (j < n && x[j] >= p.ub[j]) x[j] = p.lb[j], ++j;
    if (j == n) return found;
    x[j] += 1.0;
  }
}

TEST_F(LayerTest, RandomIntegerProgramsMatchEnumeration) {
  std::mt19937 random(4711);
  // Zero gaps keep the search from stopping at an incumbent that is merely close, which the 1e-9
  // comparison with the enumerated optimum would reject.
  ASSERT_EQ(CPXsetdblparam(env, CPX_PARAM_EPGAP, 0.0), 0);
  ASSERT_EQ(CPXsetdblparam(env, CPX_PARAM_EPAGAP, 0.0), 0);
  int infeasible = 0;
  for (int n = 0; n < sample_size(200); ++n) {
    const SmallLp p = random_integer_program(random);
    SCOPED_TRACE("program " + std::to_string(n));
    load(p);
    ASSERT_EQ(CPXmipopt(env, lp), 0);
    const int status = CPXgetstat(env, lp);
    double best = 0.0;
    if (!enumerate_optimum(p, best)) {
      EXPECT_EQ(status, CPXMIP_INFEASIBLE);
      ++infeasible;
      continue;
    }
    ASSERT_TRUE(status == CPXMIP_OPTIMAL || status == CPXMIP_OPTIMAL_TOL) << status;
    std::vector<double> x(static_cast<size_t>(p.num_cols()));
    double objective = 0.0, bound = 0.0;
    ASSERT_EQ(CPXsolution(env, lp, nullptr, &objective, x.data(), nullptr, nullptr, nullptr), 0);
    EXPECT_NEAR(objective, best, 1e-9);
    ProgramData data(p);
    EXPECT_EQ(cpx_layer::check_primal_feasible(data.view, x).failed, "");
    for (double v : x) EXPECT_NEAR(v, std::round(v), 1e-6);
    ASSERT_EQ(CPXgetbestobjval(env, lp, &bound), 0);
    // The sense factor lets one check serve both directions: a minimum's bound may not lie above
    // the objective, a maximum's not below it.
    EXPECT_LE(data.view.sense * (bound - objective), 1e-9) << "bound beyond the incumbent";
  }
  // Makes sure the infeasible branch above was really exercised.
  EXPECT_GT(infeasible, sample_size(20));
}

// A column in no row whose cost points at an infinite bound makes a feasible
// MIP unbounded: infeasible or unbounded, never "integer infeasible".
TEST_F(LayerTest, RandomIntegerProgramsWithAnUnboundedColumnAreInfeasibleOrUnbounded) {
  std::mt19937 random(815);
  for (int n = 0; n < sample_size(60); ++n) {
    SmallLp p = random_integer_program(random);
    SCOPED_TRACE("program " + std::to_string(n));
    double best = 0.0;
    // Must run before the new column is added: its infinite upper bound would keep the enumeration
    // from ending.
    const bool feasible = enumerate_optimum(p, best);
    p.obj.push_back(p.objsense == CPX_MIN ? -1.0 : 1.0);
    p.lb.push_back(0.0);
    p.ub.push_back(CPX_INFBOUND);
    p.ctype += 'I';
    // The zero coefficient keeps each row as wide as the column count and leaves feasibility as
    // enumerated.
    for (std::vector<double>& row : p.rows) row.push_back(0.0);
    load(p);
    ASSERT_EQ(CPXmipopt(env, lp), 0);
    const int status = CPXgetstat(env, lp);
    if (feasible) {
      EXPECT_EQ(status, CPXMIP_INForUNBD);
    } else {
      // Both statuses are true of a program without integer points, so either is accepted.
      EXPECT_TRUE(status == CPXMIP_INFEASIBLE || status == CPXMIP_INForUNBD) << status;
    }
  }
}

}  // namespace
}  // namespace tarq_test
