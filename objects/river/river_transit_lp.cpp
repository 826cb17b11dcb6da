#include "objects/river/river_transit_lp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/river/river_delays.h"
#include "objects/river/river_lp.h"
#include "objects/river/trapezoid_flow.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

constexpr double kUndelayed = 1e-5;           // hours; a constant delay below it (and no curves) moves nothing
constexpr double kConstantDelay = 1e-6;       // hours; a constant delay above it is used before the curves
constexpr double kMm3PerFlowHour = 0.0036;    // Mm3 of 1 m3/s held for an hour
constexpr double kSecondsPerHour = 3600.0;
constexpr double kM3ToMm3 = 1e-6;
constexpr double kNegligibleVolume = 1e-12;  // Mm3; rounding left over from summing a piece's arrivals

bool has_delay_curves(const tarq_river& river) {
  return river.time_delay_curve != nullptr && !river.time_delay_curve->empty();
}

// The steps of the horizon in hours from its start.
class StepGrid {
 public:
  explicit StepGrid(const LpBuilder& lp) {
    double at = 0.0;
    for (int t = 0; t < lp.step_count(); ++t) {
      start_.push_back(at);
      hours_.push_back(lp.step_hours(t));
      at += hours_.back();
      end_.push_back(at);
    }
  }
  int count() const { return static_cast<int>(start_.size()); }
  double start(int t) const { return start_[static_cast<size_t>(t)]; }
  double hours(int t) const { return hours_[static_cast<size_t>(t)]; }
  double end(int t) const { return end_[static_cast<size_t>(t)]; }
  // The step holding hour x, its start inclusive; -1 at or after the end of
  // the horizon (times before the start fall in step 0).
  int step_at(double x) const {
    const auto found = std::upper_bound(end_.begin(), end_.end(), x);
    return found == end_.end() ? -1 : static_cast<int>(found - end_.begin());
  }

 private:
  std::vector<double> start_, hours_, end_;
};

// Where the flow released in one step arrives: a share of u(t) per later
// step (m3/s arriving per m3/s released) and the volume past the horizon
// (Mm3 per m3/s released).
class Arrivals {
 public:
  explicit Arrivals(int steps) : per_step_(static_cast<size_t>(steps), 0.0) {}

  void add(int step, double share) {
    per_step_[static_cast<size_t>(step)] += share;
    first_ = first_ < 0 ? step : std::min(first_, step);
    last_ = std::max(last_, step);
  }
  void add_late(double volume) { late_ += volume; }

  // -share x u(t) in the downstream row of each step reached, -late x u(t)
  // in the delayed-water row; then empty again for the next release.
  void write(LpBuilder& lp, const tarq_river& river, int t, int s) {
    const int u = river_upstream_column(lp, river, t, s);
    for (int i = first_; i >= 0 && i <= last_; ++i) {
      double& share = per_step_[static_cast<size_t>(i)];
      if (share != 0.0) lp.add_element(lp.find(lp_row::kRiverDownstreamFlow, i, s, river.index), u, -share);
      share = 0.0;
    }
    if (late_ > kNegligibleVolume) lp.add_element(lp.find(lp_row::kRiverSumDelayedWater, s, river.index), u, -late_);
    first_ = last_ = -1;
    late_ = 0.0;
  }

 private:
  std::vector<double> per_step_;
  int first_ = -1;
  int last_ = -1;
  double late_ = 0.0;
};

// The operating flow the delay pieces of step t are taken at: the river's
// last solved flow, or in the first program (no solution yet) the
// reference flow of the middle curve when there are several.
double operating_flow(const tarq_sys& system, const tarq_river& river, int t, int s) {
  const XYN& curves = *river.time_delay_curve;
  if (system.test_model != 0 && curves.size() >= 2) return curves.curve(curves.size() / 2).reference_value();
  return river_last_flow(river, t, s);
}

// One piece of flow 1 released in a step, walked over the steps from the
// one its first water reaches; what the walk does not reach arrives late.
void add_piece(const StepGrid& grid, const TrapezoidFlow& piece, Arrivals& arrivals) {
  const int first = grid.step_at(piece.T_start / kSecondsPerHour);
  double arrived = 0.0;  // m3
  if (first >= 0) {
    for (int i = first; i < grid.count(); ++i) {
      const double mean = trapezoid_mean_flow(piece, kSecondsPerHour * grid.start(i), kSecondsPerHour * grid.end(i));
      arrivals.add(i, mean);
      arrived += kSecondsPerHour * grid.hours(i) * mean;
      if (kSecondsPerHour * grid.end(i) >= piece.end) break;
    }
  }
  arrivals.add_late((piece.volume - arrived) * kM3ToMm3);
}

}  // namespace

void river_transit_rows(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const int r = river.index;
  if (river.downstream_reservoir != nullptr) {
    for (int t = 0; t < lp.step_count(); ++t) {
      lp.add_element(river_reservoir_storage_row(lp, *river.downstream_reservoir, t, s),
                     river_downstream_column(lp, river, t, s), -lp.flow_to_volume(t, 1.0));
    }
  }
  if (!has_delay_curves(river) && river.time_delay_const < kUndelayed) {
    for (int t = 0; t < lp.step_count(); ++t) {
      lp.add_element(lp.find(lp_row::kRiverDownstreamFlow, t, s, r), river_upstream_column(lp, river, t, s), -1.0);
    }
    return;
  }
  const int row = lp.add(lp_row::kRiverSumDelayedWater, s, r);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  const int delayed = lp.add(lp_col::kRiverDelayedWater, s, r);
  lp.set_column(delayed, 0.0, kLpInfinity, 0.0);
  lp.add_element(row, delayed, 1.0);
  if (river.time_delay_const > kConstantDelay) {
    river_constant_delay_terms(system, river, s);
  } else {
    river_delay_curve_terms(system, river, s);
  }
}

void river_constant_delay_terms(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const StepGrid grid(lp);
  Arrivals arrivals(grid.count());
  const double delay = river.time_delay_const;
  for (int t = 0; t < grid.count(); ++t) {
    const double from = grid.start(t) + delay;
    const double to = from + grid.hours(t);
    const double released = kMm3PerFlowHour * grid.hours(t);
    const int first = grid.step_at(from);
    double arrived = 0.0;  // Mm3
    bool past_horizon = true;
    for (int i = first; first >= 0 && i < grid.count(); ++i) {
      const double overlap = std::min(grid.end(i), to) - std::max(grid.start(i), from);
      arrivals.add(i, overlap / grid.hours(i));
      arrived += kMm3PerFlowHour * overlap;
      if (grid.end(i) >= to) {
        past_horizon = false;
        break;
      }
    }
    if (past_horizon) arrivals.add_late(released - arrived);
    arrivals.write(lp, river, t, s);
  }
}

void river_delay_curve_terms(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  const StepGrid grid(lp);
  Arrivals arrivals(grid.count());
  for (int t = 0; t < grid.count(); ++t) {
    const double flow = operating_flow(system, river, t, s);
    for (TrapezoidFlow piece : river_time_delay_weights(river, flow, kSecondsPerHour * grid.hours(t),
                                                        kSecondsPerHour * grid.start(t))) {
      piece.rescale(1.0);
      add_piece(grid, piece, arrivals);
    }
    arrivals.write(lp, river, t, s);
  }
}
