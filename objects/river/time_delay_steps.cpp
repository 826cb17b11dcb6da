// A time delay as a whole number of time steps.
#include "objects/river/time_delay_steps.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_delay_factor.h"
#include "core/time/time_resolution.h"

namespace {

bool steps_of_one_length(const std::vector<int>& lengths) {
  return std::adjacent_find(lengths.begin(), lengths.end(), std::not_equal_to<>()) == lengths.end();
}

}  // namespace

int time_delay_steps(tarq_sys& system, double delay, int t) {
  if (delay <= 0.0 || system.delay_steps_usable == 0 || system.time_resolution == nullptr) return 0;
  const auto& lengths = system.time_resolution->step_lengths;
  if (system.delay_steps_unchecked != 0) {
    if (!steps_of_one_length(lengths)) {
      system.delay_steps_usable = 0;
      return 0;
    }
    // This flag clears only when the check passes. After a failure, the zeroed usable flag ends
    // every later call at the top.
    system.delay_steps_unchecked = 0;
  }
  const int steps = static_cast<int>(lengths.size());
  if (t < 0 || t >= steps) return 0;
  const int delay_units = static_cast<int>(delay * TARQ_time_delay_factor(&system, t));
  if (lengths[static_cast<std::size_t>(t)] > delay_units) return 0;
  // With steps of 4 units and a delay of 10 the sums run 4, 8, 12, giving k = 2; a delay of
  // exactly 8 also gives 2, because the sum must exceed it.
  long long elapsed = lengths[static_cast<std::size_t>(t)];
  for (int k = 1; t + k < steps; ++k) {
    elapsed += lengths[static_cast<std::size_t>(t + k)];
    if (elapsed > delay_units) return k;
  }
  // Here t plus the result equals the step count, one past the last valid step index.
  return steps - t;
}
