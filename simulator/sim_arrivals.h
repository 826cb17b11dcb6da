// Delayed water laid out by time: a flow entering a delay during one
// interval leaves it during the same interval shifted by the delay, and
// lands on the sub-steps that interval overlaps, each receiving the flow
// that keeps the volume of its overlap. Rivers and plant outlets delay
// their water by this one rule, so that a delay is as long in time whatever
// the sub-steps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/settings/simulator_state.h"

// The start of every sub-step in seconds from the horizon's start, then the
// horizon's end.
std::vector<double> TARQ_sim_substep_starts(const SimulatorState& state);

// A flow that is the same over the whole interval it arrives in.
struct SimConstantFlow {
  double flow;
  double mean(double /*a*/, double /*b*/) const { return flow; }
};

// Lays a flow arriving over [begin, end] (seconds from the horizon's start)
// onto the sub-steps of `start` it overlaps, adding to `arriving` (m3/s per
// sub-step); what arrives after the horizon adds to `beyond` (Mm3), what
// would have arrived before its start is gone. `flow.mean(a, b)` is the
// mean flow over [a, b].
template <typename Flow>
void TARQ_sim_lay_arrival(const std::vector<double>& start, std::vector<double>& arriving, double& beyond,
                          double begin, double end, const Flow& flow) {
  constexpr double kMm3PerM3 = 1e-6;
  if (start.size() < 2) return;
  const double horizon_end = start.back();
  const std::size_t n = start.size() - 1;
  const double from = std::max(begin, 0.0);
  auto j = static_cast<std::size_t>(std::upper_bound(start.begin(), start.end() - 1, from) - start.begin());
  j = j > 0 ? j - 1 : 0;
  for (; j < n && start[j] < end; ++j) {
    const double a = std::max(start[j], begin);
    const double b = std::min(start[j + 1], end);
    if (b > a) arriving[j] += flow.mean(a, b) * (b - a) / (start[j + 1] - start[j]);
  }
  if (end > horizon_end) {
    const double a = std::max(begin, horizon_end);
    beyond += flow.mean(a, end) * (end - a) * kMm3PerM3;
  }
}
