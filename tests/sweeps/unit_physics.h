// A generator's physics computed again from its curves as the results
// document gives them, apart from the library's own code: the turbine's
// efficiency over discharge at the heads of its curves (read between two
// heads at the same relative place in each curve's discharge range, linear
// in the head), the generator's efficiency over production, and the power
// that a discharge gives at a head.
#pragma once

#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/sweeps/results_document.h"

namespace sweeps {

struct Curve {
  double ref = 0.0;
  std::vector<double> x;
  std::vector<double> y;

  // Linear between points, the end values beyond them.
  double y_at(double at) const;
  double x_at(double at) const;
  double x_min() const { return x.front(); }
  double x_max() const { return x.back(); }
};

// A curve written as {ref, x, y}; none for another node.
std::optional<Curve> curve_of(const YAML::Node& node);

class TurbineCurves {
 public:
  explicit TurbineCurves(std::vector<Curve> curves);
  // Efficiency in percent at a discharge and head.
  double efficiency(double discharge, double head) const;
  // The smallest and largest discharge the curves give at the head.
  std::pair<double, double> discharge_range(double head) const;

 private:
  // The curves at or below and at or above the head (one of them alone
  // outside the heads of the curves, or at a curve's own head).
  std::pair<const Curve*, const Curve*> around(double head) const;
  std::vector<Curve> curves_;
};

// The turbine curves of a generator without needle combinations; none
// for another.
std::optional<TurbineCurves> turbine_of(const ResultsDocument& document, const std::string& generator);

// A turbine a generator can run with, its curves and production limits:
// its own, or each of a Pelton unit's needle combinations.
struct UnitTurbine {
  std::string name;
  TurbineCurves curves;
  std::optional<double> p_min;
  std::optional<double> p_max;
};
// A generator's turbines: one of its own, or a Pelton unit's needle
// combinations in the order of its connections; empty where curves are
// missing.
std::vector<UnitTurbine> turbines_of(const ResultsDocument& document, const std::string& generator);
// The turbine a generator ran with at step t: its own, or the needle
// combination its "committed_out" numbers (from 1); null for a Pelton unit
// whose number names none.
const UnitTurbine* running_turbine(const std::vector<UnitTurbine>& turbines, bool pelton, double committed);

// The pump curves of a pump (efficiency over upflow at the heads of its
// curves, read as a turbine's are); none without them.
std::optional<TurbineCurves> pump_curves_of(const ResultsDocument& document, const std::string& pump);

// Consumption in MW of an upflow at a head: 0.001 g Q H over the pump's
// efficiency, over the motor's at the consumption found.
double consumption_from_upflow(const TurbineCurves& pump, const Curve* motor, double gravity, double upflow, double head);

// Production in MW of a discharge at a head: 0.001 g Q H times the
// turbine's efficiency, times the generator's at the production found.
double production_from_discharge(const TurbineCurves& turbine, const Curve* generator, double gravity,
                                 double discharge, double head);

// The head at which a discharge gives the production, found by halving the
// heads from 0 to `highest` (production grows with the head there); none
// when even `highest` gives less.
std::optional<double> head_for_production(const TurbineCurves& turbine, const Curve* generator, double gravity,
                                          double discharge, double production, double highest);

}  // namespace sweeps
