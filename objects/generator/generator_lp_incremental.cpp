/*
 * Builds one generator for a step where it is known to run, so the limits stand as plain rows
 * without an on-off term. The unit's state decides first; then the original curve gives the convex
 * curve, and that one the final curve, whose segments become discharge columns. The minimum and
 * maximum production work values are shared state: zeroed first, then set to the range of the unit
 * running alone, then to the range the rows use. Later steps read them, so the order of these
 * writes matters. The segment and production columns must exist before the relation row, which
 * looks them up.
 */
#include "objects/generator/generator_lp_incremental.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_links_lp.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_range_within_limits.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Holds references to the system, plant and generator, so it must not outlive the build call that
// made it.
struct Unit {
  tarq_sys& system;
  const ObjectRecord* record;
  tarq_plant& plant;
  tarq_generator& generator;
  UnitStep step;
};

// Checks g before the generator list is indexed. The message counts from 1: g = 3 in a plant of
// three generators is reported as number 4.
Unit unit_of(tarq_sys& system, const ObjectRecord* record, int g, int t, int s) {
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  if (g < 0 || static_cast<std::size_t>(g) >= plant.generators.size()) {
    throw TarqCoreException("Plant {:s} has no generator number {:d}", plant.name, g + 1);
  }
  return {system, record, plant, *plant.generators[static_cast<std::size_t>(g)], {t, s, record->index, g}};
}

// The production of the unit running alone at its minimum or maximum
// discharge at the step's head.
double lone_production(Unit& u, int point_kind) {
  return TARQ_unit_point(&u.system, u.plant, u.step.t, u.step.s, u.step.g, kPointGenerator, 0.0, point_kind, true,
                         false)
      .production;
}

void write_work(Unit& u, double lowest, double highest) {
  u.generator.min_production_work.set(u.step.t, u.step.s, lowest);
  u.generator.max_production_work.set(u.step.t, u.step.s, highest);
}

void write_head_work(Unit& u) { write_work(u, lone_production(u, kPointMinimum), lone_production(u, kPointMaximum)); }

// A unit out of the program: when only its schedule, limits or commitment
// take it out, its work values still give its range for RR_UP, which a
// stopped unit may deliver.
void unavailable_unit(Unit& u) {
  const int t = u.step.t;
  const int s = u.step.s;
  // The state is asked with true here, where the build asks with false. A unit or plant that is
  // out under this test too keeps the 0 and 0 the build wrote at its start, and gets no rows.
  if (TARQ_generator_state(u.generator, t, s, true) == kUnitOff ||
      TARQ_plant_state(u.plant, t, s, true) == kPlantUnavailable) {
    return;
  }
  write_head_work(u);
  // The rows take their range from the work values, so write_head_work has to run first. The -1
  // says that there is no on-off column.
  if (TARQ_generator_in_reserve(u.generator, kRrUp, t, s) && u.generator.only_spinning_rr_up == 0) {
    TARQ_generator_rr_up_rows(u.system, u.plant, u.generator, t, s, u.generator.min_production_work.get(t, s),
                              u.generator.max_production_work.get(t, s), 0, -1);
  }
}

// Only the kind of the schedule counts here; the value is fetched because the call returns both,
// and is dropped.
bool is_scheduled(Unit& u) {
  int kind = kScheduleNone;
  double value = 0.0;
  const double head = get_series_value_raw(u.plant.gross_head.get(), u.step.t, u.step.s);
  TARQ_generator_schedule(&u.system, u.generator, u.step.t, u.step.s, &kind, &value, head);
  return kind != kScheduleNone;
}

int busbar_of(const Unit& u) {
  return u.generator.busbar != nullptr ? u.generator.busbar->index
                                       : TARQ_generator_production_area(u.plant, u.step.g, u.step.t, u.step.s) - 1;
}

// The range of a built unit: its curve's ends, held within its production
// limits at the step.
UnitRange held_to_unit_limits(Unit& u, double first, double last) {
  const double head = get_series_value_raw(u.plant.gross_head.get(), u.step.t, u.step.s);
  const double p_min = TARQ_generator_min_production_at_head(&u.generator, &u.system, u.step.t, u.step.s, false, head);
  const double p_max = TARQ_generator_max_production_at_head(&u.generator, &u.system, u.step.t, u.step.s, false, head);
  return held_within_unit_limits({first, last}, p_min, p_max);
}

void keep(Unit& u, const XY& curve, std::FILE* file, const char* stage, int print) {
  TARQ_keep_unit_pq_curve(&u.system, u.record, u.step.t, kPqGeneratorType, u.step.g, 0, curve, file, stage, print);
}

}  // namespace

int pq_build_generator_incremental(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                   std::FILE* pq_file, const PlantWaterLinks& links) {
  Unit u = unit_of(system, plant_record, g, t, s);
  // Clears the range before the first possible return, so that a unit found off does not keep the
  // range of an earlier build.
  write_work(u, 0.0, 0.0);
  if (TARQ_plant_state(u.plant, t, s, false) == kPlantUnavailable ||
      TARQ_generator_state(u.generator, t, s, false) == kUnitOff) {
    unavailable_unit(u);
    return 0;
  }
  // Needed before the range is chosen below: a scheduled unit reads these values back. They also
  // stay in place when the unit turns out to have no curve.
  write_head_work(u);
  const bool scheduled = is_scheduled(u);
  const tarq_global_settings& settings = *system.settings;
  const std::unique_ptr<XY> original = pq_original_curve(&system, plant_record, t, s, g, 0, kPqGeneratorType);
  if (original == nullptr || original->empty()) return 0;
  keep(u, *original, pq_file, kPqCurveOriginal, settings.print_original_pq_curves);
  const std::unique_ptr<XY> convex = pq_generator_convex_curve(&system, *original, u.generator, u.plant);
  // Has to come before the curve's ends are read and the final curve is made, since both must see
  // the moved point. A scheduled unit keeps its point as it is.
  if (!scheduled) {
    const double head = get_series_value_raw(u.plant.gross_head.get(), t, s);
    pq_one_point_held_to_unit_limits(system, u.generator, t, s, head, *convex);
  }
  keep(u, *convex, pq_file, kPqCurveConvex, settings.print_convex_pq_curves);
  const double x0 = convex->x().front();
  const double y0 = convex->y().front();
  const double xn = convex->x().back();
  const double yn = convex->y().back();
  // A scheduled unit keeps its lone range, widened where needed to take in its operating point: a
  // range of 20 to 80 with y0 = 85 becomes 20 to 85. A free unit gets the curve's end productions
  // held within its limits.
  const UnitRange range = scheduled ? UnitRange{std::min(u.generator.min_production_work.get(t, s), y0),
                                                             std::max(u.generator.max_production_work.get(t, s), y0)}
                                          : held_to_unit_limits(u, y0, yn);
  const double pmin = range.lowest;
  const double pmax = range.highest;
  write_work(u, pmin, pmax);
  const std::unique_ptr<XY> final_curve = pq_final_curve(&system, plant_record, t, s, *convex);
  keep(u, *final_curve, pq_file, kPqCurveFinal, settings.print_final_pq_curves);

  LpBuilder lp(system);
  pq_discharge_segments(lp, u.plant, u.generator, u.step, scheduled, *final_curve);
  pq_water_links(lp, links, u.step);
  pq_discharge_cost_curve(lp, u.generator, u.step, xn);
  pq_production_column(lp, u.plant, u.step, scheduled, *final_curve);
  pq_busbar_link(lp, u.step, busbar_of(u));
  TARQ_generator_reserve_rows(system, u.plant, u.generator, t, s, pmin, pmax, 0, -1);
  // The segments of a scheduled unit are already fixed at their full width, so its discharge is
  // settled and it gets neither the relation row nor the limit rows.
  if (scheduled) return 1;
  constexpr int kNoOnColumn = -1;
  pq_relation_row(lp, u.step, *final_curve, kNoOnColumn);
  pq_min_production_row(lp, u.step, kNoOnColumn, pmin);
  // A range of one value gets the minimum row only.
  if (pmin < pmax) pq_max_production_row(lp, u.step, kNoOnColumn, pmax);
  // The discharge limits are the ends of the convex curve, not those of the final curve made from
  // it.
  pq_min_discharge_row(lp, u.step, kNoOnColumn, x0);
  pq_max_discharge_row(lp, u.step, kNoOnColumn, xn);
  return 1;
}
