/*
 * Reduces a generator's limits, schedules, reserve obligations and commitment series to one state
 * for a time step, and looks up its start and stop costs. The state checks run in order of
 * priority and the first one that decides returns, so an earlier rule hides the later ones.
 * TARQ_generator_state settles steps before the horizon and maintenance itself, then leaves the
 * rest to TARQ_generator_schedule_state.
 */
#include "objects/generator/generator_state.h"

#include <cmath>
#include <utility>

#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_reserves.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr double kStateTolerance = 1e-6;

}  // namespace

// The constant stands in only for a missing series; once a series exists its value is returned as
// it is.
double TARQ_generator_start_cost(const tarq_generator& generator, int t, int s) {
  return generator.startcost != nullptr ? generator.startcost->get_value(t, s) : generator.startcost_const;
}

double TARQ_generator_stop_cost(const tarq_generator& generator, int t, int s) {
  return generator.stopcost != nullptr ? generator.stopcost->get_value(t, s) : generator.stopcost_const;
}

int TARQ_generator_schedule_state(const tarq_generator& generator, int t, int s, double* value) {
  *value = kValueNotGiven;
  // A limit of 0 switches the unit off.
  for (const auto& [series, flag] : {std::pair{&generator.max_p_constr, &generator.max_p_constr_flag},
                                     std::pair{&generator.max_q_constr, &generator.max_q_constr_flag}}) {
    // A limit that is not given comes back as 1e40 and so never equals 0. A limit of 50 decides
    // nothing here and the scan goes on.
    const double limit = TARQ_flagged_series_value(series->get(), flag->get(), t, s);
    if (limit == 0.0) {
      *value = limit;
      return kUnitOff;
    }
  }
  // A schedule of 0 too; any other given value (the discharge markers
  // included) schedules it.
  for (const auto& [series, flag] :
       {std::pair{&generator.production_schedule, &generator.production_schedule_flag},
        std::pair{&generator.discharge_schedule, &generator.discharge_schedule_flag}}) {
    const double schedule = TARQ_flagged_series_value(series->get(), flag->get(), t, s);
    // Production is read first, so a production schedule of 0 switches the unit off even when a
    // discharge schedule of 20 is given.
    if (!is_given(schedule)) continue;
    *value = schedule;
    return schedule == 0.0 ? kUnitOff : kUnitScheduled;
  }
  // A reserve schedule commits the unit, except RR_UP, which a stopped unit
  // may deliver.
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (k == kRrUp) continue;
    double reserve = 0.0;
    // An obligation of 0, or one up to 1e-6, does not commit the unit; the next type is tried.
    if (TARQ_generator_reserve_schedule(generator, k, t, s, &reserve) && reserve > kStateTolerance) {
      *value = reserve;
      return kUnitCommitted;
    }
  }
  const double committed =
      TARQ_flagged_series_value(generator.committed_work.get(), generator.committed_flag_work.get(), t, s);
  // Nothing has decided, so `value` still holds the 1e40 set at the start.
  if (!is_given(committed)) return kUnitFree;
  *value = committed;
  if (committed == 0.0) return kUnitOff;
  if (committed == 1.0) return kUnitCommitted;
  // The run preparation writes -1 for a needle-combination generator that
  // must run in one of its combinations.
  return generator.type == 8 ? kUnitCommitted : kUnitFree;
}

int TARQ_generator_state(const tarq_generator& generator, int t, int s, bool ignore_schedules) {
  // Tested before any series is read, so a negative step is never used to look one up.
  if (t < 0) return kUnitScheduled;
  // Maintenance outranks every schedule and holds even when schedules are ignored. The flag must
  // lie within 1e-6 of 1, so 0.5 does not count.
  if (generator.maintenance_flag != nullptr &&
      std::fabs(generator.maintenance_flag->get_value(t, s) - 1.0) < kStateTolerance) {
    return kUnitOff;
  }
  if (ignore_schedules) return kUnitFree;
  double value = 0.0;
  return TARQ_generator_schedule_state(generator, t, s, &value);
}
