// The builder of one ordinary generator at a step: its state, its curve
// chain at the step's head, its limits, and the columns and rows in order.
#include "objects/generator/generator_lp.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/plant_mip.h"
#include "objects/commitment/units_together.h"
#include "objects/generator/generator_links_lp.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_links.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_range_within_limits.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr double kLimitTolerance = 1e-6;

// What the builder reads of the plant and the unit at the step.
struct GeneratorContext {
  tarq_sys& system;
  const ObjectRecord* record;
  tarq_plant& plant;
  tarq_generator& generator;
  UnitStep step;
  double head;
  int plant_state;
  int generator_state;
  int busbar;
};

GeneratorContext context_of(tarq_sys& system, const ObjectRecord* record, int g, int t, int s) {
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  tarq_generator& generator = TARQ_plant_generator_at(plant, g);
  const int busbar = TARQ_unit_busbar_index(generator.busbar, TARQ_generator_production_area(plant, g, t, s));
  return {system,
          record,
          plant,
          generator,
          {t, s, record->index, g},
          get_series_value_raw(plant.gross_head.get(), t, s),
          TARQ_plant_state(plant, t, s, false),
          TARQ_generator_state(generator, t, s, false),
          busbar};
}

// The production of the unit running alone in its plant at its minimum or
// maximum discharge at the step, with the head losses of that flow.
double lone_unit_production(GeneratorContext& c, int point_kind) {
  return TARQ_unit_point(&c.system, c.plant, c.step.t, c.step.s, c.step.g, kPointGenerator, 0.0, point_kind, true,
                         false)
      .production;
}

// The largest and smallest production at the step's head, for the reserve
// rows: a lone generator's own operating points, else its limits at the
// head.
void write_production_work(GeneratorContext& c) {
  const int t = c.step.t;
  const int s = c.step.s;
  double lowest = 0.0;
  double highest = 0.0;
  if (c.plant.generators.size() == 1) {
    lowest = lone_unit_production(c, kPointMinimum);
    highest = lone_unit_production(c, kPointMaximum);
  } else {
    lowest = TARQ_generator_min_production_at_head(&c.generator, &c.system, t, s, true, c.head);
    highest = TARQ_generator_max_production_at_head(&c.generator, &c.system, t, s, true, c.head);
  }
  c.generator.min_production_work.set(t, s, lowest);
  c.generator.max_production_work.set(t, s, highest);
}

// An unavailable unit: its RR_UP rows without on column, and the stop cost on
// the on column of the step before the outage.
void unavailable_unit(GeneratorContext& c) {
  const int t = c.step.t;
  const int s = c.step.s;
  if (TARQ_generator_in_reserve(c.generator, kRrUp, t, s) && TARQ_generator_state(c.generator, t, s, true) != 1 &&
      TARQ_plant_state(c.plant, t, s, true) != 1 && c.generator.only_spinning_rr_up == 0) {
    TARQ_generator_rr_up_rows(c.system, c.plant, c.generator, t, s, c.generator.min_production_work.get(t, s),
                              c.generator.max_production_work.get(t, s), 0, -1);
  }
  const double stop_cost = TARQ_generator_stop_cost(c.generator, t, s);
  if (!TARQ_plant_mip_active(&c.system, &c.plant, t, s) || t == 0 || stop_cost <= 0.0) return;
  const int previous = lp_index_find_plant_var(&c.system, lp_col::kGenOnOff.number, &c.plant, c.step.g, t - 1, s);
  if (previous >= 0) LpBuilder(c.system).set_cost(previous, stop_cost);
}

// While the original curve is made without the plant's loss rows (the
// efficiency order off), losses a unit shares with other units are left out
// of its own curve: the plant's penstock rows model them. Put back when this
// goes out of scope.
class SharedLossesLeftOut {
 public:
  SharedLossesLeftOut(GeneratorContext& c) : plant_(c.plant) {
    if (c.system.settings->build_pq_curve_eff_order != 0) return;
    const int penstocks = static_cast<int>(c.plant.penstock_loss.size());
    const int own = c.generator.penstock - 1;
    if (own >= 0 && own < penstocks &&
        TARQ_conduit_has_free_units(c.generator, &c.system, own, c.step.t, c.step.s)) {
      penstock_ = own;
      penstock_loss_ = c.plant.penstock_loss[static_cast<std::size_t>(own)];
      c.plant.penstock_loss[static_cast<std::size_t>(own)] = 0.0;
    }
    if (!TARQ_conduit_has_free_units(c.generator, &c.system, penstocks, c.step.t, c.step.s)) return;
    // The main tunnel's power-loss row holds the loss on the governing path
    // of a junction above the plant too.
    c.plant.junction_loss_left_out = true;
    main_left_out_ = true;
    main_loss_ = c.plant.main_loss;
    std::fill(c.plant.main_loss.begin(), c.plant.main_loss.end(), 0.0);
    intake_loss_ = std::move(c.plant.intake_loss);
    tailrace_loss_ = std::move(c.plant.tailrace_loss);
  }
  ~SharedLossesLeftOut() {
    if (penstock_ >= 0) plant_.penstock_loss[static_cast<std::size_t>(penstock_)] = penstock_loss_;
    if (!main_left_out_) return;
    plant_.junction_loss_left_out = false;
    plant_.main_loss = main_loss_;
    plant_.intake_loss = std::move(intake_loss_);
    plant_.tailrace_loss = std::move(tailrace_loss_);
  }
  SharedLossesLeftOut(const SharedLossesLeftOut&) = delete;
  SharedLossesLeftOut& operator=(const SharedLossesLeftOut&) = delete;

 private:
  tarq_plant& plant_;
  int penstock_ = -1;
  double penstock_loss_ = 0.0;
  bool main_left_out_ = false;
  std::vector<double> main_loss_;
  std::unique_ptr<XYN> intake_loss_;
  std::unique_ptr<XYN> tailrace_loss_;
};

// Keeps and prints one stage of the curve chain under its settings.
void keep_curve(const GeneratorContext& c, const XY& curve, std::FILE* file, const char* stage, int print) {
  TARQ_keep_unit_pq_curve(&c.system, c.record, c.step.t, kPqGeneratorType, c.step.g, 0, curve, file, stage, print);
}

// Prints a limit conflict once per system; the unit is skipped every time.
void report_conflict_once(GeneratorContext& c, int& counter, int number, double limit, double reachable) {
  if (counter != 0) return;
  ++counter;
  c.system.run_status = TARQ_worst_status(
      c.system.run_status,
      TARQ_mess_print_mess(&c.system, number, c.plant.name.c_str(), c.generator.gen_number, limit, reachable));
}

using UnitLimits = PqUnitLimits;

// The production read from the curve at discharge q, past its ends too.
XY with_point_moved(const XY& curve, int i, double q) {
  XY moved(curve);
  moved.set_point(i, q, curve.y_at(true, q));
  return moved;
}

// How far the curve's last point may move out towards the head's largest
// discharge: along its last segment only as far as the production stays
// within the unit's largest production. Beyond that the segment would pass
// water the production row forbids the unit to turn into power; the program
// would take it by filling the segments out of order and push water through
// the turbine that the turbine, running at that discharge, would turn into
// more than its largest production (water that should spill). A curve of
// one point, or one whose last segment does not rise, has no such reach and
// moves as the discharge limit says.
double widened_discharge(const XY& curve, double qmax_head, double pmax) {
  const int n = curve.point_count();
  const double xn = curve.x().back();
  if (qmax_head <= xn || n < 2) return qmax_head;
  const double dx = xn - curve.x()[static_cast<std::size_t>(n - 2)];
  const double dy = curve.y().back() - curve.y()[static_cast<std::size_t>(n - 2)];
  if (dx <= 0.0 || dy <= 0.0) return qmax_head;
  return std::min(qmax_head, std::max(xn, xn + (pmax - curve.y().back()) * dx / dy));
}

constexpr double kPastPeakStep = 1e-3;  // share of the discharge looked past the curve's end

// Whether the unit, running at discharge q with its head losses, makes less
// a little beyond q than the `production` it makes at q.
bool production_falls_past(tarq_sys& system, const ObjectRecord* record, const tarq_generator& generator, int t, int s,
                           double q, double production) {
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  const auto found = std::find(plant.generators.begin(), plant.generators.end(), &generator);
  if (found == plant.generators.end() || q <= 0.0) return false;
  const int g = static_cast<int>(found - plant.generators.begin());
  const UnitPoint past =
      TARQ_unit_point(&system, plant, t, s, g, kPointGenerator, (1.0 + kPastPeakStep) * q, kPointGiven, true, false);
  return past.production < production;
}

// The production minimum of a unit whose curve runs from y0 to yn: p_min at
// the head where given. Below the curve's first point it lets the first
// point move down to the smallest discharge; above it (p_min above what the
// turbine gives at its smallest discharge, or the first point found for p_min
// a little below it) it keeps the unit from running below p_min. A p_min
// beyond the whole curve leaves the curve's own start.
double lower_production_limit(double y0, double yn, double pmin_head) {
  if (pmin_head <= kLimitTolerance) return y0;
  return pmin_head <= yn ? pmin_head : y0;
}

// The production maximum of a unit whose curve ends at yn: p_max at the head
// where the curve's end lies above it (the end is the production of the
// discharge found for p_max at a head that may still move by a millimetre),
// unless p_max lies below the minimum; else the curve's end, or p_max where
// it lies beyond the end (the curve then widens towards it).
double upper_production_limit(double yn, double pmax_head, double pmin) {
  if (pmax_head < yn && pmax_head >= pmin && pmax_head > kLimitTolerance) return pmax_head;
  return std::max(yn, pmax_head);
}

// The limits by the three cases: a scheduled unit runs at its schedule
// point; with curves by discharge limits the curve holds the range; else
// the head's limits widen the curve's ends.
std::optional<UnitLimits> unit_limits(GeneratorContext& c, const XY& convex, bool scheduled) {
  const double x0 = convex.x().front();
  const double y0 = convex.y().front();
  const double xn = convex.x().back();
  const double yn = convex.y().back();
  UnitLimits limits;
  const int t = c.step.t;
  const int s = c.step.s;
  if (scheduled || !TARQ_plant_pq_by_discharge_limits(&c.system, &c.plant, t, s)) {
    return pq_unit_limits_at_head(c.system, c.record, c.generator, t, s, c.head, convex, scheduled);
  }
  tarq_generator* unit = &c.generator;
  const double pmin_head = TARQ_generator_min_production_at_head(unit, &c.system, t, s, false, c.head);
  const double pmax_head = TARQ_generator_max_production_at_head(unit, &c.system, t, s, false, c.head);
  ReportCounters& counters = c.system.report_counters;
  if (pmin_head > yn && yn > y0) {
    report_conflict_once(c, counters.pq_min_production_3544, kMessageMinProductionAboveCurveMax, pmin_head, yn);
    return std::nullopt;
  }
  if (y0 > pmax_head && yn > y0) {
    report_conflict_once(c, counters.pq_max_production_3545, kMessageMaxProductionBelowCurveMin, pmax_head, y0);
    return std::nullopt;
  }
  limits = {lower_production_limit(y0, yn, pmin_head), std::min(yn, pmax_head), x0, xn,
            pq_final_curve(&c.system, c.record, t, s, convex)};
  return limits;
}

// The work values narrowed to what the final curve reaches.
void narrow_production_work(GeneratorContext& c, const XY& final_curve, bool scheduled) {
  const int t = c.step.t;
  const int s = c.step.s;
  UnitStepValues& lowest = c.generator.min_production_work;
  UnitStepValues& highest = c.generator.max_production_work;
  const double top = final_curve.y().back();
  if (TARQ_plant_pq_by_discharge_limits(&c.system, &c.plant, t, s)) {
    lowest.set(t, s, std::min(lowest.get(t, s), final_curve.y().front()));
    highest.set(t, s, std::min(highest.get(t, s), top));
  }
  if (scheduled) {
    lowest.set(t, s, std::min(lowest.get(t, s), top));
    highest.set(t, s, std::max(highest.get(t, s), top));
  }
}

void reserve_rows(GeneratorContext& c, int on) {
  const int t = c.step.t;
  const int s = c.step.s;
  TARQ_generator_reserve_rows(c.system, c.plant, c.generator, t, s, c.generator.min_production_work.get(t, s),
                              c.generator.max_production_work.get(t, s), 0, on);
}

bool is_last_or_no_order_place(const GeneratorContext& c) {
  const int place = c.generator.loading_rank;
  return place == -1 || place == c.plant.num_gen - 1;
}

// The columns and rows of the unit on its final curve.
void build_on_curve(GeneratorContext& c, const PlantWaterLinks& links, const UnitLimits& limits, bool scheduled) {
  LpBuilder lp(c.system);
  const UnitStep& u = c.step;
  const XY& final_curve = *limits.final_curve;
  pq_discharge_segments(lp, c.plant, c.generator, u, scheduled, final_curve);
  if (c.system.settings->build_pq_curve_eff_order == 0) pq_penstock_links(lp, c.plant, c.generator, u);
  pq_water_links(lp, links, u);
  pq_discharge_cost_curve(lp, c.generator, u, limits.qmax);
  pq_production_column(lp, c.plant, u, scheduled, final_curve);
  pq_busbar_link(lp, u, c.busbar);
  const int on = pq_on_off_column(lp, c.plant, u, scheduled);
  const double start_cost = TARQ_generator_start_cost(c.generator, u.t, u.s);
  if (TARQ_plant_startup_modelled(start_cost, &c.system, &c.plant, u.t, u.s) ||
      TARQ_plant_has_startup_head_limit(c.plant) != 0) {
    pq_startup_rows(lp, c.plant, c.generator, u, on);
  }
  const double stop_cost = TARQ_generator_stop_cost(c.generator, u.t, u.s);
  if (TARQ_plant_startup_modelled(stop_cost, &c.system, &c.plant, u.t, u.s)) pq_stop_rows(lp, c.plant, c.generator, u, on);
  narrow_production_work(c, final_curve, scheduled);
  reserve_rows(c, on);
  if (scheduled) return;
  if (!is_last_or_no_order_place(c)) pq_adjust_column(lp, u);
  pq_relation_row(lp, u, final_curve, on);
  pq_min_production_row(lp, u, on, limits.pmin);
  if (limits.pmin < limits.pmax) pq_max_production_row(lp, u, on, limits.pmax);
  pq_min_discharge_row(lp, u, on, limits.qmin);
  pq_max_discharge_row(lp, u, on, limits.qmax);
  if (c.generator_state == 2) pq_committed_row(lp, u, on);
}

bool is_scheduled(GeneratorContext& c) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(&c.system, c.generator, c.step.t, c.step.s, &kind, &value, c.head);
  return kind != kScheduleNone;
}

// From the original curve on: clip, hull, limits and the program's terms.
int build_from_original(GeneratorContext& c, std::FILE* file, const PlantWaterLinks& links,
                        std::span<double> unit_work, const XY& original, bool scheduled) {
  const tarq_global_settings& settings = *c.system.settings;
  const int t = c.step.t;
  const int s = c.step.s;
  std::unique_ptr<XY> clipped;
  if (TARQ_plant_pq_by_discharge_limits(&c.system, &c.plant, t, s) && !scheduled) {
    clipped = pq_clip_to_discharge_limits(&c.system, c.record, &c.generator, t, s, original);
    if (clipped == nullptr) return 0;
  }
  const std::unique_ptr<XY> convex =
      pq_generator_convex_curve(&c.system, clipped ? *clipped : original, c.generator, c.plant);
  if (!scheduled) pq_one_point_held_to_unit_limits(c.system, c.generator, t, s, c.head, *convex);
  keep_curve(c, *convex, file, kPqCurveConvex, settings.print_convex_pq_curves);
  std::optional<UnitLimits> limits = unit_limits(c, *convex, scheduled);
  if (!limits) return 0;
  keep_curve(c, *limits->final_curve, file, kPqCurveFinal, settings.print_final_pq_curves);
  const std::size_t g = static_cast<std::size_t>(c.step.g);
  if (g < unit_work.size()) unit_work[g] = limits->pmax;
  build_on_curve(c, links, *limits, scheduled);
  return 1;
}

// The state and work values of the step; false when the unit is not built.
bool unit_available(GeneratorContext& c) {
  write_production_work(c);
  if (c.plant_state != kPlantUnavailable && c.generator_state != 1) return true;
  unavailable_unit(c);
  return false;
}

}  // namespace

int pq_build_generator(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s, std::FILE* pq_file,
                       const PlantWaterLinks& links, std::span<double> unit_work) {
  GeneratorContext c = context_of(system, plant_record, g, t, s);
  if (!unit_available(c)) return 0;
  const bool scheduled = is_scheduled(c);
  std::unique_ptr<XY> original;
  {
    SharedLossesLeftOut left_out(c);
    original = pq_original_curve(&system, plant_record, t, s, g, 0, kPqGeneratorType);
  }
  if (original == nullptr || original->empty()) return 0;
  keep_curve(c, *original, pq_file, kPqCurveOriginal, system.settings->print_original_pq_curves);
  return build_from_original(c, pq_file, links, unit_work, *original, scheduled);
}

int pq_build_generator_from_curve(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                  std::FILE* pq_file, const PlantWaterLinks& links, std::span<double> unit_work,
                                  const XY& original) {
  GeneratorContext c = context_of(system, plant_record, g, t, s);
  if (!unit_available(c)) return 0;
  return build_from_original(c, pq_file, links, unit_work, original, is_scheduled(c));
}

tarq_generator& TARQ_plant_generator_at(tarq_plant& plant, int g) {
  if (g < 0 || static_cast<std::size_t>(g) >= plant.generators.size()) {
    throw TarqCoreException("Plant {:s} has no generator number {:d}", plant.name, g + 1);
  }
  return *plant.generators[static_cast<std::size_t>(g)];
}

int TARQ_unit_busbar_index(const tarq_busbar* busbar, int production_area) {
  return busbar != nullptr ? busbar->index : production_area - 1;
}

void pq_one_point_held_to_unit_limits(tarq_sys& system, tarq_generator& generator, int t, int s, double head,
                                      XY& convex) {
  if (convex.point_count() != 1) return;
  const double p_min = TARQ_generator_min_production_at_head(&generator, &system, t, s, false, head);
  const double p_max = TARQ_generator_max_production_at_head(&generator, &system, t, s, false, head);
  const double y = convex.y().front();
  const double held = one_point_within_unit_limits(y, p_min, p_max);
  if (held != y) convex.set_point(0, convex.x().front(), held);
}

PqUnitLimits pq_unit_limits_at_head(tarq_sys& system, const ObjectRecord* record, tarq_generator& generator, int t,
                                    int s, double head, const XY& convex, bool scheduled) {
  const double x0 = convex.x().front();
  const double y0 = convex.y().front();
  if (scheduled) return {y0, y0, x0, x0, pq_final_curve(&system, record, t, s, convex)};
  tarq_generator* unit = &generator;
  const double pmin_head = TARQ_generator_min_production_at_head(unit, &system, t, s, false, head);
  const double pmax_head = TARQ_generator_max_production_at_head(unit, &system, t, s, false, head);
  const double qmin_head = TARQ_generator_min_discharge_at_head(unit, &system, t, s, false, head);
  const double qmax_head = TARQ_generator_max_discharge_at_head(unit, &system, t, s, false, head);
  PqUnitLimits limits;
  limits.pmin = lower_production_limit(y0, convex.y().back(), pmin_head);
  limits.qmin = std::min(x0, qmin_head);
  limits.final_curve = qmin_head < x0 ? pq_final_curve(&system, record, t, s, with_point_moved(convex, 0, qmin_head))
                                      : pq_final_curve(&system, record, t, s, convex);
  XY& final_curve = *limits.final_curve;
  // A curve that ends at the peak of the unit's production (head losses
  // that grow with the discharge take more than the water gives beyond it)
  // is not widened: its last segment, drawn on, would promise production
  // the unit loses.
  if (qmax_head > final_curve.x().back() &&
      production_falls_past(system, record, generator, t, s, final_curve.x().back(), final_curve.y().back())) {
    limits.pmax = final_curve.y().back();
    limits.qmax = final_curve.x().back();
    return limits;
  }
  limits.pmax = upper_production_limit(final_curve.y().back(), pmax_head, limits.pmin);
  const double widened = widened_discharge(final_curve, qmax_head, limits.pmax);
  limits.qmax = std::max(final_curve.x().back(), widened);
  if (widened > final_curve.x().back()) {
    *limits.final_curve = with_point_moved(final_curve, final_curve.point_count() - 1, widened);
  }
  return limits;
}
