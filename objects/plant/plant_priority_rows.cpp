/*
 * Adds LP rows that tie the on-off decisions of ranked generators together.
 * plant_generator_priority_rows first collects the generators in priority order with their on-off
 * columns, then writes a row for each ordered pair in which both take part. The on-off columns
 * must already be in the LP index, because they are looked up here and not created.
 */
#include "objects/plant/plant_priority_rows.h"

#include <algorithm>
#include <vector>

#include "core/tarq_sys.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/generator_state.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_units.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr int kFreeState = 0;

// A ranked generator with the on-off columns of its LP units at t.
struct RankedGenerator {
  int number;  // gen_number - 1, the generator's place in the row tuple
  bool free;
  std::vector<int> on_off;
};

bool is_free(const tarq_generator& generator, int t, int s) {
  // A generator whose state is already decided, or which holds an upward reserve schedule, has no
  // choice left for a rank to steer.
  return TARQ_generator_state(generator, t, s, false) == kFreeState &&
         !TARQ_generator_reserve_schedule(generator, kRrUp, t, s, nullptr);
}

std::vector<int> on_off_columns(const tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator,
                                int t, int s, int p) {
  // Unit numbers: the generator's own, then those of its further needle
  // combinations.
  const auto at = std::find(plant.generators.begin(), plant.generators.end(), &generator);
  // The generator is found by address, so it has to be one of the plant's own objects; g is its
  // 0-based place there.
  const int g = static_cast<int>(at - plant.generators.begin());
  // Room for the generator's own number and one for each needle combination: 3 combinations give 4
  // places. The list is then cut to the count actually written.
  std::vector<int> units(static_cast<std::size_t>(std::max(generator.num_needle_comb, 0)) + 1);
  units.resize(static_cast<std::size_t>(TARQ_generator_unit_indexes(&system, p, generator, g, units.data())));
  std::vector<int> columns;
  for (const int unit : units) {
    const int column = lp_index_find_plant_var(&system, lp_col::kGenOnOff.number, &plant, unit, t, s);
    // A negative result means that the unit has no on-off column at this step.
    if (column >= 0) columns.push_back(column);
  }
  return columns;
}

std::vector<RankedGenerator> ranked_generators(const tarq_sys& system, const tarq_plant& plant, int t, int s, int p) {
  std::vector<RankedGenerator> ranked;
  for (const tarq_generator* generator : TARQ_plant_generators_by_priority(plant, t, s)) {
    const bool free = is_free(*generator, t, s);
    ranked.push_back({generator->gen_number - 1, free,
                      free ? on_off_columns(system, plant, *generator, t, s, p) : std::vector<int>{}});
  }
  return ranked;
}

bool takes_part(const RankedGenerator& generator) { return generator.free && !generator.on_off.empty(); }

void priority_row(LpBuilder& lp, const RankedGenerator& a, const RankedGenerator& b, int t, int s, int p) {
  const int row = lp.find_or_add(lp_row::kGeneratorPriority, t, s, p, a.number, b.number);
  lp.set_sense(row, 'G');
  lp.set_rhs(row, 0.0);
  // With a off and b on, the row would be 0 - 1 = -1, which breaks the bound of 0; with both on it
  // is 0 and holds.
  for (const int column : a.on_off) lp.add_element(row, column, 1.0);
  for (const int column : b.on_off) lp.add_element(row, column, -1.0);
}

}  // namespace

void plant_generator_priority_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p) {
  if (!TARQ_is_full_mode(&system) || plant.generators.size() < 2) return;
  const std::vector<RankedGenerator> ranked = ranked_generators(system, plant, t, s, p);
  LpBuilder lp(system);
  // Writing i + 1 < size avoids the unsigned wrap-around that size - 1 would give for an empty
  // list.
  for (std::size_t i = 0; i + 1 < ranked.size(); ++i) {
    if (!takes_part(ranked[i])) continue;
    // Pairing with all later generators, not just the next, keeps the order across one that is
    // left out: if the second of three is fixed, the first and third still get their row.
    for (std::size_t j = i + 1; j < ranked.size(); ++j) {
      if (takes_part(ranked[j])) priority_row(lp, ranked[i], ranked[j], t, s, p);
    }
  }
}
