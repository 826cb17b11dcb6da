// A plant's production and discharge constraints against what its
// generators together can give at each step (their schedules, commitment
// and limits at the plant's gross head), and each generator's own production
// constraints: crossed ones are reported, and a pair lying less than 0.01
// apart is pushed apart by 0.01 on each side in the model, so that the run
// keeps a feasible range between them.
#include <cmath>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/head/plant_head.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/plant/plant_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "testing/production/plant_limit_checks.h"
#include "testing/production/unit_curves.h"
#include "testing/system/constraint_checks.h"

namespace {

constexpr double kLeastJunctionGateHead = 0.001;
constexpr double kLeastConstraintGap = 0.01;
constexpr int kCommitted = 2;

struct UnitSums {
  double p_min = 0.0;
  double p_max = 0.0;
  double q_min = 0.0;
  double q_max = 0.0;
  void add(double p_low, double p_high, double q_low, double q_high) {
    p_min += p_low;
    p_max += p_high;
    q_min += q_low;
    q_max += q_high;
  }
};

void add_generator(tarq_sys* system, tarq_generator& generator, int t, int s, double head, UnitSums& sums) {
  LentNeedleCombs lent;
  if (generator.type == kPeltonGeneratorType) {
    // A schedule outside every needle combination is reported (1233,
    // naming the unit, the step and the schedule) and summed at the
    // nearest combination: the generator has no curves of its own.
    const int needle = TARQ_generator_scheduled_needle_comb(system, generator, t, s, true, head);
    if (needle >= 0 && needle < generator.num_needle_comb) lent.lend(generator, needle);
  }
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(system, generator, t, s, &kind, &value, head);
  if (kind == kScheduleProduction) {
    const double q = TARQ_generator_discharge_from_production(&generator, system, false, false, head, value, 0.0);
    sums.add(value, value, q, q);
  } else if (kind == kScheduleDischarge) {
    const double p = TARQ_generator_production_from_discharge(&generator, system, head, value);
    sums.add(p, p, value, value);
  } else if (TARQ_generator_state(generator, t, s, false) == kCommitted) {
    sums.add(TARQ_generator_min_production_at_head(&generator, system, t, s, true, head),
             TARQ_generator_max_production_at_head(&generator, system, t, s, true, head),
             TARQ_generator_min_discharge_at_head(&generator, system, t, s, true, head),
             TARQ_generator_max_discharge_at_head(&generator, system, t, s, true, head));
  } else {
    sums.add(0.0, TARQ_generator_max_production_at_head(&generator, system, t, s, true, head), 0.0,
             TARQ_generator_max_discharge_at_head(&generator, system, t, s, true, head));
  }
}

// The generator's own production constraints at step t.
void check_generator_pair(CheckFindings& findings, tarq_generator& generator, int t, int s) {
  const FlaggedInput min{generator.min_p_constr.get(), generator.min_p_constr_flag.get()};
  const FlaggedInput max{generator.max_p_constr.get(), generator.max_p_constr_flag.get()};
  if (!min.on(t, s) || !max.on(t, s)) return;
  const double low = min.at(t, s);
  const double high = max.at(t, s);
  TARQ_report_crossed_constraints(findings, "Plant", generator.name.c_str(), t, low, high);
  if (!(std::fabs(high - low) < kLeastConstraintGap && high > 0.0)) return;
  if (low > kLeastConstraintGap) generator.min_p_constr->set_value(t, s, low - kLeastConstraintGap);
  generator.max_p_constr->set_value(t, s, high + kLeastConstraintGap);
}

// The plant's constraints, in the order they are tested.
struct PlantConstraint {
  std::unique_ptr<TimeSeries> tarq_plant::*values;
  std::unique_ptr<TimeSeries> tarq_plant::*flag;
  bool minimum;
  bool discharge;
  const char* label;
};
// clang-format off
constexpr PlantConstraint kPlantConstraints[] = {
    {&tarq_plant::min_p_constr, &tarq_plant::min_p_constr_flag, true,  false, "plant->min_p_constr"},
    {&tarq_plant::min_q_constr, &tarq_plant::min_q_constr_flag, true,  true,  "plant->min_q_constr"},
    {&tarq_plant::max_p_constr, &tarq_plant::max_p_constr_flag, false, false, "plant->max_p_constr"},
    {&tarq_plant::max_q_constr, &tarq_plant::max_q_constr_flag, false, true,  "plant->max_q_constr"},
};
// clang-format on

void check_plant_constraints(CheckFindings& findings, const tarq_plant& plant, const UnitSums& sums, int t, int s) {
  for (const PlantConstraint& c : kPlantConstraints) {
    const FlaggedInput constraint{(plant.*c.values).get(), (plant.*c.flag).get()};
    if (!constraint.on(t, s)) continue;
    const double v = constraint.at(t, s);
    const double low = c.discharge ? sums.q_min : sums.p_min;
    const double high = c.discharge ? sums.q_max : sums.p_max;
    if (c.minimum ? !(v > high) : !(v < low)) continue;
    const std::string when = TARQ_check_step_text(findings.system(), t);
    findings.report(c.discharge ? kMessageDischargeBeyondUnits : kMessageProductionBeyondUnits, "Plant",
                    plant.name.c_str(), when.c_str(), low, high, c.label, v);
  }
}

}  // namespace

int TARQ_check_plant_unit_limits(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  auto& plant = *static_cast<tarq_plant*>(record->object);
  CheckFindings findings(system, errors, warnings);
  // Without an intake there is no head to evaluate the units at.
  const ObjectRecord* intake = record->inputs[0];
  if (intake == nullptr) return 0;
  // A tunnel the networks refused (the tunnel checks say why) gives no head.
  const ObjectRecord* outlet = record->outputs[0];
  if ((intake->kind == HKW_TUNNEL && plant.inlet_network.network == nullptr) ||
      (outlet != nullptr && outlet->kind == HKW_TUNNEL && plant.outlet_network.network == nullptr)) {
    return 0;
  }
  const double head = TARQ_plant_gross_head(system, record, 0, s);
  const int steps = TARQ_check_step_count(system);
  if ((intake->kind == HKW_JUNCTION_GATE && head < kLeastJunctionGateHead) || steps < 1) return 0;
  // A generator without turbine curves (reported by the efficiency-curve
  // check) leaves the plant's sums unknown; its own constraints are still
  // checked.
  bool sums_known = true;
  for (const tarq_generator* generator : plant.generators) sums_known = sums_known && TARQ_generator_curves_readable(*generator);
  for (int t = 0; t < steps; ++t) {
    if (TARQ_plant_state(plant, t, s, false) == kPlantUnavailable) continue;
    UnitSums sums;
    for (tarq_generator* generator : plant.generators) {
      if (sums_known) add_generator(system, *generator, t, s, head, sums);
      check_generator_pair(findings, *generator, t, s);
    }
    if (sums_known) check_plant_constraints(findings, plant, sums, t, s);
  }
  return findings.status();
}
