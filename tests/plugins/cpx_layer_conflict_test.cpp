// Solver layer: the conflict refiner returns an irreducible infeasible
// subsystem; a feasible program gives no conflict and leaves arrays untouched.
#include <random>

#include <gtest/gtest.h>

#include "tests/plugins/cpx_layer_test_fixture.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {
namespace {

constexpr double kInf = CPX_INFBOUND;

struct Conflict {
  std::vector<int> rows;
  std::vector<int> columns;
  std::vector<int> column_states;
};

// Which members of the program a subsystem keeps.
struct Subsystem {
  std::vector<char> row;
  std::vector<char> lower;
  std::vector<char> upper;
};

Subsystem subsystem_of(const SmallLp& p, const Conflict& c) {
  Subsystem s{std::vector<char>(p.rows.size(), 0), std::vector<char>(p.obj.size(), 0),
              std::vector<char>(p.obj.size(), 0)};
  for (int r : c.rows) s.row[static_cast<size_t>(r)] = 1;
  for (size_t k = 0; k < c.columns.size(); ++k) {
    const auto j = static_cast<size_t>(c.columns[k]);
    const int state = c.column_states[k];
    s.lower[j] = state == CPX_CONFLICT_LB || state == CPX_CONFLICT_MEMBER;
    s.upper[j] = state == CPX_CONFLICT_UB || state == CPX_CONFLICT_MEMBER;
  }
  return s;
}

// Solves the feasibility problem of the kept rows and bounds alone with a
// fresh problem of the layer; returns its status.
int feasibility_status(CPXENVptr env, const SmallLp& p, const Subsystem& s) {
  SmallLp q;
  q.obj.assign(p.obj.size(), 0.0);
  for (size_t j = 0; j < p.obj.size(); ++j) {
    q.lb.push_back(s.lower[j] ? p.lb[j] : -kInf);
    q.ub.push_back(s.upper[j] ? p.ub[j] : kInf);
  }
  for (size_t i = 0; i < p.rows.size(); ++i) {
    if (!s.row[i]) continue;
    q.rows.push_back(p.rows[i]);
    q.sense += p.sense[i];
    q.rhs.push_back(p.rhs[i]);
  }
  int status = 0;
  CPXLPptr lp = CPXcreateprob(env, &status, "check");
  EXPECT_EQ(copy_into(env, lp, q), 0);
  EXPECT_EQ(CPXprimopt(env, lp), 0);
  const int stat = CPXgetstat(env, lp);
  CPXfreeprob(env, &lp);
  return stat;
}

void expect_irreducible_infeasible(CPXENVptr env, const SmallLp& p, const Conflict& c) {
  Subsystem s = subsystem_of(p, c);
  EXPECT_EQ(feasibility_status(env, p, s), CPX_STAT_INFEASIBLE) << "the subsystem alone must be infeasible";
  auto expect_feasible_without = [&](std::vector<char>& member, size_t index, const char* what) {
    if (!member[index]) return;
    member[index] = 0;
    EXPECT_EQ(feasibility_status(env, p, s), CPX_STAT_OPTIMAL) << "dropping " << what << " " << index;
    member[index] = 1;
  };
  for (size_t i = 0; i < s.row.size(); ++i) expect_feasible_without(s.row, i, "row");
  for (size_t j = 0; j < s.lower.size(); ++j) expect_feasible_without(s.lower, j, "lower bound of");
  for (size_t j = 0; j < s.upper.size(); ++j) expect_feasible_without(s.upper, j, "upper bound of");
}

Conflict fetch_conflict(CPXENVptr env, CPXLPptr lp, const SmallLp& p) {
  Conflict c;
  c.rows.assign(p.rows.size(), -1);
  std::vector<int> row_states(p.rows.size(), -1);
  c.columns.assign(p.obj.size(), -1);
  c.column_states.assign(p.obj.size(), -1);
  int confstat = 0, nrows = -1, ncols = -1;
  EXPECT_EQ(CPXgetconflict(env, lp, &confstat, c.rows.data(), row_states.data(), &nrows, c.columns.data(),
                           c.column_states.data(), &ncols),
            0);
  EXPECT_EQ(confstat, CPX_STAT_CONFLICT_MINIMAL);
  c.rows.resize(static_cast<size_t>(nrows));
  c.columns.resize(static_cast<size_t>(ncols));
  c.column_states.resize(static_cast<size_t>(ncols));
  for (int k = 0; k < nrows; ++k) EXPECT_EQ(row_states[static_cast<size_t>(k)], CPX_CONFLICT_MEMBER);
  EXPECT_TRUE(std::is_sorted(c.rows.begin(), c.rows.end()));
  EXPECT_TRUE(std::is_sorted(c.columns.begin(), c.columns.end()));
  return c;
}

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

struct ConflictCase {
  const char* id;
  SmallLp program;
  bool is_mip;
};

std::vector<ConflictCase> conflict_cases() {
  std::vector<ConflictCase> cases;
  // x + y <= 1 with x >= 2: the row, x's lower bound and y's lower bound
  cases.push_back({"row_and_bounds",
                   {CPX_MIN, {1, 1}, {2, 0}, {kInf, kInf}, {{1, -1}, {1, 1}, {0, 1}}, "LLL", {5, 1, 10}},
                   false});
  // free x, y: x + y >= 5 against rows x <= 1 and y <= 1, z distracts
  cases.push_back({"rows_only",
                   {CPX_MIN,
                    {0, 0, 1},
                    {-kInf, -kInf, 0},
                    {kInf, kInf, kInf},
                    {{0, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
                    "LGLL",
                    {100, 5, 1, 1}},
                   false});
  // a = b = c = d with a >= 3 and d <= 1, all free
  cases.push_back({"equality_chain",
                   {CPX_MIN,
                    {0, 0, 0, 0},
                    {-kInf, -kInf, -kInf, -kInf},
                    {kInf, kInf, kInf, kInf},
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

TEST_F(LayerTest, ConflictOfKnownProgramsIsExact) {
  load({CPX_MIN, {1, 1}, {2, 0}, {kInf, kInf}, {{1, -1}, {1, 1}, {0, 1}}, "LLL", {5, 1, 10}});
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
  load({CPX_MIN, {1, 1}, {0, 0}, {kInf, kInf}, {{1, 1}}, "G", {1}});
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
  load({CPX_MIN, {1}, {2}, {kInf}, {{1}}, "L", {1}});
  ASSERT_EQ(CPXrefineconflictext(env, lp, 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(CPXgetconflictnumgroups(env, lp), 0);
}

}  // namespace
}  // namespace tarq_test
