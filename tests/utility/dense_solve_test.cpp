// The two solve-and-update functions on a symmetric indefinite (saddle-point)
// system with an inactive row, and on singular systems.
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "utility/tarq_utility.h"

namespace {

using Solver = double (*)(const Eigen::MatrixXd&, const Eigen::VectorXd&, Eigen::VectorXd&, std::vector<int>&);

// Adapts the argument order: this solver takes `active` before `x`, while the `Solver` signature
// has them the other way round.
double with_armadillo(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, Eigen::VectorXd& x,
                      std::vector<int>& active) {
  return armadillo_solve_fast_symmetric_and_update(A, b, active, x);
}

double with_lu(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, Eigen::VectorXd& x, std::vector<int>& active) {
  // The active list can't exceed A.rows() entries, so buffers of that size are never grown inside
  // the solver.
  std::vector<int> int_work(static_cast<size_t>(A.rows()));
  std::vector<double> double_work(static_cast<size_t>(A.rows()));
  return lu_eigen_solve_and_update(A, b, x, active, int_work, double_work);
}

class DenseSolveTest : public ::testing::TestWithParam<Solver> {};

TEST_P(DenseSolveTest, SaddlePointGivesTheExactUpdate) {
  // Tunnel rows with positive diagonals, a node row with 0 on the diagonal,
  // and an inactive row 3: a positive-definite solve would fail here.
  Eigen::MatrixXd A(4, 4);
  A << 2, 0, 1, 0,
       0, 2, -1, 0,
       1, -1, 0, 0,
       0, 0, 0, 0;
  const Eigen::Vector3d d(1, 2, 3);
  Eigen::VectorXd b(4);
  // The first three entries are A times d: 2*1 + 3 = 5, 2*2 - 3 = 1 and 1 - 2 = -1. The 99 belongs
  // to the all-zero row and must have no effect.
  b << 5, 1, -1, 99;
  Eigen::VectorXd x(4);
  x << 10, 20, 30, 40;
  // Stale and longer than the system, so the test fails unless the solver clears the list first.
  std::vector<int> active = {7, 7, 7, 7, 7};
  const double size = GetParam()(A, b, x, active);
  EXPECT_EQ(active, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(size, d.norm(), 1e-12);
  EXPECT_NEAR(x[0], 11, 1e-12);
  EXPECT_NEAR(x[1], 22, 1e-12);
  EXPECT_NEAR(x[2], 33, 1e-12);
  // Compared exactly because an inactive entry is never written, not even with a zero update.
  EXPECT_EQ(x[3], 40);
}

TEST_P(DenseSolveTest, PivotingHandlesAZeroLeadingDiagonal) {
  Eigen::MatrixXd A(3, 3);
  // Column 0 starts with 0, so elimination must swap in row 1 before it can divide.
  A << 0, 1, 1,
       1, 0, 1,
       1, 1, 0;
  Eigen::VectorXd b(3);
  b << 5, 4, 3;  // d = (1, 2, 3)
  Eigen::VectorXd x = Eigen::VectorXd::Zero(3);
  std::vector<int> active;
  GetParam()(A, b, x, active);
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 2, 1e-12);
  EXPECT_NEAR(x[2], 3, 1e-12);
}

TEST_P(DenseSolveTest, SingularSystemIsReportedAndLeavesXUnchanged) {
  Eigen::MatrixXd A(3, 3);
  // Rows 0 and 1 are equal; eliminating column 0 leaves no non-zero pivot in column 1.
  A << 1, 1, 0,
       1, 1, 0,
       0, 0, 2;
  Eigen::VectorXd b(3);
  b << 1, 2, 3;
  Eigen::VectorXd x(3);
  x << 1, 1, 1;
  std::vector<int> active;
  EXPECT_EQ(GetParam()(A, b, x, active), std::numeric_limits<double>::infinity());
  EXPECT_EQ(x, Eigen::Vector3d(1, 1, 1));
}

TEST_P(DenseSolveTest, AllZeroSystemHasNothingToSolve) {
  // With no active rows the norm is 0, not infinity, even though b is non-zero.
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(2, 2);
  Eigen::VectorXd b = Eigen::VectorXd::Ones(2);
  Eigen::VectorXd x = Eigen::VectorXd::Ones(2);
  std::vector<int> active;
  EXPECT_EQ(GetParam()(A, b, x, active), 0.0);
  EXPECT_TRUE(active.empty());
}

TEST_P(DenseSolveTest, MismatchedSizesThrow) {
  Eigen::MatrixXd A = Eigen::MatrixXd::Identity(3, 3);
  Eigen::VectorXd b = Eigen::VectorXd::Ones(2);
  Eigen::VectorXd x = Eigen::VectorXd::Ones(3);
  std::vector<int> active;
  EXPECT_THROW(GetParam()(A, b, x, active), std::invalid_argument);
}

// Runs each TEST_P above once per solver, so both must meet the same expectations.
INSTANTIATE_TEST_SUITE_P(BothSolvers, DenseSolveTest, ::testing::Values(with_armadillo, with_lu));

}  // namespace
