// Certificates of LP answers (see cpx_certificate.h).
#include "plugins/cplex/layer/cpx_certificate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cpx_layer {

namespace {

// Recomputes from the program's arrays whether a claimed answer holds and returns the first
// condition that fails as text, or an empty result as proof. Row and column products come with the
// summed sizes of their terms, and those sizes set how much rounding error each comparison
// forgives. One rule, side_of, picks the bound that a multiplier leans on, for both the optimality
// and the infeasibility proof. The optimality and unboundedness checks first require a feasible
// point. Nothing is shared between calls, and vector lengths are tested before the products index
// into them.
constexpr double kInfinite = 1e20;
// Share of a ray's or multiplier vector's largest entry below which an entry
// counts as rounding noise: a proof may not lean on a bound that is not
// there, so this is far below the tolerance of points.
constexpr double kNoise = 1e-9;

// Exactly 1e20 already counts as infinite, and so does NaN, because the comparison is then false.
bool finite(double bound) { return std::abs(bound) < kInfinite; }

std::string at(const char* condition, const char* what, int index) {
  return std::string(condition) + " (" + what + " " + std::to_string(index) + ")";
}

// Row values A v and the magnitudes sum |a_ij v_j| of their terms.
void row_products(const ProgramView& p, const std::vector<double>& v, std::vector<double>& value,
                  std::vector<double>& magnitude) {
  value.assign(static_cast<size_t>(p.rows), 0.0);
  magnitude.assign(static_cast<size_t>(p.rows), 0.0);
  for (int j = 0; j < p.columns; ++j) {
    const double vj = v[static_cast<size_t>(j)];
    if (vj == 0.0) continue;
    for (int k = p.starts[j]; k < p.starts[j] + p.lengths[j]; ++k) {
      const auto i = static_cast<size_t>(p.index[k]);
      value[i] += p.value[k] * vj;
      // Cancellation hides the rounding error in the value: terms 1e6 and -1e6 give value 0 but
      // magnitude 2e6, and tolerances built on the magnitude still see it.
      magnitude[i] += std::abs(p.value[k] * vj);
    }
  }
}

// Column values A^T y and the magnitudes of their terms.
void column_products(const ProgramView& p, const std::vector<double>& y, std::vector<double>& value,
                     std::vector<double>& magnitude) {
  value.assign(static_cast<size_t>(p.columns), 0.0);
  magnitude.assign(static_cast<size_t>(p.columns), 0.0);
  for (int j = 0; j < p.columns; ++j) {
    double sum = 0.0;
    double size = 0.0;
    for (int k = p.starts[j]; k < p.starts[j] + p.lengths[j]; ++k) {
      const double term = p.value[k] * y[static_cast<size_t>(p.index[k])];
      sum += term;
      size += std::abs(term);
    }
    value[static_cast<size_t>(j)] = sum;
    magnitude[static_cast<size_t>(j)] = size;
  }
}

// An empty vector gives 0, which the ray checks take as no ray at all.
double largest(const std::vector<double>& v) {
  double most = 0.0;
  for (double e : v) most = std::max(most, std::abs(e));
  return most;
}

bool sizes_fit(const ProgramView& p, size_t columns_size, size_t rows_size) {
  return columns_size == static_cast<size_t>(p.columns) && rows_size == static_cast<size_t>(p.rows);
}

// A bound of a box on the side that a multiplier leans on; a multiplier too
// small to matter may lean on a missing side (its term then vanishes).
struct Side {
  bool ok = true;
  double bound = 0.0;  // 0 when the multiplier counts as zero
};

// In the minimising form a positive multiplier leans on the lower bound and a negative one on the
// upper. With the box [1, infinite), multiplier 2 gives bound 1 and -2 gives ok = false. Within
// the noise the bound is 0 whatever the box holds, so a caller that wants the term to vanish from
// a difference must substitute the actual value itself.
Side side_of(double multiplier, double lower, double upper, double noise) {
  if (std::abs(multiplier) <= noise) return {true, 0.0};
  const double bound = multiplier > 0 ? lower : upper;
  if (!finite(bound)) return {false, 0.0};
  return {true, bound};
}

// One sign of a Farkas proof: min over the row box of y^T r against max over
// the column box of (A^T y)^T x.
bool farkas_proves(const ProgramView& p, std::vector<double> y) {
  const double size = largest(y);
  if (size == 0.0 || !std::isfinite(size)) return false;
  // Scaling by a positive factor changes nothing that the multipliers prove, and with the largest
  // entry at 1 kNoise can serve as an absolute threshold. The vector is taken by value, so the
  // caller's copy keeps its scale.
  for (double& e : y) e /= size;
  const double y_noise = kNoise;
  double least_rows = 0.0;
  double scale = 0.0;
  for (int i = 0; i < p.rows; ++i) {
    const double yi = y[static_cast<size_t>(i)];
    const Side side = side_of(yi, p.row_lower[i], p.row_upper[i], y_noise);
    if (!side.ok) return false;
    if (side.bound == 0.0) continue;
    least_rows += yi * side.bound;
    scale += std::abs(yi * side.bound);
  }
  std::vector<double> g, magnitude;
  column_products(p, y, g, magnitude);
  double most_columns = 0.0;
  for (int j = 0; j < p.columns; ++j) {
    const auto js = static_cast<size_t>(j);
    // g_j leans on the upper bound when positive (the largest g_j x_j).
    const Side side = side_of(-g[js], p.col_lower[j], p.col_upper[j], kNoise * magnitude[js] + 1e-300);
    if (!side.ok) return false;
    // With g_j = 3 and the box [0, 4], the negated multiplier -3 selects the upper bound 4 and
    // adds 12, the largest value the term can take.
    most_columns += g[js] * side.bound;
    scale += std::abs(g[js] * side.bound);
  }
  // For a row x >= 5 with x in [0, 3] and y = 1, the rows need at least 5, the columns reach at
  // most 3 and scale is 8, so 2 > 9e-9 proves infeasibility. A difference within rounding proves
  // nothing.
  return least_rows - most_columns > kNoise * (1.0 + scale);
}

}  // namespace

CheckResult check_primal_feasible(const ProgramView& p, const std::vector<double>& x) {
  if (x.size() != static_cast<size_t>(p.columns)) return {"primal feasibility (no primal values)"};
  for (int j = 0; j < p.columns; ++j) {
    const double xj = x[static_cast<size_t>(j)];
    // NaN has to be rejected here, since it makes both bound comparisons below false and would
    // pass as feasible.
    if (!std::isfinite(xj)) return {at("primal feasibility", "column", j)};
    const double lower = p.col_lower[j];
    const double upper = p.col_upper[j];
    // The slack grows with the bound: for lower = 1000 it is about 0.001, so 999.9995 passes and
    // 999.99 fails.
    if (finite(lower) && lower - xj > kCheckTolerance * (1.0 + std::abs(lower))) {
      return {at("primal feasibility", "column", j)};
    }
    if (finite(upper) && xj - upper > kCheckTolerance * (1.0 + std::abs(upper))) {
      return {at("primal feasibility", "column", j)};
    }
  }
  std::vector<double> activity, magnitude;
  row_products(p, x, activity, magnitude);
  for (int i = 0; i < p.rows; ++i) {
    const auto is = static_cast<size_t>(i);
    const double lower = p.row_lower[i];
    const double upper = p.row_upper[i];
    // The size of the row's terms joins the tolerance because large terms that cancel leave an
    // error the activity alone does not show.
    const double size = 1.0 + magnitude[is];
    if (finite(lower) && lower - activity[is] > kCheckTolerance * (size + std::abs(lower))) {
      return {at("primal feasibility", "row", i)};
    }
    if (finite(upper) && activity[is] - upper > kCheckTolerance * (size + std::abs(upper))) {
      return {at("primal feasibility", "row", i)};
    }
  }
  return {};
}

CheckResult check_optimal(const ProgramView& p, const std::vector<double>& x, const std::vector<double>& pi,
                          const std::vector<double>* dj, double objective) {
  if (!sizes_fit(p, x.size(), pi.size())) return {"dual feasibility (no duals)"};
  if (CheckResult primal = check_primal_feasible(p, x); !primal.proven()) return primal;

  // Duals of the minimising form: y = sense * pi, d = sense * cost - A^T y.
  std::vector<double> y(pi.size());
  for (size_t i = 0; i < pi.size(); ++i) y[i] = p.sense * pi[i];
  std::vector<double> g, g_magnitude;
  column_products(p, y, g, g_magnitude);
  double cost_size = 0.0;
  for (int j = 0; j < p.columns; ++j) cost_size = std::max(cost_size, std::abs(p.cost[j]));
  // One threshold for all rows, taken from the largest cost or dual: with costs up to 100 and
  // duals up to 50 it is 1.01e-4, and smaller duals may sit on a missing side.
  const double y_noise = kCheckTolerance * (1.0 + std::max(cost_size, largest(y)));

  std::vector<double> activity, activity_magnitude;
  row_products(p, x, activity, activity_magnitude);
  double gap = 0.0;
  double gap_scale = 0.0;
  for (int i = 0; i < p.rows; ++i) {
    const auto is = static_cast<size_t>(i);
    const Side side = side_of(y[is], p.row_lower[i], p.row_upper[i], y_noise);
    if (!side.ok) return {at("dual feasibility", "row", i)};
    // For a dual within the noise side_of returned 0, not a real bound; using the activity instead
    // makes its gap term exactly zero.
    const double bound = std::abs(y[is]) <= y_noise ? activity[is] : side.bound;
    gap += y[is] * (activity[is] - bound);
    gap_scale += std::abs(y[is]) * (activity_magnitude[is] + std::abs(bound));
  }
  double primal_objective = 0.0;
  double objective_scale = 0.0;
  for (int j = 0; j < p.columns; ++j) {
    const auto js = static_cast<size_t>(j);
    const double d = p.sense * p.cost[j] - g[js];
    const double d_noise = kCheckTolerance * (1.0 + std::abs(p.cost[j]) + g_magnitude[js]);
    // The given reduced costs are only compared; the proof goes on with the recomputed d.
    if (dj != nullptr && std::abs(p.sense * (*dj)[js] - d) > d_noise) return {at("reduced cost", "column", j)};
    const Side side = side_of(d, p.col_lower[j], p.col_upper[j], d_noise);
    if (!side.ok) return {at("dual feasibility", "column", j)};
    const double bound = std::abs(d) <= d_noise ? x[js] : side.bound;
    gap += d * (x[js] - bound);
    gap_scale += std::abs(d) * (std::abs(x[js]) + std::abs(bound));
    primal_objective += p.cost[j] * x[js];
    objective_scale += std::abs(p.cost[j] * x[js]);
  }
  // The gap below never sees the reported objective, so it is compared separately, in the
  // program's own sense. The sum is cost^T x without a constant term.
  if (std::abs(primal_objective - objective) > kCheckTolerance * (1.0 + objective_scale + std::abs(objective))) {
    return {"objective value of the primal solution"};
  }
  // The summed terms equal the primal minus the dual objective in minimising form. Minimising x
  // with a row x >= 2 and y = 1, the point 2 gives gap 0, while 3 gives gap 1 and fails.
  if (std::abs(gap) > kCheckTolerance * (1.0 + gap_scale + objective_scale)) {
    return {"equal primal and dual objectives"};
  }
  return {};
}

CheckResult check_farkas(const ProgramView& p, const std::vector<double>& y) {
  for (int j = 0; j < p.columns; ++j) {
    // Crossed bounds prove infeasibility alone, so this comes before the size test and y may then
    // be empty. Equal bounds do not cross.
    if (p.col_lower[j] > p.col_upper[j]) return {};
  }
  if (y.size() != static_cast<size_t>(p.rows)) return {"Farkas ray (none)"};
  std::vector<double> negated(y.size());
  for (size_t i = 0; i < y.size(); ++i) negated[i] = -y[i];
  // Either sign of the ray is accepted, so callers need not know the solver's sign convention.
  if (farkas_proves(p, y) || farkas_proves(p, std::move(negated))) return {};
  return {"Farkas ray proving infeasibility"};
}

CheckResult check_recession(const ProgramView& p, const std::vector<double>& d) {
  if (d.size() != static_cast<size_t>(p.columns) || largest(d) == 0.0) return {"primal ray (none)"};
  // Relative to the largest entry, so scaling the ray does not change the verdict: in (1, -1e-12)
  // the second entry counts as zero even with a finite lower bound.
  const double noise = kNoise * largest(d);
  for (int j = 0; j < p.columns; ++j) {
    const double dj = d[static_cast<size_t>(j)];
    if ((dj > noise && finite(p.col_upper[j])) || (dj < -noise && finite(p.col_lower[j]))) {
      return {at("primal ray", "column", j)};
    }
  }
  std::vector<double> change, magnitude;
  row_products(p, d, change, magnitude);
  for (int i = 0; i < p.rows; ++i) {
    const auto is = static_cast<size_t>(i);
    const double row_noise = kNoise * (magnitude[is] + largest(d));
    if ((change[is] > row_noise && finite(p.row_upper[i])) || (change[is] < -row_noise && finite(p.row_lower[i]))) {
      return {at("primal ray", "row", i)};
    }
  }
  double gain = 0.0;
  double scale = 0.0;
  for (int j = 0; j < p.columns; ++j) {
    gain += p.sense * p.cost[j] * d[static_cast<size_t>(j)];
    scale += std::abs(p.cost[j] * d[static_cast<size_t>(j)]);
  }
  // Improvement is negative gain for both senses: maximising x along d = 1 gives gain -1 against
  // scale 1. The negated comparison also refuses a NaN gain.
  if (!(gain < -kCheckTolerance * scale) || scale == 0.0) return {"primal ray improving the objective"};
  return {};
}

// The point is checked first, so a failure naming the primal ray means that the point itself
// passed.
CheckResult check_primal_ray(const ProgramView& p, const std::vector<double>& x, const std::vector<double>& d) {
  if (CheckResult point = check_primal_feasible(p, x); !point.proven()) return point;
  return check_recession(p, d);
}

}  // namespace cpx_layer
