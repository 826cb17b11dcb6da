// Checks a conflict from outside: its members alone are infeasible and
// dropping any one of them makes them feasible, each by a fresh solve.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/plugins/small_lp.h"

namespace tarq_test {

// The two column lists run in step: column_states[k] says which bound of columns[k] takes part.
// Rows carry no state, because fetch_conflict expects each of them to be a plain member.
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

// Turns index lists into one flag per row and per bound. The indexes must lie within p, as they
// are used unchecked; whatever the conflict does not list stays 0 and is left out.
inline Subsystem subsystem_of(const SmallLp& p, const Conflict& c) {
  Subsystem s{std::vector<char>(p.rows.size(), 0), std::vector<char>(p.obj.size(), 0),
              std::vector<char>(p.obj.size(), 0)};
  for (int r : c.rows) s.row[static_cast<size_t>(r)] = 1;
  for (size_t k = 0; k < c.columns.size(); ++k) {
    const auto j = static_cast<size_t>(c.columns[k]);
    const int state = c.column_states[k];
    // A column in state CPX_CONFLICT_LB gives lower 1 and upper 0; CPX_CONFLICT_MEMBER gives 1 and
    // 1, keeping both bounds.
    s.lower[j] = state == CPX_CONFLICT_LB || state == CPX_CONFLICT_MEMBER;
    s.upper[j] = state == CPX_CONFLICT_UB || state == CPX_CONFLICT_MEMBER;
  }
  return s;
}

// Solves the feasibility problem of the kept rows and bounds alone with a
// fresh problem of the layer; returns its status.
inline int feasibility_status(CPXENVptr env, const SmallLp& p, const Subsystem& s) {
  SmallLp q;
  // With a zero objective a feasible subsystem cannot be unbounded, so it ends as optimal. The
  // columns all stay, so the kept rows still fit.
  q.obj.assign(p.obj.size(), 0.0);
  for (size_t j = 0; j < p.obj.size(); ++j) {
    q.lb.push_back(s.lower[j] ? p.lb[j] : -CPX_INFBOUND);
    q.ub.push_back(s.upper[j] ? p.ub[j] : CPX_INFBOUND);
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

inline void expect_irreducible_infeasible(CPXENVptr env, const SmallLp& p, const Conflict& c) {
  Subsystem s = subsystem_of(p, c);
  EXPECT_EQ(feasibility_status(env, p, s), CPX_STAT_INFEASIBLE) << "the subsystem alone must be infeasible";
  // member must be one of the vectors of s, which the lambda holds by reference: clearing a flag
  // changes the next solve, and setting it again lets the next member be dropped alone.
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

inline Conflict fetch_conflict(CPXENVptr env, CPXLPptr lp, const SmallLp& p) {
  Conflict c;
  // A conflict can name at most every row and column, so the buffers take the program's full size
  // and are cut to the reported counts afterwards.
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

}  // namespace tarq_test
