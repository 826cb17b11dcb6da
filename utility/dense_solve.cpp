// Solve-and-update of the dense, symmetric indefinite systems of the tunnel
// network computation, with Armadillo's LU solve or our own pivoting
// elimination on Eigen data.
#define ARMA_WARN_LEVEL 1
#include <armadillo>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "utility/tarq_utility.h"

namespace tarq_utility {

namespace {

constexpr double kSingular = std::numeric_limits<double>::infinity();

void check_sizes(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, const Eigen::VectorXd& x) {
  if (A.rows() != A.cols() || b.size() != A.rows() || x.size() != A.rows()) {
    throw std::invalid_argument("dense solve: A must be square and b and x of its size");
  }
}

// Rows of A with a non-zero entry, in increasing order.
void find_active(const Eigen::MatrixXd& A, std::vector<int>& active) {
  active.clear();
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    // The comparison is exact, so even a tiny entry makes a row active. Since A is symmetric, a
    // zero row also means a zero column, and dropping both loses no coupling to the remaining
    // unknowns.
    if ((A.row(i).array() != 0.0).any()) active.push_back(static_cast<int>(i));
  }
}

// d is indexed by position in the compressed system, and `active` maps it back: with active = {0,
// 2}, d[1] is added to x[2]. Callers run this only after every failure check, which keeps x
// untouched on a singular system. Vector may be an Armadillo vector or a plain pointer.
template <typename Vector>
double add_update(const Vector& d, const std::vector<int>& active, Eigen::VectorXd& x) {
  double sum = 0.0;
  for (size_t k = 0; k < active.size(); ++k) {
    x[active[k]] += d[k];
    sum += d[k] * d[k];
  }
  return std::sqrt(sum);
}

}  // namespace

double armadillo_solve_fast_symmetric_and_update(const Eigen::MatrixXd& A, const Eigen::VectorXd& b,
                                                 std::vector<int>& active, Eigen::VectorXd& x) {
  check_sizes(A, b, x);
  find_active(A, active);
  const auto n = static_cast<arma::uword>(active.size());
  if (n == 0) return 0.0;
  thread_local arma::mat system;
  thread_local arma::vec rhs;
  thread_local arma::vec d;
  system.set_size(n, n);
  rhs.set_size(n);
  for (arma::uword i = 0; i < n; ++i) {
    rhs(i) = b[active[i]];
    for (arma::uword j = 0; j < n; ++j) system(i, j) = A(active[i], active[j]);
  }
  // LU with partial pivoting and a condition check: right for a saddle
  // point, where a positive-definite solve fails.
  if (!arma::solve(d, system, rhs, arma::solve_opts::no_approx) || !d.is_finite()) return kSingular;
  return add_update(d, active, x);
}

double lu_eigen_solve_and_update(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, Eigen::VectorXd& x,
                                 std::vector<int>& active, std::vector<int>& int_work,
                                 std::vector<double>& double_work) {
  check_sizes(A, b, x);
  find_active(A, active);
  const auto n = static_cast<Eigen::Index>(active.size());
  if (n == 0) return 0.0;
  if (int_work.size() < active.size()) int_work.resize(active.size());
  if (double_work.size() < active.size()) double_work.resize(active.size());
  thread_local Eigen::MatrixXd m;
  m.resize(n, n);
  double scale = 0.0;
  for (Eigen::Index i = 0; i < n; ++i) {
    // double_work starts as the right-hand side and is turned into the solution in place.
    double_work[static_cast<size_t>(i)] = b[active[static_cast<size_t>(i)]];
    for (Eigen::Index j = 0; j < n; ++j) {
      m(i, j) = A(active[static_cast<size_t>(i)], active[static_cast<size_t>(j)]);
      scale = std::max(scale, std::abs(m(i, j)));
    }
  }
  // Relative to the largest entry and the size, so scaling A does not change the verdict: scale 2
  // and n = 3 give 6e-13.
  const double tolerance = 1e-13 * scale * static_cast<double>(n);
  double* y = double_work.data();
  // Elimination with partial pivoting; int_work records the pivot rows.
  for (Eigen::Index k = 0; k < n; ++k) {
    Eigen::Index pivot = k;
    for (Eigen::Index i = k + 1; i < n; ++i) {
      if (std::abs(m(i, k)) > std::abs(m(pivot, k))) pivot = i;
    }
    int_work[static_cast<size_t>(k)] = static_cast<int>(pivot);
    // Written as a negated comparison so that a NaN pivot also counts as singular.
    if (!(std::abs(m(pivot, k)) > tolerance)) return kSingular;
    if (pivot != k) {
      m.row(k).swap(m.row(pivot));
      std::swap(y[k], y[pivot]);
    }
    for (Eigen::Index i = k + 1; i < n; ++i) {
      const double factor = m(i, k) / m(k, k);
      if (factor == 0.0) continue;
      // Columns left of k are skipped because earlier steps have already eliminated them.
      m.row(i).tail(n - k) -= factor * m.row(k).tail(n - k);
      y[i] -= factor * y[k];
    }
  }
  // Back substitution runs from the last row up, so each y[j] with j > i already holds a solved
  // value.
  for (Eigen::Index i = n - 1; i >= 0; --i) {
    double sum = y[i];
    for (Eigen::Index j = i + 1; j < n; ++j) sum -= m(i, j) * y[j];
    y[i] = sum / m(i, i);
  }
  // Overflow can still produce infinities or NaN, so the whole solution is checked before x
  // changes.
  for (Eigen::Index i = 0; i < n; ++i) {
    if (!std::isfinite(y[i])) return kSingular;
  }
  return add_update(y, active, x);
}

}  // namespace tarq_utility
