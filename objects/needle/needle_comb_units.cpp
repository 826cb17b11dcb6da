// Building the unit-number table and reading unit numbers from it.
#include "objects/needle/needle_comb_units.h"

#include <memory>

#include "core/connections/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "records/generator/generator.h"
#include "records/needle/needle_comb_unit_table.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"

namespace {

// Builds a running sum that starts at the generator count. Three generators, of which only
// generator 1 is a Pelton one, with 3 needle combinations, give first_extra = 3, 3, 5, 5: units 3
// and 4 are its combinations 1 and 2, and the last element is the total of 5.
NeedleCombUnitEntry entry_of(const tarq_plant& plant) {
  NeedleCombUnitEntry entry;
  entry.generator_count = static_cast<int32_t>(plant.generators.size());
  entry.first_extra.reserve(plant.generators.size() + 1);
  entry.first_extra.push_back(entry.generator_count);
  for (const tarq_generator* generator : plant.generators) {
    const int extra = generator->type == kPeltonGeneratorType ? generator->num_needle_comb - 1 : 0;
    entry.first_extra.push_back(entry.first_extra.back() + extra);
  }
  return entry;
}

// The plant's entry; a missing table or plant is a caller error that must
// not read outside the table.
const NeedleCombUnitEntry& plant_entry(const tarq_sys* sys, int p) {
  if (sys->needle_comb_units == nullptr) {
    throw TarqCoreException("The unit numbers of the needle combinations are not built");
  }
  const auto& plants = sys->needle_comb_units->plants;
  if (p < 0 || static_cast<size_t>(p) >= plants.size()) {
    throw TarqCoreException("No unit numbers for plant index {:d}", p);
  }
  return plants[static_cast<size_t>(p)];
}

int32_t element(const NeedleCombUnitEntry& entry, int g) {
  // The index may equal the generator count, because the list has one closing element more and the
  // unit count of the last generator reads it.
  if (g < 0 || g > entry.generator_count) throw TarqCoreException("No generator index {:d} in the unit numbers", g);
  return entry.first_extra[static_cast<size_t>(g)];
}

}  // namespace

void TARQ_build_needle_comb_unit_table(tarq_sys* sys) {
  auto table = std::make_unique<NeedleCombUnitTable>();
  table->plants.reserve(static_cast<size_t>(TARQ_get_n_plants(sys)));
  // Entries are found by plant index and hold copies of the counts, so a change to plants,
  // generators or needle combinations needs a new build.
  for (const tarq_plant& plant : plants_of(sys)) table->plants.push_back(entry_of(plant));
  sys->needle_comb_units = std::move(table);
}

void TARQ_free_needle_comb_unit_table(tarq_sys* sys) { sys->needle_comb_units.reset(); }

int TARQ_plant_unit_count(const tarq_sys* sys, int p) {
  // The one query that accepts an absent table; the others throw as soon as they need an entry.
  if (sys->needle_comb_units == nullptr) return 0;
  const NeedleCombUnitEntry& entry = plant_entry(sys, p);
  return entry.first_extra[static_cast<size_t>(entry.generator_count)];
}

int TARQ_generator_unit_index_count(const tarq_sys* sys, int p, int g) {
  const NeedleCombUnitEntry& entry = plant_entry(sys, p);
  // The difference counts the extra units and the 1 is the generator's own number: 5 - 3 + 1 = 3
  // for generator 1 in the example above.
  return element(entry, g + 1) - element(entry, g) + 1;
}

int TARQ_needle_comb_unit_index(const tarq_sys* sys, int p, int g, int j) {
  // Answered without the table, so combination 0 works even before it is built.
  if (j == 0) return g;
  return element(plant_entry(sys, p), g) + j - 1;
}

int TARQ_generator_unit_indexes(const tarq_sys* sys, int p, const tarq_generator& generator, int g, int* out) {
  if (generator.type != kPeltonGeneratorType) {
    out[0] = g;
    return 1;
  }
  if (generator.num_needle_comb <= 0) return 0;
  const int32_t first = element(plant_entry(sys, p), g);
  out[0] = g;
  for (int j = 1; j < generator.num_needle_comb; ++j) out[j] = first + j - 1;
  return generator.num_needle_comb;
}

int TARQ_unit_to_generator(const tarq_sys* sys, int p, int u, int* j) {
  const NeedleCombUnitEntry& entry = plant_entry(sys, p);
  const int count = entry.generator_count;
  *j = 0;
  // Numbers below the generator count are the generators themselves, with combination 0.
  if (u < count) return u;
  for (int i = 0; i < count; ++i) {
    // The first upper bound above u names the generator. Ordinary generators have an empty
    // interval and never match: u = 4 passes generator 0, as 4 is not below 3, and stops at
    // generator 1 with *j = 4 - 3 + 1 = 2.
    if (u < entry.first_extra[static_cast<size_t>(i) + 1]) {
      *j = u - entry.first_extra[static_cast<size_t>(i)] + 1;
      return i;
    }
  }
  return count;
}
