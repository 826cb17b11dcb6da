// Connecting tunnels as a user does, through a YAML model, and the tunnel's
// own connect operation.
#include <gtest/gtest.h>

#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "objects/tunnel/tunnel_constraints.h"
#include "records/river/river.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"
#include "tests/objects/tunnel_model.h"

namespace tarq_test {
namespace {

// Checks what connecting a tunnel leaves behind on both ends, first through this YAML model and
// then through direct calls to connect. The YAML tests load the text into a new system each time
// and look the objects up by type and name. The direct tests build their objects in code and read
// connect's answer, which is false for a refusal. Both look at the typed pointers and lists on the
// objects and at the input and output slots of their records, since a connection may fill one
// without the other.
constexpr const char* kModel = R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-02 00:00:00"
  timeunit: hour
model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100}
  tunnel:
    T: {start_height: 80, end_height: 40, loss_factor: 0.01}
    U: {start_height: 80, end_height: 40, loss_factor: 0.02}
  river:
    R: {length: 100}
  interlock_constraint:
    I: {forward_switch_time: 2}
  flow_constraint:
    F: {}
connections:
  - {from: A, to: T}
  - {from: A, to: U}
  - {from: T, to: R}
  - {from: T, to: I}
  - {from: I, to: U}
)";

class TunnelConnectYaml : public ::testing::Test {
 protected:
  void SetUp() override { TarqYaml::LoadFromString(lib, kModel, true); }
  void TearDown() override { TarqFree(lib); }
  // T must be the class that belongs to the type string, because the cast from CoreObject is not
  // checked at run time.
  template <typename T>
  T& object(const char* type, const char* name) {
    CoreObject* found = lib->FindObject(type, name);
    EXPECT_NE(found, nullptr) << name;
    return *static_cast<T*>(found);
  }

  // Made with the fixture, before SetUp loads the model into it, and freed in TearDown, so no test
  // sees another's objects.
  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(TunnelConnectYaml, ARiverBelowATunnelListsItWithoutARecordLink) {
  auto& t = object<tarq_tunnel>("tunnel", "T");
  auto& r = object<tarq_river>("river", "R");
  EXPECT_EQ(r.feeding_tunnels, (std::vector<tarq_tunnel*>{&t}));
  EXPECT_EQ(t.river, &r);
  // The river is reached only through the tunnel's river pointer and the river's own list, so it
  // takes up no output slot.
  EXPECT_EQ(t.record->n_outputs, 0);
  EXPECT_EQ(t.record->n_inputs, 1);  // the reservoir above
}

TEST_F(TunnelConnectYaml, TheRelationsDirectionChoosesTheInterlockGroup) {
  auto& t = object<tarq_tunnel>("tunnel", "T");
  auto& u = object<tarq_tunnel>("tunnel", "U");
  auto& i = object<tarq_interlock_constraint>("interlock_constraint", "I");
  EXPECT_EQ(i.first_group, (std::vector<tarq_tunnel*>{&t}));
  EXPECT_EQ(i.second_group, (std::vector<tarq_tunnel*>{&u}));
  EXPECT_EQ(t.interlock_constraints, (std::vector<tarq_interlock_constraint*>{&i}));
  EXPECT_EQ(u.interlock_constraints, (std::vector<tarq_interlock_constraint*>{&i}));
}

TEST_F(TunnelConnectYaml, TheConstraintsTheModelMadeAreFoundByNameNotMadeAgain) {
  tarq_sys& sys = *lib->core;
  EXPECT_EQ(TARQ_interlock_constraint_create(sys, "I"), &object<tarq_interlock_constraint>("interlock_constraint", "I"));
  EXPECT_EQ(TARQ_flow_constraint_create(sys, "F"), &object<tarq_flow_constraint>("flow_constraint", "F"));
  // Still one of each: the two create calls above added nothing to the lists the model filled.
  EXPECT_EQ(sys.interlock_constraints.size(), 1u);
  EXPECT_EQ(sys.flow_constraints.size(), 1u);
}

TEST_F(TunnelConnectYaml, TunnelsKeepTheirTablePositionAndUnsetOpening) {
  auto& u = object<tarq_tunnel>("tunnel", "U");
  // U is the second tunnel in the model, and its record has the same position as its table entry.
  EXPECT_EQ(u.table_index, 1);
  EXPECT_EQ(u.record->index, 1);
  // The model gives no initial opening, and -1 marks that, as 0 is a real gate position.
  EXPECT_EQ(u.initial_opening, -1.0);
}

class TunnelConnect : public TunnelModel {
 protected:
  bool relate(CoreObject& from, CoreObject& to) {
    ObjectRelation relation(0, &from, &to, RELATION_STANDARD);
    return from.connect(relation);
  }
};

// A junction at the plant's inlet gives way to the tunnel, as the record
// rules have it.
TEST_F(TunnelConnect, PlantsAndReservoirsBelowAreLinkedByTheRecordRules) {
  tarq_tunnel& t = tunnel("T");
  tarq_plant& p = plant("P");
  tarq_reservoir& b = reservoir("B");
  EXPECT_TRUE(relate(t, p));
  EXPECT_TRUE(relate(t, b));
  EXPECT_EQ(p.record->inputs[0], t.record);
  EXPECT_EQ(t.record->outputs[0], p.record);
  // Output slots fill in the order of the relations: the plant took slot 0, so the reservoir gets
  // slot 1.
  EXPECT_EQ(t.record->outputs[1], b.record);
  EXPECT_EQ(t.downstream_plant, &p);
  EXPECT_EQ(t.downstream_reservoir, &b);
}

TEST_F(TunnelConnect, OtherTypesAreRefused) {
  tarq_tunnel& t = tunnel("T");
  tarq_generator& g = generator(plant("P"));
  EXPECT_FALSE(relate(t, g));
  // A refused relation must leave the tunnel's record as it was, with no slot taken.
  EXPECT_EQ(t.record->n_outputs, 0);
}

TEST_F(TunnelConnect, ATunnelWithNoRoomLeftIsRefused) {
  tarq_tunnel& t = tunnel("T");
  // Takes every output slot the record has, so the next relation finds none free.
  for (int i = 0; i < kObjectRecordOutputSlots; ++i) link(t, tunnel("Below" + std::to_string(i)));
  tarq_tunnel& last = tunnel("Last");
  EXPECT_FALSE(relate(t, last));
  // The refusal leaves no half-made link: the tunnel below has not gained an input either.
  EXPECT_EQ(last.record->n_inputs, 0);
}

}  // namespace
}  // namespace tarq_test
