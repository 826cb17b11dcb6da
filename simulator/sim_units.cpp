// The four characteristic solvers of the simulator's units: Newton
// iterations on the units' efficiency tables, at most 100 passes, slopes by
// difference quotients.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/values/gravity.h"
#include "simulator/sim_plant_records.h"

namespace {

constexpr int kPasses = 100;
constexpr double kSlopeStep = 0.01;
constexpr double kFlatSlope = 1e-12;
constexpr double kFlowTolerance = 1e-5;
constexpr double kResidualTolerance = 0.001;
constexpr double kPowerTolerance = 0.001;
constexpr double kLooseTolerance = 0.1;
constexpr double kStartEfficiency = 0.9;
constexpr double kMegawattsPerKilowatt = 0.001;

// The slope of f at x: forward, then central, then backward difference;
// 0 when all three are flat.
template <typename F>
double slope_at(const F& f, double x) {
  const double here = f(x);
  const double ahead = f(x + kSlopeStep);
  double d = (ahead - here) / kSlopeStep;
  if (std::abs(d) >= kFlatSlope) return d;
  const double behind = f(x - kSlopeStep);
  d = (ahead - behind) / (2.0 * kSlopeStep);
  if (std::abs(d) >= kFlatSlope) return d;
  d = (here - behind) / kSlopeStep;
  return std::abs(d) >= kFlatSlope ? d : 0.0;
}

double last_column(const SimTable2D& table) {
  return table.column_first + (table.columns - 1) * table.column_spacing;
}

// A flow that meets a power: Newton on `form` (flow times or over the
// efficiency) towards power / (g h / 1000), starting within [0, upper].
template <typename Form>
bool flow_for_power(const Form& form, double power, double head, double start, double upper, double& flow) {
  const double k = head * TARQ_get_gravity() * kMegawattsPerKilowatt;
  const double target = power / k;
  double q = std::min(std::max(start, 0.0), upper);
  double step = 0.0;
  double residual = 0.0;
  bool restarted = false;
  for (int pass = 0; pass < kPasses; ++pass) {
    const double value = form(q);
    residual = std::abs(power - value * k);
    if (residual < kFlowTolerance) {
      flow = q;
      return true;
    }
    const double d = slope_at(form, q);
    if (d == 0.0) {
      if (restarted) break;
      restarted = true;
      q = upper;
      continue;
    }
    step = (value - target) / d;
    if (std::abs(step) <= kFlowTolerance && residual <= kResidualTolerance) {
      flow = q;
      return true;
    }
    q = std::clamp(q - step, 0.0, upper);
  }
  flow = q;
  return std::abs(step) < kLooseTolerance && residual < kLooseTolerance;
}

// A power whose `form` (power over or times the unit's electric efficiency)
// meets the hydraulic power, starting within [0, upper].
template <typename Form>
bool power_for_hydraulic(const Form& form, double hydraulic, double upper, double& power) {
  double p = std::max(0.0, std::min(upper, hydraulic / kStartEfficiency));
  double step = 0.0;
  bool restarted = false;
  for (int pass = 0; pass < kPasses; ++pass) {
    const double d = slope_at(form, p);
    if (d == 0.0) {
      if (restarted) break;
      restarted = true;
      p = upper;
      continue;
    }
    step = (form(p) - hydraulic) / d;
    if (std::abs(step) <= kPowerTolerance) {
      power = p;
      return true;
    }
    p -= step;
  }
  power = p;
  return std::abs(step) <= kLooseTolerance;
}

// A discharge or upflow within a range, to the rounding of the plan that
// asks for it.
bool within(double q, double low, double high) {
  constexpr double kShare = 1e-9;
  return q >= low - kShare * (1.0 + low) && q <= high + kShare * (1.0 + high);
}

// One turbine characteristic: an efficiency table, the discharge range of
// its curves by head and the production it needs at least. An ordinary unit
// has one, a Pelton unit one per needle combination.
struct Turbine {
  const SimTable2D& table;
  const SimTable1D& lowest;
  const SimTable1D* largest;  // null: the table's last discharge at every head
  double least_production;

  double low(double head) const { return lowest.values.empty() ? 0.0 : lowest.value(head); }
  double high(double head) const {
    const double end = last_column(table);
    return largest != nullptr ? std::min(largest->value(head), end) : end;
  }
  double efficiency(double head, double q) const { return table.value(head, q); }
  double power(double head, double q) const {
    return kMegawattsPerKilowatt * TARQ_get_gravity() * head * q * efficiency(head, q);
  }
};

Turbine own_turbine(const SimGenerator& unit) {
  return {unit.efficiency_table, unit.lowest_discharge_table, nullptr, unit.least_production};
}

Turbine needle_turbine(const SimNeedle& needle) {
  return {needle.efficiency_table, needle.lowest_discharge_table, &needle.largest_discharge_table,
          needle.least_production};
}

// The production a turbine power gives through the unit's generator.
double production_of(const SimGenerator& unit, double turbine) {
  double p = 0.0;
  const auto form = [&](double x) { return x / unit.production_efficiency_table.value(x); };
  power_for_hydraulic(form, turbine, unit.production_limit, p);
  return p;
}

// Where a turbine starts to run at a head: the first discharge of its
// curves, and the larger of what that gives and its least production.
SimLeastPoint least_of(const SimGenerator& unit, const Turbine& turbine, double head) {
  const double q0 = turbine.low(head);
  return {q0, std::max(turbine.least_production, production_of(unit, turbine.power(head, q0)))};
}

}  // namespace

double SimGenerator::efficiency(double head, double discharge_in) const {
  if (needles.empty()) return efficiency_table.value(head, discharge_in);
  // The best needle combination whose curves reach the discharge; between
  // the ranges of two of them the line from the end of the one below to the
  // start of the one above; below or beyond them all the nearest one's.
  double best = -1.0;
  const SimNeedle* below = nullptr;
  const SimNeedle* above = nullptr;
  double below_end = 0.0;
  double above_start = 0.0;
  for (const SimNeedle& needle : needles) {
    const Turbine turbine = needle_turbine(needle);
    const double low = turbine.low(head);
    const double high = turbine.high(head);
    if (within(discharge_in, low, high)) {
      best = std::max(best, turbine.efficiency(head, discharge_in));
    } else if (high < discharge_in && (below == nullptr || high > below_end)) {
      below = &needle;
      below_end = high;
    } else if (low > discharge_in && (above == nullptr || low < above_start)) {
      above = &needle;
      above_start = low;
    }
  }
  if (best >= 0.0) return best;
  if (below != nullptr && above != nullptr) {
    const double from = below->efficiency_table.value(head, below_end);
    const double to = above->efficiency_table.value(head, above_start);
    return from + (to - from) * (discharge_in - below_end) / (above_start - below_end);
  }
  const SimNeedle* nearest = above != nullptr ? above : below;
  return nearest != nullptr ? nearest->efficiency_table.value(head, discharge_in) : 0.0;
}

double SimGenerator::largest_discharge() const {
  if (needles.empty()) return last_column(efficiency_table);
  double largest = 0.0;
  for (const SimNeedle& needle : needles) largest = std::max(largest, last_column(needle.efficiency_table));
  return largest;
}

double SimGenerator::turbine_power(double discharge_in, double head) const {
  return kMegawattsPerKilowatt * TARQ_get_gravity() * head * discharge_in * efficiency(head, discharge_in);
}

SimLeastPoint SimGenerator::least_point(double head) const {
  if (needles.empty()) return least_of(*this, own_turbine(*this), head);
  SimLeastPoint least{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  for (const SimNeedle& needle : needles) {
    const SimLeastPoint point = least_of(*this, needle_turbine(needle), head);
    least.discharge = std::min(least.discharge, point.discharge);
    least.production = std::min(least.production, point.production);
  }
  return least;
}

bool SimGenerator::discharge_for_power(double turbine_power, double head, double start, double& discharge_out) const {
  if (turbine_power <= 0.0 || head <= 0.0) {
    discharge_out = 0.0;
    return true;
  }
  // A Pelton unit takes the least water that gives the power: each needle
  // combination whose range reaches the power solves on its own curves.
  double least = std::numeric_limits<double>::infinity();
  for (const SimNeedle& needle : needles) {
    const Turbine turbine = needle_turbine(needle);
    const double low = turbine.low(head);
    const double high = turbine.high(head);
    if (turbine.power(head, low) > turbine_power || turbine.power(head, high) < turbine_power) continue;
    const auto form = [&](double q) { return q * turbine.efficiency(head, q); };
    double q = 0.0;
    if (flow_for_power(form, turbine_power, head, std::clamp(start, low, high), high, q) && within(q, low, high)) {
      least = std::min(least, q);
    }
  }
  if (least < std::numeric_limits<double>::infinity()) {
    discharge_out = least;
    return true;
  }
  const auto form = [&](double q) { return q * efficiency(head, q); };
  return flow_for_power(form, turbine_power, head, start, largest_discharge(), discharge_out);
}

bool SimGenerator::production_for_discharge(double discharge_in, double head, double& production_out) const {
  if (discharge_in <= 0.0 || head <= 0.0) {
    production_out = 0.0;
    return true;
  }
  const double turbine = turbine_power(discharge_in, head);
  const auto form = [&](double p) { return p / production_efficiency_table.value(p); };
  return power_for_hydraulic(form, turbine, production_limit, production_out);
}

double SimPump::largest_upflow(double head) const {
  return std::min(last_column(efficiency_table), max_upflow_table.value(head));
}

double SimPump::hydraulic_power(double upflow_in, double head) const {
  return TARQ_get_gravity() * kMegawattsPerKilowatt * head * upflow_in / efficiency_table.value(head, upflow_in);
}

SimLeastPoint SimPump::least_point(double head) const {
  const double q0 = lowest_upflow_table.values.empty() ? 0.0 : lowest_upflow_table.value(head);
  double c0 = 0.0;
  consumption_for_upflow(q0, head, c0);
  return {q0, std::max(least_consumption, c0)};
}

bool SimPump::upflow_for_power(double hydraulic_power, double head, double start, double& upflow_out) const {
  if (hydraulic_power <= 0.0 || head <= 0.0) {
    upflow_out = 0.0;
    return true;
  }
  const auto form = [&](double q) { return q / efficiency_table.value(head, q); };
  return flow_for_power(form, hydraulic_power, head, start, largest_upflow(head), upflow_out);
}

bool SimPump::consumption_for_upflow(double upflow_in, double head, double& consumption_out) const {
  if (upflow_in <= 0.0 || head <= 0.0) {
    consumption_out = 0.0;
    return true;
  }
  const double hydraulic =
      TARQ_get_gravity() * kMegawattsPerKilowatt * head * upflow_in / efficiency_table.value(head, upflow_in);
  const auto form = [&](double c) { return c * motor_efficiency_table.value(c); };
  return power_for_hydraulic(form, hydraulic, consumption_limit, consumption_out);
}
