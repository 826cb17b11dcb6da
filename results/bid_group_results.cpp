// Bid-group results; see bid_group_results.h.
#include "results/bid_group_results.h"

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "objects/market/bid_groups.h"
#include "records/market/bid_group.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "results/result_series.h"

namespace {

constexpr int kUp = 1;  // the penalty column's direction

// Sums the group's penalty over the pairs of neighbouring price ranks at step t. S ranks have S -
// 1 pairs, so three scenarios read k = 0 and k = 1.
double penalty_at(const LpBuilder& lp, const double* x, int scenarios, int t, int g) {
  double sum = 0.0;
  for (int k = 0; k + 1 < scenarios; ++k) {
    const int column = lp.find(lp_col::kIncreasingBidGroupPenalty, t, k, g, kUp);
    // A negative number means the LP has no such column; it must not index x, and the pair adds
    // nothing.
    if (column >= 0) sum += x[column];
  }
  return sum;
}

}  // namespace

void TARQ_bid_group_penalty_results(tarq_sys* system, const double* x) {
  const LpBuilder lp(*system);
  const int scenarios = static_cast<int>(system->scenarios.size());
  const int steps = result_step_count(*system);
  for (const auto& group : system->bid_groups) {
    if (group == nullptr) break;
    TimeSeries& series = result_series(*system, group->bid_penalty, unit::MW);
    for (int t = 0; t < steps; ++t) {
      // The columns are looked up by the group's own index, not its place in the list. The zero is
      // written rather than skipped, so a series kept from an earlier solve holds no old penalty.
      series.set_value(t, 0, scenarios < 2 ? 0.0 : penalty_at(lp, x, scenarios, t, group->index));
    }
  }
}

void TARQ_bid_groups_rebuild_curves(tarq_sys* system) {
  for (const auto& group : system->bid_groups) {
    if (group == nullptr) break;
    bid_group_reset_curves(system, *group);
    bid_group_build_bid_curves(system, *group);
  }
}

int TARQ_results_bid_groups(ResultPass& pass) {
  // With one scenario this returns before either call, so the curves stay untouched and the zero
  // branch above serves direct callers.
  if (pass.system.scenarios.size() < 2 || pass.system.bid_groups.empty()) return 0;
  TARQ_bid_group_penalty_results(&pass.system, pass.x);
  TARQ_bid_groups_rebuild_curves(&pass.system);
  return 0;
}
