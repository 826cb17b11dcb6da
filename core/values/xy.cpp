/*
 * Stores a curve as two parallel vectors of equal length and reads it by linear interpolation, as
 * a step function or through a cubic spline. The methods that change points call x_changed() first
 * and check their sizes before they write. The x range is worked out on the first xmin or xmax
 * call and then reused while x_range_known_ holds. Spline coefficients are a separate state:
 * compute_spline_coefficients must run before the spline reads, and again after the points change.
 * The reshaping methods build their new points aside before they replace any.
 */
#include "core/values/xy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/tarq_core_exception.h"

namespace {

void check_same_size(std::size_t x_size, std::size_t y_size) {
  if (x_size != y_size) throw TarqCoreException("Input x and y vectors must have the same size");
}

// Has to run before the count is turned into an unsigned size, where a negative number would
// become a huge one.
void check_count(int32_t count) {
  if (count < 0) throw TarqCoreException("Negative point count {:d} for XY", count);
}

// Linear interpolation over the curve (from -> to). Curves of 8 or more
// points find the segment by bisection (the first segment whose right end is
// at or beyond v); shorter ones by a forward scan (the last segment whose
// left end is at or below v). The two differ only at a repeated value.
// Inlined into both reads: curves are read in the innermost loops of the
// plants' physics, where the call costs a fair share of a short curve's read.
[[gnu::always_inline]] inline double interpolate(const std::vector<double>& from, const std::vector<double>& to, bool extrapolate, double v) {
  // The curve must not be empty, or n - 1 would wrap around; y_at and x_at throw before they get
  // here. Both searches also rely on `from` being in rising order.
  const std::size_t n = from.size();
  if (n == 1) return to[0];
  std::size_t i = 0;
  if (n >= 8) {
    // The search runs over right ends 1 to n - 1, so a v outside the curve still lands on the
    // first or last segment. With from = 0, 1, ..., 7 and v = 2.5, the bounds go from 1..7 to
    // 1..4, 3..4 and 3..3, which gives i = 2.
    std::size_t lo = 1;
    std::size_t hi = n - 1;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (v > from[mid]) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    i = lo - 1;
  } else {
    while (i + 1 < n - 1 && v >= from[i + 1]) ++i;
  }
  // A segment of no width would divide by zero below, so its right end is the answer.
  if (from[i] == from[i + 1]) return to[i + 1];
  // Beyond the ends the curve is either held flat or continued along its end segment. For (0,0),
  // (10,5) and v = 12 that is 5 without extrapolation and 6 with it.
  if (!extrapolate) {
    if (v < from[0]) return to[0];
    if (v > from[n - 1]) return to[n - 1];
  }
  return to[i] + (v - from[i]) * (to[i + 1] - to[i]) / (from[i + 1] - from[i]);
}

// Step value of a curve at x: the y of its last point with x_k <= x, 0 before
// its first point.
double step_value(const XY& curve, double x) {
  // Going backwards, the first hit is the last point at or before x, also among points that share
  // an x. The signed index lets the loop end after 0 and skips an empty curve.
  for (int32_t k = curve.point_count() - 1; k >= 0; --k) {
    if (curve.x()[k] <= x) return curve.y()[k];
  }
  return 0.0;
}

}  // namespace

XY::XY(double reference_value) : reference_value_(reference_value) {}

XY::XY(int32_t point_count, int32_t x_unit, int32_t y_unit, double reference_value)
    : reference_value_(reference_value), x_unit_(x_unit), y_unit_(y_unit) {
  check_count(point_count);
  x_.assign(point_count, 0.0);
  y_.assign(point_count, 0.0);
}

XY::XY(std::span<const double> x, std::span<const double> y, int32_t x_unit, int32_t y_unit, double reference_value)
    : reference_value_(reference_value), x_unit_(x_unit), y_unit_(y_unit) {
  check_same_size(x.size(), y.size());
  x_.assign(x.begin(), x.end());
  y_.assign(y.begin(), y.end());
}

XY::XY(const std::map<double, double>& points, int32_t x_unit, int32_t y_unit) : x_unit_(x_unit), y_unit_(y_unit) {
  x_.reserve(points.size());
  y_.reserve(points.size());
  for (const auto& [x, y] : points) add_point(x, y);
}

// Unlike the map, whose keys come sorted and unique, the pairs keep their given order and any
// repeated x.
XY::XY(const std::vector<std::pair<double, double>>& points, int32_t x_unit, int32_t y_unit)
    : x_unit_(x_unit), y_unit_(y_unit) {
  x_.reserve(points.size());
  y_.reserve(points.size());
  for (const auto& [x, y] : points) add_point(x, y);
}

void XY::set_units(int32_t x_unit, int32_t y_unit) {
  x_unit_ = x_unit;
  y_unit_ = y_unit;
}

void XY::set_point(int32_t i, double x, double y) {
  x_changed();
  if (i < 0 || static_cast<std::size_t>(i) >= x_.size())
    throw TarqCoreException("Unable to set value beyond vector sizes");
  x_[i] = x;
  y_[i] = y;
}

void XY::assign_values(std::span<const double> x, std::span<const double> y) {
  x_changed();
  check_same_size(x.size(), y.size());
  // The number of points is fixed here; set_xy is the call that may change it. The checks come
  // before the first copy, so a refused call leaves the points as they were.
  if (x.size() != x_.size()) throw TarqCoreException("Input vectors and existing vectors must have the same size");
  std::copy(x.begin(), x.end(), x_.begin());
  std::copy(y.begin(), y.end(), y_.begin());
}

void XY::assign_values_from(int32_t start, std::span<const double> x, std::span<const double> y) {
  x_changed();
  check_same_size(x.size(), y.size());
  if (start < 0 || static_cast<std::size_t>(start) > x_.size()) throw TarqCoreException("Start index out of range");
  // The values must run exactly to the end of the curve: with 5 points and start 3, two values are
  // needed. A start equal to the point count is accepted with empty spans and copies nothing.
  if (x.size() != x_.size() - static_cast<std::size_t>(start)) {
    throw TarqCoreException("Span size must be internal size - start_index");
  }
  std::copy(x.begin(), x.end(), x_.begin() + start);
  std::copy(y.begin(), y.end(), y_.begin() + start);
}

// The spans must not view this curve's own vectors, because a vector may not be assigned from its
// own elements.
void XY::set_xy(std::span<const double> x, std::span<const double> y) {
  x_changed();
  check_same_size(x.size(), y.size());
  x_.assign(x.begin(), x.end());
  y_.assign(y.begin(), y.end());
}

void XY::set_xy(int32_t count, const double* x, const double* y) {
  check_count(count);
  set_xy(std::span<const double>(x, count), std::span<const double>(y, count));
}

void XY::set_xy(const double* x, int32_t x_count, const double* y, int32_t y_count) {
  check_count(x_count);
  check_count(y_count);
  set_xy(std::span<const double>(x, x_count), std::span<const double>(y, y_count));
}

void XY::add_point(double x, double y) {
  x_changed();
  x_.push_back(x);
  y_.push_back(y);
}

// Growing appends points at (0, 0), which can break the rising order of x until they are set: 1,
// 2, 3 resized to 4 becomes 1, 2, 3, 0. Shrinking drops points from the end.
void XY::resize(int32_t n) {
  x_changed();
  check_count(n);
  x_.resize(n, 0.0);
  y_.resize(n, 0.0);
}

std::vector<std::pair<double, double>> XY::points() const {
  std::vector<std::pair<double, double>> result;
  result.reserve(x_.size());
  for (std::size_t k = 0; k < x_.size(); ++k) result.emplace_back(x_[k], y_[k]);
  return result;
}

namespace {

// Gives the index of the second point of the first failing pair, so a result is at least 1. Fewer
// than two values have no pair and give nothing.
template <typename Breaks>
std::optional<int32_t> first_break(const std::vector<double>& v, Breaks breaks) {
  for (std::size_t k = 0; k + 1 < v.size(); ++k) {
    if (breaks(v[k], v[k + 1])) return static_cast<int32_t>(k + 1);
  }
  return std::nullopt;
}

}  // namespace

// Equal neighbours count as a break here but not in find_decreasing: 1, 2, 2 gives index 2 here
// and nothing there. A comparison with NaN is false, so these searches do not report one.
std::optional<int32_t> XY::find_not_strictly_increasing(int axis) const {
  return first_break(axis_values(axis), [](double a, double b) { return a >= b; });
}

std::optional<int32_t> XY::find_decreasing(int axis) const {
  return first_break(axis_values(axis), [](double a, double b) { return a > b; });
}

std::optional<int32_t> XY::find_not_strictly_decreasing(int axis) const {
  return first_break(axis_values(axis), [](double a, double b) { return b >= a; });
}

std::optional<int32_t> XY::find_increasing(int axis) const {
  return first_break(axis_values(axis), [](double a, double b) { return b > a; });
}

// Needs at least one point, which xmin and xmax check first. It fills both ends at once and writes
// members although it is const, so a first range read is also a write to the curve.
void XY::find_x_range() const {
  x_low_ = *std::min_element(x_.begin(), x_.end());
  x_high_ = *std::max_element(x_.begin(), x_.end());
  x_range_known_ = true;
}

double XY::xmin() const {
  if (x_.empty()) throw TarqCoreException("XY is empty, no xmin can be retreived");
  if (!x_range_known_) find_x_range();
  return x_low_;
}

double XY::xmax() const {
  if (x_.empty()) throw TarqCoreException("XY is empty, no xmax can be retreived");
  if (!x_range_known_) find_x_range();
  return x_high_;
}

double XY::ymin() const {
  if (x_.empty()) throw TarqCoreException("XY is empty, no ymin can be retreived");
  return *std::min_element(y_.begin(), y_.end());
}

double XY::ymax() const {
  if (x_.empty()) throw TarqCoreException("XY is empty, no ymax can be retreived");
  return *std::max_element(y_.begin(), y_.end());
}

// Among equal maxima the first one counts: y values 1, 5, 5 give index 1.
int32_t XY::ymax_index() const {
  if (x_.empty()) throw TarqCoreException("XY is empty, no ymax index can be retreived");
  return static_cast<int32_t>(std::max_element(y_.begin(), y_.end()) - y_.begin());
}

double XY::y_at(bool extrapolate, double x) const {
  if (x_.empty()) throw TarqCoreException("XY is empty, cannot interpolate y from x");
  return interpolate(x_, y_, extrapolate, x);
}

// The same search with the axes swapped, so here it is y that has to be in rising order.
double XY::x_at(bool extrapolate, double y) const {
  if (x_.empty()) throw TarqCoreException("XY is empty, cannot interpolate x from y");
  return interpolate(y_, x_, extrapolate, y);
}

double XY::affine_x(bool inverse, double x, double r) const {
  if (r <= 0.0 || reference_value_ <= 0.0) {
    throw TarqCoreException("Affine transformation is not possible for ref value {:f} on XY with ref value {:f}", r,
                            reference_value_);
  }
  // Both reference values are positive at this point, so the root is real and not zero. With a
  // stored reference of 400 and r = 100 the root is 2: x = 30 becomes 60, and the inverse takes 60
  // back to 30.
  const double root = std::sqrt(reference_value_ / r);
  return inverse ? x / root : x * root;
}

// Fits one cubic per interval, with matching slope and curvature where two intervals meet. Each
// cubic is stored for the distance t from its left point as a, b, c, d, the factors of t cubed, t
// squared, t and 1. The old coefficients are cleared before x is checked, so x values that do not
// rise leave none behind.
void XY::compute_spline_coefficients() {
  const std::size_t n = x_.size();
  if (n < 2) throw TarqCoreException("XY has {} points, no splines can be calculated", n);
  spline_.clear();
  std::vector<double> h(n - 1);
  std::vector<double> s(n);  // s[k]: slope of interval k-1
  for (std::size_t k = n - 1; k >= 1; --k) {
    if (x_[k] <= x_[k - 1]) {
      throw TarqCoreException("x values are non-increasing, impossible to calculate spline coefficients");
    }
    h[k - 1] = x_[k] - x_[k - 1];
    s[k] = (y_[k] - y_[k - 1]) / h[k - 1];
  }

  // Second derivatives with natural ends (M[0] = M[n-1] = 0): the symmetric
  // tridiagonal system of the inner points, solved by forward elimination
  // and back substitution.
  std::vector<double> m(n, 0.0);
  // Two points have no inner point: the second derivatives stay 0 and the single cubic becomes a
  // straight line.
  if (n > 2) {
    const std::size_t inner = n - 2;
    std::vector<double> diag(inner);
    std::vector<double> rhs(inner);
    for (std::size_t r = 0; r < inner; ++r) {
      const std::size_t k = r + 1;
      // Row r belongs to point r + 1. For (0,0), (1,1), (2,0) the slopes are 1 and -1, so the one
      // row has diagonal 4 and right side -12, which gives a second derivative of -3 at the middle
      // point.
      diag[r] = 2.0 * (h[k - 1] + h[k]);
      rhs[r] = 6.0 * (s[k + 1] - s[k]);
    }
    for (std::size_t r = 1; r < inner; ++r) {
      const double below = h[r];  // coefficient linking inner rows r-1 and r
      // The diagonal outweighs its neighbours in every row because all widths are positive, so no
      // pivot becomes zero and no row exchange is needed.
      const double factor = below / diag[r - 1];
      diag[r] -= factor * below;
      rhs[r] -= factor * rhs[r - 1];
    }
    m[inner] = rhs[inner - 1] / diag[inner - 1];
    // The unsigned index is tested before it is lowered, so the loop runs from inner - 2 down to
    // 0, and not at all for one inner point. Each step needs the value to its right, hence the
    // order.
    for (std::size_t r = inner - 1; r-- > 0;) m[r + 1] = (rhs[r] - h[r + 1] * m[r + 2]) / diag[r];
  }

  spline_.reserve(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double hk = h[k];
    const double a = (m[k + 1] - m[k]) / (6.0 * hk);
    const double b = m[k] / 2.0;
    // This is the slope at the left point. In the example above the first interval gets a = -0.5,
    // b = 0 and c = 1.5, which reaches y = 1 at t = 1.
    const double c = (y_[k + 1] - y_[k]) / hk - (2.0 * hk * m[k] + hk * m[k + 1]) / 6.0;
    spline_.push_back({a, b, c, y_[k]});
  }
}

double XY::spline_value(int32_t k, double x) const {
  if (spline_.empty()) {
    throw TarqCoreException("No spline coefficients have been calculated before attempting to spline interpolate");
  }
  // Coefficients computed before points were added cover fewer intervals.
  if (k < 0 || static_cast<std::size_t>(k) + 2 > x_.size() || static_cast<std::size_t>(k) >= spline_.size()) {
    throw std::out_of_range(fmt::format("Index {:d} is out of bounds for spline interpolation", k));
  }
  if (x < x_[k] || x > x_[k + 1]) {
    throw std::invalid_argument(fmt::format("x value {:f} is out of bounds for interpolating interval {:d}.", x, k));
  }
  const double t = x - x_[k];
  const auto& [a, b, c, d] = spline_[k];
  return ((a * t + b) * t + c) * t + d;
}

// Picks the interval itself, unlike spline_value, and returns 0 instead of throwing when there are
// no points or no coefficients.
double XY::spline_y_at(double x) const {
  const std::size_t n = x_.size();
  if (n == 0 || spline_.empty()) return 0.0;
  if (n == 1) return y_[0];
  const std::size_t j = std::lower_bound(x_.begin(), x_.end(), x) - x_.begin();
  // Outside the points the result follows the straight line through the two end points, not the
  // end cubic. For (0,0), (1,1), (2,0) an x of 3 gives -1.
  if (j == n) return y_[n - 1] + (x - x_[n - 1]) * (y_[n - 1] - y_[n - 2]) / (x_[n - 1] - x_[n - 2]);
  if (j == 0) return y_[0] + (x - x_[0]) * (y_[1] - y_[0]) / (x_[1] - x_[0]);
  // lower_bound leaves x_[j - 1] below x, so this catches an x just right of a point and returns
  // the stored y. An x equal to x_[j] goes through the cubic at its right end.
  if (std::fabs(x_[j - 1] - x) < 1e-6) return y_[j - 1];
  // x lies within interval j - 1 of increasing points; coefficients that
  // cover fewer intervals, or points changed out of order since, take
  // spline_value's checks and errors.
  if (j - 1 >= spline_.size() || x < x_[j - 1] || x > x_[j]) return spline_value(static_cast<int32_t>(j - 1), x);
  const double t = x - x_[j - 1];
  const auto& [a, b, c, d] = spline_[j - 1];
  return ((a * t + b) * t + c) * t + d;
}

// Removes inner points until the curve bends one way: mode 1 leaves it concave, mode 0 convex, and
// another mode removes nothing. The first and last point stay, as do points on a straight line.
// Returns the number removed.
int32_t XY::make_concave(int mode) {
  if (find_not_strictly_increasing(0)) {
    throw TarqCoreException("Cannot make XY concave since the x vector is not strictly increasing");
  }
  const std::size_t n = x_.size();
  if (n <= 2) return 0;

  std::vector<double> kept_x;
  std::vector<double> kept_y;
  kept_x.reserve(n);
  kept_y.reserve(n);
  const auto middle_breaks_hull = [&] {
    const std::size_t last = kept_x.size() - 1;
    const double x1 = kept_x[last - 2], y1 = kept_y[last - 2];
    const double x2 = kept_x[last - 1], y2 = kept_y[last - 1];
    const double x3 = kept_x[last], y3 = kept_y[last];
    // Positive when the middle point lies below the line between its neighbours, worked out
    // without a division. For (0,0), (1,0), (2,2) it is 2, so mode 1 drops (1,0).
    const double turn = (y3 - y2) * (x2 - x1) - (x3 - x2) * (y2 - y1);
    return (mode == 1 && turn > 0) || (mode == 0 && turn < 0);
  };
  for (std::size_t k = 0; k < n; ++k) {
    kept_x.push_back(x_[k]);
    kept_y.push_back(y_[k]);
    // Dropping a point makes a new triple with an earlier middle point, which may now break the
    // shape too, so the test repeats.
    while (kept_x.size() >= 3 && middle_breaks_hull()) {
      kept_x.erase(kept_x.end() - 2);
      kept_y.erase(kept_y.end() - 2);
    }
  }
  const auto removed = static_cast<int32_t>(n - kept_x.size());
  if (removed > 0) set_xy(kept_x, kept_y);
  return removed;
}

XY XY::without_flat_points() const {
  XY result(reference_value_);
  result.set_units(x_unit_, y_unit_);
  if (x_.empty()) return result;
  result.add_point(x_[0], y_[0]);
  for (std::size_t k = 1; k < x_.size(); ++k) {
    // The comparison is with the last kept y, not with the neighbour, so a slow drift is kept once
    // it adds up to 1e-6. A flat stretch keeps its first point: x 0, 1, 2 with y 1, 2, 2 ends at x
    // = 1.
    if (std::fabs(y_[k] - result.y_.back()) >= 1e-6) result.add_point(x_[k], y_[k]);
  }
  // A single remaining point gets no coefficients, since computing them needs at least two.
  if (has_spline_coefficients() && result.point_count() >= 2) result.compute_spline_coefficients();
  return result;
}

// Adds the other curve as step functions over the union of both x sets. (0,5), (10,7) plus (5,1)
// gives (0,5), (5,6), (10,8), as a curve counts as 0 before its first point.
void XY::add_step_curve(const XY* other) {
  if (other == nullptr || other->empty()) return;
  std::vector<double> new_x(x_);
  new_x.insert(new_x.end(), other->x_.begin(), other->x_.end());
  // unique drops only neighbouring repeats, so the sort has to come first.
  std::sort(new_x.begin(), new_x.end());
  new_x.erase(std::unique(new_x.begin(), new_x.end()), new_x.end());
  std::vector<double> new_y;
  new_y.reserve(new_x.size());
  for (double x : new_x) new_y.push_back(step_value(*this, x) + step_value(*other, x));
  // The points are replaced after the last step_value call, which still reads the old ones;
  // `other` may therefore be this same curve.
  set_xy(new_x, new_y);
  if (has_spline_coefficients()) compute_spline_coefficients();
}
