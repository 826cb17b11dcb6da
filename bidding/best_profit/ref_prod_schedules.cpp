/*
 * Rewrites the generators' production schedules and flags for the best-profit curves, and tells
 * whether a production is fixed. The reference-production functions work in two passes: the first
 * records what each generator was given and creates the series to be written, the second goes
 * through a scenario's steps and either holds the generator or copies the reference value in. The
 * record is needed because the second pass overwrites the series it was derived from.
 */
#include "bidding/best_profit/ref_prod_schedules.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_resampling.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"

namespace {

// A period long enough for one value to cover every step.
constexpr int kWholeHorizonPeriod = 876000000;
constexpr int kNoPeriod = 0;

int step_count(const tarq_sys* system) { return system->time_resolution ? system->time_resolution->step_count : 0; }

// The series' value at step t, its last value holding beyond its points so
// that a short series is never read past its end.
double value_at(const TimeSeries& series, int t, int s) {
  // With 3 points, step 5 reads the point at index 2. An empty series would give index -1, so
  // callers test readable() first.
  return series.get_value(std::min(t, series.point_count() - 1), s);
}
void set_at(TimeSeries& series, int t, int s, double x) {
  if (t < series.point_count()) series.set_value(t, s, x);
}
bool readable(const TimeSeries* series) { return series != nullptr && series->point_count() > 0; }

// A schedule counts at t when it is given and its flags are absent or on.
bool active(const TimeSeries* schedule, const TimeSeries* flags, int t, int s) {
  if (!readable(schedule)) return false;
  return !readable(flags) || value_at(*flags, t, s) != 0.0;
}

void make_constant(std::unique_ptr<TimeSeries>& slot, tarq_sys* system, int period, double value) {
  TARQ_make_constant_series(slot, system, period, value);
}

// Every generator in plant-table order, then the plant's generator order.
template <typename Visit>
void for_each_generator(tarq_sys* system, Visit visit) {
  for (tarq_plant& plant : plants_of(system)) {
    for (tarq_generator* generator : plant.generators) visit(*generator);
  }
}

// What was decided about one generator before its schedules were touched.
struct ScheduleHold {
  tarq_generator* generator;
  bool keep;                    // a schedule of its own may hold it
  bool production_given;        // a production schedule was given
  std::unique_ptr<TimeSeries> given_flags;  // the flags that production schedule came with
};

// Steps that run once per generator: the deviation flag reset to 1 and the
// schedules and flags that the steps below write made present.
ScheduleHold prepare_generator(tarq_sys* system, tarq_generator& g) {
  ScheduleHold hold{&g, false, g.production_schedule != nullptr, nullptr};
  // A copy, since apply_to_scenario writes into the generator's own flag series.
  if (g.production_schedule_flag) hold.given_flags = std::make_unique<TimeSeries>(*g.production_schedule_flag);
  make_constant(g.schedule_deviation_flag, system, kWholeHorizonPeriod, 1.0);
  if (hold.production_given) {
    hold.keep = true;
  } else {
    make_constant(g.production_schedule, system, kNoPeriod, 0.0);
    hold.keep = g.discharge_schedule != nullptr;
    // The zero schedule just made is switched off when a discharge schedule exists, so that it
    // does not compete with it. With neither given it is switched on, and the generator counts as
    // producing 0 until a reference value replaces it.
    make_constant(g.production_schedule_flag, system, kWholeHorizonPeriod, hold.keep ? 0.0 : 1.0);
  }
  if (!g.production_schedule_flag) make_constant(g.production_schedule_flag, system, kWholeHorizonPeriod, 1.0);
  if (g.discharge_schedule && !g.discharge_schedule_flag) {
    make_constant(g.discharge_schedule_flag, system, kWholeHorizonPeriod, 1.0);
  }
  return hold;
}

std::vector<ScheduleHold> prepare_holds(tarq_sys* system) {
  std::vector<ScheduleHold> holds;
  for_each_generator(system, [&](tarq_generator& g) { holds.push_back(prepare_generator(system, g)); });
  return holds;
}

bool held_at(const ScheduleHold& hold, int t, int s) {
  const tarq_generator& g = *hold.generator;
  // An active discharge schedule settles it, as hold.keep is true whenever one exists. Otherwise a
  // production schedule must have been given, and its copied flags decide, absent flags counting
  // as on.
  if (active(g.discharge_schedule.get(), g.discharge_schedule_flag.get(), t, s)) return hold.keep;
  return hold.keep && hold.production_given && (!readable(hold.given_flags.get()) ||
                                                value_at(*hold.given_flags, t, s) != 0.0);
}

void apply_to_scenario(tarq_sys* system, const std::vector<ScheduleHold>& holds, int s) {
  const int n = step_count(system);
  for (const ScheduleHold& hold : holds) {
    tarq_generator& g = *hold.generator;
    for (int t = 0; t < n; ++t) {
      if (held_at(hold, t, s)) {
        // Only the deviation flag changes: a held generator keeps its own schedules and their
        // flags at this step.
        set_at(*g.schedule_deviation_flag, t, s, 0.0);
      } else if (readable(g.ref_production.get())) {
        // A given 40 becomes schedule 40 with flag 1; a value not given becomes 0 with flag 0, so
        // the production schedule does not count at that step.
        const double r = value_at(*g.ref_production, t, s);
        set_at(*g.production_schedule, t, s, is_given(r) ? r : 0.0);
        set_at(*g.production_schedule_flag, t, s, is_given(r) ? 1.0 : 0.0);
      }
    }
  }
}

}  // namespace

// Prepares anew on each call, so a second call finds the schedule the first one made and treats it
// as given.
void bp_apply_prod_from_ref_prod(tarq_sys* system, int s) { apply_to_scenario(system, prepare_holds(system), s); }

void bp_apply_prod_from_ref_prod_all(tarq_sys* system) {
  const std::vector<ScheduleHold> holds = prepare_holds(system);
  for (int s = 0; s < static_cast<int>(system->scenarios.size()); ++s) apply_to_scenario(system, holds, s);
}

void bp_fill_unscheduled_production(tarq_sys* system, int s) {
  const int n = step_count(system);
  for_each_generator(system, [&](tarq_generator& g) {
    if (!readable(g.production_schedule.get())) return;
    for (int t = 0; t < n; ++t) {
      if (active(g.discharge_schedule.get(), g.discharge_schedule_flag.get(), t, s)) continue;
      // A missing flag series reads as 0 here, so the schedule is filled, whereas active() reads
      // missing flags as on. The flag itself is left unchanged.
      const double flag = readable(g.production_schedule_flag.get()) ? value_at(*g.production_schedule_flag, t, s) : 0.0;
      if (flag != 0.0) continue;
      const double r = readable(g.ref_production.get()) ? value_at(*g.ref_production, t, s) : 0.0;
      set_at(*g.production_schedule, t, s, is_given(r) ? r : 0.0);
    }
  });
}

void bp_schedule_from_result_production(tarq_sys* system, int s) {
  const int n = step_count(system);
  for_each_generator(system, [&](tarq_generator& g) {
    if (!g.schedule_deviation_flag) make_constant(g.schedule_deviation_flag, system, kWholeHorizonPeriod, 1.0);
    if (!g.production_schedule) {
      make_constant(g.production_schedule, system, kNoPeriod, 0.0);
      g.production_schedule->y_unit = unit::MW;
    }
    if (g.discharge_schedule_flag) make_constant(g.discharge_schedule_flag, system, kWholeHorizonPeriod, 0.0);
    // Without an optimised production the schedule keeps its values, which are 0 if it was made
    // just above.
    if (!readable(g.production.get())) return;
    for (int t = 0; t < n; ++t) set_at(*g.production_schedule, t, s, value_at(*g.production, t, s));
  });
}

// The production schedule is asked first, so it wins when both are active. Under a discharge
// schedule alone the production comes from the results, and without them it is fixed at 0.
FixedProduction bp_unit_fixed_production(const tarq_generator& g, int t, int s) {
  if (active(g.production_schedule.get(), g.production_schedule_flag.get(), t, s)) {
    return {true, value_at(*g.production_schedule, t, s)};
  }
  if (active(g.discharge_schedule.get(), g.discharge_schedule_flag.get(), t, s)) {
    return {true, readable(g.production.get()) ? value_at(*g.production, t, s) : 0.0};
  }
  return {};
}
