#include "objects/river/river_delays.h"

#include <algorithm>
#include <utility>

#include "core/values/unit_codes.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/river/river.h"

namespace {

constexpr double kNoDelay = 1e-6;    // hours; a constant delay at or below it is none
constexpr double kNoFlow = 1e-6;     // m3/s; past flows below it carry nothing
constexpr double kSecondsPerHour = 3600.0;
constexpr double kMinutesPerHour = 60.0;
constexpr double kM3ToMm3 = 1e-6;

bool has_constant_delay(const tarq_river& river) { return river.time_delay_const > kNoDelay; }
bool has_delay_curves(const tarq_river& river) {
  return river.time_delay_curve != nullptr && !river.time_delay_curve->empty();
}

// Every pair of curves adjacent in reference flow may be blended; the lower
// one's shares are read at the upper one's points but the last, so it needs
// as many points but one. Checked before anything is read.
void check_curve_pairs(const tarq_river& river) {
  const XYN& curves = *river.time_delay_curve;
  std::vector<const XY*> by_flow;
  for (int c = 0; c < curves.size(); ++c) by_flow.push_back(&curves.curve(c));
  std::stable_sort(by_flow.begin(), by_flow.end(),
                   [](const XY* a, const XY* b) { return a->reference_value() < b->reference_value(); });
  for (size_t i = 1; i < by_flow.size(); ++i) {
    const XY& lower = *by_flow[i - 1];
    const XY& upper = *by_flow[i];
    if (lower.point_count() < upper.point_count() - 1) {
      throw TarqCoreException(
          "Unable to interpolate time_delay_curve of river {:s}: the curve at reference flow {:f} has {:d} points, "
          "too few for the {:d} points of the curve at reference flow {:f}",
          river.name, lower.reference_value(), lower.point_count(), upper.point_count(), upper.reference_value());
    }
  }
}

// One piece per point but the last of `times`, with the shares `share(k)`.
template <typename Share>
std::vector<TrapezoidFlow> pieces_along(const XY& times, double q, double n, double T0, Share share) {
  std::vector<TrapezoidFlow> pieces;
  const std::vector<double>& x = times.x();
  for (size_t k = 0; k + 1 < x.size(); ++k) {
    pieces.emplace_back(q, n, share(k), T0 + kSecondsPerHour * x[k], kSecondsPerHour * (x[k + 1] - x[k]));
  }
  return pieces;
}

// The time of a history entry in hours (history times are minutes).
double history_hours(const TimeSeries& series, int i) { return series.history_time(i) / kMinutesPerHour; }

// The curve a river's transit water comes from: its own past flow, else
// the past flow passed down to it, repeated flows dropped.
std::unique_ptr<XY> transit_source(const tarq_river& river) {
  if (auto own = river_past_flow_curve(river)) return own;
  if (river.distributed_past_upstream_flow == nullptr) return nullptr;
  return std::make_unique<XY>(river.distributed_past_upstream_flow->without_flat_points());
}

// Which points of a past-flow curve are released through the delay curves.
struct ReleasedPoints {
  bool skip_small;    // points of a flow below 1e-6 are skipped
  bool include_last;  // the last point is released too (until the start)
};

// The arrivals of the points of a past-flow curve (hours, before the start)
// released through the delay curves, each point held until the next one or
// the start, summed into a curve.
std::unique_ptr<XY> released_through_curves(const tarq_river& river, const XY& past, ReleasedPoints which) {
  const std::vector<double>& x = past.x();
  const std::vector<double>& y = past.y();
  const size_t count = which.include_last ? x.size() : (x.empty() ? 0 : x.size() - 1);
  std::vector<TrapezoidFlow> pieces;
  for (size_t k = 0; k < count && x[k] < 0.0; ++k) {
    if (which.skip_small && y[k] < kNoFlow) continue;
    const double until = k + 1 < x.size() ? std::min(x[k + 1], 0.0) : 0.0;
    const auto more = river_time_delay_weights(river, y[k], (until - x[k]) * kSecondsPerHour, x[k] * kSecondsPerHour);
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  return trapezoid_pieces_to_curve(pieces);
}

// A copy of a curve with every time shifted by `hours`.
std::unique_ptr<XY> shifted(const XY& curve, double hours) {
  auto copy = std::make_unique<XY>(curve);
  copy->transform_x([hours](std::size_t, double x) { return x + hours; });
  return copy;
}

// The past flow of a river as it leaves the river's bottom: shifted by its
// constant delay or spread by its delay curves; null without a delay.
std::unique_ptr<XY> delayed_past_flow(const tarq_river& river, const XY& past) {
  if (has_constant_delay(river)) return shifted(past, river.time_delay_const);
  if (has_delay_curves(river)) return released_through_curves(river, past, {true, true});
  return nullptr;
}

// Flow passing a river on its way down: shifted by the constant delay and
// cut at the start (the first point at or after it becomes (0, 0)), or
// spread by the delay curves over the points before the start, or passed on
// unchanged.
std::unique_ptr<XY> passed_through(const tarq_river& river, std::unique_ptr<XY> flow) {
  if (has_constant_delay(river)) {
    std::vector<std::pair<double, double>> kept;
    for (const auto& [x, y] : flow->points()) {
      const double at = x + river.time_delay_const;
      if (at >= 0.0) {
        kept.emplace_back(0.0, 0.0);
        break;
      }
      kept.emplace_back(at, y);
    }
    return std::make_unique<XY>(kept, flow->x_unit(), flow->y_unit());
  }
  if (has_delay_curves(river)) return released_through_curves(river, *flow, {false, false});
  return flow;
}

void add_to_distributed(tarq_river& river, const XY& flow) {
  if (river.distributed_past_upstream_flow == nullptr) {
    river.distributed_past_upstream_flow = std::make_unique<XY>(flow);
  } else {
    river.distributed_past_upstream_flow->add_step_curve(&flow);
  }
}

// The pieces of one past point released through the constant delay, or the
// delay curves when the constant delay has brought it in before the start.
void add_point_pieces(const tarq_river& river, double x, double until, double y, std::vector<TrapezoidFlow>& pieces) {
  const double n = (until - x) * kSecondsPerHour;
  if (has_constant_delay(river) && until + river.time_delay_const > 0.0) {
    pieces.emplace_back(y, n, 1.0, (x + river.time_delay_const) * kSecondsPerHour, 0.0);
    return;
  }
  if (!has_delay_curves(river)) return;
  for (const TrapezoidFlow& piece : river_time_delay_weights(river, y, n, x * kSecondsPerHour)) {
    if (piece.end > 0.0) pieces.push_back(piece);
  }
}

// The river's output series of the initial downstream flow, made on the
// run's time grid when the run has not made it yet.
TimeSeries& initial_flow_series(tarq_sys& system, tarq_river& river) {
  if (river.initial_downstream_flow == nullptr) {
    const TimeResolution& axis = *system.time_resolution;
    river.initial_downstream_flow = std::make_unique<TimeSeries>(
        std::max(system.n_scenarios, 1), 0, 0, axis.start_time.c_str(), axis.time_unit, 0, kInterpolateHoldPrevious,
        unit::M3S, 0, true);
    river.initial_downstream_flow->zero_on_time_grid(&system);
  }
  return *river.initial_downstream_flow;
}

double summed_mean(const std::vector<TrapezoidFlow>& pieces, double a, double b) {
  double sum = 0.0;
  for (const TrapezoidFlow& piece : pieces) sum += trapezoid_mean_flow(piece, a, b);
  return sum;
}

// The transit water of one river over the steps it reaches, and the volume
// that arrives after them.
void init_river_transit(tarq_sys& system, tarq_river& river) {
  river.delayed_water_vol_from_historic_flow = 0.0;
  if (!river_has_delay(river)) return;
  const std::vector<TrapezoidFlow> pieces = river_past_flow_pieces(river);
  if (pieces.empty()) return;
  const double last = pieces.back().end;
  if (last <= 0.0) return;
  TimeStepSpan span;
  TARQ_find_time_step(&span, &system, pieces.front().T_start / kSecondsPerHour);
  if (span.index < 0) {
    double volume = 0.0;
    for (const TrapezoidFlow& piece : pieces) volume += piece.volume;
    river.delayed_water_vol_from_historic_flow = volume * kM3ToMm3;
    return;
  }
  TimeSeries& initial = initial_flow_series(system, river);
  const TimeResolution& axis = *system.time_resolution;
  const int steps = std::min(axis.step_count, static_cast<int>(axis.step_lengths.size()));
  double b = span.start_hours * kSecondsPerHour;
  for (int i = span.index; i < steps; ++i) {
    const double c = b + kSecondsPerHour * step_hours(axis.time_unit, axis.step_lengths[static_cast<size_t>(i)]);
    const double flow = summed_mean(pieces, b, c);
    for (int s = 0; s < initial.scenario_count(); ++s) initial.set_value(i, s, flow);
    b = c;
    if (last <= c) break;
  }
  if (last > b) river.delayed_water_vol_from_historic_flow += (last - b) * summed_mean(pieces, b, last) * kM3ToMm3;
}

}  // namespace

bool river_has_delay(const tarq_river& river) { return has_constant_delay(river) || has_delay_curves(river); }

std::vector<TrapezoidFlow> river_time_delay_weights(const tarq_river& river, double q, double n, double T0) {
  if (!has_delay_curves(river)) return {};
  check_curve_pairs(river);
  const XYN& curves = *river.time_delay_curve;
  const XY* upper = curves.nearest_at_or_above(q);
  const XY* lower = curves.nearest_at_or_below(q);
  if (upper == nullptr || lower == nullptr || upper == lower) {
    const XY& alone = upper != nullptr ? *upper : curves.nearest_either_side(q);
    return pieces_along(alone, q, n, T0, [&alone](size_t k) { return alone.y()[k]; });
  }
  const double w = (q - lower->reference_value()) / (upper->reference_value() - lower->reference_value());
  return pieces_along(*upper, q, n, T0,
                      [&](size_t k) { return w * upper->y()[k] + (1.0 - w) * lower->y()[k]; });
}

std::unique_ptr<XY> river_past_flow_curve(const tarq_river& river) {
  const TimeSeries* past = river.past_upstream_flow.get();
  if (past == nullptr || !past->has_history()) return nullptr;
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < past->history_size(); ++i) points.emplace_back(history_hours(*past, i), past->history_value(i));
  const XY history(points, unit::HOUR, unit::M3S);
  return std::make_unique<XY>(history.without_flat_points());
}

std::vector<TrapezoidFlow> river_past_flow_pieces(const tarq_river& river) {
  std::vector<TrapezoidFlow> pieces;
  if (!river_has_delay(river)) return pieces;
  const std::unique_ptr<XY> source = transit_source(river);
  if (source == nullptr) return pieces;
  const std::vector<double>& x = source->x();
  const std::vector<double>& y = source->y();
  for (size_t k = 0; k < x.size(); ++k) {
    if (y[k] < kNoFlow) continue;
    if (x[k] >= 0.0) break;
    const double until = k + 1 < x.size() ? std::min(x[k + 1], 0.0) : 0.0;
    add_point_pieces(river, x[k], until, y[k], pieces);
  }
  return pieces;
}

void river_distribute_past_flow(tarq_river& river) {
  if (river.downstream_river == nullptr) return;
  const std::unique_ptr<XY> past = river_past_flow_curve(river);
  if (past == nullptr) return;
  std::unique_ptr<XY> flow = delayed_past_flow(river, *past);
  // Connections may close a loop of rivers; each river below gets the flow
  // once.
  std::vector<const tarq_river*> visited{&river};
  for (tarq_river* below = river.downstream_river; below != nullptr && flow != nullptr; below = below->downstream_river) {
    if (std::find(visited.begin(), visited.end(), below) != visited.end()) break;
    visited.push_back(below);
    add_to_distributed(*below, *flow);
    flow = passed_through(*below, std::move(flow));
  }
}

void river_init_delayed_water(tarq_sys* system) {
  if (system->delayed_water_prepared) return;
  for (const auto& river : system->rivers) river_distribute_past_flow(*river);
  for (const auto& river : system->rivers) init_river_transit(*system, *river);
  system->delayed_water_prepared = true;
}
