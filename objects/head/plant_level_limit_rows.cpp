/*
 * Caps the summed discharge of a plant's generators in the LP by a curve read at the water level
 * on one side of the plant. Both entry points hand a constant descriptor to one shared routine,
 * which reads the level, looks up the cap, raises it to the scheduled discharge and adds the row
 * with its penalty column. Schedules are converted at the plant's stored gross head, so that
 * series has to be filled before the rows are built; without a value the head is taken as 0.
 */
#include "objects/head/plant_level_limit_rows.h"

#include <algorithm>
#include <memory>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/unit_production.h"
#include "objects/head/plant_head.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/plant/plant_costs.h"
#include "objects/plant/plant_unit_terms.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

using LevelAt = double (*)(tarq_sys&, const ObjectRecord*, int, int);

// One of the two limits: its curve, where the level is read, the row and
// the penalty column's direction.
struct LevelLimit {
  // A pointer to the plant's member, so one routine can serve both limits while the plant keeps
  // ownership of the curve.
  std::unique_ptr<XY> tarq_plant::*curve;
  LevelAt level;
  LpRowKind<3> row;
  // Last index of the penalty column. It keeps the upper and lower limits' penalties apart at the
  // same step and plant.
  int direction;
};

double intake_level(tarq_sys& system, const ObjectRecord* record, int t, int s) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(record->object);
  const ObjectRecord* intake = record->n_inputs > 0 ? record->inputs[0] : nullptr;
  return TARQ_plant_intake_level(&system, plant, intake, t, s, plant.outlet_line);
}

double outlet_level(tarq_sys& system, const ObjectRecord* record, int t, int s) {
  return TARQ_plant_outlet_level(&system, record, t, s);
}

constexpr LevelLimit kAboveLimit{&tarq_plant::max_q_limit_rsv_up, intake_level,
                                 lp_row::kPlantMaximumDischargeLimitRsvUp, kLpUp};
constexpr LevelLimit kBelowLimit{&tarq_plant::max_q_limit_rsv_down, outlet_level,
                                 lp_row::kPlantMaximumDischargeLimitRsvDown, kLpDown};

// A production schedule converts at the head; a Pelton generator without
// turbine curves of its own (full description) borrows the needle
// combination that meets its schedule for the conversion.
double production_schedule_discharge(tarq_sys& system, tarq_generator& generator, int t, int s, double head,
                                     double production) {
  // Declared outside the `if` so that the loan is still in place when the production is converted
  // in the return statement.
  LentNeedleCombs lent;
  int combinations = 1;
  if (TARQ_is_full_mode(&system) && TARQ_generator_needle_comb_count(generator, &combinations)) {
    lent.lend(generator, TARQ_generator_scheduled_needle_comb(&system, generator, t, s, true, head));
  }
  return TARQ_generator_discharge_from_production(&generator, &system, false, false, head, production, 0.0);
}

// Generators without a schedule add nothing. A discharge schedule of 30 and a production schedule
// that converts to 12 give 42.
double scheduled_discharge(tarq_sys& system, const tarq_plant& plant, int t, int s, double head) {
  double sum = 0.0;
  for (tarq_generator* generator : plant.generators) {
    int kind = kScheduleNone;
    double value = 0.0;
    TARQ_generator_schedule(&system, *generator, t, s, &kind, &value, head);
    if (kind == kScheduleDischarge) sum += value;
    if (kind == kScheduleProduction) sum += production_schedule_discharge(system, *generator, t, s, head, value);
  }
  return sum;
}

void level_limit_row(tarq_sys& system, const ObjectRecord* record, const LevelLimit& kind, int t, int s, int p) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(record->object);
  const XY* curve = (plant.*kind.curve).get();
  // Leaves before anything is added, so a plant without the curve gets neither row nor penalty
  // column.
  if (curve == nullptr || curve->empty()) return;
  // If the curve allows 25 and the schedules need 42, the limit becomes 42; if they need only 10,
  // it stays 25.
  const double by_level = curve->y_at(false, kind.level(system, record, t, s));
  const double head = lp_value_or(plant.gross_head.get(), t, s, 0.0);
  // The level limit never forces scheduled generators below their schedules.
  const double limit = std::max(scheduled_discharge(system, plant, t, s, head), by_level);
  LpBuilder lp(system);
  const int row = lp.add(kind.row, t, s, p);
  lp.set_sense(row, 'L');
  lp.set_rhs(row, limit);
  plant_unit_terms(lp, row, lp_col::kGeneratorSumDischarge, t, s, p, 1.0);
  // Only the penalty column may already exist and be reused; the row is added anew on each call.
  const int penalty = lp.find_or_add(lp_col::kPlantQReservoirLimitPenalty, t, s, p, kind.direction);
  lp.set_column(penalty, TARQ_plant_max_q_penalty_cost(plant, &system, t, s), kLpInfinity, 0.0);
  // The penalty is a volume but the row is in flow, so the coefficient is the flow that one unit
  // of volume makes over the step. In a step of one hour 1 Mm3 is about 277.8 m3/s, so exceeding
  // the limit by 10 m3/s takes 0.036 Mm3 of penalty.
  lp.add_element(row, penalty, -lp.volume_to_flow(t, 1.0));
}

}  // namespace

void plant_rsv_up_discharge_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p) {
  level_limit_row(system, plant_record, kAboveLimit, t, s, p);
}

void plant_rsv_down_discharge_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p) {
  level_limit_row(system, plant_record, kBelowLimit, t, s, p);
}
