/*
 * Answers questions about the river network by following each river's single downstream link, and
 * reads flow limits and gate schedules at one step. Nothing is stored between calls; the walks
 * keep their own lists of rivers seen or placed.
 */
#include "objects/river/river_topology.h"

#include <algorithm>
#include <memory>

#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "records/river/river.h"

namespace {


bool placed(const std::vector<tarq_river*>& order, const tarq_river* river) {
  return std::find(order.begin(), order.end(), river) != order.end();
}

bool all_upstream_placed(const std::vector<tarq_river*>& order, const tarq_river& river) {
  return std::all_of(river.upstream_rivers.begin(), river.upstream_rivers.end(),
                     [&order](const tarq_river* up) { return placed(order, up); });
}

}  // namespace

tarq_reservoir* river_downstream_reservoir(const tarq_river& river) {
  // Connections may close a loop of rivers; the walk stops at a river it
  // has seen.
  std::vector<const tarq_river*> visited;
  for (const tarq_river* current = &river; current != nullptr; current = current->downstream_river) {
    if (current->downstream_reservoir != nullptr) return current->downstream_reservoir;
    // Without this test a closed loop that has no reservoir would be walked forever.
    if (std::find(visited.begin(), visited.end(), current) != visited.end()) return nullptr;
    visited.push_back(current);
  }
  return nullptr;
}

// The value is written on every path, so the caller must look at the result before using it as a
// limit. A series hides the constant even where its flag is off.
bool river_max_flow_at(const tarq_river& river, int t, int s, double& value) {
  if (river.max_flow != nullptr) {
    value = river.max_flow->get_value(t, s);
    return series_flag_on(nullptr, river.max_flow_flag.get(), t, s);
  }
  if (river.max_flow_const < kValueNotGiven) {
    value = river.max_flow_const;
    return true;
  }
  value = kValueNotGiven;
  return false;
}

bool river_gate_is_optimizable(const tarq_river& river, int t, int s) {
  if (river.gate_opening_curve == nullptr) return false;
  // A schedule value at or above the not-given mark leaves the gate free at that step.
  return river.gate_opening_schedule == nullptr || river.gate_opening_schedule->get_value(t, s) >= kValueNotGiven;
}

std::vector<tarq_river*> TARQ_rivers_upstream_first(const tarq_sys* system) {
  std::vector<tarq_river*> order;
  for (const auto& river : system->rivers) {
    if (river->upstream_rivers.empty()) order.push_back(river.get());
  }
  // The count is taken before the list grows, so walks start only from sources.
  const size_t sources = order.size();
  for (size_t i = 0; i < sources; ++i) {
    for (tarq_river* next = order[i]->downstream_river; next != nullptr; next = next->downstream_river) {
      if (placed(order, next)) continue;
      // With A to D to C and B to E to C, the walk from A places D and stops at C because E is
      // missing; the walk from B then places E and C.
      if (!all_upstream_placed(order, *next)) break;
      order.push_back(next);
    }
  }
  return order;
}
