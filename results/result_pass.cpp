/*
 * Gives the phases of one scenario's pass their shared access to the solution, the time axis and
 * the output series. The constructor fixes the scenario factor and step count, and the header's
 * value and dual templates then read through the private lookups here. The worst status and the
 * cached sharing groups live as long as the pass object. Writes go through two guarded functions
 * that drop points outside a series.
 */
#include "results/result_pass.h"

#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "objects/scenario/scenario_coupling.h"
#include "records/scenario.h"
#include "results/result_series.h"

namespace {

// A series that does not depend on the scenario accepts every s from 0 up.
bool holds(const TimeSeries* series, int t, int s) {
  return series != nullptr && t >= 0 && t < series->point_count() && s >= 0 &&
         (s < series->scenario_count() || !series->scenario_dependent());
}

}  // namespace

double TARQ_scenario_factor(const tarq_sys& system, int s) {
  if (s < 0 || s >= static_cast<int>(system.scenarios.size())) return 1.0;
  const TimeSeries* probability = system.scenarios[static_cast<std::size_t>(s)]->probability.get();
  const int last = result_step_count(system) - 1;
  // With 24 steps and a 10-point series, last is 23 and point 9 is read; without a time axis last
  // is -1 and point 0 is read.
  if (probability == nullptr || probability->point_count() == 0) return 1.0;
  // A series shorter than the horizon holds its last value.
  const int point = last < probability->point_count() ? (last < 0 ? 0 : last) : probability->point_count() - 1;
  const double p = probability->get_value(point, s);
  // A probability of 0.25 gives the factor 4; the floor keeps the division away from zero.
  return p > kScenarioProbabilityFloor ? 1.0 / p : 1.0;
}

ResultPass::ResultPass(tarq_sys& system_, const double* x_, const double* pi_, int s_)
    : system(system_), x(x_), pi(pi_), s(s_), w(TARQ_scenario_factor(system_, s_)), n(result_step_count(system_)),
      lp(system_) {}

bool ResultPass::last_scenario() const { return s == system.n_scenarios - 1; }

int ResultPass::step_length(int t) const { return system.time_resolution->step_lengths[static_cast<std::size_t>(t)]; }

int ResultPass::time_unit() const { return system.time_resolution->time_unit; }

std::string ResultPass::step_text(int t) const {
  return result_step_text(system, t);
}

double ResultPass::sum(const LpQueryView& columns) const {
  double total = 0.0;
  for (const LpQueryView::Record record : columns) total += x[record.number];
  return total;
}

// Returns the kind passed in, not the combined status.
int ResultPass::note(int kind) {
  status = TARQ_worst_status(status, kind);
  return kind;
}

std::optional<double> ResultPass::value_of(int column) const {
  if (column < 0) return std::nullopt;
  return x[column];
}

const std::vector<int>& ResultPass::sharing_group(int t) const {
  if (sharing_groups_.empty()) sharing_groups_.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  if (t < 0 || t >= static_cast<int>(sharing_groups_.size())) {
    static const std::vector<int> kNone;
    return kNone;
  }
  std::vector<int>& group = sharing_groups_[static_cast<std::size_t>(t)];
  // Filled on first use; the outer vector keeps its size afterwards, so returned references stay
  // valid during the pass.
  if (group.empty()) group = TARQ_scenarios_sharing_step(system, s, t);
  return group;
}

double ResultPass::scenario_probability(int k) const { return 1.0 / TARQ_scenario_factor(system, k); }

void TARQ_result_set(TimeSeries* series, int t, int s, double value) {
  if (holds(series, t, s)) series->set_value(t, s, value);
}

void TARQ_result_add(TimeSeries* series, int t, int s, double value) {
  if (holds(series, t, s)) series->add_to_value(t, s, value);
}
