/*
 * Screens plants and gates for input that would have to be repaired before a run can use it. Each
 * entry point takes an ObjectRecord, and the ones that look at input reach its plant or gate and
 * hand the values to small predicates that only read. The first hit goes to
 * TARQ_refuse_unrepaired_input with the check's name and the object's kind and name, which ends
 * the check by an exception. Otherwise the check ends with status 0.
 */
#include "testing/plant_limit_checks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/object_record.h"
#include "core/series_values.h"
#include "core/tarq_sys.h"
#include "core/time_series.h"
#include "core/xy.h"
#include "objects/production/generator.h"
#include "objects/production/plant.h"
#include "objects/waterways/gate.h"
#include "testing/check_sequence.h"

namespace {

// Absolute tolerance, used around both 1 and 0: a sum of 1.000005 passes, 1.00002 does not.
constexpr double kShapeWeightTolerance = 1e-5;
constexpr double kLeastConstraintGap = 0.01;

// Any kind other than gate is taken as a plant, here and in the casts below, so callers must pass
// only plant or gate records.
const char* kind_word(const ObjectRecord* record) { return record->kind == HKW_GATE ? "Gate" : "Plant"; }

// Overwrites the counters instead of adding to them, so a caller that keeps totals must pass fresh
// counters and add them up itself.
int zero(int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}

// Negative weights are set to 0 and weights that sum neither to 1 nor to 0
// are rescaled by the check.
bool shape_weights_need_repair(const XY& shape) {
  const std::vector<double>& weights = shape.y();
  // Tested before the sum because a negative weight can hide in it: -0.5 and 1.5 add up to 1.
  if (std::any_of(weights.begin(), weights.end(), [](double w) { return w < 0.0; })) return true;
  const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
  // Weights 0.5 and 0.3 give 0.8, away from both 1 and 0, and need repair. An empty curve or one
  // of zeros sums to 0 and passes.
  return std::fabs(sum - 1.0) > kShapeWeightTolerance && std::fabs(sum) > kShapeWeightTolerance;
}

// The object keeps ownership of the curve; the result is null when it has none.
const XY* shape_discharge_of(const ObjectRecord* record) {
  if (record->kind == HKW_GATE) return static_cast<const tarq_gate*>(record->object)->shape_discharge.get();
  return static_cast<const tarq_plant*>(record->object)->shape_discharge.get();
}

// Goes over the series' own points, not the time axis. A missing series has no negative point, and
// a value of 0 passes.
bool has_negative_point(const TimeSeries* series, int s) {
  if (series == nullptr) return false;
  for (int i = 0; i < series->point_count(); ++i) {
    if (series->get_value(i, s) < 0.0) return true;
  }
  return false;
}

// The steps at which both series can be read.
int readable_steps(const tarq_sys* system, const TimeSeries& a, const TimeSeries& b) {
  // Without a time axis there are no steps, so nothing is compared. With 24 steps and series of 24
  // and 10 points, the first 10 steps are read.
  const int steps = system->time_resolution ? system->time_resolution->step_count : 0;
  return std::min({steps, a.point_count(), b.point_count()});
}

// Active production constraints of one generator lying less than 0.01 apart
// with a positive maximum are pushed apart by the check.
bool constraints_need_push(const tarq_sys* system, const tarq_generator& generator, int s) {
  if (!generator.min_p_constr || !generator.max_p_constr) return false;
  const int steps = readable_steps(system, *generator.min_p_constr, *generator.max_p_constr);
  for (int t = 0; t < steps; ++t) {
    // A step counts only when both limits are given and switched on; one active limit alone has no
    // gap to measure.
    if (!TARQ_series_given_and_flag_on(generator.min_p_constr.get(), generator.min_p_constr_flag.get(), t, s) ||
        !TARQ_series_given_and_flag_on(generator.max_p_constr.get(), generator.max_p_constr_flag.get(), t, s)) {
      continue;
    }
    const double low = generator.min_p_constr->get_value(t, s);
    const double high = generator.max_p_constr->get_value(t, s);
    // Limits of 49.995 and 50 lie 0.005 apart and are caught, also when the minimum is the higher
    // one. A minimum of 50 over a maximum of 40 is not caught here, nor are two limits of 0.
    if (std::fabs(high - low) < kLeastConstraintGap && high > 0.0) return true;
  }
  return false;
}

}  // namespace

int TARQ_check_plant_consumption_limits(tarq_sys* /*system*/, ObjectRecord* /*plant*/, int& /*errors*/,
                                        int& /*warnings*/) {
  return 0;
}

int TARQ_check_penstocks(tarq_sys* /*system*/, ObjectRecord* /*plant*/, int& errors, int& warnings) {
  return zero(errors, warnings);
}

int TARQ_check_plant_schedule_conflicts(tarq_sys* /*system*/, ObjectRecord* /*plant*/, int /*s*/, int& errors,
                                        int& warnings) {
  return zero(errors, warnings);
}

int TARQ_check_plant_min_max_constraints(tarq_sys* /*system*/, ObjectRecord* /*plant*/, int /*s*/, int& errors,
                                         int& warnings) {
  return zero(errors, warnings);
}

int TARQ_check_constraints_against_schedule(tarq_sys* /*system*/, ObjectRecord* /*record*/, int /*s*/, int& errors,
                                            int& warnings) {
  return zero(errors, warnings);
}

int TARQ_check_shape_discharge(tarq_sys* /*system*/, ObjectRecord* record, int& errors, int& warnings) {
  const XY* shape = shape_discharge_of(record);
  if (shape != nullptr && shape_weights_need_repair(*shape)) {
    TARQ_refuse_unrepaired_input("TARQ_check_shape_discharge", kind_word(record), record->name,
                                 "shape-discharge weights that are negative or do not sum to one");
  }
  return zero(errors, warnings);
}

int TARQ_check_plant_unit_limits(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings) {
  // The cast has no kind test, so the record must be a plant's. The message names the generator,
  // not the plant.
  for (const tarq_generator* generator : static_cast<const tarq_plant*>(plant->object)->generators) {
    if (constraints_need_push(system, *generator, s)) {
      TARQ_refuse_unrepaired_input("TARQ_check_plant_unit_limits", "generator", generator->name,
                                   "production constraints less than 0.01 apart");
    }
  }
  return zero(errors, warnings);
}

int TARQ_check_penalty_costs(tarq_sys* /*system*/, ObjectRecord* record, int s, int& errors, int& warnings) {
  // Entries may be null for costs that were not given; has_negative_point passes over them.
  std::vector<const TimeSeries*> costs;
  if (record->kind == HKW_GATE) {
    const auto* gate = static_cast<const tarq_gate*>(record->object);
    costs = {gate->max_q_penalty_cost.get(), gate->min_q_penalty_cost.get()};
  } else {
    const auto* plant = static_cast<const tarq_plant*>(record->object);
    costs = {plant->max_p_penalty_cost.get(), plant->min_p_penalty_cost.get(), plant->max_q_penalty_cost.get(),
             plant->min_q_penalty_cost.get()};
  }
  if (std::any_of(costs.begin(), costs.end(), [s](const TimeSeries* cost) { return has_negative_point(cost, s); })) {
    TARQ_refuse_unrepaired_input("TARQ_check_penalty_costs", kind_word(record), record->name,
                                 "a negative penalty cost");
  }
  return zero(errors, warnings);
}

int TARQ_check_gate_connections(tarq_sys* /*system*/, ObjectRecord* /*gate*/, int& errors, int& warnings) {
  return zero(errors, warnings);
}

int TARQ_check_gate_function_order(tarq_sys* /*system*/, ObjectRecord* /*gate*/, int& errors, int& warnings) {
  return zero(errors, warnings);
}
