/*
 * Locates values on piecewise-linear curves and derives slopes, interpolated values and upper
 * hulls from them. A lookup turns x into a fractional index, the segment function clamps that
 * index to an existing segment, and the slope functions take rise over run from its end points.
 * Interpolation in a curve list joins these steps for two neighbour curves. Hull indices refer to
 * the arrays before compaction, so they no longer fit once points have been moved to the front.
 */
#include "core/values/curve_helpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"

bool TARQ_sort_with_index(int32_t n, double* values, int32_t* companions, int ascending) {
  bool moved = false;
  for (int32_t pass = 1; pass < n; ++pass) {
    bool swapped = false;
    // Going from the back, a pass carries the smallest remaining value (the largest when
    // descending) to position pass-1. 3, 1, 2 ascending becomes 1, 3, 2 and then 1, 2, 3.
    for (int32_t k = n - 1; k >= pass; --k) {
      const bool out_of_order = ascending != 0 ? values[k - 1] > values[k] : values[k] > values[k - 1];
      if (!out_of_order) continue;
      std::swap(values[k - 1], values[k]);
      if (companions != nullptr) std::swap(companions[k - 1], companions[k]);
      swapped = true;
    }
    if (!swapped) break;
    moved = true;
  }
  return moved;
}

double TARQ_fractional_index(int32_t n, const double* x, double v) {
  if (n < 2) return 0.0;
  int32_t j = 1;
  // j ends as the right point of the chosen segment, within 1 to n-1. For x = 0, 10, 30, v = 15
  // gives 1 + 5/20 = 1.25, v = -5 gives -0.5 and v = 40 gives 2.5.
  if (!(v < x[1] || n == 2)) {
    j = 2;
    while (j < n - 1 && !(v < x[j])) ++j;
  }
  const double a = x[j];
  const double b = x[j - 1];
  if (a - b == 0.0) return j;
  return (j - 1) + (v - b) / (a - b);
}

void TARQ_segment_at_fractional_index(const double* x, const double* y, int32_t n, double* segment, double f) {
  if (n <= 0) {
    std::fill_n(segment, 4, 0.0);
    return;
  }
  if (n == 1) {
    segment[0] = segment[2] = x[0];
    segment[1] = segment[3] = y[0];
    return;
  }
  int32_t k = 0;
  // The last point itself belongs here: truncating f = n-1 would make k+1 read past the arrays. A
  // negative or NaN f fails both tests and keeps segment 0.
  if (f >= n - 1) {
    k = n - 2;
  } else if (f >= 0) {
    k = static_cast<int32_t>(f);
  }
  segment[0] = x[k];
  segment[1] = y[k];
  segment[2] = x[k + 1];
  segment[3] = y[k + 1];
}

double TARQ_slope_at_fractional_index(const double* x, const double* y, int32_t n, double f) {
  if (n < 2) return 0.0;
  double s[4];
  TARQ_segment_at_fractional_index(x, y, n, s, f);
  return (s[3] - s[1]) / (s[2] - s[0]);
}

// Blends the end points first and takes the slope afterwards, which is not the blend of the
// slopes. Segments (0,0)-(10,10) and (0,0)-(20,10) with w = 0.5 give 10/15 = 0.667, not 0.75.
double TARQ_slope_between_curves(const double* xa, const double* ya, int32_t na, const double* xb, const double* yb,
                                 int32_t nb, double w, double fa, double fb) {
  double a[4];
  double b[4];
  TARQ_segment_at_fractional_index(xa, ya, na, a, fa);
  TARQ_segment_at_fractional_index(xb, yb, nb, b, fb);
  const double y1 = (1 - w) * a[3] + w * b[3];
  const double y0 = (1 - w) * a[1] + w * b[1];
  const double x1 = (1 - w) * a[2] + w * b[2];
  const double x0 = (1 - w) * a[0] + w * b[0];
  return (y1 - y0) / (x1 - x0);
}

void TARQ_blend_points(const double* p, const double* q, double* output, double w) {
  output[0] = (1 - w) * p[0] + w * q[0];
  output[1] = (1 - w) * p[1] + w * q[1];
}

namespace {

double fractional_index_in(const XY& curve, double x) {
  return TARQ_fractional_index(curve.point_count(), curve.x().data(), x);
}

}  // namespace

double TARQ_interpolate_curve_list(const XY* const* curves, int32_t m, double* d_dr, double* d_dx, int32_t* found,
                                   double r, double x, bool extrapolate) {
  if (found != nullptr) *found = 0;
  if (m < 1 || curves[0] == nullptr) return 0.0;

  // q and s become neighbours: s is the first curve from the second on whose
  // reference is at least r, or the last curve.
  const XY* q = curves[0];
  const XY* s = m > 1 ? curves[1] : nullptr;
  if (s != nullptr) {
    int32_t next = 2;
    // With references 100, 200, 300, r = 250 ends at the pair 200, 300 with weight 0.5; r = 350
    // ends at the same pair with weight 1.5.
    while (r > s->reference_value() && next < m && curves[next] != nullptr) {
      q = s;
      s = curves[next++];
    }
  }
  if (q->empty()) return 0.0;

  double value = 0.0;
  // Equal references would make the divisor rs - rq zero, so q alone is read. Only this branch
  // uses the caller's extrapolate flag.
  if (s == nullptr || q->reference_value() == s->reference_value()) {
    value = q->y_at(extrapolate, x);
    if (d_dr != nullptr) *d_dr = 0.0;
    if (d_dx != nullptr) {
      *d_dx =
          TARQ_slope_at_fractional_index(q->x().data(), q->y().data(), q->point_count(), fractional_index_in(*q, x));
    }
  } else {
    const double rq = q->reference_value();
    const double rs = s->reference_value();
    const double hq = q->y_at(false, x);
    const double hs = s->y_at(false, x);
    value = hq + (r - rq) * (hs - hq) / (rs - rq);
    if (d_dr != nullptr) *d_dr = (hs - hq) / (rs - rq);
    if (d_dx != nullptr) {
      *d_dx = TARQ_slope_between_curves(q->x().data(), q->y().data(), q->point_count(), s->x().data(), s->y().data(),
                                        s->point_count(), (r - rq) / (rs - rq), fractional_index_in(*q, x),
                                        fractional_index_in(*s, x));
    }
  }
  if (found != nullptr) *found = 1;
  return value;
}

double TARQ_interpolate_curve_list_value(const XY* const* curves, int32_t m, int32_t* found, double r, double x) {
  return TARQ_interpolate_curve_list(curves, m, nullptr, nullptr, found, r, x, false);
}

double* TARQ_multiply_arrays(double* output, const double* a, const double* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) output[i] = a[i] * b[i];
  return output;
}

double* TARQ_abs_array(double* output, const double* input, int32_t n) {
  for (int32_t i = 0; i < n; ++i) output[i] = std::fabs(input[i]);
  return output;
}

int32_t TARQ_find_int(int32_t key, const int32_t* values, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (values[i] == key) return i;
  }
  return -1;
}

void TARQ_segment_slopes(const double* y, const double* x, int32_t n, double* output) {
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double dx = x[i + 1] - x[i];
    output[i] = std::fabs(dx) <= 1e-6 ? 0.0 : (y[i + 1] - y[i]) / dx;
  }
}

std::unique_ptr<XY> TARQ_convert_xy_units(const XY* source, int32_t k, const TimeResolution& axis, int32_t x_unit,
                                          int32_t y_unit) {
  if (source == nullptr) return nullptr;
  // A step index beyond the axis takes the last step (the end of the
  // horizon); an axis without steps a length of 0, which counts as 1 unit.
  double length = 0.0;
  if (!axis.step_lengths.empty()) {
    const auto last = static_cast<int32_t>(axis.step_lengths.size()) - 1;
    length = axis.step_lengths[std::clamp(k, 0, last)];
  }
  const int32_t u = axis.time_unit;
  const auto convert = [&](int32_t from, int32_t to, double v) {
    return from == to ? v : TARQ_convert_unit_pair(from, to, length, u, v);
  };
  auto result = std::make_unique<XY>(source->point_count(), x_unit, y_unit,
                                     convert(source->x_unit(), x_unit, source->reference_value()));
  for (int32_t i = 0; i < source->point_count(); ++i) {
    result->set_point(i, convert(source->x_unit(), x_unit, source->x()[i]),
                      convert(source->y_unit(), y_unit, source->y()[i]));
  }
  return result;
}

std::vector<int32_t> TARQ_concave_hull_indices(double* x, const double* y, int32_t n) {
  if (n < 1) return {};
  if (n == 1) return {0};
  // Each point is compared with its already raised neighbour, so x = 5, 5, 3 becomes 5, 5.001,
  // 5.002.
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (x[i] >= x[i + 1]) x[i + 1] = x[i] + 0.001;
  }
  const auto slope = [&](int32_t a, int32_t b) { return (y[b] - y[a]) / (x[b] - x[a]); };
  std::vector<int32_t> hull{0, 1};
  hull.reserve(n);
  // Every pass ends by pushing i, so the next one finds i-1 last and at least two entries. For x =
  // 0, 1, 2, 3 and y = 0, 1, 1.5, 4, point 3 removes 2 and then 1, leaving 0, 3.
  for (int32_t i = 2; i < n; ++i) {
    const int32_t a = hull[hull.size() - 2];
    if (slope(a, i - 1) > slope(i - 1, i)) {
      hull.push_back(i);
      continue;
    }
    hull.pop_back();  // i-1 lies on or under the chord from a to i
    while (hull.size() >= 2) {
      const int32_t b = hull.back();
      const int32_t c = hull[hull.size() - 2];
      // Removing i-1 can put earlier points under the new chord, so the walk goes back until the
      // slope no longer rises. Index 0 stays because the loop needs two entries.
      if (!(slope(b, i) > slope(c, b))) break;
      hull.pop_back();
    }
    hull.push_back(i);
  }
  return hull;
}

void TARQ_compact_by_index(double* x, double* y, int32_t n, const int32_t* index, int32_t count) {
  for (int32_t i = 0; i < n; ++i) {
    if (i < count) {
      // Works in place because ascending indices give index[i] >= i, so a source point is read
      // before its place is overwritten.
      x[i] = x[index[i]];
      y[i] = y[index[i]];
    } else {
      x[i] = 0.0;
      y[i] = 0.0;
    }
  }
}

void TARQ_interpolate_between_hull_points(const double* x, double* y, const int32_t* index, int32_t count) {
  if (count < 1) return;
  int32_t next = 1;
  for (int32_t j = 1; j < index[count - 1]; ++j) {
    if (j == index[next]) {
      ++next;
      continue;
    }
    const int32_t end = index[next];
    // Starting from the point just placed stays on the same chord: with index 0, 3, x = 0, 1, 2,
    // 3, y[0] = 0 and y[3] = 6, y[1] becomes 2 and y[2] = 2 + 1 * 4 / 2 = 4.
    y[j] = y[j - 1] + (x[j] - x[j - 1]) * (y[end] - y[j - 1]) / (x[end] - x[j - 1]);
  }
}
