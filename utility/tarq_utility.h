// libtarq_utility: dense linear-algebra helpers and version texts used by the
// library (the tunnel-network computation and the version summary).
#pragma once

#include <string>
#include <vector>

#include <Eigen/Dense>

namespace tarq_utility {

// Armadillo's own version text ("11.4.2 (...)"); lives for the whole process.
const std::string& armadillo_version();

// Says that Intel MKL is not part of this build; lives for the whole process.
const std::string& intel_mkl_version();

// Dense solve-and-update of the tunnel-network Newton step. A is symmetric
// but indefinite (a saddle point), so both solve with a pivoting
// factorisation. They fill `active` with the rows of A that hold a non-zero
// entry (increasing), solve A[active, active] d = b[active], add d into
// x[active] in place and return the Euclidean norm of d. A singular active
// system leaves x unchanged and returns +infinity, so a caller iterating until
// the norm falls below its tolerance never takes it for convergence. Sizes
// that do not match A throw std::invalid_argument. Working storage is kept per
// thread and reused, so repeated solves of one size allocate nothing beyond
// the active list.
double armadillo_solve_fast_symmetric_and_update(const Eigen::MatrixXd& A, const Eigen::VectorXd& b,
                                                 std::vector<int>& active, Eigen::VectorXd& x);
// As above, by Gaussian elimination with partial pivoting; `int_work` and
// `double_work` hold at least N entries (they are grown when shorter).
double lu_eigen_solve_and_update(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, Eigen::VectorXd& x,
                                 std::vector<int>& active, std::vector<int>& int_work,
                                 std::vector<double>& double_work);

}  // namespace tarq_utility

using tarq_utility::armadillo_solve_fast_symmetric_and_update;
using tarq_utility::lu_eigen_solve_and_update;
using tarq_utility::armadillo_version;
using tarq_utility::intel_mkl_version;
