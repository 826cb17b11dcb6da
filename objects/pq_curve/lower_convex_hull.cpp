// Lower convex hull by a left-to-right monotone scan.
#include "objects/pq_curve/lower_convex_hull.h"

#include "core/tarq_core_exception.h"

namespace {

constexpr double kSeparation = 0.001;

// Whether point b lies strictly above the line from a to c.
bool above_line(const double* x, const double* y, int a, int b, int c) {
  const double on_line = y[a] + (y[c] - y[a]) * (x[b] - x[a]) / (x[c] - x[a]);
  return y[b] > on_line;
}

}  // namespace

std::vector<int> TARQ_lower_convex_hull(double* x, const double* y, int n) {
  if (n < 1) throw TarqCoreException("A convex hull needs at least one point, not {:d}", n);
  if (n == 1) return {0};
  for (int i = 1; i < n; ++i) {
    if (x[i] <= x[i - 1]) x[i] = x[i - 1] + kSeparation;
  }
  std::vector<int> kept{0, 1};
  kept.reserve(static_cast<size_t>(n));
  for (int i = 2; i < n; ++i) {
    while (kept.size() >= 2 && above_line(x, y, kept[kept.size() - 2], kept.back(), i)) kept.pop_back();
    kept.push_back(i);
  }
  return kept;
}
