// What the run prepares in every reservoir before its programs are built.
#include "objects/reservoir/reservoir_preparation.h"

#include <algorithm>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

namespace {

// Two separate passes over the system's reservoirs, both run through for_each_reservoir. One
// rewrites the limit, schedule and slack series in place as volumes and may clear the start volume
// preference; the other makes sure that the storage path is large enough and resets it to the
// start volume.
template <typename Action>
void for_each_reservoir(tarq_sys& system, Action action) {
  for (tarq_reservoir& reservoir : reservoirs_of(&system)) action(reservoir);
}

// A storage path with a point at the start and at the end of every step.
std::unique_ptr<TimeSeries> storage_path(const tarq_sys& system) {
  const TimeResolution& axis = *system.time_resolution;
  // N steps have N + 1 boundaries, so 24 steps give 25 points.
  const int points = axis.step_count + 1;
  auto path = std::make_unique<TimeSeries>(std::max(system.n_scenarios, 1), 0, 0, axis.start_time.c_str(),
                                           axis.time_unit, 0, kInterpolateHoldPrevious, unit::MM3, points, true);
  for (int i = 0; i < points; ++i) path->set_offset(i, step_offset(&system, i));
  return path;
}

}  // namespace

void TARQ_reservoir_prepare_model(tarq_sys& system) {
  // Missing settings count as no wish for the level, so each reservoir then keeps its own
  // preference.
  const bool prefer_level = system.settings != nullptr && system.settings->prefer_start_vol == 0;
  for_each_reservoir(system, [&](tarq_reservoir& reservoir) {
    for (TimeSeries* series : {reservoir.tactical_limit_max.get(), reservoir.tactical_limit_min.get(),
                               reservoir.schedule.get(), reservoir.upper_slack.get(), reservoir.lower_slack.get()}) {
      TARQ_reservoir_series_to_volume(system, reservoir, series);
    }
    // The flag is only cleared here: a setting other than 0 doesn't turn it on.
    if (prefer_level) reservoir.prefer_start_volume = false;
  });
}

void TARQ_reservoir_init_storage_paths(tarq_sys& system) {
  // storage_path dereferences the time axis, so this test has to come first.
  if (system.time_resolution == nullptr) return;
  const int points = system.time_resolution->step_count + 1;
  const int scenarios = std::max(system.n_scenarios, 1);
  for_each_reservoir(system, [&](tarq_reservoir& reservoir) {
    TimeSeries* path = reservoir.storage.get();
    // A path larger than needed is kept with its existing offsets; only its values are reset
    // below.
    if (path == nullptr || path->point_count() < points || path->scenario_count() < scenarios) {
      reservoir.storage = storage_path(system);
      path = reservoir.storage.get();
    }
    const double start = reservoir_start_volume(reservoir);
    // The loop runs over the path's own rows, so rows beyond the current scenario count are reset
    // too.
    for (int s = 0; s < path->scenario_count(); ++s) std::ranges::fill(path->scenario_values(s), start);
  });
}
