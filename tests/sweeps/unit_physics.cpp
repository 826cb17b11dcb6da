/*
 * Recomputes a unit's efficiency, power and head from the curves in a results document. The
 * readers turn YAML nodes into TurbineCurves, a set of curves each valid at its own reference
 * head. Efficiency and discharge limits at a head between two references are blended from the
 * neighbouring curves, and the power functions build on that efficiency. Where power also depends
 * on a motor or generator curve read at that same power, the value is found by repeated
 * substitution.
 */
#include "tests/sweeps/unit_physics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sweeps {
namespace {

// Piecewise linear, held flat beyond both ends. `from` must be non-empty, ascending and as long as
// `to`. With from {10, 20, 30} and to {80, 90, 88}, 25 falls in the second segment and gives 90 +
// 5 * (-2) / 10 = 89.
double interpolate(const std::vector<double>& from, const std::vector<double>& to, double at) {
  if (from.size() == 1 || at <= from.front()) return to.front();
  if (at >= from.back()) return to.back();
  std::size_t i = 0;
  while (i + 2 < from.size() && at >= from[i + 1]) ++i;
  if (from[i] == from[i + 1]) return to[i + 1];
  return to[i] + (at - from[i]) * (to[i + 1] - to[i]) / (from[i + 1] - from[i]);
}

// Linear in head between two reference heads: 10 at ref 50 and 14 at ref 60 give 12 at head 55.
// References closer than 1e-6 return the lower curve's value, which avoids dividing by almost zero
// and covers the same curve passed twice.
double blend(const Curve& below, double at_below, const Curve& above, double at_above, double head) {
  if (std::fabs(above.ref - below.ref) < 1e-6) return at_below;
  return at_below + (at_above - at_below) * (head - below.ref) / (above.ref - below.ref);
}

}  // namespace

double Curve::y_at(double at) const { return interpolate(x, y, at); }
// Swaps the axes, so y must be ascending for the result to be meaningful.
double Curve::x_at(double at) const { return interpolate(y, x, at); }

std::optional<Curve> curve_of(const YAML::Node& node) {
  // A missing or incomplete curve, or x and y of different lengths, gives nullopt; an entry that
  // is not a number throws from yaml-cpp instead. A missing ref reads as 0.
  if (!node || !node.IsMap() || !node["x"] || !node["y"]) return std::nullopt;
  Curve curve;
  curve.ref = node["ref"].as<double>(0.0);
  curve.x = node["x"].as<std::vector<double>>();
  curve.y = node["y"].as<std::vector<double>>();
  if (curve.x.empty() || curve.x.size() != curve.y.size()) return std::nullopt;
  return curve;
}

TurbineCurves::TurbineCurves(std::vector<Curve> curves) : curves_(std::move(curves)) {}

// Finds the nearest curves at or below and at or above the head. Outside the covered heads both
// pointers name the same end curve, and at an exact reference head both name that curve, so
// callers can test for equality. The set must not be empty, and the pointers refer into curves_.
std::pair<const Curve*, const Curve*> TurbineCurves::around(double head) const {
  const Curve* below = nullptr;
  const Curve* above = nullptr;
  for (const Curve& c : curves_) {
    if (c.ref <= head && (below == nullptr || c.ref >= below->ref)) below = &c;
    if (c.ref >= head && (above == nullptr || c.ref <= above->ref)) above = &c;
  }
  if (below == nullptr) below = above;
  if (above == nullptr) above = below;
  return {below, above};
}

double TurbineCurves::efficiency(double discharge, double head) const {
  const auto [below, above] = around(head);
  if (below == above) return below->y_at(discharge);
  // Curves at different heads span different discharges, so they are compared at the same relative
  // position p. With ranges 10 to 20 at ref 50 and 14 to 26 at ref 60, head 55 gives 12 to 23;
  // discharge 17.5 is p = 0.5, read at 15 on one curve and 20 on the other. A p outside 0 to 1
  // ends up at the curves' end values.
  const double low = blend(*below, below->x_min(), *above, above->x_min(), head);
  const double width = blend(*below, below->x_max(), *above, above->x_max(), head) - low;
  const double p = width != 0.0 ? (discharge - low) / width : 0.0;
  const double on_below = below->y_at(below->x_min() + p * (below->x_max() - below->x_min()));
  const double on_above = above->y_at(above->x_min() + p * (above->x_max() - above->x_min()));
  return on_below + (on_above - on_below) * (head - below->ref) / (above->ref - below->ref);
}

std::pair<double, double> TurbineCurves::discharge_range(double head) const {
  const auto [below, above] = around(head);
  return {blend(*below, below->x_min(), *above, above->x_min(), head),
          blend(*below, below->x_max(), *above, above->x_max(), head)};
}

namespace {

std::optional<TurbineCurves> curves_of(const YAML::Node& node) {
  if (!node) return std::nullopt;
  const YAML::Node curves = node["turb_eff_curves"];
  if (!curves || !curves.IsSequence() || curves.size() == 0) return std::nullopt;
  std::vector<Curve> read;
  for (const auto& entry : curves) {
    std::optional<Curve> curve = curve_of(entry);
    // One unreadable curve rejects the whole set, since blending across the gap would give
    // different efficiencies.
    if (!curve) return std::nullopt;
    read.push_back(std::move(*curve));
  }
  return TurbineCurves(std::move(read));
}

std::optional<double> given_number(const ResultsDocument& document, const std::string& kind, const std::string& name,
                                   const char* attribute) {
  const std::optional<double> value = document.number(kind, name, attribute);
  // NaN and values from 1e39 up count as not given.
  return value && !std::isnan(*value) && *value < 1e39 ? value : std::nullopt;
}

bool is_pelton(const ResultsDocument& document, const std::string& generator) {
  // A missing type reads as 0 and so takes the non-Pelton path.
  return document.number("generator", generator, "type").value_or(0) == 8;
}

}  // namespace

std::optional<TurbineCurves> turbine_of(const ResultsDocument& document, const std::string& generator) {
  if (is_pelton(document, generator)) return std::nullopt;
  return curves_of(document.object("generator", generator));
}

std::vector<UnitTurbine> turbines_of(const ResultsDocument& document, const std::string& generator) {
  std::vector<UnitTurbine> turbines;
  if (!is_pelton(document, generator)) {
    if (std::optional<TurbineCurves> own = turbine_of(document, generator)) {
      turbines.push_back({generator, std::move(*own), given_number(document, "generator", generator, "p_min"),
                          given_number(document, "generator", generator, "p_max")});
    }
    return turbines;
  }
  // The order of the connected needle combinations is kept because running_turbine() picks by
  // position. For the same reason one without usable curves empties the list: skipping it would
  // shift the numbers after it.
  for (const std::string& needle : document.connected(generator, "needle_combination")) {
    std::optional<TurbineCurves> curves = curves_of(document.object("needle_combination", needle));
    if (!curves) return {};
    turbines.push_back({needle, std::move(*curves), given_number(document, "needle_combination", needle, "p_min"),
                        given_number(document, "needle_combination", needle, "p_max")});
  }
  return turbines;
}

const UnitTurbine* running_turbine(const std::vector<UnitTurbine>& turbines, bool pelton, double committed) {
  if (turbines.empty()) return nullptr;
  if (!pelton) return &turbines.front();
  // For a Pelton unit the committed value is the 1-based number of the running needle combination:
  // 2 selects turbines[1], and 0 or a number past the end gives null. Other units ignore it. The
  // pointer is valid only as long as the vector is unchanged.
  const long number = std::lround(committed);
  if (number < 1 || number > static_cast<long>(turbines.size())) return nullptr;
  return &turbines[static_cast<std::size_t>(number - 1)];
}

std::optional<TurbineCurves> pump_curves_of(const ResultsDocument& document, const std::string& pump) {
  return curves_of(document.object("pump", pump));
}

double consumption_from_upflow(const TurbineCurves& pump, const Curve* motor, double gravity, double upflow,
                               double head) {
  if (upflow == 0.0) return 0.0;
  const double pump_part = 0.01 * pump.efficiency(upflow, head);
  if (pump_part == 0.0) return 0.0;
  // Losses raise what a pump draws, so efficiencies divide here. With gravity 9.81, upflow 10,
  // head 100 and 90 percent, 9.81 / 0.9 = 10.9.
  const double hydraulic = 0.001 * gravity * upflow * head / pump_part;
  double consumption = hydraulic;
  if (motor == nullptr) return consumption;
  // The motor's efficiency depends on the consumption being sought, so each pass reads it at the
  // last estimate. A flat 95 percent turns 10.9 into about 11.47, and the second pass sees no
  // change and stops. A zero efficiency keeps the last estimate rather than dividing by it.
  for (int pass = 0; pass < 200; ++pass) {
    const double motor_part = 0.01 * motor->y_at(consumption);
    if (motor_part == 0.0) break;
    const double next = hydraulic / motor_part;
    const double change = std::fabs(next - consumption);
    consumption = next;
    if (change <= 1e-9) break;
  }
  return consumption;
}

double production_from_discharge(const TurbineCurves& turbine, const Curve* generator, double gravity,
                                 double discharge, double head) {
  if (discharge == 0.0) return 0.0;
  const double hydraulic = 0.001 * gravity * discharge * head;
  const double turbine_part = 0.01 * turbine.efficiency(discharge, head);
  // Efficiencies multiply on the generating side: 9.81 at 90 percent gives 8.829, the starting
  // estimate at which the generator curve is first read.
  double production = hydraulic * turbine_part;
  if (generator == nullptr || turbine_part == 0.0) return production;
  for (int pass = 0; pass < 200; ++pass) {
    const double next = hydraulic * turbine_part * 0.01 * generator->y_at(production);
    const double change = std::fabs(next - production);
    production = next;
    if (change <= 1e-9) break;
  }
  return production;
}

std::optional<double> head_for_production(const TurbineCurves& turbine, const Curve* generator, double gravity,
                                          double discharge, double production, double highest) {
  // Establishes what the halving relies on: `high` reaches the production. If even the highest
  // head falls short, there is no answer.
  if (production_from_discharge(turbine, generator, gravity, discharge, highest) < production) return std::nullopt;
  double low = 0.0;
  double high = highest;
  // Keeps `high` at a head that reaches the production and moves `low` up to heads that do not,
  // which finds the lowest such head provided production rises with head. Sixty halvings shrink a
  // span of 100 to under 1e-15, and returning `high` keeps the result on the side that reaches it.
  for (int halving = 0; halving < 60; ++halving) {
    const double middle = 0.5 * (low + high);
    (production_from_discharge(turbine, generator, gravity, discharge, middle) < production ? low : high) = middle;
  }
  return high;
}

}  // namespace sweeps
