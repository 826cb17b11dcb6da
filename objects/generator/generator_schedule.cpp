// The schedule of a generator at a time step.
#include "objects/generator/generator_schedule.h"

#include <cmath>

#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr double kPlantScheduleTolerance = 0.001;

// The discharge a marker stands for at head H; any other value as it is.
double discharge_schedule_value(tarq_sys* sys, tarq_generator& generator, int t, int s, double value, double head) {
  if (value == kBestEfficiencyDischargeMarker) {
    return TARQ_generator_best_efficiency_discharge(&generator, sys, t, s, true, head);
  }
  if (value == kMaxDischargeMarker) return TARQ_generator_max_discharge_at_head(&generator, sys, t, s, true, head);
  if (value == kMinDischargeMarker) return TARQ_generator_min_discharge_at_head(&generator, sys, t, s, true, head);
  return value;
}

bool max_limit_given(const tarq_generator& generator, int t, int s) {
  return TARQ_series_given_and_flag_on(generator.max_p_constr.get(), generator.max_p_constr_flag.get(), t, s);
}

// True when every generator of the plant has a flagged "max_p_constr" and
// the plant's flagged production schedule (at least 0.001) equals their sum
// within 0.001: then each generator runs at its own limit.
bool plant_schedule_is_sum_of_limits(const tarq_plant& plant, int t, int s) {
  if (!TARQ_series_given_and_flag_on(plant.production_schedule.get(), plant.production_schedule_flag.get(), t, s)) {
    return false;
  }
  double sum = 0.0;
  for (const tarq_generator* unit : plant.generators) {
    if (!max_limit_given(*unit, t, s)) return false;
    sum += unit->max_p_constr->get_value(t, s);
  }
  const double v = plant.production_schedule->get_value(t, s);
  return v >= kPlantScheduleTolerance && std::fabs(v - sum) <= kPlantScheduleTolerance;
}

}  // namespace

void TARQ_generator_schedule(tarq_sys* sys, tarq_generator& generator, int t, int s, int* kind, double* value,
                             double gross_head) {
  *kind = kScheduleNone;
  *value = 0.0;
  if (TARQ_series_given_and_flag_on(generator.production_schedule.get(), generator.production_schedule_flag.get(), t,
                                    s)) {
    *kind = kScheduleProduction;
    *value = generator.production_schedule->get_value(t, s);
    return;
  }
  if (TARQ_series_given_and_flag_on(generator.discharge_schedule.get(), generator.discharge_schedule_flag.get(), t,
                                    s)) {
    *kind = kScheduleDischarge;
    *value = discharge_schedule_value(sys, generator, t, s, generator.discharge_schedule->get_value(t, s), gross_head);
    return;
  }
  if (generator.plant != nullptr && max_limit_given(generator, t, s) &&
      plant_schedule_is_sum_of_limits(*generator.plant, t, s)) {
    *kind = kScheduleProduction;
    *value = generator.max_p_constr->get_value(t, s);
  }
}
