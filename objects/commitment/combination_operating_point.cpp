/*
 * Finds heads and discharges that agree with each other by fixed-point iteration: discharges are
 * taken at the current heads, the plant's flows turn them into new heads, and the loop stops once
 * the heads have settled. The result is packed into a table of one combination and one point.
 * Heads and discharges are indexed by position in the combination, while states and schedules are
 * indexed by generator number - 1. Needle combinations are lent before the first pass and stay
 * lent until the table is built.
 */
#include "objects/commitment/combination_operating_point.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/values/gravity.h"
#include "objects/commitment/best_split.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_production.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// When the heads still move after this many passes, the last pass is returned as the point, so a
// caller can't tell it from a settled one.
constexpr int kMaxPasses = 100;
constexpr double kHeadSettled = 0.001;
constexpr double kLowestHead = 0.101;
// Keeps the efficiency quotient finite without flow: production 0 over 1e-5 gives 0 rather than a
// division by zero.
constexpr double kEfficiencyGuard = 1e-5;
constexpr double kNoHead = 1e20;

// Turns a 1-based unit number into the plant's generator. The number is checked before it is used
// as an index; TARQ_unit_heads calls this for the check alone.
tarq_generator& unit_generator(tarq_plant& plant, int number) {
  TARQ_check_plant_unit(plant, kPointGenerator, number - 1);
  return *plant.generators[static_cast<size_t>(number - 1)];
}

// Lends each Pelton unit without curves of its own the combination's needle
// index for the length of the computation; the guard gives it back after.
void lend_combination_needles(LentNeedleCombs& lent, tarq_plant& plant, const UnitCombination& combination) {
  for (int k = 0; k < combination.unit_count; ++k) {
    tarq_generator& generator = unit_generator(plant, combination.units[k]);
    const int needle = combination.needle_indexes[k];
    // Needle index -1 means that the combination names none for this unit, which then stays as it
    // is.
    if (generator.type != kPeltonGeneratorType || generator.turb_eff_curves != nullptr || needle == -1) continue;
    lent.lend(generator, needle);
  }
}

// Each unit's discharge at its head for one pass.
void unit_discharges(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, const UnitCombination& combination,
                     const int* states, double target, const double* schedules, int point_kind,
                     const std::vector<double>& heads, std::vector<double>& q) {
  // A split depends on every unit at once, so the whole combination goes to the splitter in one
  // call. The other kinds can be worked out unit by unit.
  if (point_kind == kPointGiven) {
    const BestSplit split = TARQ_prepare_best_split(system, plant, t, s, combination, states, schedules, heads.data());
    TARQ_best_split(split, target, plant.less_distribution_eps, q.data());
    return;
  }
  for (int k = 0; k < combination.unit_count; ++k) {
    const int number = combination.units[k];
    tarq_generator* generator = &unit_generator(plant, number);
    const int state = states != nullptr ? states[number - 1] : kCombinationUnitFree;
    const double head = heads[static_cast<size_t>(k)];
    double& flow = q[static_cast<size_t>(k)];
    // A schedule goes before the point kind, so a scheduled unit keeps it in a minimum or maximum
    // point too. A scheduled production is converted at this pass's head, so its discharge can
    // shift from pass to pass; a scheduled discharge can't.
    if (state == kCombinationProductionScheduled) {
      flow = TARQ_generator_discharge_from_production(generator, system, false, false, head, schedules[number - 1],
                                                      0.0);
    } else if (state == kCombinationDischargeScheduled) {
      flow = schedules[number - 1];
    } else if (point_kind == kPointMinimum) {
      flow = TARQ_generator_min_discharge_at_head(generator, system, t, s, true, head);
    } else if (point_kind == kPointMaximum) {
      flow = TARQ_generator_max_discharge_at_head(generator, system, t, s, true, head);
    } else if (point_kind == kPointBestEfficiency) {
      flow = TARQ_generator_best_efficiency_discharge(generator, system, t, s, true, head);
    } else {
      // Free units alone get here, so the kind isn't examined for an empty or fully scheduled
      // combination.
      throw TarqCoreException("Unknown operating point kind {:d} of plant {:s}", point_kind, plant.name);
    }
  }
}

// Production is worked out here, after the iteration, from the final heads. The discharges come
// from the heads one update earlier, which differ by at most kHeadSettled once settled.
std::unique_ptr<UnitCombinationTable> point_table(tarq_sys* system, tarq_plant& plant,
                                                  const UnitCombination& combination, double head0,
                                                  const std::vector<double>& q, const std::vector<double>& heads,
                                                  double smallest_head) {
  auto table = std::make_unique<UnitCombinationTable>(1, 1);
  table->name = plant.name;
  table->head = head0;
  *table->combinations[0] = combination;
  table->unit_discharge = q;
  table->unit_head = heads;
  double total_q = 0.0;
  double total_p = 0.0;
  for (int k = 0; k < combination.unit_count; ++k) {
    const auto u = static_cast<size_t>(k);
    table->unit_production.push_back(TARQ_generator_production_from_discharge(
        &unit_generator(plant, combination.units[k]), system, heads[u], q[u]));
    total_q += q[u];
    total_p += table->unit_production.back();
  }
  table->discharge[0] = total_q;
  table->production[0] = total_p;
  table->point_head[0] = smallest_head;
  // Production over the hydraulic power at the smallest head. With gravity 9.81, 100 m3/s at 50 m
  // is 49.05 MW, so a production of 44.1 MW gives about 0.9. An empty combination multiplies its
  // 1e20 head by a discharge of 0 and ends at 0.
  table->efficiency[0] = total_p / (TARQ_get_gravity() * 0.001 * smallest_head * total_q + kEfficiencyGuard);
  return table;
}

}  // namespace

double TARQ_unit_heads(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, int n, const int* units,
                       double gross_head, const double* discharges, double* heads) {
  // Nothing is written to heads here. The huge result passes the caller's lowest-head test, so an
  // empty combination settles in its first pass.
  if (n <= 0) return kNoHead;
  std::vector<double> generator_flows(plant.generators.size(), 0.0);
  std::vector<double> pump_flows(plant.pumps.size(), 0.0);
  std::vector<double> generator_heads(plant.generators.size(), gross_head);
  std::vector<double> pump_heads(plant.pumps.size(), gross_head);
  for (int k = 0; k < n; ++k) {
    unit_generator(plant, units[k]);
    // The flow arrays cover the whole plant and start at 0, which is what makes unlisted units
    // stand still in the head calculation.
    generator_flows[static_cast<size_t>(units[k] - 1)] = discharges[k];
  }
  TARQ_unit_heads_from_flows(system, plant, t, s, generator_flows, pump_flows, gross_head, generator_heads,
                             pump_heads);
  double smallest = kNoHead;
  for (int k = 0; k < n; ++k) {
    heads[k] = generator_heads[static_cast<size_t>(units[k] - 1)];
    smallest = std::min(smallest, heads[k]);
  }
  return smallest;
}

std::unique_ptr<UnitCombinationTable> TARQ_unit_combination_operating_point(
    tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, const UnitCombination& combination, const int* states,
    double target, double head0, const double* schedules, int point_kind) {
  // Checked first because the loops below take unit_count as their bound.
  if (combination.unit_count < 0 || combination.unit_count > kCombinationUnits) {
    throw TarqCoreException("A unit combination of plant {:s} holds {:d} units", plant.name, combination.unit_count);
  }
  LentNeedleCombs lent;
  lend_combination_needles(lent, plant, combination);
  const auto n = static_cast<size_t>(combination.unit_count);
  std::vector<double> heads(n, head0);
  std::vector<double> next_heads(n, head0);
  std::vector<double> q(n, 0.0);
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    unit_discharges(system, plant, t, s, combination, states, target, schedules, point_kind, heads, q);
    const double smallest = TARQ_unit_heads(system, plant, t, s, combination.unit_count, combination.units, head0,
                                            q.data(), next_heads.data());
    // Tested before settling, so a single pass with too low a head ends the search.
    if (smallest < kLowestHead) return nullptr;
    bool settled = true;
    for (size_t k = 0; k < n; ++k) settled = settled && std::fabs(next_heads[k] - heads[k]) <= kHeadSettled;
    // Swapped before the table is built, so that it receives the newest heads rather than those
    // the pass started from.
    heads.swap(next_heads);
    if (settled || pass == kMaxPasses) return point_table(system, plant, combination, head0, q, heads, smallest);
  }
  return nullptr;
}
