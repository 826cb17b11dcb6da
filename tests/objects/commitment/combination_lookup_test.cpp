// Looking a plant's operating table up for a production or a discharge.
#include "objects/commitment/combination_lookup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/not_given.h"
#include "objects/commitment/unit_turn_off.h"
#include "tests/objects/production_model.h"

namespace {

// One table row: the numbers of its running units, counted from 1, and the range it covers. The
// number 0 stands for no unit running.
struct Row {
  std::vector<int> units;
  double min_production, max_production, min_discharge, max_discharge;
};

// Fixture with a plant of two generators and a four-row table filled by hand, so each expected
// limit can be worked out from the numbers below.
class CombinationLookup : public ProductionModel {
 protected:
  CombinationLookup() : p(plant("P")) {
    // The order matters: G1 becomes generators[0], which is unit 1 in the rows.
    for (const char* name : {"G1", "G2"}) connect(p, generator(name));
    // The factor scales the minimum of row 1, so the lowest accepted values are 0.5 x 10 = 5 for
    // production and 0.5 x 12 = 6 for discharge.
    sys.settings->gen_turn_off_limit = 0.5;
    // The off row, unit 1 alone, both units, and both at their maximum.
    const std::vector<Row> rows{{{0}, 0, 0, 0, 0},
                                {{1}, 10, 40, 12, 50},
                                {{1, 2}, 20, 80, 24, 100},
                                {{1, 2}, 20, 80, 24, 100}};
    table = std::make_unique<UnitCombinationTable>(4, 4);
    table->name = "P";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The off row is passed as one unit with number 0, not as an empty list, so its count is 1.
      TARQ_set_unit_combination(table->combinations[r], static_cast<int>(rows[r].units.size()), rows[r].units.data(),
                                nullptr);
      table->min_production[r] = rows[r].min_production;
      table->max_production[r] = rows[r].max_production;
      table->min_discharge[r] = rows[r].min_discharge;
      table->max_discharge[r] = rows[r].max_discharge;
      // Each row's operating point is set to its maximum.
      table->production[r] = rows[r].max_production;
      table->discharge[r] = rows[r].max_discharge;
    }
  }
  // The units of the row covering x, or {-1} for none.
  std::vector<int> for_production(double x) { return units(TARQ_combination_for_production(&sys, p, *table, 0, 0, x)); }
  std::vector<int> for_discharge(double x) { return units(TARQ_combination_for_discharge(&sys, p, *table, 0, 0, x)); }
  // A null result becomes {-1}, which keeps "no row found" apart from the off row, {0}.
  static std::vector<int> units(const std::unique_ptr<UnitCombination>& c) {
    if (c == nullptr) return {-1};
    return {c->units, c->units + c->unit_count};
  }
  tarq_plant& p;
  std::unique_ptr<UnitCombinationTable> table;
};

TEST_F(CombinationLookup, TheFirstRowWhoseMaximumCoversTheValue) {
  EXPECT_EQ(for_production(4.99), (std::vector<int>{-1}));  // below 0.5 x row 1's minimum
  EXPECT_EQ(for_production(5.0), (std::vector<int>{1}));
  EXPECT_EQ(for_production(40.0), (std::vector<int>{1}));
  // Just past row 1's maximum of 40, so the next row takes over.
  EXPECT_EQ(for_production(40.5), (std::vector<int>{1, 2}));
  EXPECT_EQ(for_production(500.0), (std::vector<int>{1, 2}));  // the last row
  // Just below 0.5 x 12 = 6, the discharge limit.
  EXPECT_EQ(for_discharge(5.99), (std::vector<int>{-1}));
  EXPECT_EQ(for_discharge(60.0), (std::vector<int>{1, 2}));
}

TEST_F(CombinationLookup, RowOnesGeneratorGivesItsOwnTurnOffFactor) {
  // The limit drops from 0.5 x 10 = 5 to 0.2 x 10 = 2, so 2.0 finds unit 1 and 1.99 finds nothing.
  p.generators[0]->gen_turn_off_limit = series({0.2});
  EXPECT_EQ(for_production(2.0), (std::vector<int>{1}));
  EXPECT_EQ(for_production(1.99), (std::vector<int>{-1}));
  // A step its series leaves without a value takes the setting.
  p.generators[0]->gen_turn_off_limit = series({kValueNotGiven});
  EXPECT_EQ(TARQ_generator_turn_off_factor(&sys, *p.generators[0], 0, 0), 0.5);
}

TEST_F(CombinationLookup, ATableOfTheOffRowAloneGivesIt) {
  // Replaces the fixture's table. With a single row, neither a value far above its range nor a
  // negative one gives null.
  table = std::make_unique<UnitCombinationTable>(1, 1);
  const int off = 0;
  TARQ_set_unit_combination(table->combinations[0], 1, &off, nullptr);
  EXPECT_EQ(for_production(100.0), (std::vector<int>{0}));
  EXPECT_EQ(for_discharge(-3.0), (std::vector<int>{0}));
}

// The off row has efficiency and production 0: a production it covers gives
// the off point instead of a discharge of 0 / 0.
TEST_F(CombinationLookup, NoProductionGivesTheOffPoint) {
  // Set on the table so that the last check can show the point takes its head from there.
  table->head = 95.0;
  for (const double production : {0.0, -5.0}) {
    const OperatingPoint point =
        TARQ_combination_point_for_production(&sys, *table, p, nullptr, nullptr, 0, 0, production);
    // Stops the test here on null, since the lines below dereference the point.
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->point_count, 1);
    // units() takes a unique_ptr, so it gets a copy and the point keeps its own combination.
    EXPECT_EQ(units(std::make_unique<UnitCombination>(*point->combinations[0])), (std::vector<int>{0}));
    EXPECT_EQ(point->discharge[0], 0.0);
    EXPECT_EQ(point->production[0], 0.0);
    EXPECT_EQ(point->efficiency[0], 0.0);
    EXPECT_EQ(point->head, 95.0);
  }
}

}  // namespace
