// Connecting plants, generators, needle combinations and pumps: numbering
// from either end, defaults of unconnected units, needle combinations, the
// shared partner lists, and refused partners.
#include <gtest/gtest.h>

#include "records/commitment/commit_group.h"
#include "records/market/bid_group.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/river/river.h"
#include "tests/api/attribute_fixture.h"
#include "tests/objects/production_model.h"

namespace {

// Through the interface: the relation layer checks the pair, then the
// from-object's connect links it.
class UnitRelations : public AttributeTest {
 protected:
  // The index is the position in the library's object list, as returned by add. The cast is
  // unchecked, so T must be the record type the object was added as.
  template <typename T>
  T& object(int index) {
    return *static_cast<T*>(lib->objects[static_cast<size_t>(index)]->object);
  }
};

TEST_F(UnitRelations, GeneratorsAreNumberedInAttachmentOrderFromEitherEnd) {
  // Both rounds run in one library, so the suffix keeps the names of the second round apart from
  // those of the first.
  for (const bool from_plant : {true, false}) {
    SCOPED_TRACE(from_plant ? "plant to generator" : "generator to plant");
    const std::string suffix = from_plant ? "a" : "b";
    const int p = add("plant", ("P" + suffix).c_str());
    int g[3];
    for (int i = 0; i < 3; ++i) g[i] = add("generator", ("G" + suffix + std::to_string(i)).c_str());
    for (int i = 0; i < 3; ++i) {
      const int linked = from_plant ? TarqAddRelation(lib, p, "connection_standard", g[i])
                                    : TarqAddRelation(lib, g[i], "connection_standard", p);
      ASSERT_EQ(linked, 1);
    }
    auto& plant = object<tarq_plant>(p);
    EXPECT_EQ(plant.num_gen, 3);
    for (int i = 0; i < 3; ++i) {
      const auto& unit = object<tarq_generator>(g[i]);
      // Unit numbers start at 1 within the plant and follow the order of the calls, whichever side
      // is the from-object.
      EXPECT_EQ(unit.gen_number, i + 1);
      EXPECT_EQ(unit.plant_number, plant.plant_number);
      EXPECT_EQ(unit.in_plant, 1);
      EXPECT_EQ(unit.plant, &plant);
    }
  }
}

TEST_F(UnitRelations, PumpsAreNumberedAndAMarketIsRefused) {
  const int p = add("plant", "P");
  add("plant", "Q");  // a second plant, so that the plant number shows
  // The third plant has number 2, because plants are numbered from 0 while pumps within a plant
  // are numbered from 1.
  const int q = add("plant", "R");
  int u[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = add("pump", ("U" + std::to_string(i)).c_str());
    ASSERT_EQ(TarqAddRelation(lib, u[i], "connection_standard", q), 1);
  }
  EXPECT_EQ(object<tarq_plant>(q).num_pump, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(object<tarq_pump>(u[i]).pump_number, i + 1);
    EXPECT_EQ(object<tarq_pump>(u[i]).plant_number, 2);
    EXPECT_EQ(object<tarq_pump>(u[i]).type, 10);
  }
  EXPECT_EQ(object<tarq_plant>(p).num_pump, 0);

  // Refused by the relation layer and by the pump itself, nothing changed.
  const int market = add("market", "M");
  EXPECT_EQ(TarqAddRelation(lib, u[0], "connection_standard", market), 0);
  auto& pump = object<tarq_pump>(u[0]);
  // Building the relation by hand bypasses the interface check, so this exercises the pump's own
  // refusal.
  ObjectRelation relation(0, &pump, &object<TARQ_MULTI_MARKET>(market), RELATION_STANDARD);
  EXPECT_FALSE(pump.connect(relation));
  EXPECT_EQ(pump.busbar, nullptr);
  EXPECT_TRUE(pump.commit_groups.empty());
  // The pump is still the first one of its plant: a refused partner must not disturb links made
  // earlier.
  EXPECT_EQ(pump.pump_number, 1);
}

class Connections : public ProductionModel {};

// The plant number -1 and the unit number 0 lie outside the numbers that connected units get,
// which start at 0 and 1. Generators and pumps differ in their default loading rank: -1 against 0.
TEST_F(Connections, AnUnconnectedGeneratorKeepsItsDefaults) {
  const tarq_generator& g = generator("G");
  EXPECT_EQ(g.type, 7);
  EXPECT_EQ(g.plant_number, -1);
  EXPECT_EQ(g.gen_number, 0);
  EXPECT_EQ(g.loading_rank, -1);
  EXPECT_EQ(g.in_plant, 0);
  EXPECT_EQ(g.group_participation.size(), 8u);
  EXPECT_EQ(g.reserve_groups.size(), 8u);
  const tarq_pump& u = pump("U");
  EXPECT_EQ(u.type, 10);
  EXPECT_EQ(u.initial_state, -1);
  EXPECT_EQ(u.loading_rank, 0);
  EXPECT_EQ(u.reserve_groups.size(), 8u);
}

// Connecting does not look for duplicates. Each call, from either side, appends to the list and
// raises the count, while the combination holds a single pointer back. The first link also turns
// the generator from type 7 into type 8.
TEST_F(Connections, ANeedleCombinationConnectedTwiceCountsTwice) {
  tarq_generator& g = generator("G");
  tarq_needle_comb& n = needle_comb("N");
  EXPECT_TRUE(connect(g, n));
  EXPECT_TRUE(connect(n, g));
  EXPECT_EQ(g.type, 8);
  EXPECT_EQ(g.num_needle_comb, 2);
  EXPECT_EQ(g.needle_combs, (std::vector<tarq_needle_comb*>{&n, &n}));
  EXPECT_EQ(n.generator, &g);
}

TEST_F(Connections, UnitsJoinGroupsBusbarsAndCapabilities) {
  tarq_generator& g = generator("G");
  tarq_pump& u = pump("U");
  tarq_reserve_group group("RG");
  // The obligations present when connect runs decide which of the eight reserve types are linked.
  // This one is slot 0 and the next is slot 7, so the loop below expects one entry in each of
  // those and none elsewhere.
  group.fcr_n_up_obligation = series({5.0});
  group.rr_down_obligation = series({5.0});
  EXPECT_TRUE(connect(u, group));
  EXPECT_TRUE(connect(g, group));
  // An obligation given later does not link the type.
  group.frr_up_obligation = series({1.0});
  for (int k = 0; k < 8; ++k) {
    const bool served = k == 0 || k == 7;
    EXPECT_EQ(u.reserve_groups[k].size(), served ? 1u : 0u) << k;
    EXPECT_EQ(g.reserve_groups[k].size(), served ? 1u : 0u) << k;
    // The group's lists mirror the unit's: both sides are filled by the one connect call.
    EXPECT_EQ(group.pump_members[k].size(), served ? 1u : 0u) << k;
  }
  EXPECT_EQ(group.generator_members[7], std::vector<tarq_generator*>{&g});

  // Groups and busbars keep separate lists for generators and pumps, so each list holds just the
  // one unit of its kind.
  tarq_commit_group commit("C");
  tarq_busbar bus("B");
  tarq_gen_reserve_capability capability("K");
  EXPECT_TRUE(connect(g, commit));
  EXPECT_TRUE(connect(u, commit));
  EXPECT_TRUE(connect(g, bus));
  EXPECT_TRUE(connect(u, bus));
  EXPECT_TRUE(connect(g, capability));
  EXPECT_EQ(commit.generators, std::vector<tarq_generator*>{&g});
  EXPECT_EQ(commit.pumps, std::vector<tarq_pump*>{&u});
  EXPECT_EQ(bus.generators, std::vector<tarq_generator*>{&g});
  EXPECT_EQ(bus.pumps, std::vector<tarq_pump*>{&u});
  EXPECT_EQ(g.busbar, &bus);
  EXPECT_EQ(capability.unit, &g);
}

// The plant's pointer is overwritten, but the first group's member list is not pruned. A group can
// therefore list a plant that no longer points to it, and membership has to be read from the plant
// when the current group matters.
TEST_F(Connections, ASecondBidGroupReplacesTheFirstWhichKeepsThePlant) {
  tarq_plant& p = plant("P");
  tarq_bid_group first("B1");
  tarq_bid_group second("B2");
  EXPECT_TRUE(connect(p, first));
  EXPECT_TRUE(connect(p, second));
  EXPECT_EQ(p.bid_group, &second);
  EXPECT_EQ(first.member_records, std::vector<ObjectRecord*>{p.record});
  EXPECT_EQ(second.member_records, std::vector<ObjectRecord*>{p.record});

  tarq_river river("R");
  EXPECT_TRUE(connect(p, river));
  EXPECT_EQ(p.river_below, &river);
  EXPECT_EQ(river.upstream_plants, std::vector<tarq_plant*>{&p});
  tarq_busbar bus("Bus");
  // A plant refuses a busbar, although generators and pumps accept one.
  EXPECT_FALSE(connect(p, bus));
}

TEST_F(Connections, PlantTableGrowsByFiftyAndKeepsNumbers) {
  // The 51st plant is the first that does not fit in a table of 50, so this is the smallest count
  // that shows the growth to 100.
  for (int i = 0; i < 51; ++i) plant("P" + std::to_string(i));
  EXPECT_EQ(TARQ_plant_capacity(&sys), 100);
  // Fetched after the last plant is made, so the loop reads the table as it stands after growing.
  ObjectRecord** records = TARQ_get_plants(&sys);
  for (int i = 0; i < 51; ++i) {
    EXPECT_EQ(static_cast<tarq_plant*>(records[i]->object)->plant_number, i);
    EXPECT_EQ(records[i]->index, i);
  }
  // Releasing a null pointer is accepted and returns 0.
  EXPECT_EQ(TARQ_plant_release(nullptr), 0);
}

}  // namespace
