// The largest production unbalance of a scenario: how far the production
// recomputed at the real head strays from what the solver planned.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/messages.h"
#include "core/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time_resolution.h"
#include "engine/lp_build.h"
#include "engine/results/penalty_summary.h"
#include "objects/production/plant.h"

namespace {
constexpr int kMaximumUnbalance = 1031;
}  // namespace

int TARQ_report_max_unbalance(tarq_sys* system, int s) {
  const int steps = system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
  double largest = 0.0;
  const ObjectRecordTable& plants = system->object_tables.plants;
  for (int p = 0; p < plants.count; ++p) {
    const auto& plant = *static_cast<const tarq_plant*>(plants.slots[static_cast<std::size_t>(p)]->object);
    for (int t = 0; t < steps; ++t) {
      largest = std::max(largest, std::fabs(lp_value_or(plant.prod_unbalance.get(), t, s, 0.0)));
    }
  }
  const int kind = TARQ_mess_print_mess(system, kMaximumUnbalance, largest);
  TARQ_mess_flush(system);
  return kind;
}
