// The scenario probabilities: with two or more scenarios they must sum to 1
// at every step.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/scenario.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

namespace {

constexpr double kProbabilityTolerance = 1e-4;

bool has_probability(const tarq_scenario& scenario) {
  return scenario.probability != nullptr && scenario.probability->point_count() > 0;
}

// A scenario's probability at step t, its last point holding beyond its
// points; 0 without a series (the run weighs such a scenario 0).
double probability_at(const tarq_scenario& scenario, int t, int s) {
  if (!has_probability(scenario)) return 0.0;
  const TimeSeries& probability = *scenario.probability;
  return probability.get_value(std::min(t, probability.point_count() - 1), s);
}

}  // namespace

int TARQ_check_scenario_probabilities(tarq_sys* system, int& errors) {
  const int n = static_cast<int>(system->scenarios.size());
  const int steps = TARQ_check_step_count(system);
  if (n < 2 || steps < 1) return 0;
  int e = 0;
  int w = 0;
  CheckFindings findings(system, e, w);
  for (const auto& scenario : system->scenarios) {
    if (has_probability(*scenario)) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("Scenario {:s} has no probability series.", scenario->name));
  }
  // A step where a probability is not given has no sum: the check of the
  // input values names the scenario and the step.
  for (int t = 0; t < steps; ++t) {
    double sum = 0.0;
    bool given = true;
    for (int s = 0; s < n; ++s) {
      const double probability = probability_at(*system->scenarios[static_cast<std::size_t>(s)], t, s);
      given = given && !TARQ_check_not_a_number(probability);
      sum += probability;
    }
    if (!given || std::fabs(1.0 - sum) <= kProbabilityTolerance) continue;
    findings.report_text(
        kMessageDiagnosisErrorText,
        fmt::format("The sum of the scenario probabilities sum up to {:f} at time step {:d}, they should sum up to 1",
                    sum, t + 1));
  }
  errors += e;
  return findings.status();
}
