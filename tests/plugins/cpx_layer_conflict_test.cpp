// Solver layer: the conflict refiner returns an irreducible infeasible
// subsystem; a feasible program gives no conflict and leaves arrays untouched.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "tests/plugins/conflict_check.h"
#include "tests/plugins/cpx_layer_test_fixture.h"
#include "tests/plugins/random_program.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {
namespace {


// A random program whose rows a^T x <= b hold at a known point, with one
// infeasible chain x0 >= 5, x0 - x1 <= 1, x1 - x2 <= 1, x2 <= 2 added.
SmallLp random_infeasible(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
  SmallLp p;
  p.obj.assign(static_cast<size_t>(cols), 1.0);
  p.lb.assign(static_cast<size_t>(cols), -10.0);
  p.ub.assign(static_cast<size_t>(cols), 10.0);
  for (int i = 0; i < rows; ++i) {
    std::vector<double> row(static_cast<size_t>(cols), 0.0);
    for (double& v : row) v = (random() % 4 == 0) ? coefficient(random) : 0.0;
    p.rows.push_back(row);
    p.sense += 'L';
    p.rhs.push_back(1.0 + std::abs(coefficient(random)));
  }
  auto add = [&](std::vector<std::pair<int, double>> terms, char sense, double rhs) {
    std::vector<double> row(static_cast<size_t>(cols), 0.0);
    for (auto [j, v] : terms) row[static_cast<size_t>(j)] = v;
    p.rows.insert(p.rows.begin() + rows / 2, row);
    p.sense.insert(p.sense.begin() + rows / 2, sense);
    p.rhs.insert(p.rhs.begin() + rows / 2, rhs);
  };
  add({{0, 1}}, 'G', 5);
  add({{0, 1}, {1, -1}}, 'L', 1);
  add({{1, 1}, {2, -1}}, 'L', 1);
  add({{2, 1}}, 'L', 2);
  return p;
}

// A random program with an infeasible chain of two to six rows over random
// columns (x_a >= lo, x_a - x_b <= d, ..., x_z <= hi, with lo - hi beyond the
// sum of the steps), its ends now rows, now column bounds, among rows that
// hold at 0 and share the chain's columns; about one in three has a second,
// overlapping chain.
SmallLp random_chain_conflict(std::mt19937& random) {
  std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
  const int cols = 6 + static_cast<int>(random() % 10);
  const int rows = 5 + static_cast<int>(random() % 30);
  SmallLp p;
  p.obj.assign(static_cast<size_t>(cols), 0.0);
  for (int j = 0; j < cols; ++j) {
    const bool free = random() % 3 == 0;
    p.lb.push_back(free ? -CPX_INFBOUND : -20.0);
    p.ub.push_back(free ? CPX_INFBOUND : 20.0);
    p.obj[static_cast<size_t>(j)] = coefficient(random);
  }
  auto add_row = [&](std::vector<std::pair<int, double>> terms, char sense, double rhs) {
    std::vector<double> row(static_cast<size_t>(cols), 0.0);
    for (auto [j, v] : terms) row[static_cast<size_t>(j)] += v;
    const size_t at = random() % (p.rows.size() + 1);
    p.rows.insert(p.rows.begin() + static_cast<long>(at), row);
    p.sense.insert(p.sense.begin() + static_cast<long>(at), sense);
    p.rhs.insert(p.rhs.begin() + static_cast<long>(at), rhs);
  };
  for (int i = 0; i < rows; ++i) {
    std::vector<std::pair<int, double>> terms;
    for (int j = 0; j < cols; ++j) {
      if (random() % 4 == 0) terms.push_back({j, coefficient(random)});
    }
    add_row(terms, random() % 2 == 0 ? 'L' : 'G', 1.0 + std::abs(coefficient(random)));
  }
  // Rows that hold at 0: 'L' with rhs >= 0 and 'G' with rhs <= 0.
  for (size_t i = 0; i < p.rows.size(); ++i) {
    if (p.sense[i] == 'L') p.rhs[i] = std::abs(p.rhs[i]);
    if (p.sense[i] == 'G') p.rhs[i] = -std::abs(p.rhs[i]);
  }
  const int chains = random() % 3 == 0 ? 2 : 1;
  for (int c = 0; c < chains; ++c) {
    const int length = 2 + static_cast<int>(random() % 5);
    std::vector<int> chain;
    while (static_cast<int>(chain.size()) < length) {
      const int j = static_cast<int>(random() % static_cast<unsigned>(cols));
      if (std::find(chain.begin(), chain.end(), j) == chain.end()) chain.push_back(j);
    }
    const double step = 0.5 + std::abs(coefficient(random));
    const double weight = 1.0 + 2.0 * std::abs(coefficient(random));
    for (size_t k = 0; k + 1 < chain.size(); ++k) add_row({{chain[k], weight}, {chain[k + 1], -weight}}, 'L', weight * step);
    const double low = 5.0 + step * static_cast<double>(length);
    if (random() % 2 == 0) {
      add_row({{chain.front(), 1.0}}, 'G', low);
    } else {
      p.lb[static_cast<size_t>(chain.front())] = low;
      p.ub[static_cast<size_t>(chain.front())] = CPX_INFBOUND;
    }
    if (random() % 2 == 0) {
      add_row({{chain.back(), 1.0}}, 'L', 2.0);
    } else {
      p.ub[static_cast<size_t>(chain.back())] = 2.0;
      if (p.lb[static_cast<size_t>(chain.back())] > 2.0) p.lb[static_cast<size_t>(chain.back())] = -CPX_INFBOUND;
    }
  }
  return p;
}

struct ConflictCase {
  const char* id;
  SmallLp program;
  bool is_mip;
};

std::vector<ConflictCase> conflict_cases() {
  std::vector<ConflictCase> cases;
  // x + y <= 1 with x >= 2: the row, x's lower bound and y's lower bound
  cases.push_back({"row_and_bounds",
                   {CPX_MIN, {1, 1}, {2, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, -1}, {1, 1}, {0, 1}}, "LLL", {5, 1, 10}},
                   false});
  // free x, y: x + y >= 5 against rows x <= 1 and y <= 1, z distracts
  cases.push_back({"rows_only",
                   {CPX_MIN,
                    {0, 0, 1},
                    {-CPX_INFBOUND, -CPX_INFBOUND, 0},
                    {CPX_INFBOUND, CPX_INFBOUND, CPX_INFBOUND},
                    {{0, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
                    "LGLL",
                    {100, 5, 1, 1}},
                   false});
  // a = b = c = d with a >= 3 and d <= 1, all free
  cases.push_back({"equality_chain",
                   {CPX_MIN,
                    {0, 0, 0, 0},
                    {-CPX_INFBOUND, -CPX_INFBOUND, -CPX_INFBOUND, -CPX_INFBOUND},
                    {CPX_INFBOUND, CPX_INFBOUND, CPX_INFBOUND, CPX_INFBOUND},
                    {{1, -1, 0, 0}, {0, 1, -1, 0}, {0, 0, 1, -1}, {1, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}},
                    "EEEGLL",
                    {0, 0, 0, 3, 1, 50}},
                   false});
  // x fixed at 2 against x <= 1: only the lower bound conflicts
  cases.push_back({"fixed_column", {CPX_MIN, {1}, {2}, {2}, {{1}}, "L", {1}}, false});
  // two separate conflicts: either one is a valid answer
  cases.push_back({"two_conflicts",
                   {CPX_MIN, {0, 0}, {0, 0}, {1, 1}, {{1, 0}, {0, 1}}, "GG", {2, 3}},
                   false});
  // a MIP whose relaxation is infeasible
  cases.push_back({"mip_relaxation",
                   {CPX_MIN, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {{1, 1, 0}, {0, 1, 1}}, "GL", {2.5, 5}},
                   true});
  cases.push_back({"random_200", random_infeasible(200, 60, 5), false});
  // A warm-started dual simplex called one of this program's subsystems
  // infeasible when it was not, and the filter dropped a needed row.
  std::mt19937 random(1234);
  SmallLp warm_start_trap;
  for (int n = 0; n <= 74; ++n) warm_start_trap = random_chain_conflict(random);
  cases.push_back({"warm_start_trap", warm_start_trap, false});
  return cases;
}

TEST_F(LayerTest, ConflictIsAnIrreducibleInfeasibleSubsystem) {
  for (ConflictCase& c : conflict_cases()) {
    SCOPED_TRACE(c.id);
    if (c.is_mip) c.program.ctype.assign(c.program.obj.size(), 'B');
    load(c.program);
    ASSERT_EQ(c.is_mip ? CPXmipopt(env, lp) : CPXdualopt(env, lp), 0);
    ASSERT_EQ(CPXgetstat(env, lp), c.is_mip ? CPXMIP_INFEASIBLE : CPX_STAT_INFEASIBLE);
    ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_GT(CPXgetconflictnumgroups(env, lp), 0);
    Conflict conflict = fetch_conflict(env, lp, c.program);
    EXPECT_EQ(CPXgetconflictnumgroups(env, lp), static_cast<int>(conflict.rows.size() + conflict.columns.size()));
    expect_irreducible_infeasible(env, c.program, conflict);
  }
}

// Infeasible programs whose conflicts span several rows: every answer, with
// the default dual simplex and after the primal re-solve, is infeasible and
// irreducible when checked by fresh solves of its members alone.
TEST_F(LayerTest, RandomChainConflictsAreIrreducibleInfeasibleSubsystems) {
  std::mt19937 random(1234);
  int several_rows = 0;
  for (int n = 0; n < sample_size(250); ++n) {
    const SmallLp p = random_chain_conflict(random);
    SCOPED_TRACE("program " + std::to_string(n));
    load(p);
    ASSERT_EQ(n % 2 == 0 ? CPXdualopt(env, lp) : CPXprimopt(env, lp), 0);
    ASSERT_EQ(CPXgetstat(env, lp), CPX_STAT_INFEASIBLE) << tarq_layer_diagnosis(env, lp);
    ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_GT(CPXgetconflictnumgroups(env, lp), 0);
    const Conflict conflict = fetch_conflict(env, lp, p);
    several_rows += conflict.rows.size() > 1 ? 1 : 0;
    expect_irreducible_infeasible(env, p, conflict);
    if (HasFailure()) return;
  }
  EXPECT_GT(several_rows, sample_size(150));
}

TEST_F(LayerTest, ConflictOfKnownProgramsIsExact) {
  load({CPX_MIN, {1, 1}, {2, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, -1}, {1, 1}, {0, 1}}, "LLL", {5, 1, 10}});
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
  int confstat = 0, nrows = 0, ncols = 0;
  int rows[3], row_states[3], cols[2], col_states[2];
  ASSERT_EQ(CPXgetconflict(env, lp, &confstat, rows, row_states, &nrows, cols, col_states, &ncols), 0);
  ASSERT_EQ(nrows, 1);
  EXPECT_EQ(rows[0], 1);
  ASSERT_EQ(ncols, 2);
  EXPECT_EQ(cols[0], 0);
  EXPECT_EQ(col_states[0], CPX_CONFLICT_LB);
  EXPECT_EQ(cols[1], 1);
  EXPECT_EQ(col_states[1], CPX_CONFLICT_LB);

  TempDir dir;
  const std::string file = dir.file("conflict.lp");
  ASSERT_EQ(CPXclpwrite(env, lp, file.c_str()), 0);
  EXPECT_EQ(read_file(file),
            "\\Problem name: Hydro system\n"
            "\n"
            "Minimize\n"
            " obj:\n"
            "Subject To\n"
            " c2: x1 + x2 <= 1\n"
            "Bounds\n"
            " x1 >= 2\n"
            "End\n");
}

TEST_F(LayerTest, FeasibleProgramHasNoConflictAndArraysStayUntouched) {
  load({CPX_MIN, {1, 1}, {0, 0}, {CPX_INFBOUND, CPX_INFBOUND}, {{1, 1}}, "G", {1}});
  ASSERT_EQ(CPXdualopt(env, lp), 0);
  ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CPXgetconflictnumgroups(env, lp), 0);
  int confstat = -7, nrows = -7, ncols = -7;
  int rows[1] = {-7}, row_states[1] = {-7}, cols[2] = {-7, -7}, col_states[2] = {-7, -7};
  EXPECT_EQ(CPXgetconflict(env, lp, &confstat, rows, row_states, &nrows, cols, col_states, &ncols),
            TARQ_LAYER_ERR_NO_CONFLICT);
  EXPECT_EQ(nrows, -7);
  EXPECT_EQ(rows[0], -7);
  EXPECT_EQ(cols[1], -7);
  TempDir dir;
  EXPECT_EQ(CPXclpwrite(env, lp, dir.file("c.lp").c_str()), TARQ_LAYER_ERR_NO_CONFLICT);
  EXPECT_TRUE(read_file(dir.file("c.lp")).empty());
}

TEST_F(LayerTest, UnsolvedProgramHasNoConflict) {
  load({CPX_MIN, {1}, {2}, {CPX_INFBOUND}, {{1}}, "L", {1}});
  ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CPXgetconflictnumgroups(env, lp), 0);
}

}  // namespace
}  // namespace tarq_test
