// A plant's operating table at one head.
#include "objects/commitment/plant_combination_table.h"

#include <algorithm>
#include <vector>

#include "objects/commitment/combination_evaluation.h"
#include "objects/commitment/plant_available_units.h"
#include "objects/commitment/unit_combination_enumeration.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// Below this efficiency a combination does not run.
constexpr double kLeastEfficiency = 0.001;
constexpr double kBandOfSmallest = 0.9;

// A combination on its way into the table.
struct Candidate {
  UnitCombination combination;
  int enumerated = 0;  // position in enumeration order
  // Sort key and band measure; it stays 0 when rate_maximum empties the candidate or finds no
  // maximum point.
  double max_production = 0.0;
  double efficiency = 0.0;
  double discharge = 0.0;
  double production = 0.0;
  double head = 0.0;

  bool empty() const { return combination.unit_count == 0; }
  // Keeps max_production and the enumeration position, so a candidate can be emptied after the
  // sort without disturbing the ascending order.
  void make_empty() {
    combination = UnitCombination{};
    efficiency = 0.0;
  }
  bool runs() const { return efficiency > kLeastEfficiency; }
};

// Units count from 1 and generators from 0, so unit 3 is generators[2]; unit 0, the off row's,
// must not be passed.
tarq_generator& generator_of(tarq_plant& plant, int unit) {
  return *plant.generators[static_cast<std::size_t>(unit - 1)];
}

// The enumerated combinations of the units, with the per-generator needle
// counts of the generators that iterate their needle combinations.
std::vector<Candidate> enumerate(tarq_plant& plant, int unit_count, const int* units, const int* states) {
  const std::size_t n = plant.generators.size();
  std::vector<int> counts(n, 1);
  std::vector<int> free_states(n, kAvailableUnitFree);
  for (std::size_t g = 0; g < n; ++g) TARQ_generator_needle_comb_count(*plant.generators[g], &counts[g]);
  const std::unique_ptr<UnitCombinationTable> table(TARQ_enumerate_unit_combinations(
      unit_count, units, states != nullptr ? states : free_states.data(), counts.data()));
  std::vector<Candidate> candidates;
  if (table == nullptr) return candidates;
  candidates.resize(static_cast<std::size_t>(table->combination_count));
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    // Copied by value, since the enumeration table that holds the original is destroyed when this
    // function returns.
    candidates[k].combination = *table->combinations[k];
    candidates[k].enumerated = static_cast<int>(k);
  }
  return candidates;
}

// The combination's maximal production; emptied when a Pelton generator's
// needle combination cannot meet the generator's production schedule.
void rate_maximum(const CombinationContext& context, Candidate& candidate) {
  // Declared outside the loop so that the needle combinations of all the candidate's generators
  // stay lent together until the maximum point has been evaluated.
  LentNeedleCombs lent;
  for (int k = 0; k < candidate.combination.unit_count; ++k) {
    tarq_generator& generator = generator_of(*context.plant, candidate.combination.units[k]);
    int count = 1;
    if (!TARQ_generator_needle_comb_count(generator, &count)) continue;
    // The schedule check gets only the generator and the step, so the candidate's needle
    // combination has to be lent before it.
    lent.lend(generator, candidate.combination.needle_indexes[k]);
    if (!TARQ_generator_schedule_in_zone(generator, context.t, context.s)) {
      // One generator that cannot meet its schedule rules out the whole combination, which then
      // sorts with a maximum of 0.
      candidate.make_empty();
      return;
    }
  }
  const OperatingPoint point = TARQ_evaluate_combination(context, candidate.combination, kPointMaximum, 0.0);
  candidate.max_production = point != nullptr ? point->production[0] : 0.0;
}

// The combination's best-efficiency point; emptied when it has none that runs.
void rate_best_point(const CombinationContext& context, Candidate& candidate) {
  if (candidate.empty()) return;
  const OperatingPoint point = TARQ_evaluate_combination(context, candidate.combination, kPointBestEfficiency, 0.0);
  if (point == nullptr || point->efficiency[0] <= kLeastEfficiency) {
    candidate.make_empty();
    return;
  }
  candidate.efficiency = point->efficiency[0];
  candidate.discharge = point->discharge[0];
  candidate.production = point->production[0];
  candidate.head = point->point_head[0];
}

// Expects a non-empty list in ascending order of max_production, as the first entry is read as the
// smallest. A band of -1 with a smallest maximum of 20 becomes 18; a smallest of 0 gives 0, which
// makes each running combination its own band unless the needle-unit check changes it. A band
// passed in that equals the derived value goes through that check just as -1 does.
double resolve_band(const tarq_plant& plant, const std::vector<Candidate>& sorted, double band) {
  const double smallest = sorted.front().max_production * kBandOfSmallest;
  if (band == -1.0) band = smallest;
  if (band == smallest) band = TARQ_plant_has_needle_units(plant, band);
  return band;
}

// Keeps one combination per production band, the most efficient (the
// earlier on equal efficiency), and the combination enumerated last; returns
// the number of bands.
int keep_best_of_each_band(std::vector<Candidate>& sorted, double band, int last_enumerated) {
  int groups = 0;
  std::size_t i = 0;
  while (i < sorted.size()) {
    if (!sorted[i].runs()) {
      ++i;
      continue;
    }
    // The band is measured from its first member, not from neighbour to neighbour: with a band of
    // 18, maxima 20, 30 and 40 split into 20 and 30 (both below 38) and a new band from 40.
    const double top = sorted[i].max_production;
    std::size_t best = i;
    std::size_t end = i + 1;
    // The list must be ascending for this stop to be final. A combination that does not run also
    // closes the band, so the next running one opens another even when its maximum is within
    // reach.
    for (; end < sorted.size() && sorted[end].runs() && sorted[end].max_production < top + band; ++end) {
      if (sorted[end].efficiency > sorted[best].efficiency) best = end;
    }
    for (std::size_t k = i; k < end; ++k) {
      // The combination enumerated last survives beside the band's best, so one band can leave two
      // candidates, which the table's size allows for.
      if (k != best && sorted[k].enumerated != last_enumerated) sorted[k].make_empty();
    }
    ++groups;
    i = end;
  }
  return groups;
}

void write_point(UnitCombinationTable& table, int row, const Candidate& candidate) {
  *table.combinations[static_cast<std::size_t>(row)] = candidate.combination;
  table.efficiency[row] = candidate.efficiency;
  table.discharge[row] = candidate.discharge;
  table.production[row] = candidate.production;
  table.point_head[row] = candidate.head;
}

// Fills the production and discharge limits of a row whose combination write_point has already
// stored; a limit without a point keeps the value the table holds.
void write_range(const CombinationContext& context, UnitCombinationTable& table, int row) {
  const UnitCombination& combination = *table.combinations[static_cast<std::size_t>(row)];
  if (const OperatingPoint low = TARQ_evaluate_combination(context, combination, kPointMinimum, 0.0)) {
    table.min_production[row] = low->production[0];
    table.min_discharge[row] = low->discharge[0];
  }
  if (const OperatingPoint high = TARQ_evaluate_combination(context, combination, kPointMaximum, 0.0)) {
    table.max_production[row] = high->production[0];
    table.max_discharge[row] = high->discharge[0];
  }
}

// Writes the kept combinations from row 1 on; a combination producing no
// more than the row before (less, with a band above 0) gives its row to the
// next. Returns the first row after them.
int write_rows(const CombinationContext& context, UnitCombinationTable& table, const std::vector<Candidate>& sorted,
               double band) {
  int row = 1;
  for (const Candidate& candidate : sorted) {
    if (candidate.empty() || row >= table.combination_count) continue;
    write_point(table, row, candidate);
    const double before = table.production[row - 1];
    // For productions 10, 8 and 12 and a positive band, 8 is written to row 2, rejected, and
    // overwritten by 12. With a band of 0 or less, equal productions are both kept.
    const bool kept = candidate.production > before || (band <= 0.0 && candidate.production >= before);
    if (kept) {
      write_range(context, table, row);
      ++row;
    }
  }
  return row;
}

// Row `last` takes the combination of the row before at its maximum point,
// with that row's range; it stays empty without such a point.
void write_last_row(const CombinationContext& context, UnitCombinationTable& table, int last) {
  auto& row = *table.combinations[static_cast<std::size_t>(last)];
  // Clears whatever a rejected candidate left here, because write_rows stores the point before
  // deciding whether the row is kept.
  row = UnitCombination{};
  table.efficiency[last] = table.discharge[last] = table.production[last] = table.point_head[last] = 0.0;
  table.min_production[last] = table.max_production[last] = table.min_discharge[last] = table.max_discharge[last] = 0.0;
  const int before = last - 1;
  if (before < 1) return;
  const UnitCombination& combination = *table.combinations[static_cast<std::size_t>(before)];
  const OperatingPoint point = TARQ_evaluate_combination(context, combination, kPointMaximum, 0.0);
  if (point == nullptr) return;
  row = combination;
  table.efficiency[last] = point->efficiency[0];
  table.discharge[last] = point->discharge[0];
  table.production[last] = point->production[0];
  table.point_head[last] = point->point_head[0];
  table.min_production[last] = table.min_production[before];
  table.max_production[last] = table.max_production[before];
  table.min_discharge[last] = table.min_discharge[before];
  table.max_discharge[last] = table.max_discharge[before];
}

void keep_rows(UnitCombinationTable& table, int rows) {
  // The dropped combinations are released before the resize, after which the table no longer
  // reaches them.
  for (std::size_t k = static_cast<std::size_t>(rows); k < table.combinations.size(); ++k) {
    TARQ_free_unit_combination(table.combinations[k]);
  }
  table.combinations.resize(static_cast<std::size_t>(rows));
  for (auto* values : {&table.min_production, &table.max_production, &table.min_discharge, &table.max_discharge,
                       &table.efficiency, &table.discharge, &table.production, &table.point_head}) {
    values->resize(static_cast<std::size_t>(rows));
  }
  table.combination_count = table.point_count = rows;
}

}  // namespace

std::unique_ptr<UnitCombinationTable> TARQ_plant_combination_table(tarq_sys* system, tarq_plant& plant,
                                                                   int unit_count, const int* units,
                                                                   const int* schedule_kinds,
                                                                   const double* schedule_values, double head,
                                                                   double band, const int* states, int t, int s) {
  std::vector<Candidate> candidates = enumerate(plant, unit_count, units, states);
  if (candidates.empty()) return nullptr;
  const CombinationContext context{system, &plant, t, s, head, schedule_kinds, schedule_values};
  for (Candidate& candidate : candidates) rate_maximum(context, candidate);
  // Equal maxima stay in enumeration order, which lets the earlier combination win a tie on
  // efficiency in keep_best_of_each_band.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.max_production < b.max_production; });
  // The resolved band replaces the argument because both the grouping and the tie rule in
  // write_rows depend on it.
  band = resolve_band(plant, candidates, band);
  for (Candidate& candidate : candidates) rate_best_point(context, candidate);
  const int last_enumerated = static_cast<int>(candidates.size()) - 1;
  const int groups = keep_best_of_each_band(candidates, band, last_enumerated);
  if (groups == 0) return nullptr;

  // Room for the off row, one row per band, the combination enumerated last and the closing row
  // comes to groups + 3, so groups + 4 rows are enough.
  auto table = std::make_unique<UnitCombinationTable>(groups + 4, groups + 4);
  table->name = plant.name;
  table->head = head;
  table->combinations[0]->unit_count = 1;  // the off row: unit 0, all values 0
  table->combinations[0]->units[0] = 0;
  const int next = write_rows(context, *table, candidates, band);
  const int last = next < table->combination_count ? next : table->combination_count - 1;
  // The closing row needs the ranges write_rows stored in the row before it, and keep_rows may
  // trim only after it is filled.
  write_last_row(context, *table, last);
  keep_rows(*table, last + 1);
  return table;
}
