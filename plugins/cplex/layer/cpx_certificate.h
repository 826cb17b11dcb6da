// Certificates of LP answers: checks that prove what a status claims from
// the program's data alone, so that no solver answer is reported unproven.
// Tolerances scale with the data each condition adds up.
//
// The checks need nothing but this header and the program's arrays: tests
// use them to check the layer's answers independently.
#pragma once

#include <string>
#include <vector>

namespace cpx_layer {

// The program the checks read: minimise (sense 1) or maximise (sense -1)
// cost^T x subject to row_lower <= A x <= row_upper and col_lower <= x <=
// col_upper. A bound of magnitude 1e20 or more is infinite. A is held by
// columns: column j has lengths[j] elements from starts[j] in index/value.
struct ProgramView {
  int rows = 0;
  int columns = 0;
  double sense = 1.0;
  const double* cost = nullptr;
  const double* col_lower = nullptr;
  const double* col_upper = nullptr;
  const double* row_lower = nullptr;
  const double* row_upper = nullptr;
  const int* starts = nullptr;
  const int* lengths = nullptr;
  const int* index = nullptr;
  const double* value = nullptr;
};

// Outcome of a check: proven, or the name of the condition that failed.
struct CheckResult {
  std::string failed;  // "" when proven
  bool proven() const { return failed.empty(); }
};

// Relative tolerance of every check.
constexpr double kCheckTolerance = 1e-6;

// x satisfies every bound and row.
CheckResult check_primal_feasible(const ProgramView& p, const std::vector<double>& x);

// An optimal answer: x primal feasible; duals pi (pi_i = d(objective) /
// d(rhs_i)) with reduced costs dj = cost - A^T pi are dual feasible (a non-
// zero multiplier only on a finite bound on its binding side); dj, when
// given, equals cost - A^T pi; and the objective of x, the reported
// objective and the dual objective agree.
CheckResult check_optimal(const ProgramView& p, const std::vector<double>& x, const std::vector<double>& pi,
                          const std::vector<double>* dj, double objective);

// Infeasibility: either a column's bounds cross, or the row multipliers y
// prove that no x fits (with g = A^T y, the least value of y^T r over the
// row bounds exceeds the largest value of g^T x over the column bounds, or
// the same with -y).
CheckResult check_farkas(const ProgramView& p, const std::vector<double>& y);

// Unboundedness: x is feasible and the direction d keeps it feasible for
// every step (d_j > 0 only without an upper bound, A d > 0 only on rows
// without an upper side, and the mirror) while the objective improves.
CheckResult check_primal_ray(const ProgramView& p, const std::vector<double>& x, const std::vector<double>& d);

// A direction that proves the program infeasible or unbounded (the ray
// above without a feasible point).
CheckResult check_recession(const ProgramView& p, const std::vector<double>& d);

}  // namespace cpx_layer
