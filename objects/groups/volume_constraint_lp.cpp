/*
 * Walks the volume constraints of a scenario and turns each limit into a soft row over storage
 * columns. Minimum and maximum share one routine, limit_row, which takes everything that differs
 * between them from a constant VolumeLimit. The storage columns are looked up, not made, so they
 * have to be in the program before this runs.
 */
#include "objects/groups/volume_constraint_lp.h"

#include <memory>
#include <optional>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "records/groups/volume_constraint.h"
#include "records/reservoir/reservoir.h"

namespace {

// The two limits differ only in their series, kinds, sense and the sign of
// their penalty column.
struct VolumeLimit {
  // Members are named by pointer, so one constant serves every constraint; limit_row applies them
  // to the constraint at hand.
  std::unique_ptr<TimeSeries> tarq_volume_constraint::*limit;
  std::unique_ptr<TimeSeries> tarq_volume_constraint::*cost;
  LpRowKind<3> row;
  LpColumnKind<3> penalty;
  char sense;
};

// Storages of 30 and 20 against a minimum of 60 need a shortfall of 10: 50 + 10 >= 60. Against a
// maximum of 45 they need an excess of 5: 50 - 5 <= 45.
constexpr double kShortfall = 1.0;
constexpr double kExcess = -1.0;

const VolumeLimit kMinimum{&tarq_volume_constraint::min_vol, &tarq_volume_constraint::min_vol_penalty,
                           lp_row::kVolumeConstraintMinVol, lp_col::kVolumeConstraintMinVol, 'G'};
const VolumeLimit kMaximum{&tarq_volume_constraint::max_vol, &tarq_volume_constraint::max_vol_penalty,
                           lp_row::kVolumeConstraintMaxVol, lp_col::kVolumeConstraintMaxVol, 'L'};

// A limit that is 1e40 (not given) at a step would put 1e40 on the
// right-hand side: a minimum row would then buy a shortfall of 1e40 at the
// penalty's price. Such a step has no row.
void limit_row(tarq_sys& system, const tarq_volume_constraint& constraint, const VolumeLimit& limit, int t, int s) {
  const std::optional<double> value = lp_given_value((constraint.*limit.limit).get(), t, s);
  if (!value) return;
  LpBuilder lp(system);
  const int c = constraint.index;
  const int row = lp.add(limit.row, t, s, c);
  // A negative number means there is no row to fill, so neither elements nor a penalty column may
  // follow.
  if (row < 0) return;
  lp.set_sense(row, limit.sense);
  lp.set_rhs(row, *value);
  for (const tarq_reservoir* reservoir : constraint.reservoirs) {
    const int storage = lp.find(lp_col::kReservoirStorage, t, s, reservoir->reservoir_index);
    // A reservoir without a storage column at this step is left out, and the limit then binds the
    // sum of the others.
    if (storage >= 0) lp.add_element(row, storage, 1.0);
  }
  const double cost = lp_value_or((constraint.*limit.cost).get(), t, s, system.settings->rsv_penalty_cost);
  const int penalty = lp.find_or_add(limit.penalty, t, s, c);
  // The column cannot go below 0, so it can only loosen the limit, at a price; a negative value
  // would tighten it.
  lp.set_column(penalty, cost, kLpInfinity, 0.0);
  lp.add_element(row, penalty, limit.sense == 'G' ? kShortfall : kExcess);
}

}  // namespace

void TARQ_volume_constraint_min_rows(tarq_sys& system, const tarq_volume_constraint* constraint, int t, int s) {
  if (constraint != nullptr) limit_row(system, *constraint, kMinimum, t, s);
}

void TARQ_volume_constraint_max_rows(tarq_sys& system, const tarq_volume_constraint* constraint, int t, int s) {
  if (constraint != nullptr) limit_row(system, *constraint, kMaximum, t, s);
}

void TARQ_volume_constraint_build_lp(tarq_sys& system, int s) {
  const int steps = LpBuilder(system).step_count();
  for (const auto& constraint : system.volume_constraints) {
    for (int t = 0; t < steps; ++t) {
      // This test only asks whether the series exists; whether it gives a value at t is settled in
      // limit_row.
      if (constraint->min_vol != nullptr) TARQ_volume_constraint_min_rows(system, constraint.get(), t, s);
      if (constraint->max_vol != nullptr) TARQ_volume_constraint_max_rows(system, constraint.get(), t, s);
    }
  }
}

int TARQ_volume_constraint_build_lp(const LpBuildCall& call) {
  TARQ_volume_constraint_build_lp(*call.system, call.scenario);
  return 0;
}
