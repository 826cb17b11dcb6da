/*
 * Adds to the LP the rows that keep a whole plant on or off for a minimum time.
 * TARQ_plant_min_up_down_time_rows goes through the steps of a scenario in order, builds the
 * plant's on-off column from its units with TARQ_plant_status_rows, and passes PlantWindows to the
 * shared window functions, which take the plant's columns and rows from it. The production and
 * consumption history gives the state before the first step, so that a running or stopped period
 * begun earlier still counts.
 */
#include "objects/commitment/plant_min_up_down.h"

#include <algorithm>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/min_up_down_windows.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

int plant_index(const tarq_plant& plant) {
  return plant.record != nullptr ? plant.record->index : plant.plant_number;
}

bool has_history(const std::unique_ptr<TimeSeries>& series) { return series != nullptr && series->has_history(); }

// The positive value of the latest entry at or before `minutes` before the
// start; 0 when there is none.
double value_in_force(const TimeSeries* series, double minutes) {
  if (series == nullptr) return 0.0;
  double value = 0.0;
  // Relies on history times ascending and being negative before the start: for 60 minutes, entries
  // at -120 and -30 give the one at -120, and the loop stops at -30.
  for (int i = 0; i < series->history_size() && series->history_time(i) <= -minutes; ++i) {
    value = series->history_value(i);
  }
  return std::max(value, 0.0);
}

// The plant's own series when it has history, else its units'.
template <typename Unit>
std::vector<const TimeSeries*> history_sources(const std::unique_ptr<TimeSeries>& own, const std::vector<Unit*>& units,
                                               std::unique_ptr<TimeSeries> Unit::*member) {
  if (has_history(own)) return {own.get()};
  std::vector<const TimeSeries*> sources;
  for (const Unit* unit : units) {
    if (has_history(unit->*member)) sources.push_back((unit->*member).get());
  }
  return sources;
}

std::vector<const TimeSeries*> production_sources(const tarq_plant& plant) {
  return history_sources(plant.historical_production, plant.generators, &tarq_generator::historical_production);
}
std::vector<const TimeSeries*> consumption_sources(const tarq_plant& plant) {
  return history_sources(plant.historical_consumption, plant.pumps, &tarq_pump::historical_consumption);
}

// Each series is cut off at 0 before it is added, so a negative entry of one unit cannot cancel
// what another unit produced or consumed.
double sum_in_force(const std::vector<const TimeSeries*>& sources, double minutes) {
  double sum = 0.0;
  for (const TimeSeries* series : sources) sum += value_in_force(series, minutes);
  return sum;
}

// Every LP unit of the plant: each generator's units (one per needle
// combination of a Pelton generator, at least one) with the generator
// column kind, and each pump with the pump kind.
struct PlantUnit {
  int kind;
  int unit;
};

std::vector<PlantUnit> plant_units(const tarq_sys& system, const tarq_plant& plant, int p) {
  std::vector<PlantUnit> units;
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    const tarq_generator& generator = *plant.generators[g];
    std::vector<int> numbers(static_cast<std::size_t>(std::max(generator.num_needle_comb, 0)) + 1);
    int n = TARQ_generator_unit_indexes(&system, p, generator, static_cast<int>(g), numbers.data());
    if (n <= 0) {
      numbers[0] = static_cast<int>(g);
      n = 1;
    }
    for (int k = 0; k < n; ++k) units.push_back({lp_col::kGenOnOff.number, numbers[static_cast<std::size_t>(k)]});
  }
  for (std::size_t u = 0; u < plant.pumps.size(); ++u) units.push_back({lp_col::kPumpOnOff.number, static_cast<int>(u)});
  return units;
}

// Ties the shared window code to one plant and scenario; steps before the horizon and steps
// without a plant column give an empty list.
class PlantWindows : public WindowTarget {
 public:
  PlantWindows(tarq_sys& system, const tarq_plant& plant, int s) : lp_(system), s_(s), p_(plant_index(plant)) {}
  std::vector<int> on_off_columns(int t) const override {
    const int column = t >= 0 ? lp_.find(lp_col::kPlantOnOff, t, s_, p_) : -1;
    return column >= 0 ? std::vector<int>{column} : std::vector<int>{};
  }
  int permission_column(int t, int d) override {
    const int column = lp_.add(lp_col::kPlantChangeState, t, s_, p_, d);
    lp_.set_bounds(column, 0.0, 1.0);
    lp_.set_binary(column);
    return column;
  }
  int turn_row(int t, int d) override { return lp_.add(lp_row::kPlantTurnOnOffOk, t, s_, p_, d); }
  int window_row(int t, int r) override { return lp_.add(lp_row::kMinUpDowntime113, t, s_, p_, r); }

 private:
  LpBuilder lp_;
  int s_;
  int p_;
};

OnOffHistory plant_history(const tarq_plant& plant) {
  // Without history TARQ_plant_initial_state leaves `on` alone and returns -1, so the state reads
  // on but is marked unknown.
  int on = 1;
  const double minutes = TARQ_plant_initial_state(plant, &on);
  OnOffHistory history;
  history.known = minutes >= 0.0;
  history.on = on != 0;
  history.minutes = minutes;
  return history;
}

}  // namespace

double TARQ_plant_history_production_at(const tarq_plant& plant, double minutes) {
  return sum_in_force(production_sources(plant), minutes);
}

double TARQ_plant_history_consumption_at(const tarq_plant& plant, double minutes) {
  return sum_in_force(consumption_sources(plant), minutes);
}

double TARQ_plant_initial_state(const tarq_plant& plant, int* on) {
  std::vector<int> times;
  for (const auto& sources : {production_sources(plant), consumption_sources(plant)}) {
    for (const TimeSeries* series : sources) times.insert(times.end(), series->history_times().begin(), series->history_times().end());
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  if (times.empty()) return -1.0;
  const auto running = [&](int time) {
    return TARQ_plant_history_production_at(plant, -time) + TARQ_plant_history_consumption_at(plant, -time) > 0.0;
  };
  const bool last = running(times.back());
  *on = last ? 1 : 0;
  // Walks back from the latest entry to the last change of state. Running at -180 and stopped at
  // -120 and -60 compares -60 with -120 (equal), then -120 with -180 (different), and returns 120.
  for (std::size_t i = times.size() - 1; i > 0; --i) {
    if (running(times[i]) != running(times[i - 1])) return -static_cast<double>(times[i]);
  }
  return last ? -static_cast<double>(times.front()) : static_cast<double>(plant.min_downtime);
}

int TARQ_plant_status_rows(tarq_sys* system, tarq_plant* plant, int s, int t) {
  LpBuilder lp(*system);
  const int p = plant_index(*plant);
  const int z = lp.add(lp_col::kPlantOnOff, t, s, p);
  lp.set_bounds(z, 0.0, 1.0);
  lp.set_binary(z);
  // With 3 generators and 1 pump, one running unit makes this row 4z >= 1, which a binary z meets
  // only at 1. Each generator counts once in the 4, so the row also holds the sum of all on-off
  // columns to 4.
  const int any_on = lp.add(lp_row::kPlantStatusRow, t, s, p, 0);
  lp.set_sense(any_on, 'G');
  lp.set_rhs(any_on, 0.0);
  lp.add_element(any_on, z, static_cast<double>(plant->generators.size() + plant->pumps.size()));
  // With no unit running this row is z <= 0; with one or more it no longer binds.
  const int all_off = lp.add(lp_row::kPlantStatusRow, t, s, p, 1);
  lp.set_sense(all_off, 'L');
  lp.set_rhs(all_off, 0.0);
  lp.add_element(all_off, z, 1.0);
  for (const PlantUnit& unit : plant_units(*system, *plant, p)) {
    const int column = lp_index_find_plant_var(system, unit.kind, plant, unit.unit, t, s);
    if (column < 0) continue;
    // Whole unit values are needed too: a lone unit at 0.5 would ask for z above 0 in the first
    // row and at most 0.5 in the second, which no binary z meets.
    lp.set_binary(column);
    lp.add_element(any_on, column, -1.0);
    lp.add_element(all_off, column, -1.0);
  }
  return z;
}

void TARQ_plant_min_up_down_time_rows(tarq_sys* system, tarq_plant* plant, int s) {
  LpBuilder lp(*system);
  PlantWindows target(*system, *plant, s);
  const OnOffHistory history = plant_history(*plant);
  const int up_minutes = std::max(plant->min_uptime, 0);
  const int down_minutes = std::max(plant->min_downtime, 0);
  WindowStepCounter counter(*system, up_minutes, down_minutes);
  for (int t = 0; t < lp.step_count(); ++t) {
    // Comes before the skip below, so that the counter sees each step in order even where no rule
    // is active.
    counter.advance(t);
    const bool up = TARQ_window_rule_active(plant->min_uptime, plant->min_uptime_flag.get(), t, s);
    const bool down = TARQ_window_rule_active(plant->min_downtime, plant->min_downtime_flag.get(), t, s);
    if (!up && !down) continue;
    const int z = TARQ_plant_status_rows(system, plant, s, t);
    const int state = TARQ_plant_state(*plant, t, s, false);
    if (state == kPlantUnavailable) {
      lp.set_ub(z, 0.0);
      // A plant that was free the step before may have been running, so its forced stop still
      // needs the rows; in other cases, the first step included, only the fixed column and its
      // status rows remain.
      if (t == 0 || TARQ_plant_state(*plant, t - 1, s, false) != kPlantFree) continue;
    } else if (state == kPlantScheduled || state == kPlantGeneratorsScheduled || state == kPlantPumpsScheduled) {
      // Has to follow TARQ_plant_status_rows, which sets the bounds to 0 and 1; with the upper
      // bound at 1 this fixes z.
      lp.set_lb(z, 1.0);
    }
    const WindowPermissions permissions = TARQ_window_permission_columns(target, t, up, down, false);
    // A minimum downtime limits starting and a minimum uptime limits stopping, so the down rows
    // take may_start and the up rows may_stop.
    const int may_start = permissions.may_start;
    const int may_stop = permissions.may_stop;
    // At the first step the rows compare with the state before the horizon
    // whatever the plant's state, so that a plant that ran before and must
    // run now is not read as starting from off.
    if (down) TARQ_turn_row(lp, target, t, 0, history, may_start);
    if (up) TARQ_turn_row(lp, target, t, 1, history, may_stop);
    if (down) TARQ_window_rows(lp, target, t, {false, counter.down_steps(), down_minutes}, counter.same_length(), history, may_start);
    if (up) TARQ_window_rows(lp, target, t, {true, counter.up_steps(), up_minutes}, counter.same_length(), history, may_stop);
  }
}
