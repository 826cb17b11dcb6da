/*
 * Distributes the costs of solved LP columns over series per reservoir, plant and generator, by
 * time step and scenario, then sums those series into one step series per scenario objective. Each
 * pass walks a scenario's columns, finds the target series by looking the column kind up in a
 * table, and reads object and step from the column's recorded indices. Bookings accumulate, so the
 * matching reset has to run before each pass, and the step series has to be built after the
 * passes. A slot without a series is filled when a cost is first booked to it.
 */
#include "results/accounting/cost_series.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/lp_dimension_types.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"
#include "objects/market/markets.h"
#include "objects/plant/plant_state.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "results/accounting/objective_breakdown.h"
#include "results/accounting/objective_categories.h"
#include "results/penalties/plant_floor_penalties.h"
#include "results/result_pass.h"
#include "run/model_preparation.h"
#include "run/run_driver.h"

namespace {

// Compared with the absolute weighted cost, so gains count as well as penalties. With x = 2e-6,
// cost 0.1 and factor 4, v is 8e-7 and the column is skipped, which also avoids making a series
// for it.
constexpr double kSmallestCost = 1e-6;
// Has to stay equal to the kind of the feeding fee row in kGeneratorKinds: the lookup there runs
// first, and a kind missing from that table never reaches the market income booking.
constexpr int kGeneratorProductionKind = 94;

template <typename Object>
using SeriesSlot = std::unique_ptr<TimeSeries> Object::*;

// The series a column kind's costs go to, and whether they are booked at
// the last step whatever the column's own step.
template <typename Object>
struct KindSeries {
  int kind;
  SeriesSlot<Object> series;
  bool at_last_step;
};

// clang-format off
constexpr KindSeries<tarq_reservoir> kReservoirKinds[] = {
    {2, &tarq_reservoir::end_penalty,      true},
    {3, &tarq_reservoir::penalty_nok,      false},
    {7, &tarq_reservoir::tactical_penalty, false},
    {8, &tarq_reservoir::vow_in_transit,   false},
};
// The plant pass books at the column's own step and does not read at_last_step; setting it to true
// here would change nothing.
constexpr KindSeries<tarq_plant> kPlantKinds[] = {
    {62, &tarq_plant::p_constr_penalty,         false},
    {63, &tarq_plant::q_constr_penalty,         false},
    {65, &tarq_plant::schedule_penalty,         false},
    {90, &tarq_plant::consumption_penalty_cost, false},
    {91, &tarq_plant::upflow_penalty_cost,      false},
};
constexpr KindSeries<tarq_generator> kGeneratorKinds[] = {
    {92,  &tarq_generator::discharge_fee_objective,      false},
    {94,  &tarq_generator::feeding_fee_objective,        false},
    {97,  &tarq_generator::startup_cost_total_objective, false},
    {101, &tarq_generator::schedule_penalty,             false},
};

// Emptied before every accounting.
constexpr SeriesSlot<tarq_reservoir> kReservoirResets[] = {
    &tarq_reservoir::end_penalty, &tarq_reservoir::penalty_nok, &tarq_reservoir::vow_in_transit,
    &tarq_reservoir::tactical_penalty};
constexpr SeriesSlot<tarq_plant> kPlantResets[] = {
    &tarq_plant::p_constr_penalty, &tarq_plant::q_constr_penalty, &tarq_plant::schedule_penalty,
    &tarq_plant::consumption_penalty_cost, &tarq_plant::upflow_penalty_cost};
// startup_cost_mip_objective and market_income have no row in kGeneratorKinds but accumulate too,
// so leaving them out here would stack the values of successive solves.
constexpr SeriesSlot<tarq_generator> kGeneratorResets[] = {
    &tarq_generator::startup_cost_mip_objective, &tarq_generator::startup_cost_total_objective,
    &tarq_generator::schedule_penalty, &tarq_generator::discharge_fee_objective,
    &tarq_generator::feeding_fee_objective, &tarq_generator::market_income};

// Added up per step into the scenario objective's step series.
constexpr SeriesSlot<tarq_reservoir> kReservoirStepParts[] = {
    &tarq_reservoir::end_penalty, &tarq_reservoir::penalty_nok, &tarq_reservoir::vow_in_transit,
    &tarq_reservoir::tactical_penalty, &tarq_reservoir::end_value};
constexpr SeriesSlot<tarq_plant> kPlantStepParts[] = {
    &tarq_plant::p_constr_penalty, &tarq_plant::q_constr_penalty, &tarq_plant::schedule_penalty,
    &tarq_plant::consumption_penalty_cost, &tarq_plant::upflow_penalty_cost};
// startup_cost_total_objective is left out because startup_cost_mip_objective repeats its amounts
// on steps with the MIP flag set: a start of 500 there is in both, and summing both would give
// 1000.
constexpr SeriesSlot<tarq_generator> kGeneratorStepParts[] = {
    &tarq_generator::startup_cost_mip_objective, &tarq_generator::schedule_penalty,
    &tarq_generator::discharge_fee_objective, &tarq_generator::feeding_fee_objective,
    &tarq_generator::market_income};
// clang-format on

int step_count(const tarq_sys* system) {
  return system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
}

// There is no range check here: callers compare the index with the table's count first. The cast
// is unchecked too, so Object has to be the type the table's records hold.
template <typename Object>
Object& object_at(const ObjectRecordTable& table, int i) {
  return *static_cast<Object*>(table.slots[static_cast<std::size_t>(i)]->object);
}

// The index tuple of a recorded column with the dimension types of its kind.
struct ColumnTuple {
  std::span<const std::int32_t> values;
  std::span<const std::int32_t> types;

  // For types (time step, plant, generator) and values (5, 2, 0), the plant lookup returns 2. A
  // reservoir lookup finds nothing, so at becomes 3, the size of the list, and the comparison with
  // values.size() turns that into -1. This needs values to be no longer than types.
  int index_of(int dimension_type) const {
    const auto at = std::find(types.begin(), types.end(), dimension_type) - types.begin();
    return static_cast<std::size_t>(at) < values.size() ? values[static_cast<std::size_t>(at)] : -1;
  }
  int time_step() const { return !types.empty() && !values.empty() && types[0] == kDimTimeStep ? values[0] : -1; }
};

ColumnTuple column_tuple(const tarq_sys* system, int column) {
  const LpEntryInfo* entry = system->lp_catalogue.recorded(true, column);
  if (entry == nullptr) return {};
  const LpKindDescriptor* kind = lp_kind(true, entry->kind);
  if (kind == nullptr) return {};
  return {system->lp_catalogue.indices(*entry), lp_kind_dimension_types(*kind, entry->n_indices)};
}

// The cost series in the slot, made on the run's steps when the slot is empty.
TimeSeries* money_series(const tarq_sys* system, std::unique_ptr<TimeSeries>& slot) {
  if (slot == nullptr) slot = TARQ_zero_output_series(system, unit::NOK, false);
  return slot.get();
}

void add_result(const tarq_sys* system, std::unique_ptr<TimeSeries>& slot, int t, int s, double value) {
  TARQ_result_add(money_series(system, slot), t, s, value);
}

// Zeroes steps 0 .. T-1 of every row of each existing series of the list.
template <typename Object, std::size_t N>
void reset_series(const tarq_sys* system, Object& object, const SeriesSlot<Object> (&slots)[N]) {
  for (const SeriesSlot<Object> slot : slots) {
    TimeSeries* series = (object.*slot).get();
    if (series == nullptr) continue;
    // A series can hold fewer points than the run has steps: 24 steps against 10 points clears 10.
    // Points past the run's last step keep their values.
    const int points = std::min(step_count(system), series->point_count());
    for (int row = 0; row < series->scenario_count(); ++row) {
      std::fill_n(series->scenario_values(row).begin(), std::max(points, 0), 0.0);
    }
  }
}

template <typename Object, std::size_t N>
const KindSeries<Object>* kind_series(const KindSeries<Object> (&table)[N], int kind) {
  for (const KindSeries<Object>& entry : table) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

// Visits every column of scenario s with its kind, index tuple and
// v = x x cost x w(s).
template <typename Visit>
void for_each_cost_column(tarq_sys* system, const double* x, const double* cost, int s, Visit visit) {
  // The factor is the reciprocal of the scenario's probability. At probability 0.5, a column with
  // x = 10 and cost 3 gives v = 10 x 3 x 2 = 60, and weighting by 0.5 leads back to 30.
  const double w = TARQ_scenario_factor(*system, s);
  const auto [first, end] = TARQ_scenario_columns(system, s);
  for (int c = first; c < end; ++c) {
    visit(c, system->lp_matrix->column_kinds[static_cast<std::size_t>(c)], x[c] * cost[c] * w);
  }
}

template <typename Object, std::size_t M>
double step_part_sum(const Object& object, const SeriesSlot<Object> (&slots)[M], int t, int s) {
  double sum = 0.0;
  for (const SeriesSlot<Object> slot : slots) sum += lp_value_or((object.*slot).get(), t, s, 0.0);
  return sum;
}

// The plant's floor penalties a step at 0 incurs in the incremental
// description, written into the floor's cost series where that exists.
void plant_floor_series(tarq_sys* system, tarq_plant& plant, int s, double w) {
  for (int t = 0; t < step_count(system); ++t) {
    if (TARQ_plant_state(plant, t, s, true) == kPlantUnavailable) continue;
    for (const PlantFloor floor : kPlantFloors) {
      TimeSeries* series = TARQ_plant_floor_cost_series(plant, floor).get();
      if (series == nullptr || t >= series->point_count()) continue;
      // With the fallback 1.0 a step without a result reads as nonzero and is skipped, whereas 0.0
      // would charge it like a plant standing at 0.
      if (lp_value_or(TARQ_plant_floor_result(plant, floor), t, s, 1.0) != 0.0) continue;
      const double penalty = TARQ_plant_floor_penalty(system, plant, floor, t, s);
      // Replaces the value at this step instead of adding to it, so the plant pass calls this
      // after booking the scenario's columns; in the other order column costs could be added on
      // top.
      if (penalty != 0.0) series->set_value(t, s, penalty * w);
    }
  }
}

}  // namespace

int TARQ_lp_column_index_of(const tarq_sys* system, int column, int dimension_type) {
  return column_tuple(system, column).index_of(dimension_type);
}

int TARQ_lp_column_time_step(const tarq_sys* system, int column) { return column_tuple(system, column).time_step(); }

void TARQ_reservoir_cost_series_reset(tarq_sys* system) {
  for (tarq_reservoir& reservoir : reservoirs_of(system)) reset_series(system, reservoir, kReservoirResets);
}

void TARQ_reservoir_cost_series(tarq_sys* system, const double* x, const double* cost) {
  const ObjectRecordTable& reservoirs = system->object_tables.reservoirs;
  // With no steps this is -1 and the pass ends; otherwise it is where at_last_step kinds go, such
  // as step 23 of 24.
  const int last = step_count(system) - 1;
  if (last < 0 || system->lp_matrix == nullptr) return;
  for (int s = 0; s < system->n_scenarios; ++s) {
    for_each_cost_column(system, x, cost, s, [&](int c, int kind, double v) {
      const KindSeries<tarq_reservoir>* target = kind_series(kReservoirKinds, kind);
      if (target == nullptr || std::fabs(v) < kSmallestCost) return;
      const ColumnTuple tuple = column_tuple(system, c);
      const int r = tuple.index_of(kDimReservoir);
      const int t = tuple.time_step();
      // Even a kind booked at the last step needs a leading time step: a column of kind 2 at step
      // 5 of 24 goes to step 23, but one without a step is dropped.
      if (r < 0 || r >= reservoirs.count || t == -1) return;
      add_result(system, object_at<tarq_reservoir>(reservoirs, r).*(target->series), target->at_last_step ? last : t, s, v);
    });
    const double w = TARQ_scenario_factor(*system, s);
    for (tarq_reservoir& reservoir : reservoirs_of(system)) {
      const ReservoirEndValue value = TARQ_reservoir_end_value(system, reservoir, x, cost, s, w);
      // Set rather than added, so neither of these two series needs a place in kReservoirResets.
      // Both are written for every reservoir, even when the value is 0.
      TARQ_result_set(money_series(system, reservoir.end_value), last, s, value.end_value);
      TARQ_result_set(money_series(system, reservoir.change_in_end_value), last, s, value.change);
    }
  }
}

void TARQ_plant_cost_series_reset(tarq_sys* system) {
  for (tarq_plant& plant : plants_of(system)) reset_series(system, plant, kPlantResets);
}

void TARQ_plant_cost_series(tarq_sys* system, const double* x, const double* cost) {
  const ObjectRecordTable& plants = system->object_tables.plants;
  if (step_count(system) == 0 || system->lp_matrix == nullptr) return;
  for (int s = 0; s < system->n_scenarios; ++s) {
    for_each_cost_column(system, x, cost, s, [&](int c, int kind, double v) {
      const KindSeries<tarq_plant>* target = kind_series(kPlantKinds, kind);
      if (target == nullptr || std::fabs(v) < kSmallestCost) return;
      const ColumnTuple tuple = column_tuple(system, c);
      const int p = tuple.index_of(kDimPlant);
      const int t = tuple.time_step();
      if (p < 0 || p >= plants.count || t == -1) return;
      add_result(system, object_at<tarq_plant>(plants, p).*(target->series), t, s, v);
    });
    if (TARQ_is_full_mode(system)) continue;
    const double w = TARQ_scenario_factor(*system, s);
    for (tarq_plant& plant : plants_of(system)) plant_floor_series(system, plant, s, w);
  }
}

void TARQ_generator_cost_series_reset(tarq_sys* system) {
  for (tarq_plant& plant : plants_of(system)) {
    for (tarq_generator* generator : plant.generators) {
      reset_series(system, *generator, kGeneratorResets);
    }
  }
}

void TARQ_generator_cost_series(tarq_sys* system, const double* x, const double* cost) {
  const TARQ_MULTI_MARKET* market = TARQ_first_energy_market(system);
  const ObjectRecordTable& plants = system->object_tables.plants;
  // Without an energy market nothing is booked at all, start and schedule costs included, and
  // series that were reset stay at 0.
  if (market == nullptr || step_count(system) == 0 || system->lp_matrix == nullptr) return;
  for (int s = 0; s < system->n_scenarios; ++s) {
    for_each_cost_column(system, x, cost, s, [&](int c, int kind, double v) {
      const KindSeries<tarq_generator>* target = kind_series(kGeneratorKinds, kind);
      if (target == nullptr) return;
      const bool costly = std::fabs(v) >= kSmallestCost;
      // A production column with a negligible fee still has to go on, because its quantity earns
      // market income.
      if (!costly && kind != kGeneratorProductionKind) return;
      const ColumnTuple tuple = column_tuple(system, c);
      const int p = tuple.index_of(kDimPlant);
      const int g = tuple.index_of(kDimGenerator);
      const int t = tuple.time_step();
      if (p < 0 || p >= plants.count || t == -1) return;
      tarq_plant& plant = object_at<tarq_plant>(plants, p);
      // g counts within the plant's own generator list, so the plant has to be resolved before g
      // can be checked.
      if (g < 0 || g >= static_cast<int>(plant.generators.size())) return;
      tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g)];
      if (costly) add_result(system, generator.*(target->series), t, s, v);
      if (kind == kGeneratorProductionKind) {
        // Taken from the raw quantity, with neither the LP cost nor the scenario factor, and
        // negative because income lowers a cost objective: x = 50 at price 30 books -1500. A
        // missing price counts as 0.
        add_result(system, generator.market_income, t, s, -x[c] * lp_value_or(market->sale_price.get(), t, s, 0.0));
      }
      // The same amount goes a second time to the MIP series when the plant's flag is exactly 1 at
      // this step; without a flag value the fallback 0.0 keeps it out.
      if (target->series == &tarq_generator::startup_cost_total_objective && costly &&
          lp_value_or(plant.mip_flag.get(), t, s, 0.0) == 1.0) {
        add_result(system, generator.startup_cost_mip_objective, t, s, v);
      }
    });
  }
}

void TARQ_objective_step_series(tarq_sys* system) {
  const int steps = step_count(system);
  if (steps == 0) return;
  // The list of scenario objectives can be longer than the run's scenario count, as it is never
  // shortened when made; the smaller number keeps s valid for both.
  const int scenarios = std::min(system->n_scenarios, static_cast<int>(system->scenario_objectives.size()));
  for (int s = 0; s < scenarios; ++s) {
    TimeSeries* series = money_series(system, system->scenario_objectives[static_cast<std::size_t>(s)]->step_penalty_series);
    for (int t = 0; t < steps; ++t) {
      double sum = 0.0;
      for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
        sum += step_part_sum(reservoir, kReservoirStepParts, t, s);
      }
      for (const tarq_plant& plant : plants_of(system)) {
        sum += step_part_sum(plant, kPlantStepParts, t, s);
        for (const tarq_generator* generator : plant.generators) {
          sum += step_part_sum(*generator, kGeneratorStepParts, t, s);
        }
      }
      // Overwrites the step, so this series needs no reset. End values and market income are in
      // the sum alongside the penalties.
      TARQ_result_set(series, t, s, sum);
    }
  }
}
