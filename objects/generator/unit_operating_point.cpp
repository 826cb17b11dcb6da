// The operating point of one unit: every unit of the plant gets a flow by its
// schedule, its loading order or its last result, the heads follow from all
// flows, and the evaluated unit's flow is recomputed at its new head until
// the head moves by at most 0.001 m.
#include "objects/generator/unit_operating_point.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "lp/description_mode.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/report_once.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/head/unit_heads.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pump/pump_conversion.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr int kMaxPasses = 100;
constexpr double kHeadSettled = 0.001;    // m a head may still move at the end
constexpr double kLowestHead = 0.101;     // m: below it a unit makes nothing
constexpr double kScheduleOverreach = 1.5;  // a schedule this far beyond the turbine is unreachable
constexpr double kEfficiencyGuard = 1e-5;


// What one operating point asks: the unit, the point kind and the rules.
struct Evaluation {
  tarq_sys* system;
  tarq_plant& plant;
  int32_t t;
  int32_t s;
  int32_t unit;
  bool pump;
  double q_given;
  int32_t point_kind;
  bool use_limits;
  bool follow_schedule;
  bool full = TARQ_is_full_mode(system);

  bool by_discharge_limits() const { return TARQ_plant_pq_by_discharge_limits(system, &plant, t, s); }
};

// ---- Generators ----

double generator_limit(const Evaluation& e, tarq_generator& g, double head, bool maximum, bool use_limits) {
  const int32_t t = use_limits ? e.t : -1;
  return maximum ? TARQ_generator_max_discharge_at_head(&g, e.system, t, e.s, use_limits, head)
                 : TARQ_generator_min_discharge_at_head(&g, e.system, t, e.s, use_limits, head);
}

double discharge_for_production(const Evaluation& e, tarq_generator& g, double head, double production) {
  return TARQ_generator_discharge_from_production(&g, e.system, false, false, head, production, 0.0);
}

// A production schedule far beyond the turbine at a head well below its
// curves cannot be met: the unit runs at its maximum, said once per
// generator.
double reachable_schedule_discharge(const Evaluation& e, tarq_generator& g, double head, double production, double q) {
  const double static_max = generator_limit(e, g, head, true, false);
  const double lowest_curve_head = TARQ_generator_turbine_curves(&g).min_ref_value();
  if (q <= kScheduleOverreach * static_max || head >= lowest_curve_head / kScheduleOverreach) return q;
  const double q_max = generator_limit(e, g, head, true, true);
  if (g.schedule_warned == 0) {
    g.schedule_warned = 1;
    const std::string when = format_date(step_time_string(e.system, e.t).c_str(), "%D/%M %2.2h:%2.2m");
    e.system->run_status =
        TARQ_worst_status(e.system->run_status, TARQ_mess_print_mess(e.system, kMessageScheduleCannotBeFulfilled,
                                                                     production, g.name.c_str(), when.c_str(), q_max));
  }
  return q_max;
}

double evaluated_generator_discharge(const Evaluation& e, tarq_generator& g, double head) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(e.system, g, e.t, e.s, &kind, &value, head);
  if (e.follow_schedule && e.point_kind != kPointGiven && kind != kScheduleNone) {
    if (kind == kScheduleDischarge) return value;
    const double q = discharge_for_production(e, g, head, value);
    return e.point_kind == kPointMaximum ? reachable_schedule_discharge(e, g, head, value, q) : q;
  }
  switch (e.point_kind) {
    case kPointGiven: return e.q_given;
    case kPointMaximum: return generator_limit(e, g, head, true, e.use_limits);
    case kPointMinimum: return generator_limit(e, g, head, false, e.use_limits);
    case kPointBestEfficiency:
      return TARQ_generator_best_efficiency_discharge(&g, e.system, e.t, e.s, !e.by_discharge_limits(), head);
    default: throw TarqCoreException("Unknown operating point kind {:d} of plant {:s}", e.point_kind, e.plant.name);
  }
}

// A Pelton generator meets its production schedule in the needle
// combination chosen for it; without one its last result stands.
double scheduled_production_discharge(const Evaluation& e, tarq_generator& g, double head, double production) {
  if (g.type != kPeltonGeneratorType) return discharge_for_production(e, g, head, production);
  const int needle = TARQ_generator_scheduled_needle_comb(e.system, g, e.t, e.s, true, head);
  if (needle < 0) return TARQ_unit_result_at(g.discharge, e.t, e.s);
  LentNeedleCombs lent;  // given back on every exit, a throw included
  lent.lend(g, needle);
  return discharge_for_production(e, g, head, production);
}

// Another generator: by its schedule; else, while a generator is evaluated
// in the full description, at its maximum when it loads before the
// evaluated one and off otherwise; else at its last result.
double other_generator_discharge(const Evaluation& e, tarq_generator& g, double head, int evaluated_rank) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(e.system, g, e.t, e.s, &kind, &value, head);
  if (kind == kScheduleProduction) return scheduled_production_discharge(e, g, head, value);
  if (kind == kScheduleDischarge) return value;
  if (!e.full || e.pump) return TARQ_unit_result_at(g.discharge, e.t, e.s);
  const bool loads_first = g.loading_rank != -1 && evaluated_rank != -1 && g.loading_rank < evaluated_rank;
  return loads_first ? generator_limit(e, g, head, true, true) : 0.0;
}

// ---- Pumps ----

// Upflow limits at a head: those at (t, s), or the curve range alone.
double pump_limit(const Evaluation& e, const tarq_pump& p, double head, bool maximum, bool use_limits) {
  PumpLimitMode mode;
  (use_limits ? mode.combined : mode.by_curve) = true;
  double q_min = 0.0;
  double q_max = 0.0;
  pump_limits_at_head(e.system, p, e.t, e.s, nullptr, nullptr, head, maximum ? nullptr : &q_min,
                      maximum ? &q_max : nullptr, mode);
  return maximum ? q_max : q_min;
}

// The upflow a pump's schedule fixes; false without one.
bool scheduled_upflow(const Evaluation& e, const tarq_pump& p, double head, double* upflow) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_pump_schedule(p, e.t, e.s, &kind, &value);
  if (kind == kScheduleConsumption) {
    TARQ_pump_q_from_p(e.system, p, upflow, nullptr, head, value);
    return true;
  }
  if (kind == kScheduleUpflow) {
    *upflow = value;
    return true;
  }
  return false;
}

double evaluated_pump_upflow(const Evaluation& e, const tarq_pump& p, double head) {
  double upflow = 0.0;
  if (e.follow_schedule && e.point_kind != kPointGiven && scheduled_upflow(e, p, head, &upflow)) return upflow;
  switch (e.point_kind) {
    case kPointGiven: return e.q_given;
    case kPointMaximum: return pump_limit(e, p, head, true, e.use_limits);
    case kPointMinimum: return pump_limit(e, p, head, false, e.use_limits);
    case kPointBestEfficiency: {
      double consumption = 0.0;
      TARQ_pump_best_efficiency_point(e.system, p, e.t, e.s, &upflow, &consumption, head, nullptr,
                                      !e.by_discharge_limits());
      return upflow;
    }
    default: throw TarqCoreException("Unknown operating point kind {:d} of plant {:s}", e.point_kind, e.plant.name);
  }
}

double other_pump_upflow(const Evaluation& e, const tarq_pump& p, double head, int evaluated_rank) {
  double upflow = 0.0;
  if (scheduled_upflow(e, p, head, &upflow)) return upflow;
  if (!e.full || !e.pump) return TARQ_unit_result_at(p.upflow, e.t, e.s);
  return p.loading_rank < evaluated_rank ? pump_limit(e, p, head, true, true) : 0.0;
}

// ---- The passes ----

// Flows and heads of every unit of the plant during the passes.
struct PlantFlows {
  std::vector<double> generator_flows, pump_flows, generator_heads, pump_heads;
  PlantFlows(const tarq_plant& plant, double gross_head)
      : generator_flows(plant.generators.size(), 0.0),
        pump_flows(plant.pumps.size(), 0.0),
        generator_heads(plant.generators.size(), gross_head),
        pump_heads(plant.pumps.size(), gross_head) {}
};

void generator_pass(const Evaluation& e, PlantFlows& flows) {
  const int evaluated_rank = e.pump ? -1 : e.plant.generators[static_cast<size_t>(e.unit)]->loading_rank;
  for (size_t g = 0; g < e.plant.generators.size(); ++g) {
    tarq_generator& unit = *e.plant.generators[g];
    const double head = flows.generator_heads[g];
    flows.generator_flows[g] = !e.pump && static_cast<int32_t>(g) == e.unit
                                   ? evaluated_generator_discharge(e, unit, head)
                                   : other_generator_discharge(e, unit, head, evaluated_rank);
  }
}

void pump_pass(const Evaluation& e, PlantFlows& flows) {
  const int evaluated_rank = e.pump ? e.plant.pumps[static_cast<size_t>(e.unit)]->loading_rank : -1;
  for (size_t p = 0; p < e.plant.pumps.size(); ++p) {
    const tarq_pump& unit = *e.plant.pumps[p];
    const double head = flows.pump_heads[p];
    flows.pump_flows[p] = e.pump && static_cast<int32_t>(p) == e.unit ? evaluated_pump_upflow(e, unit, head)
                                                                      : other_pump_upflow(e, unit, head, evaluated_rank);
  }
}

UnitPoint finished_point(const Evaluation& e, double q, double h) {
  const double hydraulic = TARQ_get_gravity() * 0.001 * h * q;
  UnitPoint point;
  point.discharge = q;
  point.head = h;
  if (e.pump) {
    TARQ_pump_p_from_q(e.system, *e.plant.pumps[static_cast<size_t>(e.unit)], &point.production, nullptr, h, q);
    point.efficiency = hydraulic / (point.production + kEfficiencyGuard);
  } else {
    point.production =
        TARQ_generator_production_from_discharge(e.plant.generators[static_cast<size_t>(e.unit)], e.system, h, q);
    point.efficiency = point.production / (hydraulic + kEfficiencyGuard);
  }
  return point;
}

}  // namespace

void TARQ_check_plant_unit(const tarq_plant& plant, int32_t kind, int32_t unit) {
  const bool pump = kind == kPointPump;
  const size_t count = pump ? plant.pumps.size() : plant.generators.size();
  if (unit < 0 || static_cast<size_t>(unit) >= count) {
    throw TarqCoreException("Plant {:s} has no {:s} with index {:d}", plant.name, pump ? "pump" : "generator", unit);
  }
}

double TARQ_unit_result_at(const std::unique_ptr<TimeSeries>& series, int32_t t, int32_t s) {
  return series ? series->get_value(t, s) : 0.0;
}

double TARQ_plant_gross_head_at(const tarq_plant& plant, int32_t t, int32_t s) {
  if (!plant.gross_head) throw TarqCoreException("Plant {:s} has no gross head yet", plant.name);
  return plant.gross_head->get_value(t, s);
}

void TARQ_unit_heads_from_flows(tarq_sys* system, const tarq_plant& plant, int32_t t, int32_t s,
                                std::span<const double> generator_flows, std::span<const double> pump_flows,
                                double gross_head, std::span<double> generator_heads, std::span<double> pump_heads) {
  TARQ_plant_unit_heads(system, plant.record, t, s, generator_flows, pump_flows, gross_head, generator_heads,
                        pump_heads);
}

namespace {

// The passes of one operating point: the flows of every unit and the heads
// they give, until the evaluated unit's head settles. `off` when that head
// falls below the lowest head.
struct SettledPoint {
  double q = 0.0;
  double h = 0.0;
  bool off = false;
};

// Whether the evaluated unit's head counts the flows of the plant's units of
// the other kind (pumps for a generator, generators for a pump). In the full
// description the plant's flag decides: only a plant that may pump and
// generate at once sees both. The incremental description refines the last
// solution, and the program does not keep a plant from pumping while it
// generates: where the last solution did both, the shared waterways carried
// the difference of the flows, and the results' heads count it. A curve
// built without the other kind's last flows would be built at another head
// than the one the plan reaches (for a generator, a lower one: its last point
// would send more water than its largest production takes there).
bool counts_both_kinds(const Evaluation& e) {
  return !e.full || TARQ_unit_result_at(e.plant.simultanous_generating_pumping_flag, e.t, e.s) == 1.0;
}

SettledPoint settle(const Evaluation& e) {
  const double gross_head = TARQ_plant_gross_head_at(e.plant, e.t, e.s);
  const bool both_ways = counts_both_kinds(e);
  PlantFlows flows(e.plant, gross_head);
  SettledPoint point{0.0, gross_head, false};
  double previous = gross_head;
  const auto unit = static_cast<size_t>(e.unit);
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    if (!e.pump || both_ways) generator_pass(e, flows);
    if (e.pump || both_ways) pump_pass(e, flows);
    TARQ_unit_heads_from_flows(e.system, e.plant, e.t, e.s, flows.generator_flows, flows.pump_flows, gross_head,
                               flows.generator_heads, flows.pump_heads);
    point.h = e.pump ? flows.pump_heads[unit] : flows.generator_heads[unit];
    point.q = e.pump ? flows.pump_flows[unit] : flows.generator_flows[unit];
    if (point.h < kLowestHead) {
      point.off = true;
      return point;
    }
    if (std::fabs(point.h - previous) <= kHeadSettled) break;
    previous = point.h;
  }
  return point;
}

// The generator's production at discharge q with the heads that flow gives;
// 0 where the head falls below the lowest head.
double production_at(Evaluation e, double q) {
  e.point_kind = kPointGiven;
  e.q_given = q;
  const SettledPoint point = settle(e);
  return point.off ? 0.0 : finished_point(e, point.q, point.h).production;
}

constexpr int kPeakSearchSteps = 60;  // golden-section steps: the range shrinks by 0.618^60
constexpr double kFallingTest = 1e-3;  // production is falling at q when it is higher at q less this share

// Whether the evaluated generator follows a schedule at the step: its
// maximum point is then the schedule's.
bool scheduled(const Evaluation& e) {
  if (!e.follow_schedule) return false;
  int kind = kScheduleNone;
  double value = 0.0;
  tarq_generator& generator = *e.plant.generators[static_cast<size_t>(e.unit)];
  TARQ_generator_schedule(e.system, generator, e.t, e.s, &kind, &value, TARQ_plant_gross_head_at(e.plant, e.t, e.s));
  return kind != kScheduleNone;
}

// Where the head losses grow so fast with the discharge that a generator's
// production peaks below its largest discharge (and may fall to nothing
// there, the head gone), the maximum point is the peak: the most the
// generator can make, more water only making less. Found by a
// golden-section search over [0, q_max] (production rises to the peak and
// falls after it); off when it makes nothing anywhere.
UnitPoint peak_production_point(const Evaluation& e, double q_max) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double lo = 0.0;
  double hi = q_max;
  double a = hi - ratio * (hi - lo);
  double b = lo + ratio * (hi - lo);
  double pa = production_at(e, a);
  double pb = production_at(e, b);
  for (int step = 0; step < kPeakSearchSteps; ++step) {
    if (pa < pb) {
      lo = a;
      a = b;
      pa = pb;
      b = lo + ratio * (hi - lo);
      pb = production_at(e, b);
    } else {
      hi = b;
      b = a;
      pb = pa;
      a = hi - ratio * (hi - lo);
      pa = production_at(e, a);
    }
  }
  Evaluation given = e;
  given.point_kind = kPointGiven;
  given.q_given = 0.5 * (lo + hi);
  const SettledPoint peak = settle(given);
  if (peak.off || finished_point(given, peak.q, peak.h).production <= 0.0) {
    UnitPoint off;
    off.head = peak.h;
    return off;
  }
  return finished_point(given, peak.q, peak.h);
}

}  // namespace

UnitPoint TARQ_unit_point(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, int32_t unit, int32_t kind,
                          double q_given, int32_t point_kind, bool use_limits, bool follow_schedule) {
  TARQ_check_plant_unit(plant, kind, unit);
  const bool pump = kind == kPointPump;
  const Evaluation e{system, plant, t, s, unit, pump, q_given, point_kind, use_limits, follow_schedule};
  const SettledPoint point = settle(e);
  const bool peak_wanted = !pump && point_kind == kPointMaximum && point.q > 0.0 && !scheduled(e);
  if (!point.off) {
    const UnitPoint at_limit = finished_point(e, point.q, point.h);
    // Losses that grow with the square of the discharge make production
    // fall only once they take more than a third of the head; below that
    // the largest discharge stays the maximum, unsearched.
    const double gross_head = TARQ_plant_gross_head_at(plant, t, s);
    if (peak_wanted && gross_head - point.h > gross_head / 3.0 &&
        production_at(e, (1.0 - kFallingTest) * point.q) > at_limit.production) {
      return peak_production_point(e, point.q);
    }
    return at_limit;
  }
  if (point.h < 0.0) {
    TARQ_print_once(system, system->report_counters.negative_head_1249, kMessageNegativeHead, plant.name.c_str(), t);
  }
  if (peak_wanted) return peak_production_point(e, point.q);
  UnitPoint off;
  off.head = point.h;
  return off;
}

UnitCombinationTable* TARQ_unit_operating_point(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                                int32_t unit, int32_t kind, double q_given, int32_t point_kind,
                                                UnitCombinationTable* table, bool use_limits, bool follow_schedule) {
  const UnitPoint point = TARQ_unit_point(system, plant, t, s, unit, kind, q_given, point_kind, use_limits,
                                          follow_schedule);
  if (table == nullptr) {
    table = new UnitCombinationTable(1, 1);
    table->name = plant.name;
    table->head = TARQ_plant_gross_head_at(plant, t, s);
  }
  if (table->point_count < 1) {
    table->point_count = 1;
    for (auto* per_point : {&table->efficiency, &table->discharge, &table->production, &table->point_head}) {
      per_point->assign(1, 0.0);
    }
  }
  table->discharge[0] = point.discharge;
  table->production[0] = point.production;
  table->point_head[0] = point.head;
  table->efficiency[0] = point.efficiency;
  return table;
}
