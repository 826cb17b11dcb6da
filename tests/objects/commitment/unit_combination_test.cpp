// Unit combinations and their tables, and their expansion over needle
// combinations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tarq_core_exception.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/needle/needle_comb_choice.h"

namespace {

// Checks the fixed arrays of 15 unit numbers and needle indexes that make up a unit combination,
// and the tables that hold such combinations. A combination is filled from a mask or from arrays,
// read back as a copy, and last expanded in a table over the needle choices of its units. The
// results are plain int arrays without a length, so this helper copies their first n values into a
// vector that can be compared whole; n must not exceed the array's size.
std::vector<int> first(const int* values, int n) { return std::vector<int>(values, values + n); }

TEST(UnitCombinations, ANewCombinationIsEmptyWithoutNeedles) {
  std::unique_ptr<UnitCombination> c(TARQ_new_unit_combination());
  EXPECT_EQ(c->unit_count, 0);
  EXPECT_EQ(first(c->needle_indexes, 15), std::vector<int>(15, -1));
  EXPECT_EQ(first(c->units, 15), std::vector<int>(15, 0));
  TARQ_free_unit_combination(nullptr);
}

TEST(UnitCombinations, MaskAndNeedleCopies) {
  // Bits 0 and 2 give units 1 and 3, packed to the front with zeros after them.
  std::unique_ptr<int[]> units(TARQ_units_from_mask(0b101));
  EXPECT_EQ(first(units.get(), 4), (std::vector<int>{1, 3, 0, 0}));
  std::unique_ptr<int[]> all(TARQ_units_from_mask(0x7fff));
  EXPECT_EQ(all[14], 15);

  std::unique_ptr<int[]> none(TARQ_combination_needle_copy(nullptr));
  EXPECT_EQ(first(none.get(), 15), std::vector<int>(15, 0));

  UnitCombination c;
  const int members[15] = {1, 2, 4};
  // The sevens lie past the count of 3 and must not show up in the copy, which has zeros there.
  const int needles[15] = {2, -1, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  TARQ_set_unit_combination(&c, 3, members, needles);
  std::unique_ptr<int[]> copy(TARQ_combination_needle_copy(&c));
  EXPECT_EQ(first(copy.get(), 5), (std::vector<int>{2, -1, 1, 0, 0}));
  TARQ_set_unit_combination(&c, 1, members, nullptr);
  EXPECT_EQ(c.needle_indexes[0], 2);  // kept without needle indexes
  // The arrays have 15 places, so a count of 16 is refused.
  EXPECT_THROW(TARQ_set_unit_combination(&c, 16, members, nullptr), TarqCoreException);
}

TEST(UnitCombinations, TablesHoldZeroedArraysAndTheWholeName) {
  auto* table = new UnitCombinationTable(3, 2);
  table->name = std::string(107, 'p');
  EXPECT_EQ(table->combination_count, 3);
  EXPECT_EQ(table->combinations.size(), 3u);
  EXPECT_EQ(table->max_discharge, std::vector<double>(3, 0.0));
  EXPECT_EQ(table->point_head, std::vector<double>(2, 0.0));
  EXPECT_TRUE(table->unit_head.empty());
  EXPECT_EQ(table->name.size(), 107u);
  EXPECT_EQ(TARQ_free_combination_table(table), nullptr);
  EXPECT_EQ(TARQ_free_combination_table(nullptr), nullptr);
}

TEST(UnitCombinations, ExpansionCountsEveryNeedleChoiceLikeAnOdometer) {
  UnitCombinationTable table(1, 0);
  const int members[15] = {1, 2};
  TARQ_set_unit_combination(table.combinations[0], 2, members, nullptr);
  const int counts[2] = {2, 3};
  const int fixed[2] = {0, 0};
  // Two and three choices make 6 in all; the original combination stands for the first, so 5 are
  // added.
  EXPECT_EQ(TARQ_expand_needle_comb_combinations(table, 1, counts, fixed), 5);
  EXPECT_EQ(table.combination_count, 6);
  std::vector<std::vector<int>> needles;
  for (int c = 1; c < 6; ++c) needles.push_back(first(table.combinations[static_cast<size_t>(c)]->needle_indexes, 2));
  // Unit 1 turns fastest. Unit 2 keeps the -1 of a new combination until its own digit first
  // moves.
  EXPECT_EQ(needles, (std::vector<std::vector<int>>{{1, -1}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));

  // A fixed unit keeps its needle combination.
  UnitCombinationTable kept(1, 0);
  TARQ_set_unit_combination(kept.combinations[0], 2, members, nullptr);
  const int first_fixed[2] = {1, 0};
  // Only unit 2 varies: 3 choices, less the original.
  EXPECT_EQ(TARQ_expand_needle_comb_combinations(kept, 1, counts, first_fixed), 2);
}

}  // namespace
