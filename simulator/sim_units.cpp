// The four characteristic solvers of the simulator's units: Newton
// iterations on the units' efficiency tables, at most 100 passes, slopes by
// difference quotients.
#include <algorithm>
#include <cmath>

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

}  // namespace

double SimGenerator::largest_discharge() const { return last_column(efficiency_table); }

double SimGenerator::turbine_power(double discharge_in, double head) const {
  return kMegawattsPerKilowatt * TARQ_get_gravity() * head * discharge_in * efficiency_table.value(head, discharge_in);
}

bool SimGenerator::discharge_for_power(double turbine_power, double head, double start, double& discharge_out) const {
  if (turbine_power <= 0.0 || head <= 0.0) {
    discharge_out = 0.0;
    return true;
  }
  const auto form = [&](double q) { return q * efficiency_table.value(head, q); };
  return flow_for_power(form, turbine_power, head, start, largest_discharge(), discharge_out);
}

bool SimGenerator::production_for_discharge(double discharge_in, double head, double& production_out) const {
  if (discharge_in <= 0.0 || head <= 0.0) {
    production_out = 0.0;
    return true;
  }
  const double turbine = kMegawattsPerKilowatt * TARQ_get_gravity() * head * discharge_in *
                         efficiency_table.value(head, discharge_in);
  const auto form = [&](double p) { return p / production_efficiency_table.value(p); };
  return power_for_hydraulic(form, turbine, production_limit, production_out);
}

double SimPump::largest_upflow(double head) const {
  return std::min(last_column(efficiency_table), max_upflow_table.value(head));
}

double SimPump::hydraulic_power(double upflow_in, double head) const {
  return TARQ_get_gravity() * kMegawattsPerKilowatt * head * upflow_in / efficiency_table.value(head, upflow_in);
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
