// Reservoir states and water values of one scenario: storage, level and
// surface area at the end of every step (and at the start), the water value
// of every step and of the end of the horizon, and the linearised level.
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

// The level the LP's volume stands for, on the scale of the level curve
// (the elevation adjustment taken off), and the area there. The area lookup
// takes the adjustment off once more, as it does for every caller that
// passes a level of the adjusted scale.
void write_level_and_area(tarq_reservoir& reservoir, int point, int s, double level) {
  TARQ_result_set(reservoir.head.get(), point, s, level);
  TARQ_result_set(reservoir.area.get(), point, s, reservoir_surface_area(reservoir, level, false));
}

void storage_at(ResultPass& pass, tarq_reservoir& reservoir, int r, int t) {
  const std::optional<double> v = pass.value(lp_col::kReservoirStorage, t, pass.s, r);
  if (!v) return;
  const double adjustment = reservoir_adjustment(reservoir);
  TARQ_result_set(reservoir.storage.get(), t + 1, pass.s, *v);
  write_level_and_area(reservoir, t + 1, pass.s, reservoir_level_from_volume(reservoir, *v) - adjustment);
  if (t == 0) write_level_and_area(reservoir, 0, pass.s, reservoir_start_level(reservoir) - adjustment);
}

// Duals of the balance rows are per scenario once multiplied by w; at a
// step scenarios share, each of them gets the group's value.
void water_value_at(ResultPass& pass, tarq_reservoir& reservoir, int r, int t) {
  TimeSeries* values = reservoir.water_value_global_result.get();
  if (const auto value = pass.scenario_dual(lp_row::kReservoirStorage, t, r)) {
    TARQ_result_set(values, t, pass.s, *value);
  }
  if (t != pass.n - 1) return;
  if (const auto dual = pass.dual(lp_row::kReservoirEndBalance, pass.s, r)) {
    TARQ_result_set(values, pass.n, pass.s, pass.w * *dual);
  }
}

void linearized_level_at(ResultPass& pass, tarq_reservoir& reservoir, int r, int t) {
  const std::optional<double> level = pass.value(lp_col::kReservoirLevel, t, pass.s, r);
  if (!level) return;
  TARQ_result_set(reservoir.linearized_level.get(), t + 1, pass.s, *level);
  if (t == 0) TARQ_result_set(reservoir.linearized_level.get(), 0, pass.s, reservoir_start_level(reservoir));
}

}  // namespace

int TARQ_results_reservoir_states(ResultPass& pass) {
  for (tarq_reservoir& reservoir : reservoirs_of(&pass.system)) {
    const int r = reservoir.reservoir_index;
    for (int t = 0; t < pass.n; ++t) {
      storage_at(pass, reservoir, r, t);
      water_value_at(pass, reservoir, r, t);
      linearized_level_at(pass, reservoir, r, t);
    }
  }
  return 0;
}
