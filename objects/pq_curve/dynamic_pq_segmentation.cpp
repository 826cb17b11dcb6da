/*
 * Decides whether a unit can start from the point positions kept at an earlier iteration, and
 * keeps the new ones. The positions lie in a grid of scenarios by steps owned by the unit or its
 * needle combination, and all access goes through one range-checked slot lookup. The reuse query
 * of the first iteration sizes that grid, so it has to run before positions are kept; a cell
 * outside the grid is skipped silently.
 */
#include "objects/pq_curve/dynamic_pq_segmentation.h"

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/unit_links.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/plant/plant_state.h"
#include "objects/pq_curve/pq_point_array.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"

namespace {

// The store of the unit, or of its needle combination for a Pelton unit.
PqPointGrid& store_of(tarq_generator& unit, int needle) {
  // A Pelton unit without the requested combination falls through to its own grid, so there is a
  // grid to return in either case.
  if (unit.type == kPeltonGeneratorType) {
    if (tarq_needle_comb* needle_comb = TARQ_unit_needle_comb(&unit, needle)) return needle_comb->pq_points;
  }
  return unit.pq_points;
}

// Counts of both 0 and 1 are treated as the first iteration.
bool first_iteration(const tarq_sys* system) { return system->iterations_done <= 1; }

int step_count(const tarq_sys* system) { return system->time_resolution ? system->time_resolution->step_count : 0; }

bool unit_scheduled(tarq_sys* system, tarq_plant& plant, tarq_generator& unit, int32_t t, int32_t s) {
  // Only the kind matters here; the scheduled value is discarded.
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(system, unit, t, s, &kind, &value, TARQ_plant_gross_head_at(plant, t, s));
  return kind != kScheduleNone;
}

}  // namespace

bool TARQ_dynamic_pq_segmentation(const tarq_sys* system, const tarq_plant& plant, int32_t t, int32_t s) {
  const bool full = TARQ_is_full_mode(system);
  const int global = full ? system->settings->dyn_mip_pq_seg_flag : system->settings->dyn_pq_seg_flag;
  // The global flag wins: a plant series of 0 cannot switch off what the setting switches on.
  if (global != 0) return true;
  const std::unique_ptr<TimeSeries>& series = full ? plant.dyn_mip_pq_seg_flag : plant.dyn_pq_seg_flag;
  return series && series->get_value(t, s) != 0.0;
}

PqPointArray** TARQ_pq_points_slot(tarq_sys* /*system*/, tarq_generator& unit, int needle, int32_t t, int32_t s) {
  PqPointGrid& store = store_of(unit, needle);
  // Rows are scenarios and columns are steps, hence the swapped order in at(s, t).
  if (s < 0 || s >= store.rows() || t < 0 || t >= store.columns()) return nullptr;
  return &store.at(s, t);
}

const PqPointArray* TARQ_stored_pq_points(tarq_generator& unit, int needle, int32_t t, int32_t s) {
  PqPointArray** slot = TARQ_pq_points_slot(nullptr, unit, needle, t, s);
  return slot != nullptr ? *slot : nullptr;
}

bool TARQ_reusable_pq_points(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, tarq_generator& unit,
                             int needle, PqPointArray* out) {
  if (!TARQ_dynamic_pq_segmentation(system, plant, t, s)) return false;
  if (first_iteration(system)) {
    PqPointGrid& store = store_of(unit, needle);
    // Made once per run's first iteration size; each step's cell is then
    // refilled as its positions are computed.
    if (store.rows() != system->n_scenarios || store.columns() != step_count(system)) {
      store.resize(system->n_scenarios, step_count(system));
    }
    return false;
  }
  const PqPointArray* stored = TARQ_stored_pq_points(unit, needle, t, s);
  if (stored == nullptr || stored->count() == 0) return false;
  // A scheduled unit in a partly scheduled plant has its positions computed afresh, even though
  // stored ones exist.
  if (unit_scheduled(system, plant, unit, t, s) && TARQ_plant_units_scheduled(system, plant, t, s) == 0) return false;
  pq_points_copy(stored, out);
  return true;
}

void TARQ_keep_pq_points(tarq_sys* system, tarq_generator& unit, int needle, int32_t t, int32_t s,
                         const PqPointArray& positions) {
  PqPointArray** slot = TARQ_pq_points_slot(system, unit, needle, t, s);
  if (slot == nullptr) return;
  // The array is allocated at the first keep of a cell; later keeps overwrite its contents.
  if (*slot == nullptr) *slot = new PqPointArray;
  pq_points_copy(&positions, *slot);
}
