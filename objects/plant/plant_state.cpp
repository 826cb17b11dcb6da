// The operating state and the schedules of a plant.
#include "objects/plant/plant_state.h"

#include <algorithm>
#include <cmath>

#include "core/object_record.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/generator_state.h"
#include "objects/junction/junction_gate_routing.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Tolerance below which a schedule or limit counts as zero, and within which a maintenance flag
// counts as 1.
constexpr double kZero = 1e-6;

// True for a plant without generators, since std::all_of holds over an empty list; a caller that
// needs at least one generator checks for that itself.
bool all_generators_in(const tarq_plant& plant, int state, int t, int s, bool ignore_schedules) {
  return std::all_of(plant.generators.begin(), plant.generators.end(), [&](const tarq_generator* g) {
    return TARQ_generator_state(*g, t, s, ignore_schedules) == state;
  });
}

bool all_pumps_in(const tarq_plant& plant, int state, int t, int s, bool ignore_schedules) {
  return std::all_of(plant.pumps.begin(), plant.pumps.end(),
                     [&](const tarq_pump* p) { return TARQ_pump_state(*p, t, s, ignore_schedules) == state; });
}

double flagged(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flag, int t, int s) {
  return TARQ_flagged_series_value(series.get(), flag.get(), t, s);
}

// Rules 6 to 8: the plant's own schedules. -1 when none decides.
int schedule_rules(const tarq_plant& plant, int t, int s) {
  const bool has_pumps = !plant.pumps.empty();
  const bool has_generators = !plant.generators.empty();
  const double h = flagged(plant.production_schedule, plant.production_schedule_flag, t, s);
  const double l = flagged(plant.discharge_schedule, plant.discharge_schedule_flag, t, s);
  const double m = flagged(plant.consumption_schedule, plant.consumption_schedule_flag, t, s);
  const double o = flagged(plant.upflow_schedule, plant.upflow_schedule_flag, t, s);
  // Either schedule at zero stops generation, even if the other is positive: production 0 with
  // discharge 50 still gives true.
  const bool generating_zero = h < kZero || l < kZero;
  const bool pumping_zero = m < kZero || o < kZero;
  // A zero on one side settles the state only if the plant lacks the other side, which could
  // otherwise still run.
  if (generating_zero && !has_pumps) return kPlantUnavailable;
  if (pumping_zero && !has_generators) return kPlantUnavailable;
  if (generating_zero && pumping_zero) return kPlantUnavailable;
  const bool generating_given = is_given(h) || is_given(l);
  if (generating_given && !has_pumps) return kPlantScheduled;
  // With units on both sides, both need a schedule. Production 0 and consumption 20 end here as
  // scheduled, while production 40 alone falls through to -1 and leaves the unit schedules to
  // decide.
  if ((is_given(m) || is_given(o)) && (!has_generators || generating_given)) return kPlantScheduled;
  return -1;
}

// A plant behind a junction gate that lets no water through at the step
// has no water to turn into power (nor a reservoir to pump into): it stands
// still, as under maintenance. While the program is built, a gate that
// opens a tunnel has the plant linked to what that tunnel leads to, so only
// a gate that lets nothing through is still the plant's intake.
bool cut_off_by_junction_gate(const tarq_plant& plant, int t, int s) {
  const ObjectRecord* record = plant.record;
  const ObjectRecord* intake = record != nullptr && record->n_inputs > 0 ? record->inputs[0] : nullptr;
  // Only the first input is looked at; a plant without a record or inputs, or with another kind of
  // intake, is not cut off.
  return intake != nullptr && intake->kind == HKW_JUNCTION_GATE && !junction_gate_lets_water_through(intake, t, s);
}

}  // namespace

int TARQ_plant_state(const tarq_plant& plant, int t, int s, bool ignore_schedules) {
  // Steps before the horizon return before any series or unit is asked about a negative step.
  if (t < 0) return kPlantScheduled;
  // An absent kind of unit passes its test, so a plant with generators only is judged by them
  // alone, and one with no units at all is unavailable.
  if (all_generators_in(plant, kUnitOff, t, s, ignore_schedules) && all_pumps_in(plant, kUnitOff, t, s, ignore_schedules)) {
    return kPlantUnavailable;
  }
  for (const auto* flag : {&plant.maintenance_flag, &plant.head_maintenance}) {
    if (*flag != nullptr && std::fabs((*flag)->get_value(t, s) - 1.0) < kZero) return kPlantUnavailable;
  }
  if (cut_off_by_junction_gate(plant, t, s)) return kPlantUnavailable;
  // What follows depends on schedules or on the flagged maximum limits, so ignoring schedules
  // skips those limits too.
  if (ignore_schedules) return kPlantFree;
  // A maximum of zero rules out generation only; a plant with pumps could still pump, so the rule
  // is not applied to it.
  if (plant.pumps.empty() && (flagged(plant.max_p_constr, plant.max_p_constr_flag, t, s) < kZero ||
                              flagged(plant.max_q_constr, plant.max_q_constr_flag, t, s) < kZero)) {
    return kPlantUnavailable;
  }
  const int scheduled = schedule_rules(plant, t, s);
  if (scheduled >= 0) return scheduled;
  // The emptiness checks stop a missing kind of unit from counting as scheduled: a plant with
  // generators only, all scheduled, gives 4 here and not 3.
  const bool pumps_scheduled = !plant.pumps.empty() && all_pumps_in(plant, kUnitScheduled, t, s, false);
  if (!plant.generators.empty() && all_generators_in(plant, kUnitScheduled, t, s, false)) {
    return pumps_scheduled ? kPlantScheduled : kPlantGeneratorsScheduled;
  }
  return pumps_scheduled ? kPlantPumpsScheduled : kPlantFree;
}

void TARQ_plant_schedule(const tarq_plant& plant, int t, int s, int* kind, double* value) {
  // Production is asked first: with both schedules flagged on, the discharge schedule is not
  // reported.
  if (TARQ_series_given_and_flag_on(plant.production_schedule.get(), plant.production_schedule_flag.get(), t, s)) {
    *kind = kScheduleProduction;
    *value = plant.production_schedule->get_value(t, s);
  } else if (TARQ_series_given_and_flag_on(plant.discharge_schedule.get(), plant.discharge_schedule_flag.get(), t, s)) {
    *kind = kScheduleDischarge;
    *value = plant.discharge_schedule->get_value(t, s);
  } else {
    *kind = kScheduleNone;
    *value = kValueNotGiven;
  }
}

namespace {

double plant_gross_head_value(const tarq_plant& plant, int t, int s) {
  return get_series_value_raw(plant.gross_head.get(), t, s);
}

bool generator_has_schedule(tarq_sys* sys, tarq_generator& generator, int t, int s, double head) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(sys, generator, t, s, &kind, &value, head);
  return kind != kScheduleNone;
}

}  // namespace

int TARQ_plant_generators_scheduled(tarq_sys* sys, ObjectRecord* plant_record, int t, int s) {
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  const int state = t < 0 ? kPlantScheduled : TARQ_plant_state(plant, t, s, false);
  const double head = plant_gross_head_value(plant, t, s);
  for (tarq_generator* generator : plant.generators) {
    // An unavailable plant does not return 0, whatever its generators' schedules; a plant without
    // generators skips the loop and gives 1 as well.
    if (!generator_has_schedule(sys, *generator, t, s, head) && state != kPlantUnavailable) return 0;
  }
  return 1;
}

// Unlike TARQ_plant_generators_scheduled, this does not ask for the plant's state, so an
// unscheduled unit gives 0 even during maintenance. A plant with no units gives 1.
int TARQ_plant_units_scheduled(tarq_sys* sys, tarq_plant& plant, int t, int s) {
  const double head = plant_gross_head_value(plant, t, s);
  for (tarq_generator* generator : plant.generators) {
    if (!generator_has_schedule(sys, *generator, t, s, head)) return 0;
  }
  for (const tarq_pump* pump : plant.pumps) {
    int kind = 0;
    TARQ_pump_schedule(*pump, t, s, &kind, nullptr);
    if (kind == 0) return 0;
  }
  return 1;
}
