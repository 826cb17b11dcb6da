/*
 * Reads per-unit results out of a solution vector: schedule penalties for one plant and step, the
 * Pelton needle combination for RR_UP over all scenarios, and start perturbation costs for one
 * scenario. Pelton generators are treated apart because their LP columns belong to needle
 * combinations, so a combination has to be found before a column can be read. Numbers in
 * committed_out start at 1, while combination indices here start at 0.
 */
#include "results/penalties/unit_schedule_penalties.h"

#include <memory>
#include <optional>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_matrix.h"
#include "lp/plant_periods.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/generator_state.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

constexpr int kProductionSchedule = 1;
constexpr int kDischargeSchedule = 2;
constexpr double kChosen = 0.5;
constexpr double kPerturbationShare = 0.1;

template <typename Visit>
void for_each_plant(tarq_sys* system, Visit visit) {
  for (tarq_plant& plant : plants_of(system)) visit(plant);
}

// Accepts either letter case. A column of another type, general integers included, counts as not
// binary.
bool is_binary(const LpMatrix& matrix, int column) {
  const char type = matrix.get_var_type(column);
  return type == 'B' || type == 'b';
}

// Both directions of a schedule penalty column family at one unit.
template <typename Kind>
double both_directions(const SolutionReader& read, Kind kind, int t, int s, int p, int unit, int type) {
  return read.value(kind, t, s, p, unit, kLpUp, type) + read.value(kind, t, s, p, unit, kLpDown, type);
}

// A fractional on-off value as the two perturbation costs of the unit.
void perturb(tarq_reserve_unit& unit, const LpMatrix& matrix, int column, double v, double start_cost, int t, int s) {
  // Both costs are reset before any test, so a unit whose value has become whole does not keep a
  // cost from an earlier call.
  unit.start_perturbation_up.set(t, s, 0.0);
  unit.start_perturbation_down.set(t, s, 0.0);
  // Both bounds are strict: a value of exactly 0 or 1 is already decided and needs no push.
  if (column < 0 || is_binary(matrix, column) || !(v > 0.0 && v < 1.0)) return;
  // With a start cost of 500, a value of 0.7 sets the up cost to 50 and 0.3 sets the down cost to
  // 50; 0.5 counts as up.
  const double c = kPerturbationShare * start_cost;
  (v >= kChosen ? unit.start_perturbation_up : unit.start_perturbation_down).set(t, s, c);
}

}  // namespace

void TARQ_unit_schedule_penalties(tarq_sys* system, tarq_plant& plant, int t, int s, const double* x) {
  const SolutionReader read(*system, x);
  const int p = plant.plant_number;
  for (int g = 0; g < static_cast<int>(plant.generators.size()); ++g) {
    tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g)];
    int unit = g;
    if (generator.type == kPeltonGeneratorType) {
      // The number of the running combination, 0 when the generator stands still. A 3 leads to
      // combination index 2, and a 0 to unit -1, for which both penalties are 0.
      const int running = static_cast<int>(result_value(generator.committed_out, t, s));
      unit = running > 0 ? TARQ_needle_comb_unit_index(system, p, g, running - 1) : -1;
    }
    const auto penalty = [&](int type) {
      return unit < 0 ? 0.0 : both_directions(read, lp_col::kGeneratorSchedulePenalty, t, s, p, unit, type);
    };
    // Written even when 0, so the step does not keep an older penalty.
    set_result(*system, generator.production_schedule_penalty, t, s, penalty(kProductionSchedule));
    set_result(*system, generator.discharge_schedule_penalty, t, s, penalty(kDischargeSchedule));
  }
  // Pumps have no needle combinations, so the position in the plant's list serves directly as the
  // unit index.
  for (int k = 0; k < static_cast<int>(plant.pumps.size()); ++k) {
    tarq_pump& pump = *plant.pumps[static_cast<std::size_t>(k)];
    set_result(*system, pump.consumption_schedule_penalty, t, s,
               both_directions(read, lp_col::kPumpSchedulePenalty, t, s, p, k, kScheduleConsumption));
    set_result(*system, pump.upflow_schedule_penalty, t, s,
               both_directions(read, lp_col::kPumpSchedulePenalty, t, s, p, k, kScheduleUpflow));
  }
}

void TARQ_pelton_rr_up_needle_results(tarq_sys* system, const double* x) {
  // In another mode the function returns before writing, and the series stay as they were.
  if (!TARQ_is_full_mode(system)) return;
  const SolutionReader read(*system, x);
  const LpMatrix& matrix = read.lp().matrix();
  const int steps = read.lp().step_count();
  for_each_plant(system, [&](tarq_plant& plant) {
    const int p = plant.plant_number;
    for (int g = 0; g < static_cast<int>(plant.generators.size()); ++g) {
      tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g)];
      if (generator.type != kPeltonGeneratorType) continue;
      for (int k = 0; k < system->n_scenarios; ++k) {
        for (int t = 0; t < steps; ++t) {
          // Stays not given when the generator is outside RR_UP at this step, and also when it
          // takes part but has no binary contribution column.
          double commit = kValueNotGiven;
          if (TARQ_generator_in_reserve(generator, kRrUp, t, k)) {
            bool binary_found = false;
            for (int m = 0; m < generator.num_needle_comb; ++m) {
              const int column = read.column(lp_col::kReserveGeneratorContribution, t, k, p, g, m, kRrUp);
              // Continuous contribution columns say nothing about a choice, so they neither select
              // a combination nor count as found.
              if (column < 0 || !is_binary(matrix, column)) continue;
              binary_found = true;
              if (read.at(column) > kChosen) {
                // A producing generator reports the combination it runs on, whichever column was
                // chosen: with committed_out 3 and m 1 the result is 2. At standstill it is m,
                // here 1.
                commit = result_value(generator.production, t, k) > 0.0
                             ? result_value(generator.committed_out, t, k) - 1.0
                             : m;
                break;
              }
            }
            // Tells "binary columns exist but none is chosen" apart from "no binary column"; it
            // must come after the loop, when all combinations have been tried.
            if (commit == kValueNotGiven && binary_found) commit = -1.0;
          }
          set_result(*system, generator.pelton_rr_up_needle_commit, t, k, commit);
        }
      }
    }
  });
}

void TARQ_start_perturbation_costs(tarq_sys* system, const double* x, int s) {
  const SolutionReader read(*system, x);
  const LpMatrix& matrix = read.lp().matrix();
  const int steps = read.lp().step_count();
  for_each_plant(system, [&](tarq_plant& plant) {
    for (int g = 0; g < static_cast<int>(plant.generators.size()); ++g) {
      tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g)];
      // Skipped before perturb is reached, so the perturbation costs of Pelton generators are not
      // even reset.
      if (generator.type == kPeltonGeneratorType) continue;
      for (int t = 0; t < steps; ++t) {
        const int column = lp_index_find_plant_var(system, lp_col::kGenOnOff.number, &plant, g, t, s);
        perturb(generator, matrix, column, read.at(column), TARQ_generator_start_cost(generator, t, s), t, s);
      }
    }
    // Pumps get the same treatment with their own on-off column and start cost.
    for (int k = 0; k < static_cast<int>(plant.pumps.size()); ++k) {
      tarq_pump& pump = *plant.pumps[static_cast<std::size_t>(k)];
      for (int t = 0; t < steps; ++t) {
        const int column = lp_index_find_plant_var(system, lp_col::kPumpOnOff.number, &plant, k, t, s);
        perturb(pump, matrix, column, read.at(column), TARQ_pump_start_cost(pump, t, s), t, s);
      }
    }
  });
}
