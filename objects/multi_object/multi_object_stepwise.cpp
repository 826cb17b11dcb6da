#include "objects/multi_object/multi_object_stepwise.h"

#include <memory>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "lp/lp_kinds.h"
#include "objects/commitment/combination_lookup.h"
#include "objects/commitment/plant_combination_table.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/generator/unit_limits.h"
#include "objects/multi_object/multi_object_members.h"
#include "objects/plant/plant_ramping_steps.h"
#include "objects/plant/plant_state.h"
#include "records/groups/multi_object_restriction.h"
#include "records/plant/plant.h"

namespace multi_object {

namespace {

constexpr double kBigFactor = 1.5;
constexpr int kAreaMethod = 1;
constexpr int kLineMethod = 2;
constexpr int kKnownStepMethod = 3;
constexpr int kRelaxByOnOff = 1;
constexpr int kRelaxByHelp = 2;
// The band width that lets the operating table choose its own bands.
constexpr double kWholeBand = -1.0;

// What one step of one plant's stepwise terms works with.
struct PlantStep {
  tarq_sys* sys;
  LpBuilder& lp;
  const tarq_plant& plant;
  const XY& curve;
  int p;      // plant index of the LP tuples
  int s;
  bool by_production;  // the curve's levels are MW (else m3/s)
  double big;
};

bool by_production(const XY& curve) { return curve.x_unit() == unit::MW; }

// B: 1.5 x the summed largest production (MW curve) or discharge over the
// longest step of the plant's generators at its gross head of step 0.
double big_value(tarq_sys* sys, const tarq_plant& plant, bool production, int s) {
  const double head = series_value(plant.gross_head.get(), 0, s);
  double sum = 0.0;
  for (tarq_generator* generator : plant.generators) {
    sum += production ? TARQ_generator_max_production_at_head(generator, sys, 0, s, false, head)
                      : TARQ_generator_max_discharge_at_head(generator, sys, 0, s, false, head);
  }
  return production ? kBigFactor * sum : kBigFactor * sum * TARQ_max_step_hours(sys);
}

// The plant's result at (t, s) in the curve's unit: production (MW) or
// discharge (m3/s).
double level_result(const PlantStep& step, int t) {
  return series_value(step.by_production ? step.plant.production.get() : step.plant.discharge.get(), t, step.s);
}

// The unit of the generators' discharge segments, which the area rows sum.
int segment_unit(const PlantStep& step) { return lp_index_var_kind_unit(step.sys, kGeneratorDischargeSegment); }

// A level as the rows of step t hold it: MW, or m3/s in the unit of the
// discharge segments over t.
double row_level(const PlantStep& step, int t, double level) {
  return step.by_production ? level : convert_over_step(step.sys, unit::M3S, segment_unit(step), t, level);
}

std::vector<int> production_columns(const PlantStep& step, int t) {
  return member_columns(step.lp, step.by_production ? kGeneratorProduction : kGeneratorDischargeSegment, t, step.s,
                        step.p);
}

bool schedule_flag(const tarq_plant& plant, int t, int s) {
  if (plant.production_schedule == nullptr || plant.production_schedule_flag == nullptr) return false;
  return series_value(plant.production_schedule_flag.get(), t, s) != 0.0 &&
         series_value(plant.production_schedule.get(), t, s, kValueNotGiven) < kValueNotGiven;
}

// The point whose interval holds level g: the largest i with g >= x_i, the
// last point when g lies below every x.
int point_of(const XY& curve, double g) {
  const int n = curve.point_count();
  for (int i = n - 1; i >= 0; --i) {
    if (g >= curve.x()[static_cast<std::size_t>(i)]) return i;
  }
  return n - 1;
}

double turn_off_limit(const PlantStep& step, int t) {
  const double head = series_value(step.plant.gross_head.get(), t, step.s);
  return TARQ_plant_turn_off_limit(step.sys, step.plant.record, t, step.s, step.by_production, head);
}

// The scheduled production p at t as the plant's discharge (m3/s): the
// operating point for p in the plant's unit-combination table at its gross
// head of step t, over all its generators.
double scheduled_discharge(const PlantStep& step, int t, double production) {
  // The table lends needle combinations to the generators and gives them
  // back: the plant is as it was when this returns.
  tarq_plant& plant = const_cast<tarq_plant&>(step.plant);
  std::vector<int> units;
  for (int g = 1; g <= static_cast<int>(plant.generators.size()) && g <= kCombinationUnits; ++g) units.push_back(g);
  const double head = series_value(plant.gross_head.get(), t, step.s);
  const std::unique_ptr<UnitCombinationTable> table =
      TARQ_plant_combination_table(step.sys, plant, static_cast<int>(units.size()), units.data(), nullptr, nullptr,
                                   head, kWholeBand, nullptr, t, step.s);
  const OperatingPoint point =
      table ? TARQ_combination_point_for_production(step.sys, *table, plant, nullptr, nullptr, t, step.s, production)
            : nullptr;
  if (point == nullptr || point->point_count < 1) {
    throw TarqCoreException(
        "Plant {:s}: the production schedule {:g} MW at step {:d} has no operating point at the head {:g} m, so its "
        "discharge level for the stepwise ramping is unknown",
        plant.name, production, t, head);
  }
  return point->discharge[0];
}

// The level of the production schedule at t in the curve's unit: the
// production itself, or the discharge it takes.
double scheduled_level(const PlantStep& step, int t) {
  const double production = series_value(step.plant.production_schedule.get(), t, step.s);
  return step.by_production ? production : scheduled_discharge(step, t, production);
}

// Rows 259, 257 and 258 with the area columns of step t, once per step.
void area_rows(const PlantStep& step, int t, int j) {
  LpBuilder& lp = step.lp;
  if (lp.find(lp_row::kPlantRampingStepSumArea259, t, step.s, step.p) >= 0) return;
  const double r = row_level(step, j, level_result(step, j));
  const std::vector<int> production = production_columns(step, t);
  const int sum = lp.add(lp_row::kPlantRampingStepSumArea259, t, step.s, step.p);
  lp.set_sense(sum, 'E');
  lp.set_rhs(sum, 1.0);
  const int lower = lp.add(lp_row::kPlantRampingStepAreaLowerLimit, t, step.s, step.p);
  lp.set_sense(lower, 'G');
  lp.set_rhs(lower, -r);
  for (const int x : production) lp.add_element(lower, x, 1.0);
  const int points = step.curve.point_count();
  for (int i = 0; i < points; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const double lo = row_level(step, j, step.curve.x()[k]);
    const double hi = i + 1 < points ? row_level(step, j, step.curve.x()[k + 1]) : step.big;
    const int area = lp.find_or_add(lp_col::kRampingStepArea, t, step.s, step.p, i);
    lp.set_column(area, 0.0, 1.0, 0.0);
    lp.set_binary(area);
    lp.add_element(sum, area, 1.0);
    if (lo != 0.0) lp.add_element(lower, area, -lo);
    const int upper = lp.add(lp_row::kPlantRampingStepAreaUpperLimit, t, step.s, step.p, i);
    lp.set_sense(upper, 'L');
    lp.add_element(upper, area, step.big);
    for (const int x : production) lp.add_element(upper, x, 1.0);
    lp.set_rhs(upper, hi + step.big - r);
  }
  if (production.empty()) lp.allow_empty_row(lower);
}

// The points whose area terms the row takes (methods 1 and 3).
std::vector<int> points_used(const PlantStep& step, int method, int j) {
  if (!stepwise_step_applies(step.sys, step.plant, j, step.s, 'G')) return {};
  if (schedule_flag(step.plant, j - 1, step.s)) return {point_of(step.curve, scheduled_level(step, j - 1))};
  if (method == kAreaMethod) {
    std::vector<int> all;
    for (int i = 0; i < step.curve.point_count(); ++i) all.push_back(i);
    return all;
  }
  const int point = point_of(step.curve, level_result(step, j - 1));
  if (point == 0 && level_result(step, j) < turn_off_limit(step, j)) return {};
  return {point};
}

// Terms on the row enter with the sign of a lower limit in 'G' rows and
// the opposite sign in 'L' rows, so that each widens the allowed change.
double widening(const StepwiseRow& row) { return row.item->sense == 'L' ? -1.0 : 1.0; }

void area_terms(const PlantStep& step, const StepwiseRow& row, int method) {
  const double h = step_hours(step.sys, row.j);
  const int at = row.first_pass ? row.j - 1 : row.j;
  for (const int i : points_used(step, method, row.j)) {
    const double y = h * step.curve.y()[static_cast<std::size_t>(i)];
    const int area = step.lp.find(lp_col::kRampingStepArea, at, step.s, step.p, i);
    if (area >= 0) {
      step.lp.add_element(row.row, area, widening(row) * y);
    } else if (method == kKnownStepMethod && !TARQ_is_full_mode(step.sys)) {
      step.lp.add_to_rhs(row.row, -widening(row) * y);
    }
  }
}

// The straight line through the curve: slope and intercept; false for fewer
// than two points.
bool line_of(const XY& curve, double& a, double& b) {
  const int n = curve.point_count();
  if (n < 2) return false;
  const std::size_t i = n == 2 ? 0 : 1;
  const std::size_t k = static_cast<std::size_t>(n - 1);
  const double dx = curve.x()[k] - curve.x()[i];
  a = dx == 0.0 ? 0.0 : (curve.y()[k] - curve.y()[i]) / dx;
  b = curve.y()[i] - a * curve.x()[i];
  return true;
}

// The limit h (a P(j-1) + b): a on the plant's columns of step j-1 that the
// row holds, b on the right-hand side; without columns the line at the
// plant's result of step j-1.
void line_terms(const PlantStep& step, const StepwiseRow& row) {
  double a = 0.0;
  double b = 0.0;
  if (!line_of(step.curve, a, b)) return;
  const double h = step_hours(step.sys, row.j);
  const double sign = widening(row);
  const std::vector<int> previous = production_columns(step, row.j - 1);
  if (previous.empty()) {
    step.lp.add_to_rhs(row.row, -sign * (level_result(step, row.j - 1) * a + b) * h);
    return;
  }
  const double factor =
      step.by_production ? 1.0 : convert_over_step(step.sys, segment_unit(step), unit::M3S, row.j - 1, 1.0);
  for (const int x : previous) {
    const int element = step.lp.find_element_id(row.row, x);
    if (element >= 0) {
      step.lp.change_element(element, sign * h * a * factor);
    } else {
      step.lp.add_element(row.row, x, sign * h * a * factor);
    }
  }
  step.lp.add_to_rhs(row.row, -sign * b * h);
}

// The plant's on-off column of step t, made once in the full description
// with a row tying it to each generator's on-off column; -1 in the
// incremental description, at a scheduled step or without generator
// on-off columns.
int plant_on_off(const PlantStep& step, int t) {
  if (!TARQ_is_full_mode(step.sys) || schedule_flag(step.plant, t, step.s)) return -1;
  LpBuilder& lp = step.lp;
  const int found = lp.find(lp_col::kWholePlantOnOff, t, step.s, step.p);
  if (found >= 0) return found;
  std::vector<std::pair<int, int>> generators;
  for (const auto record : lp.query(lp_col::kGenOnOff, t, step.s, step.p, kLpAny)) {
    generators.emplace_back(record.number, record.values[0]);
  }
  if (generators.empty()) return -1;
  const int column = lp.add(lp_col::kWholePlantOnOff, t, step.s, step.p);
  lp.set_column(column, 0.0, 1.0, 0.0);
  lp.set_binary(column);
  for (const auto& [generator, k] : generators) {
    const int tie = lp.add(lp_row::kPlantOnOff, t, step.s, step.p, k);
    lp.set_sense(tie, 'G');
    lp.set_rhs(tie, 0.0);
    lp.add_element(tie, column, 1.0);
    lp.add_element(tie, generator, -1.0);
  }
  return column;
}

void add_once(LpBuilder& lp, int row, int column, double value) {
  if (column >= 0 && lp.find_element_id(row, column) < 0) lp.add_element(row, column, value);
}

// A plant that was off before step j may start: the row is widened by B
// unless the plant ran at j-1.
void startup_relaxation(const PlantStep& step, const StepwiseRow& row) {
  const int on = plant_on_off(step, row.j - 1);
  if (on >= 0) {
    step.lp.add_element(row.row, on, step.big);
    step.lp.add_to_rhs(row.row, step.big);
  } else if (level_result(step, row.j - 1) < turn_off_limit(step, row.j - 1)) {
    step.lp.add_to_rhs(row.row, step.big);
  }
}

// A plant that stops at step j may fall faster than the limit.
void shutdown_relaxation(const PlantStep& step, const StepwiseRow& row, int setting) {
  LpBuilder& lp = step.lp;
  const int on = plant_on_off(step, row.j);
  if (setting == kRelaxByOnOff) {
    if (on >= 0) {
      lp.add_element(row.row, on, -step.big);
      lp.add_to_rhs(row.row, -step.big);
    } else if (level_result(step, row.j) < turn_off_limit(step, row.j)) {
      lp.add_to_rhs(row.row, -step.big);
    }
    return;
  }
  if (setting != kRelaxByHelp) return;
  const int help = lp.find_or_add(lp_col::kRampingStepHelp, row.j, step.s, step.p);
  lp.set_column(help, 0.0, 1.0, 0.0);
  lp.set_binary(help);
  add_once(lp, row.row, help, step.big);
  if (on >= 0) {
    const int either = lp.find_or_add(lp_row::kPlantRampingStepHelp1, row.j, step.s, step.p);
    lp.set_sense(either, 'L');
    lp.set_rhs(either, 1.0);
    add_once(lp, either, on, 1.0);
    add_once(lp, either, help, 1.0);
  }
  // The help column may only be used by a plant that was at its lowest
  // level before the step.
  const int lowest = lp.find_or_add(lp_row::kPlantRampingStepSumArea261, row.j, step.s, step.p);
  lp.set_sense(lowest, 'L');
  add_once(lp, lowest, help, 1.0);
  const int area = lp.find(lp_col::kRampingStepArea, row.j - 1, step.s, step.p, 0);
  if (area >= 0) {
    add_once(lp, lowest, area, -1.0);
    lp.set_rhs(lowest, 0.0);
  } else {
    lp.set_rhs(lowest, point_of(step.curve, level_result(step, row.j - 1)) == 0 ? 1.0 : 0.0);
  }
}

}  // namespace

bool stepwise_step_applies(tarq_sys* sys, const tarq_plant& plant, int j, int s, char sense) {
  if (j < 1 || TARQ_plant_ramp_step_method(sys, j, s, plant.plant_number) == 0) return false;
  const int state = TARQ_plant_state(plant, j, s, false);
  const int before = TARQ_plant_state(plant, j - 1, s, false);
  if (state == kPlantUnavailable) return sense != 'L' && before != kPlantUnavailable && before != kPlantScheduled;
  if (state == kPlantScheduled) return before != kPlantScheduled;
  return !(before == kPlantUnavailable && sense == 'G');
}

void stepwise_terms(tarq_sys* sys, LpBuilder& lp, const tarq_plant& plant, const StepwiseRow& row) {
  const XY* curve = row.item->value.curve.get();
  if (curve == nullptr || curve->point_count() == 0) return;
  const bool production = by_production(*curve);
  const PlantStep step{sys, lp, plant, *curve, plant.plant_number, row.s, production,
                       big_value(sys, plant, production, row.s)};
  const int method = TARQ_plant_ramp_step_method(sys, row.j, row.s, step.p);
  if (method == kAreaMethod) {
    area_rows(step, row.j, row.j);
    if (row.j == 1) area_rows(step, 0, row.j);
  }
  if (method == kAreaMethod || method == kKnownStepMethod) area_terms(step, row, method);
  if (method == kLineMethod && row.line_allowed) line_terms(step, row);
  if (row.j < 1) return;
  const char sense = row.item->sense;
  if (sense == 'L' && TARQ_plant_relax_ramping_steps_on_startup(sys, row.j, row.s, step.p) == 1 &&
      !schedule_flag(plant, row.j, row.s)) {
    startup_relaxation(step, row);
  }
  if (sense == 'G') shutdown_relaxation(step, row, TARQ_plant_relax_ramping_steps_on_shutdown(sys, row.j, row.s, step.p));
}

double stepwise_limit(tarq_sys* sys, const tarq_plant& plant, const XY& curve, int j, int s, double previous) {
  if (curve.point_count() == 0) return kValueNotGiven;
  const double h = step_hours(sys, j);
  const int method = TARQ_plant_ramp_step_method(sys, j, s, plant.plant_number);
  if (method == kLineMethod) {
    double a = 0.0;
    double b = 0.0;
    return line_of(curve, a, b) ? (a * previous + b) * h : kValueNotGiven;
  }
  if (method == kAreaMethod || method == kKnownStepMethod) {
    return curve.y()[static_cast<std::size_t>(point_of(curve, previous))] * h;
  }
  return kValueNotGiven;
}

}  // namespace multi_object
