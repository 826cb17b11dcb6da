/*
 * Turns the flow data of a gated river into two curves of flow against level that bracket what the
 * gate can pass, and stores them on the river. The points come from the family of up-head curves
 * or, failing that, from crest flows computed at evenly spaced levels. Each set of points then
 * becomes a curve that is bent into shape by dropping points, and the system-wide pass reports the
 * drops as warnings. A river already holding both curves is passed over, so a repeated pass
 * neither rebuilds nor warns again for it.
 */
#include "objects/river/river_envelopes.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/values/unit_codes.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_hydraulics.h"
#include "records/river/river.h"

namespace {

constexpr int kFewestLevelSteps = 10;
constexpr double kInfinite = 1e20;
constexpr int kConcave = 1;
constexpr int kConvex = 0;

// Points of the two envelopes, in ascending level.
struct EnvelopePoints {
  std::vector<std::pair<double, double>> max;
  std::vector<std::pair<double, double>> min;
};

// One curve alone does not count as built: both are then made again and the existing one is
// replaced.
bool both_built(const tarq_river& river) {
  return river.level_dependent_max_flow != nullptr && river.level_dependent_min_flow != nullptr;
}

// The largest and smallest flow of all up-head curves at every level of the
// curves (and the river bottom), from the bottom up.
EnvelopePoints up_head_points(const tarq_river& river) {
  const XYN& family = *river.up_head_flow_curve;
  // The set sorts the levels and merges those shared by several curves, giving one point per level
  // in ascending order.
  std::set<double> levels{river.upstream_elevation};
  for (int c = 0; c < family.size(); ++c) levels.insert(family.curve(c).x().begin(), family.curve(c).x().end());
  EnvelopePoints points;
  for (const double level : levels) {
    // With the bottom at 100 and curve levels 98, 101 and 103, the points lie at 100, 101 and 103.
    if (level < river.upstream_elevation) continue;
    double largest = -kInfinite;
    double smallest = kInfinite;
    for (int c = 0; c < family.size(); ++c) {
      // Each curve is evaluated at levels taken from the others too. If two curves give 5 and 8 at
      // a level, the envelopes get 8 and 5 there.
      const double q = river_up_head_curve_flow(family.curve(c), level);
      largest = std::max(largest, q);
      smallest = std::min(smallest, q);
    }
    points.max.emplace_back(level, largest);
    points.min.emplace_back(level, smallest);
  }
  return points;
}

// The crest flow with the gate fully open and at its highest, at evenly
// spaced levels from the bottom to the highest level of the reservoir above.
EnvelopePoints width_depth_points(const tarq_river& river) {
  const int steps = std::max(kFewestLevelSteps, river.width_depth_curve->point_count());
  const double top = reservoir_max_level(*river.upstream_reservoir);
  // The highest value of the gate curve is added to the river bottom: a bottom of 100 and a
  // highest value of 3 put the crest of the smallest flow at 103.
  const double closed_crest = river.upstream_elevation + river.gate_opening_curve->ymax();
  EnvelopePoints points;
  for (int i = 0; i <= steps; ++i) {
    // From 100 to 120 in 10 steps the levels lie 2 apart, both ends included.
    const double level = river.upstream_elevation + i * (top - river.upstream_elevation) / steps;
    points.max.emplace_back(level, river_flow_from_levels(river, level, river.upstream_elevation));
    points.min.emplace_back(level, river_flow_from_levels(river, level, closed_crest));
  }
  return points;
}

// A curve of the points made concave or convex; returns the points dropped.
int reshaped(std::unique_ptr<XY>& slot, const std::vector<std::pair<double, double>>& points, int mode) {
  slot = std::make_unique<XY>(points, unit::METER, unit::M3S);
  return slot->make_concave(mode);
}

void report(tarq_sys* system, int& status, const tarq_river& river, int removed, const char* curve, const char* shape) {
  if (removed <= 0) return;
  const std::string text = fmt::format(
      "RIVER {:s}: {:d} points have been removed from the flow description to make the {:s} flow curve {:s}, this "
      "can make the optimized flow deviate from the original input data",
      river.name, removed, curve, shape);
  status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str()));
}

}  // namespace

void river_prepare_flow_envelopes(tarq_river& river, int& removed_max, int& removed_min) {
  // Reset before the early returns, so the caller never reads stale counts.
  removed_max = 0;
  removed_min = 0;
  if (river.gate_opening_curve == nullptr || river.gate_opening_curve->empty() || both_built(river)) return;
  EnvelopePoints points;
  if (river.up_head_flow_curve != nullptr && !river.up_head_flow_curve->empty()) {
    points = up_head_points(river);
  } else if (river.width_depth_curve != nullptr && !river.width_depth_curve->empty() &&
             river.upstream_reservoir != nullptr) {
    points = width_depth_points(river);
  } else {
    return;
  }
  // A concave curve lies below its tangents and a convex one above them, so tangents can serve as
  // linear bounds on the flow.
  removed_max = reshaped(river.level_dependent_max_flow, points.max, kConcave);
  removed_min = reshaped(river.level_dependent_min_flow, points.min, kConvex);
}

int TARQ_rivers_prepare_flow_envelopes(tarq_sys* system) {
  int status = 0;
  for (const auto& river : system->rivers) {
    int removed_max = 0;
    int removed_min = 0;
    river_prepare_flow_envelopes(*river, removed_max, removed_min);
    report(system, status, *river, removed_max, "max", "concave");
    report(system, status, *river, removed_min, "min", "convex");
  }
  return status;
}
