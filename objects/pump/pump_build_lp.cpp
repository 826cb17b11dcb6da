// The builders of one pump at a step: its state, its curve chain at the
// step's head, its limits, and the columns and rows in order.
#include "objects/pump/pump_build_lp.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/curve_helpers.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/generator/generator_lp.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_range_within_limits.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/plant/plant_state.h"
#include "objects/plant/plant_units.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_lp.h"
#include "objects/pump/pump_pq_curves.h"
#include "objects/pump/pump_reserves.h"
#include "objects/pump/pump_state.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr double kLimitMargin = 0.001;
constexpr double kLimitFloor = 1e-6;

// What the builders read of the plant and the pump at the step.
struct PumpContext {
  tarq_sys& system;
  const ObjectRecord* record;
  tarq_plant& plant;
  tarq_pump& pump;
  UnitStep step;
  double head;
  int plant_state;
  int pump_state;
  int busbar;
  int schedule_kind = kScheduleNone;
  bool scheduled() const { return schedule_kind != kScheduleNone; }
};

PumpContext context_of(tarq_sys& system, const ObjectRecord* record, int k, int t, int s) {
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  if (k < 0 || static_cast<std::size_t>(k) >= plant.pumps.size()) {
    throw TarqCoreException("Plant {:s} has no pump number {:d}", plant.name, k + 1);
  }
  tarq_pump& pump = *plant.pumps[static_cast<std::size_t>(k)];
  const int busbar = TARQ_unit_busbar_index(pump.busbar, TARQ_plant_production_area(plant, t, s));
  PumpContext c{system,
                record,
                plant,
                pump,
                {t, s, record->index, k},
                get_series_value_raw(plant.gross_head.get(), t, s),
                TARQ_plant_state(plant, t, s, false),
                TARQ_pump_state(pump, t, s, false),
                busbar};
  TARQ_set_result_value(&system, pump.max_cons, t, s, 0.0);
  TARQ_set_result_value(&system, pump.min_cons, t, s, 0.0);
  return c;
}

void set_consumption_range(PumpContext& c, double lowest, double highest) {
  TARQ_set_result_value(&c.system, c.pump.min_cons, c.step.t, c.step.s, lowest);
  TARQ_set_result_value(&c.system, c.pump.max_cons, c.step.t, c.step.s, highest);
}

bool off_by_outage(const PumpContext& c) {
  return TARQ_plant_state(c.plant, c.step.t, c.step.s, true) == kPlantUnavailable ||
         TARQ_pump_state(c.pump, c.step.t, c.step.s, true) == kUnitOff;
}

bool may_deliver_rr_down_while_off(const PumpContext& c) {
  return pump_in_reserve(c.pump, kRrDown, c.step.t, c.step.s) && c.pump.only_spinning_rr_down == 0;
}

// The pump's consumption and upflow limits at the step's head in one mode.
struct Range {
  double low = 0.0;
  double high = 0.0;
};
Range consumption_range(PumpContext& c, PumpLimitMode mode) {
  Range r;
  pump_limits_at_head(&c.system, c.pump, c.step.t, c.step.s, &r.low, &r.high, c.head, nullptr, nullptr, mode);
  return r;
}
Range upflow_range(PumpContext& c, PumpLimitMode mode) {
  Range r;
  pump_limits_at_head(&c.system, c.pump, c.step.t, c.step.s, nullptr, nullptr, c.head, &r.low, &r.high, mode);
  return r;
}
constexpr PumpLimitMode kByConsumption{true, false, false, false};
constexpr PumpLimitMode kByUpflow{false, true, false, false};
constexpr PumpLimitMode kCombined{false, false, false, true};

// Keeps and prints one stage of the curve chain under its settings.
void keep_curve(const PumpContext& c, const XY& curve, std::FILE* file, const char* stage, int print) {
  TARQ_keep_unit_pq_curve(&c.system, c.record, c.step.t, kPqPumpType, c.step.g, 0, curve, file, stage, print);
}

// The convex curve from the original: cut to the consumption range when
// curves are built by the discharge limits, else a copy; its lower hull
// when that setting is on. Null when the cut leaves nothing.
std::unique_ptr<XY> convex_curve(PumpContext& c, std::FILE* file, const XY& original) {
  const tarq_global_settings& settings = *c.system.settings;
  keep_curve(c, original, file, kPqCurveOriginal, settings.print_original_pq_curves);
  const bool cut = TARQ_plant_pq_by_discharge_limits(&c.system, &c.plant, c.step.t, c.step.s) && !c.scheduled();
  std::unique_ptr<XY> curve = cut ? TARQ_pump_cut_pq_curve(c.pump, original) : clone_xy(original);
  if (curve == nullptr || curve->empty()) return nullptr;
  std::unique_ptr<XY> convex = pq_convex_curve(&c.system, curve.get(), kPqPumpType);
  if (convex == nullptr) convex = std::move(curve);
  keep_curve(c, *convex, file, kPqCurveConvex, settings.print_convex_pq_curves);
  return convex;
}

// A free pump whose curve has come to one point: its consumption held onto
// the limit it misses by a little.
void one_point_held_to_limits(PumpContext& c, XY& convex) {
  if (convex.point_count() != 1 || c.scheduled() || TARQ_pump_has_single_point_curve(c.pump)) return;
  const Range limits = consumption_range(c, kByConsumption);
  const double y = convex.y().front();
  const double held = one_point_within_unit_limits(y, limits.low, limits.high);
  if (held != y) convex.set_point(0, convex.x().front(), held);
}

// The pump's limits in the program.
struct PumpLimits {
  double pmin = 0.0;
  double pmax = 0.0;
  double qmin = 0.0;
  double qmax = 0.0;
};

// The consumption range [lowest, highest] held within the pump's consumption
// limits at the step's head (the curve's ends found for p_min/p_max miss them
// a little as the head settles).
UnitRange held_to_consumption_limits(PumpContext& c, double lowest, double highest) {
  const Range limits = consumption_range(c, kByConsumption);
  return held_within_unit_limits({lowest, highest}, limits.low, limits.high);
}

// Full description: the head's limits widen the curve's ends and hold them
// within the pump's consumption limits; an upflow maximum beyond the curve
// moves its last point there (free pumps only).
// The upflow reaches no further than the pump lifts at its largest
// consumption: past it the moved point would pump more water for the same
// power than the efficiency curves allow. A curve of one point (a pump with
// a fixed consumption) has no segment to extend and stays where it is.
PumpLimits full_limits(PumpContext& c, XY& convex) {
  const double x0 = convex.x().front();
  const double y0 = convex.y().front();
  const double xn = convex.x().back();
  const double yn = convex.y().back();
  if (TARQ_pump_has_single_point_curve(c.pump)) return {y0, y0, x0, x0};
  const Range consumption = consumption_range(c, kByConsumption);
  const Range upflow = upflow_range(c, kByUpflow);
  PumpLimits limits;
  limits.pmin = y0 > consumption.low + kLimitMargin && consumption.low > kLimitFloor ? consumption.low : y0;
  limits.pmax = consumption.high > yn + kLimitMargin ? consumption.high : yn;
  const UnitRange held = held_within_unit_limits({limits.pmin, limits.pmax}, consumption.low, consumption.high);
  limits.pmin = held.lowest;
  limits.pmax = held.highest;
  limits.qmin = x0 > upflow.low + kLimitMargin ? upflow.low : x0;
  limits.qmax = xn;
  const double reach = std::min(upflow.high, upflow_range(c, kByConsumption).high);
  if (convex.point_count() > 1 && reach > xn + kLimitMargin) {
    limits.qmax = reach;
    if (!c.scheduled()) convex.set_point(convex.point_count() - 1, reach, convex.y_at(true, reach));
  }
  return limits;
}

// The pump alone in its plant at its minimum or maximum; (0, 0) when no
// point results.
UnitPoint lone_pump_point(PumpContext& c, int point_kind) {
  UnitPoint point = TARQ_unit_point(&c.system, c.plant, c.step.t, c.step.s, c.step.g, kPointPump, 0.0, point_kind,
                                    true, false);
  if (!point.known()) return {};
  return point;
}

// Incremental description: the curve holds the range, within the pump's
// consumption limits, except for a scheduled pump of many points, whose lone
// operating points may widen it.
PumpLimits incremental_limits(PumpContext& c, const XY& convex) {
  const double x0 = convex.x().front();
  const double y0 = convex.y().front();
  const double xn = convex.x().back();
  const double yn = convex.y().back();
  if (TARQ_pump_has_single_point_curve(c.pump)) return {y0, yn, x0, xn};
  if (!c.scheduled() && convex.point_count() > 1) {
    const UnitRange held = held_to_consumption_limits(c, y0, yn);
    return {held.lowest, held.highest, x0, xn};
  }
  const UnitPoint lo = lone_pump_point(c, kPointMinimum);
  const UnitPoint hi = lone_pump_point(c, kPointMaximum);
  return {lo.production + kLimitMargin < y0 ? lo.production : y0, yn + kLimitMargin < hi.production ? hi.production : yn,
          lo.discharge + kLimitMargin < x0 ? lo.discharge : x0, xn + kLimitMargin < hi.discharge ? hi.discharge : xn};
}

// The final curve, kept, in Mm3 over the step and MW.
std::unique_ptr<XY> final_curve_in_volume(PumpContext& c, std::FILE* file, const XY& convex) {
  std::unique_ptr<XY> final_curve = TARQ_pump_final_pq_curve(c.system, c.plant, c.step.t, c.step.s, convex);
  keep_curve(c, *final_curve, file, kPqCurveFinal, c.system.settings->print_final_pq_curves);
  return TARQ_convert_xy_units(final_curve.get(), c.step.t, *c.system.time_resolution, unit::MM3, unit::MW);
}

// The columns every built pump gets, in order, up to its busbar term.
void columns_and_links(PumpContext& c, const PlantWaterLinks& links, const XY& curve) {
  const UnitStep& u = c.step;
  TARQ_pump_discharge_segment_columns(c.system, c.plant, c.pump, u, c.scheduled(), curve);
  TARQ_pump_sum_discharge_column(c.system, u);
  TARQ_pump_discharge_sum_row(c.system, u);
  TARQ_pump_water_balance_terms(c.system, links, u);
  TARQ_pump_production_column(c.system, c.plant, u, c.scheduled(), curve);
  TARQ_pump_busbar_term(c.system, u, c.busbar);
}

// The P-Q and limit rows of a free pump.
void curve_and_limit_rows(PumpContext& c, const XY& curve, const PumpLimits& limits, int on) {
  const UnitStep& u = c.step;
  TARQ_pump_pq_row(c.system, u, curve, on);
  TARQ_pump_consumption_min_row(c.system, u, on, limits.pmin);
  TARQ_pump_consumption_max_row(c.system, u, on, limits.pmax);
  TARQ_pump_discharge_min_row(c.system, u, on, limits.qmin);
  TARQ_pump_discharge_max_row(c.system, u, on, limits.qmax);
}

// Full description, a pump that is not built: what it may still deliver
// downwards while off, and its stop priced on the step before.
void off_pump_full(PumpContext& c) {
  const int t = c.step.t;
  const int s = c.step.s;
  if (!off_by_outage(c) && may_deliver_rr_down_while_off(c)) {
    const Range range = consumption_range(c, kCombined);
    set_consumption_range(c, range.low, range.high);
    TARQ_pump_rr_down_rows(c.system, c.plant, c.pump, t, s, c.step.g, range.low, range.high, -1);
  }
  const double stop_cost = TARQ_pump_stop_cost(c.pump, t, s);
  if (t == 0 || stop_cost <= 0.0) return;
  const int previous = lp_index_find_plant_var(&c.system, lp_col::kPumpOnOff.number, &c.plant, c.step.g, t - 1, s);
  if (previous >= 0) LpBuilder(c.system).set_cost(previous, stop_cost);
}

// The original curve the caller gave, else the one of the pump's PQ points
// at the step (kept in `made`); null when there is none.
const XY* original_curve(const PumpContext& c, const XY* given, std::unique_ptr<XY>& made) {
  if (given != nullptr) return given;
  made = pq_original_curve(&c.system, c.record, c.step.t, c.step.s, c.step.g, 0, kPqPumpType);
  return made != nullptr && !made->empty() ? made.get() : nullptr;
}

void read_schedule(PumpContext& c) { TARQ_pump_schedule(c.pump, c.step.t, c.step.s, &c.schedule_kind, nullptr); }

bool is_off(const PumpContext& c) { return c.plant_state == kPlantUnavailable || c.pump_state == kUnitOff; }

int build_full(PumpContext& c, std::FILE* file, const PlantWaterLinks& links, std::span<double> max_consumption,
               std::span<double> max_upflow, const XY* given) {
  if (is_off(c)) {
    off_pump_full(c);
    return 0;
  }
  read_schedule(c);
  std::unique_ptr<XY> made;
  const XY* original = original_curve(c, given, made);
  if (original == nullptr) return 0;
  std::unique_ptr<XY> convex = convex_curve(c, file, *original);
  if (convex == nullptr) return 0;
  one_point_held_to_limits(c, *convex);
  const auto k = static_cast<std::size_t>(c.step.g);
  if (k < max_upflow.size()) max_upflow[k] = convex->x().back();
  if (k < max_consumption.size()) max_consumption[k] = convex->y().back();
  const PumpLimits limits = full_limits(c, *convex);
  const std::unique_ptr<XY> curve = final_curve_in_volume(c, file, *convex);
  columns_and_links(c, links, *curve);
  const UnitStep& u = c.step;
  const int on = TARQ_pump_on_off_column(c.system, c.plant, u, c.scheduled());
  if (TARQ_plant_startup_modelled(TARQ_pump_start_cost(c.pump, u.t, u.s), &c.system, &c.plant, u.t, u.s) ||
      TARQ_plant_has_startup_head_limit(c.plant) != 0) {
    TARQ_pump_startup_row(c.system, c.plant, c.pump, u, on);
  }
  if (TARQ_plant_startup_modelled(TARQ_pump_stop_cost(c.pump, u.t, u.s), &c.system, &c.plant, u.t, u.s)) {
    TARQ_pump_stop_row(c.system, c.plant, c.pump, u, on);
  }
  Range reserve{0.0, convex->y().front()};
  if (!TARQ_pump_has_single_point_curve(c.pump)) reserve = consumption_range(c, kCombined);
  if (c.scheduled()) {
    reserve.low = std::min(reserve.low, curve->y().back());
    reserve.high = std::max(reserve.high, curve->y().back());
  }
  set_consumption_range(c, reserve.low, reserve.high);
  TARQ_pump_reserve_rows(c.system, c.plant, c.pump, u.t, u.s, u.g, reserve.low, reserve.high, on);
  if (c.scheduled()) return 1;
  curve_and_limit_rows(c, *curve, limits, on);
  if (c.pump_state == kUnitCommitted) TARQ_pump_committed_row(c.system, u, on);
  return 1;
}

// Incremental description, a pump that is not built: an outage leaves its
// range at 0; off by schedule or limit, it may still deliver downwards.
void off_pump_incremental(PumpContext& c) {
  if (off_by_outage(c)) return;
  const double lowest = lone_pump_point(c, kPointMinimum).production;
  const double highest = lone_pump_point(c, kPointMaximum).production;
  set_consumption_range(c, lowest, highest);
  if (may_deliver_rr_down_while_off(c)) {
    TARQ_pump_rr_down_rows(c.system, c.plant, c.pump, c.step.t, c.step.s, c.step.g, lowest, highest, -1);
  }
}

int build_incremental(PumpContext& c, std::FILE* file, const PlantWaterLinks& links, const XY* given) {
  if (is_off(c)) {
    off_pump_incremental(c);
    return 0;
  }
  read_schedule(c);
  std::unique_ptr<XY> made;
  const XY* original = original_curve(c, given, made);
  if (original == nullptr) return 0;
  const std::unique_ptr<XY> convex = convex_curve(c, file, *original);
  if (convex == nullptr) return 0;
  one_point_held_to_limits(c, *convex);
  const PumpLimits limits = incremental_limits(c, *convex);
  const std::unique_ptr<XY> curve = final_curve_in_volume(c, file, *convex);
  columns_and_links(c, links, *curve);
  set_consumption_range(c, limits.pmin, limits.pmax);
  const double lowest = TARQ_pump_has_single_point_curve(c.pump) ? 0.0 : limits.pmin;
  TARQ_pump_reserve_rows(c.system, c.plant, c.pump, c.step.t, c.step.s, c.step.g, lowest, limits.pmax, -1);
  if (c.scheduled()) return 1;
  curve_and_limit_rows(c, *curve, limits, -1);
  return 1;
}

}  // namespace

int pq_build_pump(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s, std::FILE* pq_file,
                  const PlantWaterLinks& links, std::span<double> max_consumption, std::span<double> max_upflow) {
  PumpContext c = context_of(system, plant_record, k, t, s);
  return build_full(c, pq_file, links, max_consumption, max_upflow, nullptr);
}

int pq_build_pump_from_curve(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s,
                             std::FILE* pq_file, const PlantWaterLinks& links, std::span<double> max_consumption,
                             std::span<double> max_upflow, const XY& original) {
  PumpContext c = context_of(system, plant_record, k, t, s);
  return build_full(c, pq_file, links, max_consumption, max_upflow, &original);
}

int pq_build_pump_incremental(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s,
                              std::FILE* pq_file, const PlantWaterLinks& links) {
  PumpContext c = context_of(system, plant_record, k, t, s);
  return build_incremental(c, pq_file, links, nullptr);
}

int pq_build_pump_incremental_from_curve(tarq_sys& system, const ObjectRecord* plant_record, int k, int t, int s,
                                         std::FILE* pq_file, const PlantWaterLinks& links, const XY& original) {
  PumpContext c = context_of(system, plant_record, k, t, s);
  return build_incremental(c, pq_file, links, &original);
}
