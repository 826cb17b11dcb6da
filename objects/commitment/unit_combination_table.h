// Which units of a plant run together, and in which needle combination
// (UnitCombination), and a set of such combinations with their operating
// ranges and points at one head (UnitCombinationTable).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// At most 15 units fit a combination: only generators numbered 1 to 15 take part.
inline constexpr int kCombinationUnits = 15;

struct UnitCombination {
  int unit_count = 0;
  int units[kCombinationUnits] = {};  // 1-based generator numbers, ascending; 0 after the count
  // Per position, the 0-based needle combination the generator runs in; -1 none.
  int needle_indexes[kCombinationUnits] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// A new empty combination: no units, needle index -1 everywhere.
UnitCombination* TARQ_new_unit_combination();
// Frees a combination; null is left alone.
void TARQ_free_unit_combination(UnitCombination* combination);
// Copies the count and the 15 units, and the 15 needle indexes when given.
// A count outside 0 to 15 throws TarqCoreException.
void TARQ_set_unit_combination(UnitCombination* combination, int unit_count, const int* units,
                               const int* needle_indexes);
// A new array of 15 ints: the combination's first unit-count needle indexes,
// zeros after them (all zeros for null). The caller frees it with delete[].
int* TARQ_combination_needle_copy(const UnitCombination* combination);
// A new array of 15 ints: unit j+1 for each set bit j (0 to 14), ascending
// and packed at the front, zeros after. The caller frees it with delete[].
int* TARQ_units_from_mask(unsigned int mask);

struct UnitCombinationTable {
  // n empty combinations, four zeroed per-combination and four zeroed
  // per-point arrays; the per-unit arrays stay absent.
  UnitCombinationTable(int combinations, int points);
  ~UnitCombinationTable();
  UnitCombinationTable(const UnitCombinationTable&) = delete;
  UnitCombinationTable& operator=(const UnitCombinationTable&) = delete;

  // The plant's name, whole: lookups compare full names.
  std::string name;
  int combination_count = 0;
  std::vector<UnitCombination*> combinations;  // owned
  int point_count = 0;
  double head = 0.0;  // the gross head the table was computed for
  // Per combination: its range at the head.
  std::vector<double> min_production, max_production, min_discharge, max_discharge;
  // Per point: overall efficiency, total discharge, total production and the
  // smallest net head of its units.
  std::vector<double> efficiency, discharge, production, point_head;
  // Per unit of the first combination, only in one-point tables of an
  // operating point; empty otherwise.
  std::vector<double> unit_production, unit_discharge, unit_head;
};

// Frees every combination and array of the table and the table; accepts
// null and returns null.
UnitCombinationTable* TARQ_free_combination_table(UnitCombinationTable* table);
