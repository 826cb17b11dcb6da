// The limit series a plant's reserve strategy selects, the global strategy
// standing in for "NOT SET", and the refusals of unknown strategies and
// missing series.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/reserve/plant_reserve_strategy.h"
#include "records/plant/plant.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// The four series built here are equal in content, so the tests can tell which one was selected
// only by its address.
std::unique_ptr<TimeSeries> one_step() {
  return std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 3, 0, 0, -1, 1, false);
}

// GoogleTest builds a new fixture for each test, so a strategy set or a series reset in one test
// does not reach the next.
struct StrategyTest : ::testing::Test {
  StrategyTest() : plant("P1") {
    plant.max_prod_all = one_step();
    plant.max_prod_available = one_step();
    plant.max_prod_spinning = one_step();
    plant.min_prod_spinning = one_step();
  }
  tarq_plant plant;
};

TEST_F(StrategyTest, MaximumStrategies) {
  EXPECT_EQ(TARQ_plant_max_prod_reserve_limit(plant, "SPINNING", true), plant.max_prod_available.get());
  EXPECT_EQ(TARQ_plant_max_prod_reserve_limit(plant, "SPINNING", false), plant.max_prod_spinning.get());
  // Null is the valid answer for "OFF", meaning no limit series; a selected series that is absent
  // throws instead.
  EXPECT_EQ(TARQ_plant_max_prod_reserve_limit(plant, "OFF", false), nullptr);
  // From here the plant's own strategy wins: the global "OFF" would give null.
  plant.max_prod_reserve_strategy = "ALL";
  EXPECT_EQ(TARQ_plant_max_prod_reserve_limit(plant, "OFF", false), plant.max_prod_all.get());
  plant.max_prod_reserve_strategy = "AVAILABLE";
  EXPECT_EQ(TARQ_plant_max_prod_reserve_limit(plant, "OFF", false), plant.max_prod_available.get());
}

TEST_F(StrategyTest, MinimumStrategies) {
  EXPECT_EQ(TARQ_plant_min_prod_reserve_limit(plant, "SPINNING"), plant.min_prod_spinning.get());
  EXPECT_EQ(TARQ_plant_min_prod_reserve_limit(plant, "OFF"), nullptr);
  // "ALL" is accepted for max_prod but has no min_prod counterpart.
  EXPECT_EQ(thrown_text([&] { TARQ_plant_min_prod_reserve_limit(plant, "ALL"); }),
            "Plant P1: Unknown min_prod reserve strategy 'ALL'");
}

TEST_F(StrategyTest, UnknownStrategiesAndMissingSeriesAreRefused) {
  // Strategy names are case-sensitive, and the plant's bad name is refused even though the global
  // "OFF" is valid.
  plant.max_prod_reserve_strategy = "spinning";
  EXPECT_EQ(thrown_text([&] { TARQ_plant_max_prod_reserve_limit(plant, "OFF", false); }),
            "Plant P1: Unknown max_prod reserve strategy 'spinning'");
  // Back to the global strategy; otherwise "spinning" would be refused again before the missing
  // series is reached.
  plant.max_prod_reserve_strategy = "NOT SET";
  plant.max_prod_all.reset();
  EXPECT_EQ(thrown_text([&] { TARQ_plant_max_prod_reserve_limit(plant, "ALL", false); }),
            "Plant P1: No limit found for max_prod reserve strategy 'ALL'");
  plant.min_prod_spinning.reset();
  EXPECT_EQ(thrown_text([&] { TARQ_plant_min_prod_reserve_limit(plant, "SPINNING"); }),
            "Plant P1: No limit found for min_prod reserve strategy 'SPINNING'");
}

}  // namespace
