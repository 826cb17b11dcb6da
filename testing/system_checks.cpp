/*
 * Adds up the scenario probabilities at each step and reports every step whose sum is off 1. Each
 * report raises the caller's error count, and its message status is folded into the worst one
 * returned. The other entry points return 0; those for ramping steps, junctions, junction gates
 * and creek intakes also zero both counters, so earlier counts must be saved before calling them.
 */
#include "testing/system_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/messages.h"
#include "core/tarq_sys.h"
#include "core/time_series.h"
#include "engine/scenario.h"

namespace {

constexpr int kPrintedText = 3535;
// Absorbs rounded input: three times 0.33333 gives 0.99999 and passes.
constexpr double kProbabilityTolerance = 1e-4;

// A scenario's probability at step t, its last point holding beyond its
// points; 0 without a series.
double probability_at(const tarq_scenario& scenario, int t, int s) {
  const TimeSeries* probability = scenario.probability.get();
  if (probability == nullptr || probability->point_count() == 0) return 0.0;
  // With 3 points, step 5 reads point 2.
  return probability->get_value(std::min(t, probability->point_count() - 1), s);
}

}  // namespace

int TARQ_check_scenario_probabilities(tarq_sys* system, int& errors) {
  const int n = static_cast<int>(system->scenarios.size());
  // Without a time resolution there are no steps, and the check ends with 0.
  const int steps = system->time_resolution ? system->time_resolution->step_count : 0;
  if (n < 2 || steps < 1) return 0;
  int status = 0;
  for (int t = 0; t < steps; ++t) {
    double sum = 0.0;
    // A scenario without a series adds 0, so the others must reach 1 alone.
    for (int s = 0; s < n; ++s) sum += probability_at(*system->scenarios[static_cast<std::size_t>(s)], t, s);
    if (std::fabs(1.0 - sum) <= kProbabilityTolerance) continue;
    ++errors;
    const std::string text = fmt::format(
        "The sum of the scenario probabilities sum up to {:f} at time step {:d}, they should sum up to 1", sum, t + 1);
    status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kPrintedText, text.c_str()));
  }
  return status;
}

int TARQ_check_cuts(tarq_sys* /*system*/, int& /*errors*/, int& /*warnings*/) { return 0; }

int TARQ_check_commitment_history(tarq_sys* /*system*/, tarq_plant& /*plant*/) { return 0; }

int TARQ_check_plant_ramping_curves(tarq_sys* /*system*/, tarq_plant& /*plant*/, int& /*warnings*/, int& /*errors*/) {
  return 0;
}

int TARQ_check_ramping_steps(tarq_sys* /*system*/, ObjectRecord* /*plant*/, const XY* /*steps*/, int /*s*/,
                             int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}

int TARQ_check_markets(tarq_sys* /*system*/, int /*s*/) { return 0; }

int TARQ_check_junction(tarq_sys* /*system*/, ObjectRecord* /*junction*/, int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}

int TARQ_check_junction_gate(tarq_sys* /*system*/, ObjectRecord* /*junction_gate*/, int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}

int TARQ_check_creek_intake(tarq_sys* /*system*/, ObjectRecord* /*creek_intake*/, int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}
