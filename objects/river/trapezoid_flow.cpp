/*
 * Computes how released water arrives downstream as trapezoids in time, and samples their sum into
 * a curve. Construction fixes a piece's breakpoints and then derives its heights from the flow, so
 * a new flow can be applied without touching the times. Window means come from exact integrals of
 * the three sections, and the curve is built by sweeping forward through adjoining windows.
 */
#include "objects/river/trapezoid_flow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/values/unit_codes.h"
#include "core/tarq_core_exception.h"
#include "core/values/xy.h"

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr double kSecondsPerHour = 3600.0;

// height over rise, 0 for a piece without a rise (a box).
double slope_of(double height, double rise) { return rise > 0.0 ? height / rise : 0.0; }

// The plateau height of a volume spread over rise + plateau; a piece of no
// length carries no water.
double height_of(double volume, double rise, double plateau) {
  // The two ramps together hold as much as one rise at full height, so the area is height * (rise
  // + plateau), that is height * max(n, dT).
  const double spread = rise + plateau;
  return spread > 0.0 ? volume / spread : 0.0;
}

// The summed arrivals over consecutive windows of a time that only grows:
// pieces join when they have started by a window's end and leave once they
// have ended by its start, so each window reads the pieces it overlaps.
class ArrivalSweep {
 public:
  // Keeps a reference and pointers into the caller's vector, which must outlive the sweep and stay
  // unchanged.
  explicit ArrivalSweep(const std::vector<TrapezoidFlow>& pieces) : pieces_(pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) by_start_.push_back(i);
    std::stable_sort(by_start_.begin(), by_start_.end(),
                     [&pieces](size_t a, size_t b) { return pieces[a].T_start < pieces[b].T_start; });
  }
  // Neither a nor b may decrease between calls, since a dropped piece is not picked up again.
  double mean_over(double a, double b) {
    while (next_ < by_start_.size() && pieces_[by_start_[next_]].T_start < b) active_.push_back(&pieces_[by_start_[next_++]]);
    std::erase_if(active_, [a](const TrapezoidFlow* piece) { return piece->end <= a; });
    double sum = 0.0;
    for (const TrapezoidFlow* piece : active_) sum += trapezoid_mean_flow(*piece, a, b);
    return sum;
  }

 private:
  const std::vector<TrapezoidFlow>& pieces_;
  std::vector<size_t> by_start_;
  size_t next_ = 0;
  std::vector<const TrapezoidFlow*> active_;
};

}  // namespace

// For q = 10, n = 3600, f = 1 and dT = 7200, rise and plateau are both 3600, the volume is 36000
// and the height 36000 / 7200 = 5.
TrapezoidFlow::TrapezoidFlow(double q, double n_, double f_, double T_start_, double dT_)
    : n(n_), T_start(T_start_), dT(dT_), f(f_) {
  if (n < 0.0 || dT < 0.0 || f < 0.0 || f > 1.0) {
    throw TarqCoreException(
        "Unable to create trapezoid flow function with invalid input data: n={:f}, f={:f}, T_start={:f}, dT={:f}", n,
        f, T_start, dT);
  }
  rise = std::min(n, dT);
  plateau = std::abs(n - dT);
  rise_end = T_start + rise;
  plateau_end = rise_end + plateau;
  end = T_start + 2.0 * rise + plateau;
  rescale(q);
}

// Height needs the new volume and slope the new height, so the order matters.
void TrapezoidFlow::rescale(double q) {
  volume = q * n * f;
  height = height_of(volume, rise, plateau);
  slope = slope_of(height, rise);
}

double TrapezoidFlow::mean_flow(double a, double b) const {
  if (b <= a) return 0.0;
  double integral = 0.0;
  if (a < rise_end && b > T_start) {
    const double from = std::max(a, T_start);
    const double to = std::min(b, rise_end);
    // The flow is linear here, so width times the value at the midpoint is the exact integral. A
    // box has from equal to to and adds nothing.
    integral += slope * (to - from) * ((from + to) / 2.0 - T_start);
  }
  if (a < plateau_end && b > rise_end) integral += height * (std::min(b, plateau_end) - std::max(a, rise_end));
  if (a < end && b > plateau_end) {
    const double from = std::max(a, plateau_end);
    const double to = std::min(b, end);
    integral += slope * (to - from) * (end - (from + to) / 2.0);
  }
  return integral / (b - a);
}

double trapezoid_mean_flow(const TrapezoidFlow& piece, double a, double b) {
  if (a >= piece.end || piece.T_start >= b) return 0.0;
  return piece.mean_flow(a, b);
}

std::unique_ptr<XY> trapezoid_pieces_to_curve(const std::vector<TrapezoidFlow>& pieces) {
  if (pieces.empty()) return nullptr;
  double first = pieces.front().T_start;
  double last = pieces.front().end;
  for (const TrapezoidFlow& piece : pieces) {
    first = std::min(first, piece.T_start);
    last = std::max(last, piece.end);
  }
  // Truncation keeps whole minutes only: a span of 150 s gives 2, leaving a 30 s window for after
  // the loop.
  const auto minutes = static_cast<long long>((last - first) / kSecondsPerMinute);
  ArrivalSweep sweep(pieces);
  std::map<double, double> points;
  for (long long i = 0; i < minutes; ++i) {
    const double a = first + kSecondsPerMinute * static_cast<double>(i);
    points[a / kSecondsPerHour] = sweep.mean_over(a, a + kSecondsPerMinute);
  }
  const double whole = first + kSecondsPerMinute * static_cast<double>(minutes);
  if (last > whole) points[whole / kSecondsPerHour] = sweep.mean_over(whole, last);
  // Written last, so it also stands alone when the pieces span no time.
  points[last / kSecondsPerHour] = 0.0;
  return std::make_unique<XY>(points, unit::HOUR, unit::M3S);
}
