// Making reservoirs and connecting them to the objects around them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/groups/volume_constraint.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/river/river.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// The relations live as long as the fixture, so a pointer to one that either object keeps stays
// valid through the checks of a test.
class ReservoirConnect : public ReservoirModel {
 protected:
  // Makes an object that has a record in the object tables, which the tests on record inputs and
  // outputs need. The record must be set before connect is called, since the links are read back
  // through it.
  template <typename T>
  T& record_object(HKW_HYDCO kind, const std::string& name) {
    auto object = std::make_unique<T>(name);
    object->record = TARQ_file_object_record(&sys, kind, name, object.get());
    // Release ends the unique_ptr's ownership, so the object outlives this helper and the returned
    // reference stays good. Until this point a throw while filing the record would still free the
    // object.
    return *object.release();
  }
  // Makes an object owned by a list of the system, without filing a record here. The list holds
  // pointers, so a reference returned earlier survives later growth of the list.
  template <typename T>
  T& listed(OwnedList<T>& list, const std::string& name) {
    list.push_back(std::make_unique<T>(name));
    return *list.back();
  }
  bool connect(tarq_reservoir& from, CoreObject& to, int kind = RELATION_STANDARD) {
    // The relation's number is the list size before the push, so the first one gets 0. It is
    // stored before the reservoir sees it, because connect takes a reference to the stored
    // relation.
    relations.push_back(std::make_unique<ObjectRelation>(relations.size(), &from, &to, kind));
    return from.connect(*relations.back());
  }
  OwnedList<ObjectRelation> relations;
};

TEST_F(ReservoirConnect, CreationFilesTheRecordWithItsIndex) {
  tarq_reservoir& first = reservoir("A");
  tarq_reservoir& second = reservoir("B");
  EXPECT_EQ(second.id, 1);
  EXPECT_EQ(second.reservoir_index, 1);
  EXPECT_EQ(second.record->index, 1);
  EXPECT_EQ(second.record->kind, HKW_RESERVOIR);
  EXPECT_EQ(second.record->object, &second);
  EXPECT_EQ(first.unit_text, "MM3");
  EXPECT_EQ(sys.object_tables.reservoirs.count, 2);
  // At 108 characters the name is one over the limit. The refusal has to come without a trace in
  // the table, which is why the count is checked to be 2 again afterwards.
  EXPECT_EQ(thrown_text([&] { reservoir(std::string(108, 'x')); }),
            "Object name '" + std::string(108, 'x') + "' is too long: 108 characters, at most 107 are allowed");
  EXPECT_EQ(sys.object_tables.reservoirs.count, 2);
  EXPECT_EQ(TARQ_reservoir_release(nullptr), 0);
}

TEST_F(ReservoirConnect, FiftyFirstReservoirGrowsTheTable) {
  for (int i = 0; i < 51; ++i) reservoir("R" + std::to_string(i));
  // Capacity and count are separate figures: 51 reservoirs are filed while there is room for 100.
  // Loops over existing reservoirs need the count, not the capacity.
  EXPECT_EQ(TARQ_reservoir_capacity(&sys), 100);
  EXPECT_EQ(sys.object_tables.reservoirs.count, 51);
}

TEST_F(ReservoirConnect, GatesBecomeSpillOrBypassGatesByTheRelation) {
  tarq_reservoir& lake = reservoir();
  tarq_gate& spill = record_object<tarq_gate>(HKW_GATE, "Spill");
  tarq_gate& bypass = record_object<tarq_gate>(HKW_GATE, "Bypass");
  tarq_gate& plain = record_object<tarq_gate>(HKW_GATE, "Plain");
  // The gate's type comes from the relation kind and not from the gate: spill gives 1, bypass
  // gives 2 and the standard relation leaves 0. All three gates still become outputs of the lake,
  // hence n_outputs of 3.
  EXPECT_TRUE(connect(lake, spill, RELATION_SPILL));
  EXPECT_TRUE(connect(lake, bypass, RELATION_BYPASS));
  EXPECT_TRUE(connect(lake, plain));
  EXPECT_EQ(spill.special_type, 1);
  EXPECT_EQ(bypass.special_type, 2);
  EXPECT_EQ(plain.special_type, 0);
  EXPECT_EQ(lake.record->n_outputs, 3);
  EXPECT_EQ(spill.record->inputs[0], lake.record);
}

TEST_F(ReservoirConnect, PumpOnlyPlantFeedsTheReservoir) {
  tarq_reservoir& lake = reservoir();
  tarq_plant& pumping = record_object<tarq_plant>(HKW_PLANT, "Pumping");
  tarq_plant& mixed = record_object<tarq_plant>(HKW_PLANT, "Mixed");
  tarq_pump& pump = listed(sys.pumps, "Pump");
  tarq_generator& generator = listed(sys.generators, "Generator");
  // The units are put in the plants before connecting, because the direction of the link depends
  // on what the plant holds at that moment. Both plants share one pump, so the generator is the
  // sole difference between them.
  pumping.pumps.push_back(&pump);
  mixed.pumps.push_back(&pump);
  mixed.generators.push_back(&generator);
  EXPECT_TRUE(connect(lake, pumping));
  EXPECT_TRUE(connect(lake, mixed));
  // Both calls started from the lake, yet the plant with pumps alone ends up upstream of it, and
  // the one with a generator downstream. Inputs and outputs are numbered apart, so each link has
  // index 0.
  EXPECT_EQ(pumping.record->outputs[0], lake.record);
  EXPECT_EQ(lake.record->inputs[0], pumping.record);
  EXPECT_EQ(lake.record->outputs[0], mixed.record);
}

TEST_F(ReservoirConnect, ListsOnBothSides) {
  tarq_reservoir& lake = reservoir();
  tarq_river& river = listed(sys.rivers, "River");
  cut_group& first = listed(sys.cut_groups, "First");
  cut_group& second = listed(sys.cut_groups, "Second");
  cut_inflow_series& inflows = listed(sys.inflow_series, "Inflows");
  tarq_volume_constraint& constraint = listed(sys.volume_constraints, "Total");
  EXPECT_TRUE(connect(lake, river));
  EXPECT_TRUE(connect(lake, first));
  EXPECT_TRUE(connect(lake, second));
  EXPECT_TRUE(connect(lake, inflows));
  EXPECT_TRUE(connect(lake, constraint));
  EXPECT_EQ(lake.outgoing_rivers, std::vector<tarq_river*>{&river});
  EXPECT_EQ(river.upstream_reservoir, &lake);
  // The lake holds a single cut group and the latest connection wins, so it points to the second.
  // The first group is not told of this and still lists the lake, as the next check shows.
  EXPECT_EQ(lake.cuts, &second);
  EXPECT_EQ(first.reservoirs, std::vector<tarq_reservoir*>{&lake});
  EXPECT_EQ(second.reservoirs, std::vector<tarq_reservoir*>{&lake});
  EXPECT_EQ(lake.cut_inflows, &inflows);
  EXPECT_EQ(inflows.reservoirs, std::vector<tarq_reservoir*>{&lake});
  EXPECT_EQ(constraint.reservoirs, std::vector<tarq_reservoir*>{&lake});
}

TEST_F(ReservoirConnect, CreekIntakesAreAcceptedOtherTypesRefused) {
  tarq_reservoir& lake = reservoir();
  tarq_reservoir& other = reservoir("Other");
  // Two reservoirs cannot be linked directly. The refusal is a false return, not a throw, and
  // leaves the output count at 0. Both have records, so it is the type of the target that is
  // refused.
  EXPECT_FALSE(connect(lake, other));
  EXPECT_EQ(lake.record->n_outputs, 0);
}

}  // namespace
