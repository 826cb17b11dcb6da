// The unit-combination objects of the best-profit run: their names, find or
// create, the order in the plant's list and their connect operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/connect.h"
#include "bidding/best_profit/bp_combination_steps.h"
#include "core/connections/relations.h"
#include "records/commitment/unit_combination.h"
#include "tests/support/best_profit_plant.h"

namespace bp_unit_combination_objects_test {

// Three generators are the least that give two different pairs, and the order of such equal-sized
// sets is what the sorting test needs.
class BpUnitCombinationObjects : public tarq_test::BestProfitPlant {
 protected:
  BpUnitCombinationObjects() { unit(2, "Station_G3", 10.0, 50.0); }

  // Only the membership flags are filled, one per generator in the plant's order; the other fields
  // keep their defaults.
  static BpCombination of(std::vector<bool> members) {
    BpCombination combination;
    combination.generators = std::move(members);
    return combination;
  }
  // Reads the plant's own list, which the sort rearranges, and not sys.unit_combinations, which
  // stays in order of creation.
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const BP::TARQ_UNIT_COMBINATION* object : station_plant().unit_combinations) names.push_back(object->name);
    return names;
  }
};

TEST_F(BpUnitCombinationObjects, SetsAreListedOnceByNumberOfUnitsInOrderOfAppearance) {
  // Seven requests with two repeats, G2_G3 and the empty set, so five objects must result.
  for (const std::vector<bool>& members : std::vector<std::vector<bool>>{
           {false, true, true}, {true, false, false}, {false, false, false}, {true, true, true}, {true, false, true},
           {false, true, true}, {false, false, false}}) {
    bp_find_or_create_unit_combination(&sys, station, of(members));
  }
  bp_sort_unit_combinations(station_plant());
  // Station_G2_G3 comes before Station_G1_G3 because it was asked for first: the sort goes by
  // number of units alone and must keep equal counts in their earlier order.
  EXPECT_EQ(listed(), (std::vector<std::string>{"Station_offline", "Station_G1", "Station_G2_G3", "Station_G1_G3",
                                                "Station_G1_G2_G3"}));
  ASSERT_EQ(sys.unit_combinations.size(), 5u);
  // Still the first set requested, although the plant lists it third after the sort.
  const BP::TARQ_UNIT_COMBINATION& first = *sys.unit_combinations[0];
  EXPECT_EQ(first.name, "Station_G2_G3");
  EXPECT_EQ(first.n_units, 2);
  EXPECT_EQ(first.unit_is_in_comb, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(first.plant, &station_plant());
  ASSERT_TRUE(first.discharge && first.marginal_cost && first.average_cost);
  // The relation to the plant is made and marked applied, so that a later
  // pass over the relations does not list the object a second time.
  int relations = 0;
  // This set was requested twice, so a count of one also shows that finding an existing object
  // adds no second relation.
  for (const auto& relation : sys.relations) {
    if (relation->to != &first) continue;
    ++relations;
    EXPECT_TRUE(relation->applied);
    EXPECT_EQ(relation->from, &station_plant());
  }
  EXPECT_EQ(relations, 1);
}

TEST_F(BpUnitCombinationObjects, MembershipFlagsFollowTheGeneratorOrder) {
  // With a fourth generator the flag vector must grow to four entries, while the name and n_units
  // count only the members.
  unit(3, "Station_G4", 10.0, 50.0);
  bp_find_or_create_unit_combination(&sys, station, of({false, true, false, false}));
  const BP::TARQ_UNIT_COMBINATION& object = *sys.unit_combinations.back();
  EXPECT_EQ(object.name, "Station_G2");
  EXPECT_EQ(object.unit_is_in_comb, (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(object.n_units, 1);
}

TEST_F(BpUnitCombinationObjects, ConnectTakesOnlyAPlant) {
  BP::TARQ_UNIT_COMBINATION object("Station_G1");
  ObjectRecord* upper = reservoir("Upper");
  // A refused target must leave the object untouched, hence the null plant checked below.
  ObjectRelation to_reservoir(0, &object, upper->object, RELATION_STANDARD);
  EXPECT_FALSE(object.connect(to_reservoir));
  EXPECT_EQ(object.plant, nullptr);
  ObjectRelation to_plant(1, &object, &station_plant(), RELATION_STANDARD);
  EXPECT_TRUE(object.connect(to_plant));
  EXPECT_EQ(object.plant, &station_plant());
  ASSERT_EQ(station_plant().unit_combinations.size(), 1u);
  EXPECT_EQ(station_plant().unit_combinations[0], &object);
  // The plant's list holds a plain pointer to the local object, so it is emptied before that
  // object goes out of scope and the fixture is torn down.
  station_plant().unit_combinations.clear();
}

}  // namespace bp_unit_combination_objects_test
