// The builders of a needle-combination generator at a step: the limits of
// its combinations, one LP unit per combination (full description) or the
// committed combination alone (incremental), and the rows that tie the
// combinations of the generator.
#include "objects/needle/needle_generator_lp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/plant_mip.h"
#include "objects/generator/generator_links_lp.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_lp_rows.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// These states are compared with what TARQ_generator_state returns: off keeps the combinations out
// of the program, and committed or scheduled turns the exclusive row into an equality.
constexpr int kUnitOff = 1;
constexpr int kUnitCommitted = 2;
constexpr int kUnitScheduled = 3;
// The start value of the search for the lowest running production. It stays in the generator's
// individual minimum, beside a maximum of 0, when no combination can produce.
constexpr double kNoRunningMinimum = 1e20;

constexpr ChangeRowForm kStartRow{lp_row::kGeneratorStartup, lp_col::kGenStartup, 1.0, 1.0, false};
constexpr ChangeRowForm kStopRow{lp_row::kGeneratorStop, lp_col::kGenStop, -1.0, 1.0, false};

// What the builders read of the plant and the generator at the step.
struct NeedleContext {
  tarq_sys& system;
  const ObjectRecord* record;
  tarq_plant& plant;
  tarq_generator& generator;
  int p;
  int g;
  int t;
  int s;
  // Both the head and the busbar hold real values only in a context from context_of. rows_context
  // fills in 0.0 and -1, so code reached from the row functions must not read them.
  double head;
  int busbar;
  int combinations() const { return static_cast<int>(generator.needle_combs.size()); }
  tarq_needle_comb& combination(int j) const { return *generator.needle_combs[static_cast<std::size_t>(j)]; }
  // The unit is an LP unit number, not always the generator's index: the full description passes
  // the number of the combination, the incremental one passes g.
  UnitStep step(int unit) const { return {t, s, p, unit}; }
};

// The head and the busbar both depend on the step, so a context holds for one (t, s) only and is
// made anew for each build.
NeedleContext context_of(tarq_sys& system, const ObjectRecord* record, int g, int t, int s) {
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  tarq_generator& generator = TARQ_plant_generator_at(plant, g);
  const int busbar = TARQ_unit_busbar_index(generator.busbar, TARQ_generator_production_area(plant, g, t, s));
  return {system, record, plant, generator, record->index, g, t, s,
          get_series_value_raw(plant.gross_head.get(), t, s), busbar};
}

// Runs f with needle combination j lent to the generator.
template <typename F>
auto with_combination(tarq_generator& generator, int j, F f) {
  // The loan lasts as long as this local does, so f must finish its work here and return plain
  // values. The limit functions called through it take no combination number and depend on the
  // loan.
  LentNeedleCombs lent;
  lent.lend(generator, j);
  return f();
}

struct ProductionRange {
  double lowest = 0.0;
  double highest = 0.0;
};

// A combination's production range at the head by the unit limits.
ProductionRange head_range(NeedleContext& c, int j) {
  return with_combination(c.generator, j, [&] {
    return ProductionRange{
        TARQ_generator_min_production_at_head(&c.generator, &c.system, c.t, c.s, true, c.head),
        TARQ_generator_max_production_at_head(&c.generator, &c.system, c.t, c.s, true, c.head)};
  });
}

// A combination's range as the lone unit of its plant at its minimal and
// maximal discharge.
ProductionRange lone_range(NeedleContext& c, int j) {
  return with_combination(c.generator, j, [&] {
    const auto production = [&](int kind) {
      const UnitPoint point =
          TARQ_unit_point(&c.system, c.plant, c.t, c.s, c.g, kPointGenerator, 0.0, kind, true, false);
      // An unknown operating point counts as 0. When the maximum is unknown, the combination
      // therefore has a highest production of 0 and drops out of the generator's range.
      return point.known() ? point.production : 0.0;
    };
    return ProductionRange{production(kPointMinimum), production(kPointMaximum)};
  });
}

double result_at(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

void set_combination_range(NeedleContext& c, int j, double lowest, double highest) {
  tarq_needle_comb& combination = c.combination(j);
  TARQ_set_result_value(&c.system, combination.min_prod, c.t, c.s, lowest);
  TARQ_set_result_value(&c.system, combination.max_prod, c.t, c.s, highest);
}

// Reads back what was last stored for the combination at this step, so combination_limits must
// have run before. A series that does not exist reads as 0 to 0.
ProductionRange combination_range(const NeedleContext& c, int j) {
  const tarq_needle_comb& combination = c.combination(j);
  return {result_at(combination.min_prod, c.t, c.s), result_at(combination.max_prod, c.t, c.s)};
}

void set_generator_range(NeedleContext& c, double lowest, double highest) {
  TARQ_set_result_value(&c.system, c.generator.min_prod_individual, c.t, c.s, lowest);
  TARQ_set_result_value(&c.system, c.generator.max_prod_individual, c.t, c.s, highest);
}

// Every combination's range into its "min_prod" and "max_prod"; the
// generator's individual range spans the combinations that can produce.
std::vector<ProductionRange> combination_limits(NeedleContext& c, bool full) {
  std::vector<ProductionRange> ranges;
  double lowest = kNoRunningMinimum;
  double highest = 0.0;
  for (int j = 0; j < c.combinations(); ++j) {
    const ProductionRange range = full ? head_range(c, j) : lone_range(c, j);
    set_combination_range(c, j, range.lowest, range.highest);
    // The range is kept before the test below, so that the index in the result remains the
    // combination number even for combinations that cannot produce.
    ranges.push_back(range);
    // Without this skip an idle combination would pull the minimum down to 0. Ranges of 0 to 0, 10
    // to 40 and 30 to 90 give the generator 10 to 90.
    if (range.highest <= 0.0) continue;
    lowest = std::min(lowest, range.lowest);
    highest = std::max(highest, range.highest);
  }
  set_generator_range(c, lowest, highest);
  return ranges;
}

bool in_rr_up(const NeedleContext& c) { return TARQ_generator_in_reserve(c.generator, kRrUp, c.t, c.s); }

// The last argument is true here, while the builders ask for the same states with false. A
// generator can thus pass this test and still count as off in the builders, which is the case
// where RR_UP from standstill matters.
bool available_ignoring_schedules(const NeedleContext& c) {
  return TARQ_generator_state(c.generator, c.t, c.s, true) != kUnitOff &&
         TARQ_plant_state(c.plant, c.t, c.s, true) != kPlantUnavailable;
}

// An off generator that may still deliver RR_UP from standstill: the rows
// of its last combination without on-off column.
void rr_up_while_off(NeedleContext& c) {
  const int last = c.combinations() - 1;
  if (last < 0) return;
  const ProductionRange range = combination_range(c, last);
  // The range comes from the stored results, so the limits must be set first. The final -1 stands
  // in the place of the on-off column, as an off generator has none.
  TARQ_generator_rr_up_rows(c.system, c.plant, c.generator, c.t, c.s, range.lowest, range.highest, last, -1);
}

int combination_unit(const NeedleContext& c, int j) { return TARQ_needle_comb_unit_index(&c.system, c.p, c.g, j); }

// Gives a negative index when the unit has no on-off column at that step, as for a combination
// that was not built there. Callers test for this before they use the index.
int on_column_at(const NeedleContext& c, int unit, int t) {
  return lp_index_find_plant_var(&c.system, lp_col::kGenOnOff.number, &c.plant, unit, t, c.s);
}

// Full description, a generator that is not built: RR_UP from standstill,
// and under binary commitment its stop priced on the step before.
void off_generator(NeedleContext& c) {
  if (in_rr_up(c) && available_ignoring_schedules(c) && c.generator.only_spinning_rr_up == 0) rr_up_while_off(c);
  const double stop_cost = TARQ_generator_stop_cost(c.generator, c.t, c.s);
  // Without binary commitment there are no on-off decisions to price, and at t = 0 there is no
  // earlier step in the program to carry the cost.
  if (!TARQ_plant_mip_active(&c.system, &c.plant, c.t, c.s) || c.t == 0 || stop_cost <= 0.0) return;
  LpBuilder lp(c.system);
  for (int j = 0; j < c.combinations(); ++j) {
    const int previous = on_column_at(c, combination_unit(c, j), c.t - 1);
    // The generator is certainly off at t, so running at t - 1 already implies a stop, and the
    // cost can sit on that on-off column without a stop column. The exclusive row of t - 1 lets at
    // most one combination run, so the cost is paid once. Step t - 1 must have been built before.
    if (previous >= 0) lp.set_cost(previous, stop_cost);
  }
}

// Keeps and prints one stage of a combination's curve under its settings.
void keep_curve(const NeedleContext& c, int j, const XY& curve, std::FILE* file, const char* stage, int print) {
  TARQ_keep_unit_pq_curve(&c.system, c.record, c.t, kPqGeneratorType, c.g, j, curve, file, stage, print);
}

// The convex curve of combination j (lent) from its original; null when
// the combination has no original curve.
std::unique_ptr<XY> convex_curve(NeedleContext& c, int j, std::FILE* file, const NeedleCurves& originals) {
  // Both builders lend combination j before they call this, as the conversion receives the
  // generator and not the combination number. Each stage is kept as soon as it exists, the
  // original before the conversion.
  const tarq_global_settings& settings = *c.system.settings;
  const std::unique_ptr<XY> original = originals(j);
  if (original == nullptr || original->empty()) return nullptr;
  keep_curve(c, j, *original, file, kPqCurveOriginal, settings.print_original_pq_curves);
  std::unique_ptr<XY> convex = pq_generator_convex_curve(&c.system, *original, c.generator, c.plant);
  keep_curve(c, j, *convex, file, kPqCurveConvex, settings.print_convex_pq_curves);
  return convex;
}

// The columns and links of one LP unit up to its busbar term, in order.
void unit_columns(NeedleContext& c, const tarq_needle_comb& combination, const UnitStep& u, bool scheduled,
                  const XY& final_curve, double qmax, const PlantWaterLinks& links) {
  // Shared by both descriptions, which differ in the unit number inside u and in the final curve
  // and qmax they hand over. The production cost is added just for combinations that carry one.
  LpBuilder lp(c.system);
  pq_discharge_segments(lp, c.plant, c.generator, u, scheduled, final_curve);
  pq_water_links(lp, links, u);
  pq_discharge_cost_curve(lp, c.generator, u, qmax);
  pq_production_column(lp, c.plant, u, scheduled, final_curve);
  if (combination.production_cost != nullptr) pq_needle_production_cost(lp, combination, u);
  pq_busbar_link(lp, u, c.busbar);
}

// The combinations a schedule lets the builder consider: all without one;
// with one, the combination that meets it, and under the discharge markers
// of the minimum (first combination) and maximum (last) that one only.
struct Selection {
  bool scheduled = false;
  int chosen = -1;
  int only = -1;
  bool considers(int j) const {
    if (!scheduled) return true;
    // Under a schedule both tests must hold. With three combinations and the maximum marker, only
    // is 2, and combination 2 is built if it is also the chosen one; otherwise none is. A chosen
    // value of -1 matches no combination either, and build_full then returns 0.
    return (only < 0 || j == only) && j == chosen;
  }
};

int schedule_kind(NeedleContext& c) {
  int kind = kScheduleNone;
  double value = 0.0;
  // The scheduled value itself is dropped. The builders need only know whether a schedule applies
  // and whether it is one of discharge.
  TARQ_generator_schedule(&c.system, c.generator, c.t, c.s, &kind, &value, c.head);
  return kind;
}

Selection schedule_selection(NeedleContext& c) {
  const int kind = schedule_kind(c);
  Selection selection;
  if (kind == kScheduleNone) return selection;
  selection.scheduled = true;
  if (kind == kScheduleDischarge) {
    // The markers are special values in the series itself, so the raw entry is compared, not the
    // value that TARQ_generator_schedule worked out.
    const double raw = get_series_value_raw(c.generator.discharge_schedule.get(), c.t, c.s);
    if (raw == kMinDischargeMarker) selection.only = 0;
    if (raw == kMaxDischargeMarker) selection.only = c.combinations() - 1;
  }
  selection.chosen = TARQ_generator_scheduled_needle_comb(&c.system, c.generator, c.t, c.s, true, c.head);
  return selection;
}

bool adjusts_production(const NeedleContext& c) {
  const int place = c.generator.loading_rank;
  // False without a loading rank (-1) and for the last rank. In a plant of four generators, ranks
  // 0 to 2 get the adjustment column and rank 3 does not.
  return place != -1 && place != c.plant.num_gen - 1;
}

// Combination j as LP unit u in the full description; false when it has no
// curve.
bool build_combination(NeedleContext& c, int j, std::FILE* file, const PlantWaterLinks& links,
                       std::span<double> unit_work, const NeedleCurves& originals, bool scheduled,
                       const std::vector<ProductionRange>& ranges) {
  // The loan must last to the end of the function, since the curve, the limits and the reserve
  // rows all work on the generator while it stands for combination j.
  LentNeedleCombs lent;
  lent.lend(c.generator, j);
  const std::unique_ptr<XY> convex = convex_curve(c, j, file, originals);
  // Leaves before any column or row of this combination is made, so build_full can pass over it
  // without cleaning up.
  if (convex == nullptr) return false;
  const PqUnitLimits limits = pq_unit_limits_at_head(c.system, c.record, c.generator, c.t, c.s, c.head, *convex, scheduled);
  const XY& final_curve = *limits.final_curve;
  keep_curve(c, j, final_curve, file, kPqCurveFinal, c.system.settings->print_final_pq_curves);
  const int unit = combination_unit(c, j);
  // Written only when the unit number fits the caller's span. Entries of combinations that are not
  // built keep what the caller put there.
  if (unit >= 0 && static_cast<std::size_t>(unit) < unit_work.size()) unit_work[static_cast<std::size_t>(unit)] = limits.pmax;
  const UnitStep u = c.step(unit);
  const tarq_needle_comb& combination = c.combination(j);
  unit_columns(c, combination, u, scheduled, final_curve, limits.qmax, links);
  LpBuilder lp(c.system);
  const int on = pq_on_off_column(lp, c.plant, u, scheduled);
  // Starts from the range that combination_limits stored for this step and may widen it below.
  ProductionRange range = combination_range(c, j);
  if (scheduled) {
    // The end of the final curve is taken into the range. A stored range of 20 to 60 becomes 20 to
    // 70 when the curve ends at 70, and 15 to 60 when it ends at 15.
    range.lowest = std::min(range.lowest, final_curve.y().back());
    range.highest = std::max(range.highest, final_curve.y().back());
  }
  // A combination priced by production reports the generator's whole range.
  if (combination.production_cost != nullptr) range = {ranges.front().lowest, ranges.back().highest};
  // The whole range used for a priced combination joins the lowest of the first combination to the
  // highest of the last, which relies on the combinations running from small to large. The range
  // must be final here, because the reserve rows below use the same numbers.
  set_combination_range(c, j, range.lowest, range.highest);
  TARQ_generator_reserve_rows(c.system, c.plant, c.generator, c.t, c.s, range.lowest, range.highest, j, on);
  // A scheduled unit has its columns, links and reserve rows by now. The relation and limit rows
  // below are for units whose production is still free.
  if (scheduled) return true;
  if (adjusts_production(c)) pq_adjust_column(lp, u);
  pq_relation_row(lp, u, final_curve, on);
  pq_min_production_row(lp, u, on, limits.pmin);
  // When the two limits coincide there is no span between them, and the maximum row is left out.
  if (limits.pmax > limits.pmin) pq_max_production_row(lp, u, on, limits.pmax);
  pq_min_discharge_row(lp, u, on, limits.qmin);
  pq_max_discharge_row(lp, u, on, limits.qmax);
  return true;
}

// Each combination's on-off columns at t - 1 (none at t = 0) and t.
std::vector<OnOffPair> on_off_pairs(const NeedleContext& c) {
  std::vector<OnOffPair> pairs;
  for (int j = 0; j < c.combinations(); ++j) {
    const int unit = combination_unit(c, j);
    pairs.push_back({c.t > 0 ? on_column_at(c, unit, c.t - 1) : -1, on_column_at(c, unit, c.t)});
  }
  return pairs;
}

NeedleContext rows_context(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t, int s,
                           int p, int g) {
  // The casts exist because the context holds non-const references while the row functions receive
  // const objects. These functions use the context only to look up unit numbers and columns and
  // must not change the plant or generator through it.
  return {system, plant.record, const_cast<tarq_plant&>(plant), const_cast<tarq_generator&>(generator), p, g, t, s,
          0.0, -1};
}

int build_full(NeedleContext& c, std::FILE* file, const PlantWaterLinks& links, std::span<double> unit_work,
               const NeedleCurves& originals) {
  const int plant_state = TARQ_plant_state(c.plant, c.t, c.s, false);
  const int generator_state = TARQ_generator_state(c.generator, c.t, c.s, false);
  // Runs before the test for an off generator, so that the results are filled in every case and
  // off_generator can read the last combination's range.
  const std::vector<ProductionRange> ranges = combination_limits(c, true);
  if (plant_state == kPlantUnavailable || generator_state == kUnitOff) {
    off_generator(c);
    return 0;
  }
  const Selection selection = schedule_selection(c);
  int built = 0;
  for (int j = 0; j < c.combinations(); ++j) {
    if (!selection.considers(j)) continue;
    if (build_combination(c, j, file, links, unit_work, originals, selection.scheduled, ranges)) ++built;
  }
  // With nothing built there are no on-off columns at this step, so the start, stop and exclusive
  // rows would have nothing to tie.
  if (built == 0) return 0;
  const double start_cost = TARQ_generator_start_cost(c.generator, c.t, c.s);
  // The rows from here on look up the on-off columns at t and must follow the loop that makes
  // them. A startup head limit needs the start row even where the start cost alone does not call
  // for it.
  if (TARQ_plant_startup_modelled(start_cost, &c.system, &c.plant, c.t, c.s) ||
      TARQ_plant_has_startup_head_limit(c.plant) != 0) {
    pq_needle_startup_rows(c.system, c.plant, c.generator, c.t, c.s, c.p, c.g);
  }
  const double stop_cost = TARQ_generator_stop_cost(c.generator, c.t, c.s);
  // At the first step a stop is possible only for a generator that ran before the horizon. The
  // matching test for starts sits inside pq_needle_startup_rows.
  if (TARQ_plant_startup_modelled(stop_cost, &c.system, &c.plant, c.t, c.s) &&
      (c.t > 0 || generator_state_before(c.generator) == UnitStateBefore::kRunning)) {
    pq_needle_stop_rows(c.system, c.plant, c.generator, c.t, c.s, c.p, c.g);
  }
  pq_needle_exclusive_row(c.system, c.plant, c.generator, c.t, c.s, c.p, c.g);
  if (in_rr_up(c)) TARQ_needle_generator_reserve_rows(c.system, c.plant, c.generator, c.t, c.s);
  return 1;
}

// The combination "committed_out" names at the step (its number from 1);
// -1 when it names none.
int committed_combination(const NeedleContext& c) {
  if (c.generator.committed_out == nullptr) return -1;
  const double value = get_series_value_raw(c.generator.committed_out.get(), c.t, c.s);
  if (!std::isfinite(value)) return -1;
  // The entry counts from 1: 3.0 gives index 2, while 0 and 0.5 give -1, as does 4 with three
  // combinations. The bounds are checked on the double, so a huge entry never reaches the cast.
  const double j = std::trunc(value) - 1.0;
  return j >= 0.0 && j < c.combinations() ? static_cast<int>(j) : -1;
}

int build_incremental(NeedleContext& c, std::FILE* file, const PlantWaterLinks& links,
                      const NeedleCurves& originals) {
  if (!available_ignoring_schedules(c)) {
    // An unavailable generator reports zeros for each combination and for itself, so no range from
    // an earlier build remains at this step.
    for (int j = 0; j < c.combinations(); ++j) set_combination_range(c, j, 0.0, 0.0);
    set_generator_range(c, 0.0, 0.0);
    return 0;
  }
  combination_limits(c, false);
  if (TARQ_generator_state(c.generator, c.t, c.s, false) == kUnitOff ||
      TARQ_plant_state(c.plant, c.t, c.s, false) == kPlantUnavailable) {
    // Reached when the generator or plant counts as off only once schedules are heeded. The ranges
    // just set stay as results and feed the RR_UP rows.
    if (in_rr_up(c) && c.generator.only_spinning_rr_up == 0) rr_up_while_off(c);
    return 0;
  }
  const int j = committed_combination(c);
  // Checked after the off cases, so a generator that stands still needs no committed combination.
  if (j < 0) {
    throw TarqCoreException("No needle combination is committed for generator {:s} in time step {:d}",
                            c.generator.name, c.t);
  }
  const tarq_needle_comb& combination = c.combination(j);
  // A combination priced by production reports the generator's whole range.
  ProductionRange overall;
  // Worked out before combination j is lent, because head_range lends the first and the last
  // combination to the same generator itself.
  if (combination.production_cost != nullptr) {
    overall = {head_range(c, 0).lowest, head_range(c, c.combinations() - 1).highest};
  }
  LentNeedleCombs lent;
  lent.lend(c.generator, j);
  const bool scheduled = schedule_kind(c) != kScheduleNone;
  const std::unique_ptr<XY> convex = convex_curve(c, j, file, originals);
  if (convex == nullptr) return 0;
  const double x0 = convex->x().front();
  const double y0 = convex->y().front();
  const double xn = convex->x().back();
  const double yn = convex->y().back();
  // Replaces the span over all combinations that combination_limits stored: only the committed one
  // can run now, so the ends of its convex curve count.
  set_generator_range(c, y0, yn);
  ProductionRange range = combination_range(c, j);
  range = {std::min(range.lowest, y0), std::max(range.highest, yn)};
  const std::unique_ptr<XY> final_curve = pq_final_curve(&c.system, c.record, c.t, c.s, *convex);
  keep_curve(c, j, *final_curve, file, kPqCurveFinal, c.system.settings->print_final_pq_curves);
  // The single combination takes the generator's own index as its unit, whichever combination it
  // is.
  const UnitStep u = c.step(c.g);
  unit_columns(c, combination, u, scheduled, *final_curve, xn, links);
  if (scheduled) {
    range = {std::min(range.lowest, y0), std::max(range.highest, y0)};
    // The generator now reports the widened range of the combination, not the bare curve ends.
    // With a stored range of 10 to 50 and a curve from 12 to 48, it goes from 12 to 48 back to 10
    // to 50.
    set_generator_range(c, range.lowest, range.highest);
  }
  if (combination.production_cost != nullptr) {
    // Comes last so that the whole range wins over both the curve ends and the scheduled range.
    range = overall;
    set_generator_range(c, range.lowest, range.highest);
  }
  set_combination_range(c, j, range.lowest, range.highest);
  // There is no commitment in this description, so -1 takes the place of the on-off column here
  // and in the rows below.
  TARQ_generator_reserve_rows(c.system, c.plant, c.generator, c.t, c.s, range.lowest, range.highest, j, -1);
  if (scheduled) return 1;
  LpBuilder lp(c.system);
  pq_relation_row(lp, u, *final_curve, -1);
  // The limits are the ends of the convex curve, not of the final one.
  pq_min_production_row(lp, u, -1, y0);
  if (yn > y0) pq_max_production_row(lp, u, -1, yn);
  pq_min_discharge_row(lp, u, -1, x0);
  pq_max_discharge_row(lp, u, -1, xn);
  return 1;
}

NeedleCurves curves_at_step(tarq_sys& system, const ObjectRecord* record, int g, int t, int s) {
  // Captures the system by reference and the record by pointer, so the function must not outlive
  // them. The builders use it only during their own call.
  return [&system, record, g, t, s](int j) { return pq_original_curve(&system, record, t, s, g, j, kPqGeneratorType); };
}

}  // namespace

int pq_build_needle_generator(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                              std::FILE* pq_file, const PlantWaterLinks& links, std::span<double> unit_work) {
  return pq_build_needle_generator_from_curves(system, plant_record, g, t, s, pq_file, links, unit_work,
                                               curves_at_step(system, plant_record, g, t, s));
}

int pq_build_needle_generator_from_curves(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                          std::FILE* pq_file, const PlantWaterLinks& links,
                                          std::span<double> unit_work, const NeedleCurves& originals) {
  NeedleContext c = context_of(system, plant_record, g, t, s);
  return build_full(c, pq_file, links, unit_work, originals);
}

int pq_build_needle_generator_incremental(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                          std::FILE* pq_file, const PlantWaterLinks& links) {
  return pq_build_needle_generator_incremental_from_curves(system, plant_record, g, t, s, pq_file, links,
                                                           curves_at_step(system, plant_record, g, t, s));
}

int pq_build_needle_generator_incremental_from_curves(tarq_sys& system, const ObjectRecord* plant_record, int g,
                                                      int t, int s, std::FILE* pq_file, const PlantWaterLinks& links,
                                                      const NeedleCurves& originals) {
  NeedleContext c = context_of(system, plant_record, g, t, s);
  return build_incremental(c, pq_file, links, originals);
}

void pq_needle_startup_rows(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t, int s,
                            int p, int g) {
  // At t = 0 a start can be told from the state before the horizon only when that state is off;
  // then any running combination is a start.
  if (t == 0 && generator_state_before(generator) != UnitStateBefore::kOff) return;
  const NeedleContext c = rows_context(system, plant, generator, t, s, p, g);
  LpBuilder lp(system);
  // One row under the generator's own index g covers the pairs of all combinations. If combination
  // 0 runs at t - 1 and combination 1 at t, the change is 1 - 1 = 0 and no start is paid.
  unit_change_row(lp, kStartRow, c.step(g), on_off_pairs(c), TARQ_generator_start_cost(generator, t, s));
}

// At the first step a generator that ran before the horizon pays its stop
// when no combination runs: stop + sum of on >= 1.
void pq_needle_stop_rows(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t, int s,
                         int p, int g) {
  const NeedleContext c = rows_context(system, plant, generator, t, s, p, g);
  LpBuilder lp(system);
  const int row = unit_change_row(lp, kStopRow, c.step(g), on_off_pairs(c), TARQ_generator_stop_cost(generator, t, s));
  // There are no columns for the step before the horizon, so the right side carries the 1 of the
  // generator that was running. This function does not test that state itself; build_full calls it
  // at t = 0 only for a running generator.
  if (t == 0) lp.set_rhs(row, 1.0);
}

void pq_needle_exclusive_row(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t,
                             int s, int p, int g) {
  const NeedleContext c = rows_context(system, plant, generator, t, s, p, g);
  std::vector<int> columns;
  for (const OnOffPair& pair : on_off_pairs(c)) {
    // Combinations that were not built at this step have no column and take no part in the sum.
    if (pair.current >= 0) columns.push_back(pair.current);
  }
  // An empty sum under an equality would read 0 = 1 and make the program infeasible.
  if (columns.empty()) return;
  LpBuilder lp(system);
  const int row = lp.find_or_add(lp_row::kPeltonExclusive, t, s, p, g);
  const int state = TARQ_generator_state(generator, t, s, false);
  // A committed or scheduled generator must run in one of its combinations. Otherwise the sum may
  // be 0, which leaves it free to stand still.
  lp.set_sense(row, state == kUnitCommitted || state == kUnitScheduled ? 'E' : 'L');
  lp.set_rhs(row, 1.0);
  for (const int column : columns) lp.add_element(row, column, 1.0);
}
