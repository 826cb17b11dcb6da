#include "objects/plant/plant_merge_row.h"

#include <algorithm>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_schedule_tests.h"
#include "objects/plant/plant_unit_terms.h"
#include "records/plant/plant.h"

namespace {

constexpr int kMergeByTolerance = 1;
constexpr int kMergeEqual = 2;
// A tolerance not given: below any range, so the step starts a new block.
constexpr double kNoTolerance = -1.0;

bool fixed_by_schedules(tarq_sys& system, const ObjectRecord* record, int t, int s) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(record->object);
  if (plant_has_schedule(plant, t, s) && plant_has_schedule(plant, t - 1, s)) return true;
  return plant_generators_fixed(system, record, t, s) || plant_generators_fixed(system, record, t - 1, s);
}

// Widens the plant's running range over the productions of t - 1 and t;
// at t = 1 the range starts afresh.
void widen_range(tarq_plant& plant, int t, double p0, double p1) {
  if (t == 1) {
    plant.merged_prod_min_value = p0;
    plant.merged_prod_max_value = p0;
  }
  for (const double p : {p0, p1}) {
    plant.merged_prod_min_value = std::min(plant.merged_prod_min_value, p);
    plant.merged_prod_max_value = std::max(plant.merged_prod_max_value, p);
  }
}

// Whether steps t - 1 and t belong to one block; a new block restarts the
// range at the production of t.
bool merges(tarq_sys& system, tarq_plant& plant, int t, int s) {
  const double p1 = lp_value_or(plant.production.get(), t, s, 0.0);
  const double p0 = lp_value_or(plant.production.get(), t - 1, s, 0.0);
  widen_range(plant, t, p0, p1);
  const int mode = system.settings->merge_blocks;
  const double tolerance = lp_value_or(plant.block_merge_tolerance.get(), t, s, kNoTolerance);
  if (tolerance < plant.merged_prod_max_value - plant.merged_prod_min_value) {
    plant.merged_prod_min_value = p1;
    plant.merged_prod_max_value = p1;
  } else if (plant.block_merge_tolerance != nullptr && mode == kMergeByTolerance) {
    return true;
  }
  return p1 - p0 == 0.0 && mode == kMergeEqual;
}

}  // namespace

void plant_merge_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p) {
  if (t < 1) return;
  if (TARQ_is_full_mode(&system) && system.current_iteration <= 1) return;
  if (fixed_by_schedules(system, plant_record, t, s)) return;
  tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  if (!merges(system, plant, t, s)) return;
  LpBuilder lp(system);
  const int row = lp.add(lp_row::kPlantMergeProduction, t, s, p);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, 0.0);
  plant_unit_terms(lp, row, lp_col::kGeneratorProduction, t, s, p, 1.0);
  plant_unit_terms(lp, row, lp_col::kGeneratorProduction, t - 1, s, p, -1.0);
}
