// Junction gates: their positions, and the routing of the plant below a
// chain of gates per step: links to the selected object, losses on the
// plant's `main_loss` list, the temporary junction of a gate with both
// tunnels open, and the undo that leaves every link as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "objects/junction/junction_gate_routing.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "tests/objects/gate_fixture.h"

namespace {

using tarq_test::GateProgram;

// Links reservoirs, gates and a plant by hand, then routes the plant for one step and undoes it. A
// gate's schedule becomes a position, the position selects a tunnel, and what lies above that
// tunnel takes the gate's place at the plant, while the tunnel's loss goes on `main_loss`. Routing
// changes the model's own link slots, so each routing that takes hold is undone by a reset at the
// same step and scenario before the next one. The routing tests keep a snapshot of the links and
// compare it after the undo.
class JunctionGate : public GateProgram {
 protected:
  ObjectRecord* gate(const std::string& name, ObjectRecord* tunnel_1, ObjectRecord* tunnel_2, double schedule,
                     double loss_1, double loss_2) {
    ObjectRecord* record = TARQ_junction_gate_create(sys(), name);
    // The order of the two links numbers the tunnels: tunnel_1 lands in input 0 and goes with
    // loss_factors[0], tunnel_2 in input 1 with loss_factors[1]. Swapped, a schedule of 1 would
    // select the other one.
    TARQ_link_objects(tunnel_1, record);
    TARQ_link_objects(tunnel_2, record);
    auto& object = object_of(record);
    // The same value twice, so that the gate stands alike at steps 0 and 1, the two steps the
    // tests ask for.
    object.schedule = series({schedule, schedule});
    object.loss_factors[0] = loss_1;
    object.loss_factors[1] = loss_2;
    return record;
  }
  static tarq_junction_gate& object_of(ObjectRecord* record) { return *static_cast<tarq_junction_gate*>(record->object); }
  ObjectRecord* plant_below(ObjectRecord* above) {
    ObjectRecord* record = TARQ_file_object_record(&sys(), HKW_PLANT, "P", new tarq_plant("P"));
    TARQ_link_objects(above, record);
    return record;
  }
  static std::vector<double>& main_loss(ObjectRecord* plant) { return static_cast<tarq_plant*>(plant->object)->main_loss; }

  // Every link slot of every record of the model, in table order.
  std::vector<const ObjectRecord*> links() {
    std::vector<const ObjectRecord*> all;
    const ObjectTables& tables = sys().object_tables;
    for (const ObjectRecordTable* table : {&tables.reservoirs, &tables.plants, &tables.junction_gates, &tables.junctions}) {
      for (int i = 0; i < table->count; ++i) {
        const ObjectRecord* record = table->slots[static_cast<std::size_t>(i)];
        // The whole arrays go in, null slots included, so a link left behind in a slot that was
        // empty before shows as a difference.
        all.insert(all.end(), std::begin(record->inputs), std::end(record->inputs));
        all.insert(all.end(), std::begin(record->outputs), std::end(record->outputs));
      }
    }
    return all;
  }

  ObjectRecord* a = reservoir("A").record;
  ObjectRecord* b = reservoir("B").record;
  ObjectRecord* c = reservoir("C").record;
};

TEST_F(JunctionGate, PositionIsTheWholeScheduleLessOne) {
  ObjectRecord* g = gate("G", a, b, 0, 0, 0);
  struct Case {
    double schedule;
    int position;
  };
  // The fraction is cut before one is taken off: 1.7 gives 1 - 1 = 0. Zero gives -1, closed, and
  // -2 gives -3, both tunnels open. 1e40 marks a step without a value and reads as closed; 1e30 is
  // a value too large for an int and gives -2, as a schedule of -1 does.
  constexpr Case kCases[] = {{1, 0}, {2, 1}, {0, -1}, {-2, -3}, {1.7, 0}, {-1, -2}, {3, 2}, {1e40, -1}, {1e30, -2}};
  for (const Case& k : kCases) {
    object_of(g).schedule = series({k.schedule, k.schedule});
    EXPECT_EQ(junction_gate_position(g, 1, 0), k.position) << k.schedule;
  }
  object_of(g).schedule.reset();
  // A gate without a schedule counts as closed, -1, while a record that is no junction gate gives
  // -2.
  EXPECT_EQ(junction_gate_position(g, 0, 0), -1);
  EXPECT_EQ(junction_gate_position(a, 0, 0), -2);
  EXPECT_EQ(object_of(g).type_name(), "junction_gate");
  EXPECT_EQ(object_of(g).branch_count, 2);
  EXPECT_EQ(TARQ_junction_gate_release(nullptr), 0);
}

TEST_F(JunctionGate, OneOpenTunnelLinksThePlantToItsReservoirUntilUndone) {
  ObjectRecord* g = gate("G", a, b, 2, 0.001, 0.003);
  ObjectRecord* p = plant_below(g);
  // An entry already on the list shows that routing appends its loss and that the undo takes off
  // that one alone.
  main_loss(p) = {0.5};
  const std::vector<const ObjectRecord*> before = links();
  // Schedule 2 gives position 1, the second tunnel: reservoir B with loss 0.003. A keeps its link
  // to the gate, as its tunnel is not selected.
  EXPECT_EQ(junction_gate_route_plant(sys(), g, 0, 0, junction_gate_position(g, 0, 0)), b);
  EXPECT_EQ(p->inputs[0], b);
  EXPECT_EQ(b->outputs[0], p);
  EXPECT_EQ(a->outputs[0], g);
  EXPECT_EQ(main_loss(p), (std::vector<double>{0.5, 0.003}));
  junction_gate_reset_routing(g, 0, 0);
  EXPECT_EQ(links(), before);
  EXPECT_EQ(main_loss(p), (std::vector<double>{0.5}));
}

TEST_F(JunctionGate, AClosedGateRoutesNothing) {
  ObjectRecord* g = gate("G", a, b, 0, 0.001, 0.003);
  ObjectRecord* p = plant_below(g);
  const std::vector<const ObjectRecord*> before = links();
  // Schedule 0 gives position -1. The plant stays linked to the gate and gets no loss entry, not
  // even a zero.
  EXPECT_EQ(junction_gates_route_plants(sys(), 0, 0), 0);
  EXPECT_EQ(links(), before);
  EXPECT_EQ(p->inputs[0], g);
  EXPECT_TRUE(main_loss(p).empty());
  // A gate has no tunnel for position 5, so the answer is null.
  EXPECT_EQ(junction_gate_route_plant(sys(), g, 0, 0, 5), nullptr);
}

// Upper gate U (A, B) at 2, lower gate L (U, C) at 1: the plant takes B's
// water through U's tunnel 2 and L's tunnel 1.
TEST_F(JunctionGate, GatesInSeriesAddTheirSelectedLossesIntoOneEntry) {
  ObjectRecord* u = gate("U", a, b, 2, 0.001, 0.003);
  ObjectRecord* l = gate("L", u, c, 1, 0.01, 0.05);
  ObjectRecord* p = plant_below(l);
  const std::vector<const ObjectRecord*> before = links();
  // L at position 0 takes its first tunnel, which leads to U, and U at position 1 takes B. The
  // plant gets one entry of 0.01 + 0.003 = 0.013 for both gates, not one entry per gate.
  junction_gates_route_plants(sys(), 0, 0);
  EXPECT_EQ(p->inputs[0], b);
  EXPECT_EQ(b->outputs[0], p);
  ASSERT_EQ(main_loss(p).size(), 1u);
  EXPECT_DOUBLE_EQ(main_loss(p)[0], 0.01 + 0.003);
  // A start value that is no valid answer, so the 0 expected below must come from the call.
  int input = 5;
  EXPECT_EQ(junction_gate_downstream_target(u, 0, 0, &input), p);
  EXPECT_EQ(input, 0);
  junction_gates_reset_routing(sys(), 0, 0);
  EXPECT_EQ(links(), before);
  EXPECT_TRUE(main_loss(p).empty());
  // The lower gate taking its other tunnel does not pass the upper one on.
  object_of(l).schedule = series({2, 2});
  EXPECT_EQ(junction_gate_downstream_target(u, 0, 0, &input), nullptr);
  // Without a target the input is set to -1, not left at the 0 of the earlier call.
  EXPECT_EQ(input, -1);
  junction_gates_route_plants(sys(), 0, 0);
  // U is still open towards B, but its 0.003 stays out of the sum: L's second tunnel leads to C,
  // with the loss 0.05 alone.
  EXPECT_EQ(p->inputs[0], c);
  EXPECT_DOUBLE_EQ(main_loss(p)[0], 0.05);
  junction_gates_reset_routing(sys(), 0, 0);
  EXPECT_EQ(links(), before);
}

TEST_F(JunctionGate, BothOpenStandsInATemporaryJunction) {
  TARQ_file_object_record(&sys(), HKW_JUNCTION, "J", new tarq_junction("J"));
  // A closed gate filed first gives the gate under test index 1, so both parts of the temporary
  // junction's index, junction count and gate index, differ from zero.
  gate("G0", c, reservoir("D").record, 0, 0, 0);
  ObjectRecord* g = gate(std::string(103, 'g'), a, b, -2, 0.001, 0.003);
  ObjectRecord* p = plant_below(g);
  auto& object = object_of(g);
  object.add_slack = 1;
  object.height_1 = 42;
  object.pressure_height = series({100, 101});
  object.branch_flows[1] = series({7, 8});
  // The addresses are kept, not just the values: the undo has to leave these same series objects
  // in the gate.
  const TimeSeries* pressure = object.pressure_height.get();
  const TimeSeries* flows = object.branch_flows[1].get();
  const std::vector<const ObjectRecord*> before = links();

  junction_gates_route_plants(sys(), 0, 0);
  ObjectRecord* j = object.temporary_junction;
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->kind, HKW_JUNCTION);
  EXPECT_EQ(std::string(j->name), std::string(100, 'g'));
  EXPECT_EQ(j->index, 1 + 1);  // one junction, then junction gate 1
  EXPECT_EQ(TARQ_junction_index(&sys(), j), 2);
  EXPECT_EQ(j->inputs[0], a);
  EXPECT_EQ(j->inputs[1], b);
  EXPECT_EQ(b->outputs[0], j);
  EXPECT_EQ(p->inputs[0], j);
  EXPECT_EQ(j->outputs[0], p);
  // The entry is 0.0 because the tunnel losses, 0.003 for the second, are in the junction's own
  // loss factors; on the plant as well they would count twice.
  EXPECT_EQ(main_loss(p), (std::vector<double>{0.0}));
  const auto& junction = *static_cast<const tarq_junction*>(j->object);
  EXPECT_EQ(junction.name, std::string(103, 'g') + " as junction");
  EXPECT_EQ(junction.num_inputs, 2);
  EXPECT_EQ(junction.junc_slack, 1);
  EXPECT_EQ(junction.altitude, 42);
  EXPECT_EQ(junction.loss_factors[1], 0.003);
  EXPECT_EQ(junction.pressure_height.get(), pressure);
  // The junction's flows are the gate's tunnel flows: what a solution gives
  // the junction stays with the gate.
  EXPECT_EQ(junction.input_flows[1].get(), flows);
  // The estimate starts from the flow's 7 but is a series of its own, unlike the flow above.
  EXPECT_EQ(junction.input_flow_estimates[1]->get_value(0, 0), 7);
  EXPECT_NE(junction.input_flow_estimates[1].get(), flows);
  junction.input_flows[1]->set_value(0, 0, 9);
  // Asking again while the junction stands gives the same one, not a second.
  EXPECT_EQ(junction_gate_make_junction(sys(), g), j);

  junction_gates_reset_routing(sys(), 0, 0);
  EXPECT_EQ(object.temporary_junction, nullptr);
  EXPECT_EQ(object.pressure_height.get(), pressure);
  ASSERT_EQ(object.branch_flows[1].get(), flows);
  EXPECT_EQ(object.branch_flows[1]->get_value(0, 0), 9);
  EXPECT_EQ(links(), before);
  EXPECT_TRUE(main_loss(p).empty());
}

// Upper gate U both open under lower gate L at 1: the plant takes U's
// temporary junction. Either gate undone first leaves the links as before.
TEST_F(JunctionGate, ATemporaryJunctionAboveAnotherGateIsUndoneInEitherOrder) {
  ObjectRecord* u = gate("U", a, b, -2, 0.001, 0.003);
  ObjectRecord* l = gate("L", u, c, 1, 0.01, 0.05);
  ObjectRecord* p = plant_below(l);
  const std::vector<const ObjectRecord*> before = links();
  // The second pass starts from what the first undo left, so anything not restored would upset it
  // too.
  for (const bool upper_first : {true, false}) {
    junction_gates_route_plants(sys(), 0, 0);
    ObjectRecord* j = object_of(u).temporary_junction;
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(p->inputs[0], j);
    EXPECT_EQ(main_loss(p), (std::vector<double>{0.01}));
    junction_gate_reset_routing(upper_first ? u : l, 0, 0);
    junction_gate_reset_routing(upper_first ? l : u, 0, 0);
    EXPECT_EQ(object_of(u).temporary_junction, nullptr);
    EXPECT_EQ(links(), before) << upper_first;
    EXPECT_TRUE(main_loss(p).empty());
  }
  // The plant computations route the lower gate alone.
  EXPECT_NE(junction_gate_route_plant(sys(), l, 1, 0, junction_gate_position(l, 1, 0)), nullptr);
  // U is not reset here: undoing L alone must also take down the temporary junction that routing L
  // made for U.
  junction_gate_reset_routing(l, 1, 0);
  EXPECT_EQ(object_of(u).temporary_junction, nullptr);
  EXPECT_EQ(links(), before);
}

}  // namespace
