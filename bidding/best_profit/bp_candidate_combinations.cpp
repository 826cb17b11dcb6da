// The candidate unit combinations of a plant at one step: the generators
// are classified by their state in the model, the running and the off ones
// ranked in a merit order, and a chain of combinations built from the
// generators that must run up to all running ones and then on through the
// off ones, so that neighbours in the chain differ by one generator.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_work_records.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/ref_prod_schedules.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_state.h"
#include "objects/plant/plant_units.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"

namespace {

// The comparison is strict, so a generator discharging exactly this much still counts as off.
constexpr double kRunningDischarge = 1e-4;
// A reserve schedule counts as given only strictly between this value and kReserveNotGiven. An
// entry of 0 and an entry of 1e30 therefore both mean that nothing is scheduled.
constexpr double kReserveGiven = 1e-4;
constexpr double kReserveNotGiven = 1e30;
// Weighs as much as ten places of kPriorityWeight. The first combination takes the front of the
// sorted running list, so this bonus has to outweigh the other terms of the key for the must-run
// generators to stand there.
constexpr double kMustRunBonus = 100000.0;
constexpr double kPriorityWeight = 10000.0;
constexpr int kTwoPointCount = 2;
constexpr double kWidenRange = 10.0;
constexpr int kWidenedCount = 100;
constexpr double kRangeCountFrom = 100.0;
constexpr int kSpareRoom = 10;
constexpr std::size_t kPlantCurveRoom = 100;

enum class UnitState { Fixed, Running, MustRun, Off, Excluded };

// The lists hold positions in plant.generators, not generator numbers. An excluded generator is in
// none of them, and so never enters a combination.
struct Classified {
  std::vector<int> fixed;
  std::vector<int> running;  // must-run ones included
  std::vector<int> off;
  std::vector<bool> must_run;  // per generator
};

bool any_reserve_scheduled(const tarq_generator& g, int t, int s) {
  for (const auto* series : {&g.fcr_n_up_schedule, &g.fcr_d_up_schedule, &g.fcr_d_down_schedule,
                             &g.frr_up_schedule, &g.fcr_n_down_schedule, &g.frr_down_schedule}) {
    const double value = get_series_value(*series, t, s);
    if (value > kReserveGiven && value < kReserveNotGiven) return true;
  }
  return false;
}

// A committed_in value of 1 binds every generator type, while -1 binds only the Pelton type.
// Whether the generator runs at all is tested by classify before this is called.
bool must_run(const tarq_generator& g, int t, int s) {
  const double committed = get_series_value(g.committed_in, t, s);
  return any_reserve_scheduled(g, t, s) || committed == 1.0 ||
         (g.type == kPeltonGeneratorType && committed == -1.0);
}

// The order of the tests decides. A positive fixed production wins even over maintenance, and a
// fixed production of 0 excludes the generator even if it has discharge. The fixed production is
// looked up only while the deviation flag is 0; otherwise maintenance, the maximum constraint and
// the discharge decide.
UnitState classify(const tarq_generator& g, int t, int s) {
  bool scheduled_off = false;
  if (get_series_value(g.schedule_deviation_flag, t, s) == 0.0) {
    const FixedProduction fixed = bp_unit_fixed_production(g, t, s);
    if (fixed.fixed && fixed.production > 0.0) return UnitState::Fixed;
    scheduled_off = fixed.fixed && fixed.production == 0.0;
  }
  if (get_series_value(g.maintenance_flag, t, s) != 0.0 || scheduled_off) return UnitState::Excluded;
  if (g.max_p_constr != nullptr && g.max_p_constr->get_value(t, s) == 0.0) return UnitState::Excluded;
  if (get_series_value(g.discharge, t, s) > kRunningDischarge) {
    return must_run(g, t, s) ? UnitState::MustRun : UnitState::Running;
  }
  return UnitState::Off;
}

Classified classify_all(const tarq_plant& plant, int t, int s) {
  Classified lists;
  lists.must_run.assign(plant.generators.size(), false);
  for (int i = 0; i < static_cast<int>(plant.generators.size()); ++i) {
    switch (classify(*plant.generators[static_cast<std::size_t>(i)], t, s)) {
      case UnitState::Fixed: lists.fixed.push_back(i); break;
      // The fall through puts a must-run generator in the running list as well. The combination
      // count relies on this when it subtracts the must-run ones from the running ones.
      case UnitState::MustRun: lists.must_run[static_cast<std::size_t>(i)] = true; [[fallthrough]];
      case UnitState::Running: lists.running.push_back(i); break;
      case UnitState::Off: lists.off.push_back(i); break;
      case UnitState::Excluded: break;
    }
  }
  return lists;
}

// For example, a must-run generator with best efficiency 90, start cost 500 and rank 1 in a plant
// of three gets 90 - 500 + 100000 + (3 - 1) * 10000 = 119590. A lower rank number gives a higher
// key, and a rank of -1 adds nothing.
double merit_key(const tarq_plant& plant, int i, bool is_must_run, int t, int s) {
  const tarq_generator& g = *plant.generators[static_cast<std::size_t>(i)];
  double key = bp_unit_best_efficiency(g) - TARQ_generator_start_cost(g, t, s);
  if (is_must_run) key += kMustRunBonus;
  // The rank is looked up by the generator's number; a number outside the
  // plant gives no rank rather than a read past the generator list.
  const int number = g.gen_number - 1;
  const bool numbered = number >= 0 && number < static_cast<int>(plant.generators.size());
  const int rank = numbered ? TARQ_generator_priority_rank(plant, number, t, s) : -1;
  if (rank != -1) key += static_cast<double>(static_cast<int>(plant.generators.size()) - rank) * kPriorityWeight;
  return key;
}

// Descending key; equal keys keep list order.
void sort_by_merit(const tarq_plant& plant, std::vector<int>& units, const std::vector<bool>& must, int t, int s) {
  // The keys are computed once per generator and positions are sorted instead of the units, so the
  // comparison never has to look up costs and ranks again.
  std::vector<double> keys;
  keys.reserve(units.size());
  for (int i : units) keys.push_back(merit_key(plant, i, must[static_cast<std::size_t>(i)], t, s));
  std::vector<std::size_t> order(units.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] > keys[b]; });
  std::vector<int> sorted;
  sorted.reserve(units.size());
  for (std::size_t k : order) sorted.push_back(units[k]);
  units = std::move(sorted);
}

// The needle combinations are read as ordered by production: the first gives the lowest output and
// the last the highest.
double lowest_production(const tarq_generator& g) {
  return bp_has_needle_combinations(g) ? g.needle_combs.front()->p_min : g.p_min;
}
double highest_production(const tarq_generator& g) {
  return bp_has_needle_combinations(g) ? g.needle_combs.back()->p_max : g.p_max;
}

// Widening only raises the count. With 5 points requested, a production range of 8 MW keeps 5, 45
// MW gives 100 and 250.7 MW gives 250. A request of two points or fewer is returned as it is.
int point_count(const tarq_plant& plant, const BpCombination& combination, int requested, bool widen) {
  if (!widen || requested <= kTwoPointCount) return requested;
  double range = 0.0;
  for (std::size_t i = 0; i < plant.generators.size(); ++i) {
    if (!combination.generators[i]) continue;
    range += highest_production(*plant.generators[i]) - lowest_production(*plant.generators[i]);
  }
  int count = requested;
  if (range >= kWidenRange) count = std::max(count, kWidenedCount);
  if (range >= kRangeCountFrom) count = std::max(count, static_cast<int>(range));
  return count;
}

// Assignment l gives each needle generator, lowest number first, the
// needle combination l' mod its count, l' divided by that count after each.
void set_needle_assignments(const tarq_plant& plant, BpCombination& combination) {
  const std::size_t n = plant.generators.size();
  int count = 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (combination.generators[i] && bp_has_needle_combinations(*plant.generators[i])) {
      combination.has_needle_generators = true;
      count *= static_cast<int>(plant.generators[i]->needle_combs.size());
    }
  }
  // Without needle generators the product stays 1, so the combination still gets one assignment,
  // filled with zeros.
  const auto slots = static_cast<std::size_t>(count);
  combination.needle_assignments.assign(slots, std::vector<int>(n, 0));
  combination.assignment_min_production.assign(slots, 0.0);
  combination.assignment_max_production.assign(slots, 0.0);
  combination.generator_min_production.assign(slots, std::vector<double>(n, 0.0));
  combination.generator_max_production.assign(slots, std::vector<double>(n, 0.0));
  for (int l = 0; l < count; ++l) {
    // Reads l as a number with mixed bases. With two needle generators having 2 and 3 needle
    // combinations there are 6 assignments, and l = 3 gives 3 % 2 = 1 to the first and, with rest
    // 1, 1 % 3 = 1 to the second.
    int rest = l;
    for (std::size_t i = 0; i < n; ++i) {
      if (!combination.generators[i] || !bp_has_needle_combinations(*plant.generators[i])) continue;
      const int own = static_cast<int>(plant.generators[i]->needle_combs.size());
      combination.needle_assignments[static_cast<std::size_t>(l)][i] = rest % own;
      rest /= own;
    }
  }
}

// Start cost up: generators of the next combination not in this one; stop
// cost down: generators of this one not in the previous (all for the first).
void set_switching_costs(const tarq_plant& plant, std::vector<BpCombination>& chain, int t, int s) {
  // The costs are added to the fields, so this runs once on a freshly built chain. The last
  // combination has no next one and gets no start cost.
  for (std::size_t k = 0; k < chain.size(); ++k) {
    for (std::size_t i = 0; i < plant.generators.size(); ++i) {
      const tarq_generator& g = *plant.generators[i];
      if (k + 1 < chain.size() && chain[k + 1].generators[i] && !chain[k].generators[i]) {
        chain[k].start_cost_up += TARQ_generator_start_cost(g, t, s);
      }
      if (chain[k].generators[i] && (k == 0 || !chain[k - 1].generators[i])) {
        chain[k].stop_cost_down += TARQ_generator_stop_cost(g, t, s);
      }
    }
  }
}

}  // namespace

void bp_build_candidate_combinations(ObjectRecord* plant_record, BpPlantStep& step, int t, int s,
                                     int requested_points, bool widen) {
  const tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  Classified lists = classify_all(plant, t, s);
  sort_by_merit(plant, lists.running, lists.must_run, t, s);
  sort_by_merit(plant, lists.off, lists.must_run, t, s);
  const int running = static_cast<int>(lists.running.size());
  const int must = static_cast<int>(std::count(lists.must_run.begin(), lists.must_run.end(), true));
  // With 3 running generators, 1 of them must-run, and 2 off, this gives 3 - 1 + 2 + 1 = 5
  // combinations, holding 1 to 5 of these generators. The final 1 is the starting combination, so
  // the count is 1 even when both lists are empty.
  const int count = running - must + static_cast<int>(lists.off.size()) + 1;
  step.plant_points.reserve(kPlantCurveRoom);
  step.combinations.reserve(step.combinations.size() + static_cast<std::size_t>(count));
  std::vector<BpCombination> chain(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    BpCombination& combination = chain[static_cast<std::size_t>(k)];
    combination.generators.assign(plant.generators.size(), false);
    // m is the number of generators taken in merit order: first from the running list and, once
    // that is used up, from the off list.
    const int m = must + k;
    for (int j = 0; j < std::min(m, running); ++j) combination.generators[static_cast<std::size_t>(lists.running[static_cast<std::size_t>(j)])] = true;
    for (int j = 0; j < std::max(0, m - running); ++j) combination.generators[static_cast<std::size_t>(lists.off[static_cast<std::size_t>(j)])] = true;
    // Generators with a fixed production are in every combination, so they never make a difference
    // between neighbours.
    for (int i : lists.fixed) combination.generators[static_cast<std::size_t>(i)] = true;
    // Reached once when something runs, at k = running - must, where all running generators and no
    // off ones are in. With nothing running, both indices keep their earlier values.
    if (running > 0 && m == running) step.running_combination = step.classified_running_combination = k;
    // Here the first combination holds no generator at all, so it gets two points, a count that
    // point_count leaves unwidened.
    const int given = (k == 0 && lists.fixed.empty() && must == 0) ? kTwoPointCount : requested_points;
    combination.point_count = point_count(plant, combination, given, widen);
    // The lower bound of 0 keeps a negative point count from turning into a huge size in the cast.
    combination.all_points.reserve(static_cast<std::size_t>(std::max(combination.point_count, 0) + kSpareRoom));
    combination.best_profit_points.reserve(static_cast<std::size_t>(std::max(combination.point_count, 0) + kSpareRoom));
    set_needle_assignments(plant, combination);
  }
  // Needs the generator flags of both neighbours, so it waits until the whole chain is filled.
  set_switching_costs(plant, chain, t, s);
  for (BpCombination& combination : chain) step.combinations.push_back(std::move(combination));
}
