#include "objects/river/river_hydraulics.h"

#include <algorithm>
#include <cmath>

#include "core/tarq_core_exception.h"
#include "core/values/gravity.h"
#include "core/values/not_given.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/river/river.h"

namespace {

constexpr double kNarrowest = 1e-6;  // width floor that keeps the flow formulas finite
constexpr int kBisections = 20;
constexpr double kFlowTolerance = 0.001;

// The bed's curve, refused when it cannot describe a section (the width
// above the deepest point follows the last segment, which needs two points).
const XY* bed_of(const tarq_river& river) {
  const XY* bed = river.width_depth_curve.get();
  if (bed == nullptr || bed->empty()) return nullptr;
  if (bed->point_count() < 2) {
    throw TarqCoreException("Unable to use width_depth_curve of river {:s}: it has {:d} point, at least 2 are needed",
                            river.name, bed->point_count());
  }
  return bed;
}

double depth_of(const tarq_river& river, double level) { return level - river.upstream_elevation; }

// The crest flow from two wetted areas and the width at the water surface.
double critical_flow(double area_above, double area_below, double width) {
  const double wet = area_above - area_below;
  return wet * std::sqrt(TARQ_get_gravity() * wet / width);
}

// Linear blend of two curves of a family at reference r, each read by
// `read`; the one curve alone when only one encloses r or both are the same.
template <typename Read>
double blend_family(const XYN& family, double r, Read read) {
  const XY* upper = family.nearest_at_or_above(r);
  const XY* lower = family.nearest_at_or_below(r);
  if (upper == nullptr && lower == nullptr) return 0.0;
  if (upper == nullptr || lower == nullptr || upper == lower) return read(upper != nullptr ? *upper : *lower);
  const double w = (r - lower->reference_value()) / (upper->reference_value() - lower->reference_value());
  return w * read(*upper) + (1.0 - w) * read(*lower);
}

bool has_curves(const std::unique_ptr<XYN>& family) { return family != nullptr && !family->empty(); }

// A range of a gate quantity (crest level or position) and the flows at its
// ends, the requested flow between them.
struct FlowBracket {
  double at_low;   // the end that passes the smaller flow
  double low;      // that flow
  double at_high;  // the end that passes the larger flow
  double high;     // that flow
};

// The gate quantity that passes `flow`: at most 20 halvings of the bracket
// while its flows differ by more than 0.001 m3/s, then a linear step
// between its ends.
template <typename Flow>
double invert_by_bisection(FlowBracket b, double flow, Flow flow_at) {
  for (int i = 0; i < kBisections && b.high - b.low > kFlowTolerance; ++i) {
    const double middle = 0.5 * (b.at_low + b.at_high);
    const double q = flow_at(middle);
    if (flow <= q) {
      b.at_high = middle;
      b.high = q;
    } else {
      b.at_low = middle;
      b.low = q;
    }
  }
  return b.at_low + (b.at_high - b.at_low) * (flow - b.low) / (b.high - b.low);
}

// Gate level over the crest: the lowest gate top passes the largest flow,
// the highest the smallest.
double crest_for_flow(const tarq_river& river, double level, double flow) {
  const XY& gate = *river.gate_opening_curve;
  const double lowest = river.upstream_elevation + gate.ymin();
  if (bed_of(river) == nullptr) return lowest;
  const double largest = river_flow_from_levels(river, level, lowest);
  if (flow >= largest) return lowest;
  const double highest = river.upstream_elevation + gate.ymax();
  const double smallest = river_flow_from_levels(river, level, highest);
  if (flow <= smallest) return highest;
  return invert_by_bisection({highest, smallest, lowest, largest}, flow,
                             [&](double crest) { return river_flow_from_levels(river, level, crest); });
}

// Gate position over the positions of `gate_opening_curve`, the flows read
// from the up-head curves.
double position_for_flow(const tarq_river& river, double level, double flow) {
  const XY& gate = *river.gate_opening_curve;
  FlowBracket b{gate.xmin(), 0.0, gate.xmax(), 0.0};
  b.low = river_up_head_flow(river, level, b.at_low);
  b.high = river_up_head_flow(river, level, b.at_high);
  if (b.low > b.high) b = {b.at_high, b.high, b.at_low, b.low};
  if (flow <= b.low) return b.at_low;
  if (flow >= b.high) return b.at_high;
  return invert_by_bisection(b, flow, [&](double position) { return river_up_head_flow(river, level, position); });
}

}  // namespace

double river_up_head_curve_flow(const XY& curve, double level) {
  if (curve.empty()) return 0.0;
  if (level < curve.x().front()) return curve.y().front();
  return curve.y_at(true, level);
}

double river_wetted_area(const tarq_river& river, double level) {
  const XY* bed = bed_of(river);
  const double d = depth_of(river, level);
  if (bed == nullptr || d <= 0.0) return 0.0;
  const std::vector<double>& width = bed->x();
  const std::vector<double>& depth = bed->y();
  const size_t n = depth.size();
  double area = 0.0;
  for (size_t k = 1; k < n; ++k) {
    const double mean_width = 0.5 * (width[k - 1] + width[k]);
    if (d < depth[k]) return area + (d - depth[k - 1]) * mean_width;
    area += (depth[k] - depth[k - 1]) * mean_width;
  }
  const double slope = (width[n - 1] - width[n - 2]) / (depth[n - 1] - depth[n - 2]);
  const double above = d - depth[n - 1];
  return area + above * (2.0 * width[n - 1] + slope * above) / 2.0;
}

double river_surface_width(const tarq_river& river, double level) {
  const XY* bed = bed_of(river);
  const double d = depth_of(river, level);
  if (bed == nullptr || d <= 0.0) return kNarrowest;
  const double width = bed->x_at(d > bed->y().back(), d);
  return width < kNarrowest ? kNarrowest : width;
}

double river_flow_from_levels(const tarq_river& river, double level, double crest) {
  const double above = river_wetted_area(river, level);
  const double below = river_wetted_area(river, crest);
  if (above <= below) return 0.0;
  return critical_flow(above, below, river_surface_width(river, level));
}

double river_submerged_weir_flow(const tarq_river& river, double up, double down, double crest) {
  const double high = std::max(up, down);
  const double above = river_wetted_area(river, high);
  const double below = river_wetted_area(river, crest);
  if (above <= below) return 0.0;
  double q = critical_flow(above, below, river_surface_width(river, high));
  if (up < down) q = -q;
  if (up > crest && down > crest) {
    const double ratio = (std::min(up, down) - crest) / (high - crest);
    q *= std::pow(1.0 - std::pow(ratio, 1.5), 0.385);
  }
  return q;
}

double river_up_head_flow(const tarq_river& river, double level, double position) {
  if (!has_curves(river.up_head_flow_curve)) return 0.0;
  const XYN& family = *river.up_head_flow_curve;
  const auto read = [level](const XY& curve) { return river_up_head_curve_flow(curve, level); };
  if (family.size() == 1) return read(family.curve(0));
  if (position >= kValueNotGiven) {
    throw TarqCoreException(
        "Unable to interpolate multiple up_head_flow_curves for river {:s} without a gate opening specified",
        river.name);
  }
  return blend_family(family, position, read);
}

double river_delta_head_flow(const tarq_river& river, double up, double down) {
  const bool by_up = has_curves(river.delta_head_ref_up_flow_curve);
  const std::unique_ptr<XYN>& family = by_up ? river.delta_head_ref_up_flow_curve : river.delta_head_ref_down_flow_curve;
  if (!has_curves(family)) return 0.0;
  const double x = up - down;
  return blend_family(*family, by_up ? up : down, [x](const XY& curve) { return curve.y_at(true, x); });
}

double river_gate_level(const tarq_river& river, double position) {
  if (river.gate_opening_curve == nullptr || river.gate_opening_curve->empty()) return river.upstream_elevation;
  return river.upstream_elevation + river.gate_opening_curve->y_at(false, position);
}

double river_gate_position(const tarq_river& river, double level) {
  if (river.gate_opening_curve == nullptr || river.gate_opening_curve->empty()) return 0.0;
  return river.gate_opening_curve->x_at(false, level - river.upstream_elevation);
}

double river_gate_level_for_flow(const tarq_river& river, double level, double flow) {
  if (river.gate_opening_curve == nullptr || river.gate_opening_curve->empty()) return river.upstream_elevation;
  if (!has_curves(river.up_head_flow_curve)) return crest_for_flow(river, level, flow);
  return river_gate_level(river, position_for_flow(river, level, flow));
}
