// Schedules, commitment and state of pumps.
#include "objects/pump/pump_state.h"

#include <cmath>

#include "core/object_record.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/xyn.h"
#include "objects/pump/pump_reserves.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Reduces a pump's limits, schedules, reserve obligations and commitment flags to one state code
// per step. TARQ_pump_state handles the time before the horizon and maintenance, then hands over
// to TARQ_pump_commitment_state, where the first source that decides wins, so the order of the
// tests is the priority order. TARQ_plant_pumps_fixed combines these states with
// TARQ_pump_schedule to tell whether a whole plant leaves no pump open.
constexpr double kStateTolerance = 1e-6;

bool in_maintenance(const tarq_pump& pump, int t, int s) {
  // Only a value within 1e-6 of 1 means maintenance; 0.5 or 2 does not.
  return pump.maintenance_flag != nullptr && std::fabs(pump.maintenance_flag->get_value(t, s) - 1.0) < kStateTolerance;
}

// The state a flagged schedule gives: 1 for 0, 3 for any given value, none
// (-1) when not given.
int schedule_state(double value) {
  // Zero is itself a given value, so it must be tested first: 0 gives 1, 12.5 gives 3 and 1e40
  // gives -1.
  if (value == 0.0) return kUnitOff;
  return is_given(value) ? kUnitScheduled : -1;
}

}  // namespace

bool TARQ_pump_has_single_point_curve(const tarq_pump& pump) {
  // The null and empty tests must precede curve(0), which needs a first curve to exist.
  return pump.turb_eff_curves != nullptr && !pump.turb_eff_curves->empty() &&
         pump.turb_eff_curves->curve(0).point_count() == 1;
}

void TARQ_pump_schedule(const tarq_pump& pump, int t, int s, int* kind, double* value) {
  int k = 0;
  double v = 0.0;
  if (TARQ_series_given_and_flag_on(pump.consumption_schedule.get(), pump.consumption_schedule_flag.get(), t, s)) {
    k = kScheduleConsumption;
    v = pump.consumption_schedule->get_value(t, s);
  } else if (TARQ_series_given_and_flag_on(pump.upflow_schedule.get(), pump.upflow_schedule_flag.get(), t, s)) {
    k = kScheduleUpflow;
    v = pump.upflow_schedule->get_value(t, s);
  }
  if (kind != nullptr) *kind = k;
  if (value != nullptr) *value = v;
}

int TARQ_pump_commitment_state(const tarq_pump& pump, int t, int s) {
  // A flagged limit of zero outranks a schedule: a pump scheduled at 20 with a maximum of 0 is
  // off.
  if (TARQ_flagged_series_value(pump.max_p_constr.get(), pump.max_p_constr_flag.get(), t, s) == 0.0) return kUnitOff;
  if (TARQ_flagged_series_value(pump.max_q_constr.get(), pump.max_q_constr_flag.get(), t, s) == 0.0) return kUnitOff;
  // The pairs hold addresses because the series are owned by the pump. Consumption comes first, so
  // a consumption schedule of 0 returns off without looking at upflow.
  for (const auto& [series, flag] : {std::pair{&pump.consumption_schedule, &pump.consumption_schedule_flag},
                                     std::pair{&pump.upflow_schedule, &pump.upflow_schedule_flag}}) {
    const int state = schedule_state(TARQ_flagged_series_value(series->get(), flag->get(), t, s));
    if (state >= 0) return state;
  }
  // A reserve schedule commits the pump, except RR_DOWN, which a stopped
  // pump may deliver.
  for (int k = 0; k < kRrDown; ++k) {
    double value = 0.0;
    // A reserve schedule of zero asks for nothing and does not commit the pump; the search goes on
    // to the next type.
    if (TARQ_pump_reserve_schedule(pump, k, t, s, &value) && value > kStateTolerance) return kUnitCommitted;
  }
  const double committed = TARQ_flagged_series_value(pump.committed_work.get(), pump.committed_flag_work.get(), t, s);
  if (committed == 0.0) return kUnitOff;
  if (committed == 1.0) return kUnitCommitted;
  return kUnitFree;
}

int TARQ_pump_state(const tarq_pump& pump, int t, int s, bool ignore_schedules) {
  // Tested before any series is read, so no lookup is made at a negative step.
  if (t < 0) return kUnitScheduled;
  // Maintenance holds even when the caller ignores schedules.
  if (in_maintenance(pump, t, s)) return kUnitOff;
  if (ignore_schedules) return kUnitFree;
  return TARQ_pump_commitment_state(pump, t, s);
}

double TARQ_pump_start_cost(const tarq_pump& pump, int t, int s) {
  // An existing series replaces the constant at every step, also where its value is 0.
  return pump.startcost != nullptr ? pump.startcost->get_value(t, s) : pump.startcost_const;
}

double TARQ_pump_stop_cost(const tarq_pump& pump, int t, int s) {
  return pump.stopcost != nullptr ? pump.stopcost->get_value(t, s) : pump.stopcost_const;
}

bool TARQ_plant_pumps_fixed(const ObjectRecord* plant_record, int t, int s) {
  // The cast is unchecked, so the record must be that of a plant.
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  for (const tarq_pump* pump : plant.pumps) {
    int kind = 0;
    TARQ_pump_schedule(*pump, t, s, &kind, nullptr);
    // A scheduled pump counts as fixed whatever its state, so maintenance and commitment are
    // looked at only for kind 0.
    if (kind != 0) continue;
    const int state = t < 0 ? kUnitScheduled : (in_maintenance(*pump, t, s) ? kUnitOff : TARQ_pump_commitment_state(*pump, t, s));
    if (state != kUnitOff) return false;
  }
  // A plant without pumps also ends here and counts as fixed.
  return true;
}
