// Enumeration of the unit combinations of a plant: the order of the
// subsets, fixed units in every combination, needle expansion.
#include <gtest/gtest.h>

#include <vector>

#include "objects/commitment/unit_combination_enumeration.h"
#include "objects/commitment/unit_combination_table.h"

namespace {

using Rows = std::vector<std::vector<int>>;

// The units, states and needles run in parallel, one entry per unit: its number, 0 for free or 1
// for fixed, and its count of needle combinations. Empty expected_needles means the needle indexes
// are not compared.
struct EnumerationCase {
  const char* tn;
  std::vector<int> units;
  std::vector<int> states;
  std::vector<int> needles;
  Rows expected_units;
  Rows expected_needles;
};

class Enumeration : public ::testing::TestWithParam<EnumerationCase> {};

TEST_P(Enumeration, OrderOfTheCombinations) {
  const EnumerationCase& c = GetParam();
  UnitCombinationTable* table = TARQ_enumerate_unit_combinations(static_cast<int>(c.units.size()), c.units.data(),
                                                                 c.states.data(), c.needles.data());
  ASSERT_NE(table, nullptr);
  // A wrong count ends the test here, so the loop cannot index past the table's combinations.
  ASSERT_EQ(table->combination_count, static_cast<int>(c.expected_units.size())) << c.tn;
  for (std::size_t k = 0; k < c.expected_units.size(); ++k) {
    const UnitCombination& combination = *table->combinations[k];
    std::vector<int> units(combination.units, combination.units + combination.unit_count);
    std::vector<int> needles(combination.needle_indexes, combination.needle_indexes + combination.unit_count);
    EXPECT_EQ(units, c.expected_units[k]) << c.tn << " combination " << k;
    if (!c.expected_needles.empty()) {
      EXPECT_EQ(needles, c.expected_needles[k]) << c.tn << " combination " << k;
    }
  }
  // The enumeration returns a raw pointer that the caller must release.
  TARQ_free_combination_table(table);
}

// Rows go by number of units, then by unit numbers in ascending order. Three free units give 2^3 -
// 1 = 7 rows, as the empty set is left out; with unit 2 fixed, the two free ones give 2^2 = 4,
// since {2} alone counts. A unit with 3 needle combinations repeats its row with needle indexes 0
// to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Enumeration,
    ::testing::Values(
        EnumerationCase{"three free", {1, 2, 3}, {0, 0, 0}, {1, 1, 1},
                        {{1}, {2}, {3}, {1, 2}, {1, 3}, {2, 3}, {1, 2, 3}}, {}},
        EnumerationCase{"unit 2 fixed", {1, 2, 3}, {0, 1, 0}, {1, 1, 1}, {{2}, {1, 2}, {2, 3}, {1, 2, 3}}, {}},
        EnumerationCase{"one needle generator", {1}, {0}, {3}, {{1}, {1}, {1}}, {{0}, {1}, {2}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// With a count of 0 the arrays may be null, and the result is null rather than an empty table.
TEST(EnumerationEdges, NoUnitsGiveNoTable) {
  EXPECT_EQ(TARQ_enumerate_unit_combinations(0, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
