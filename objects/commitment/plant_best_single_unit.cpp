/*
 * Tries a plant's generators one at a time on a single combination and a single state array,
 * changing just the entries of the generator under test and restoring them afterwards. Each trial
 * asks for one operating point, and a point better than the best so far is copied straight into
 * the caller's outputs, which therefore keep their old values when no trial gives a point.
 */
#include "objects/commitment/plant_best_single_unit.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "objects/commitment/best_split.h"
#include "objects/commitment/combination_operating_point.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/unit_operating_point.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// One combination of every generator (as many as a combination holds), no
// needle combination chosen.
UnitCombination all_generators(const tarq_plant& plant) {
  UnitCombination combination;
  combination.unit_count = std::min(static_cast<int>(plant.generators.size()), kCombinationUnits);
  // Units count from 1, so generator 0 is entered as unit 1.
  for (int k = 0; k < combination.unit_count; ++k) combination.units[k] = k + 1;
  return combination;
}

// How many evaluations generator k needs: one per needle combination for a
// Pelton generator, else one.
int needle_choices(const tarq_generator& generator) {
  return generator.type == kPeltonGeneratorType ? static_cast<int>(generator.needle_combs.size()) : 1;
}

}  // namespace

double TARQ_plant_best_single_unit(tarq_sys* system, const ObjectRecord* plant_record, double* discharge,
                                   double* production, double* head, double head_in) {
  auto* plant = plant_record != nullptr ? dynamic_cast<tarq_plant*>(plant_record->object) : nullptr;
  if (plant == nullptr) throw TarqCoreException("The best single unit needs a plant record");
  UnitCombination combination = all_generators(*plant);
  // Every other generator holds a production schedule of 0.
  std::vector<int> states(plant->generators.size(), kCombinationProductionScheduled);
  const std::vector<double> schedules(plant->generators.size(), 0.0);
  // Starts below 0 so that a point with an efficiency of 0 is still taken.
  double best = -1.0;
  for (int k = 0; k < combination.unit_count; ++k) {
    const tarq_generator& generator = *plant->generators[static_cast<size_t>(k)];
    const bool pelton = generator.type == kPeltonGeneratorType;
    // With three generators the second pass has the states scheduled, free, scheduled; the zero
    // schedules hold the other two at no production.
    states[static_cast<size_t>(k)] = kCombinationUnitFree;
    for (int needle = 0; needle < needle_choices(generator); ++needle) {
      if (pelton) combination.needle_indexes[k] = needle;
      const std::unique_ptr<UnitCombinationTable> point = TARQ_unit_combination_operating_point(
          system, *plant, 0, 0, combination, states.data(), 0.0, head_in, schedules.data(), kPointBestEfficiency);
      if (point && point->efficiency[0] > best) {
        best = point->efficiency[0];
        *discharge = point->discharge[0];
        *production = point->production[0];
        *head = point->point_head[0];
      }
    }
    // Both entries go back before the next pass; otherwise this generator would stay free beside
    // the next one.
    combination.needle_indexes[k] = -1;
    states[static_cast<size_t>(k)] = kCombinationProductionScheduled;
  }
  return best;
}
