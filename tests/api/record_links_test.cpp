// Record links by kind code: slot conventions, spill and bypass gates, full
// slot arrays, replacing links, disconnecting and the unlinked flag.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/connection_model.h"

using RecordLinks = ConnectionModel;

namespace {

// The cast gives null when the record's object is not a gate, so call this with gate records only.
int special_type(ObjectRecord* gate) { return dynamic_cast<tarq_gate*>(gate->object)->special_type; }

}  // namespace

// The link kind picks the slot, not the order of the calls: standard outlets take slot 0 and then
// go on from 4, spill gates take 1 and 2, and bypass takes 3. The plants are linked last to show
// this: P1 still lands in slot 0, and P2 skips the three reserved slots to reach 4.
TEST_F(RecordLinks, ReservoirOutletsFollowTheSlotConventions) {
  ObjectRecord* r = reservoir("R");
  ObjectRecord* spill1 = gate("S1");
  ObjectRecord* spill2 = gate("S2");
  ObjectRecord* bypass = gate("B");
  ObjectRecord* p1 = plant("P1");
  ObjectRecord* p2 = plant("P2");
  EXPECT_EQ(link(r, spill1, LINK_SPILL), 0);
  EXPECT_EQ(link(r, spill2, LINK_SPILL), 0);
  EXPECT_EQ(link(r, bypass, LINK_BYPASS), 0);
  EXPECT_EQ(link(r, p1), 0);
  EXPECT_EQ(link(r, p2), 0);
  EXPECT_EQ(r->outputs[0], p1);
  EXPECT_EQ(r->outputs[1], spill1);
  EXPECT_EQ(r->outputs[2], spill2);
  EXPECT_EQ(r->outputs[3], bypass);
  EXPECT_EQ(r->outputs[4], p2);
  EXPECT_EQ(r->n_outputs, 5);
  EXPECT_EQ(special_type(spill1), 1);
  EXPECT_EQ(special_type(bypass), 2);
  for (ObjectRecord* outlet : {spill1, spill2, bypass, p1, p2}) {
    EXPECT_EQ(outlet->inputs[0], r) << outlet->name;
    EXPECT_EQ(outlet->n_inputs, 1) << outlet->name;
  }
  EXPECT_EQ(not_found + refused, 0);
}

// Standard and spill outlets have separate limits, 8 and 2, so a reservoir that has just refused a
// ninth standard gate still accepts two spill gates.
TEST_F(RecordLinks, NinthStandardGateAndThirdSpillGateAreRefused) {
  ObjectRecord* r = reservoir("R");
  for (int i = 0; i < 8; ++i) ASSERT_EQ(link(r, gate("G" + std::to_string(i))), 0);
  ObjectRecord* ninth = gate("G8");
  EXPECT_EQ(link(r, ninth), 4);
  EXPECT_EQ(last_printed(3445),
            "Too many outputs from Reservoir R. No space for Gate G8.\nMax is 8, not counting spillages\n");
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(ninth->n_inputs, 0);
  EXPECT_EQ(r->n_outputs, 8);

  EXPECT_EQ(link(r, gate("S1"), LINK_SPILL), 0);
  EXPECT_EQ(link(r, gate("S2"), LINK_SPILL), 0);
  ObjectRecord* third = gate("S3");
  EXPECT_EQ(link(r, third, LINK_SPILL), 4);
  // The same message number serves both limits; the figure in the text is the one for the kind
  // asked for, 8 above and 2 here.
  EXPECT_EQ(last_printed(3445),
            "Too many outputs from Reservoir R. No space for Gate S3.\nMax is 2, not counting spillages\n");
  // Eight standard plus two spill gates; neither refused gate is counted.
  EXPECT_EQ(r->n_outputs, 10);
  EXPECT_EQ(third->n_inputs, 0);
  // The spill mark must not stay on a gate whose link was refused, since the gate is still free to
  // be linked as a standard one.
  EXPECT_EQ(special_type(third), 0);
}

// R0 to R14 fill the 15 inputs of the plant. The sixteenth link fails at the plant's end, so the
// reservoir's end must stay empty too; otherwise it would list an outlet that does not list it
// back.
TEST_F(RecordLinks, FullInputSlotsAreRefusedWithoutChangingEitherRecord) {
  ObjectRecord* p = plant("P");
  for (int i = 0; i < 15; ++i) ASSERT_EQ(link(reservoir("R" + std::to_string(i)), p), 0);
  ObjectRecord* extra = reservoir("R15");
  EXPECT_EQ(link(extra, p), 4);
  EXPECT_EQ(last_printed(3444), "Too many inputs to Plant P. No space for Reservoir R15. Max is 15.\n");
  EXPECT_EQ(p->n_inputs, 15);
  EXPECT_EQ(extra->n_outputs, 0);
  EXPECT_EQ(extra->outputs[0], nullptr);
  // This lower call reports the other way round from link: 0 means refused and 1 means linked.
  EXPECT_EQ(TARQ_link_objects(extra, p), 0);
}

// What already sits in slot 0 decides the outcome: a junction is pushed out by the tunnel, while a
// plant keeps its place and the tunnel goes to slot 3.
TEST_F(RecordLinks, TunnelReplacesAJunctionOutletButNotAPlant) {
  ObjectRecord* r = reservoir("R");
  ObjectRecord* j = junction("J");
  ObjectRecord* t = tunnel("T");
  ASSERT_EQ(link(r, j), 0);
  EXPECT_EQ(link(r, t), 0);
  EXPECT_EQ(r->outputs[0], t);
  EXPECT_EQ(r->n_outputs, 1);
  // The displaced junction must drop its inlet as well, or it would still point at a reservoir
  // that no longer leads to it.
  EXPECT_EQ(j->inputs[0], nullptr);
  EXPECT_EQ(j->n_inputs, 0);
  EXPECT_EQ(t->inputs[0], r);

  ObjectRecord* r2 = reservoir("R2");
  ObjectRecord* p = plant("P");
  ObjectRecord* t2 = tunnel("T2");
  ASSERT_EQ(link(r2, p), 0);
  EXPECT_EQ(link(r2, t2), 0);
  EXPECT_EQ(r2->outputs[0], p);
  // Slots 1 and 2 stay empty here, so n_outputs is 2 while the last used slot is 3. The count is
  // no upper bound for walking the slots.
  EXPECT_EQ(r2->outputs[3], t2);
  EXPECT_EQ(r2->n_outputs, 2);
}

// The same takeover seen from the inlet side: the tunnel takes the plant's inlet 0 from the
// junction, whose own outlet is cleared, so the plant's input count stays at 1.
TEST_F(RecordLinks, TunnelToPlantTakesOverTheJunctionInlet) {
  ObjectRecord* j = junction("J");
  ObjectRecord* t = tunnel("T");
  ObjectRecord* p = plant("P");
  ASSERT_EQ(link(j, p), 0);
  EXPECT_EQ(link(t, p), 0);
  EXPECT_EQ(p->inputs[0], t);
  EXPECT_EQ(p->n_inputs, 1);
  EXPECT_EQ(j->n_outputs, 0);
  EXPECT_EQ(j->outputs[0], nullptr);
  EXPECT_EQ(t->outputs[0], p);
  // The tunnel keeps a pointer to the plant object itself, not to its record.
  EXPECT_EQ(dynamic_cast<tarq_tunnel*>(t->object)->downstream_plant, p->object);
}

// A gate's second reservoir replaces the first in slot 0 instead of taking another slot, so the
// count stays at 1. The first reservoir loses its only link and is therefore flagged as unlinked.
TEST_F(RecordLinks, SlotZeroRulesUnlinkTheEarlierOutletOnBothSides) {
  ObjectRecord* g = gate("G");
  ObjectRecord* first = reservoir("R1");
  ObjectRecord* second = reservoir("R2");
  ASSERT_EQ(link(g, first), 0);
  EXPECT_EQ(link(g, second), 0);
  EXPECT_EQ(g->outputs[0], second);
  EXPECT_EQ(g->n_outputs, 1);
  EXPECT_EQ(first->n_inputs, 0);
  EXPECT_EQ(first->inputs[0], nullptr);
  EXPECT_EQ(first->unlinked, 1);
  EXPECT_EQ(second->inputs[0], g);
}

TEST_F(RecordLinks, CreekIntakeLinksGoThroughItsJunction) {
  ObjectRecord* c = creek_intake("C");
  ObjectRecord* p = plant("P");
  // Result 3 means that the pair cannot be connected; full slots and missing objects give 4
  // elsewhere in these tests.
  EXPECT_EQ(link(c, p), 3);
  EXPECT_EQ(last_printed(1237), "Unable to connect Creek_Intake C to Plant P.\n");
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(p->n_inputs, 0);

  ObjectRecord* j = junction("J");
  ASSERT_EQ(link(c, j), 0);
  EXPECT_EQ(c->outputs[0], j);
  EXPECT_EQ(dynamic_cast<tarq_junction*>(j->object)->active, 1);
  // The call refused above now succeeds, because the intake has a junction to stand in for it: the
  // plant's inlet is J, not C.
  EXPECT_EQ(link(c, p), 0);
  EXPECT_EQ(j->outputs[0], p);
  EXPECT_EQ(p->inputs[0], j);

  ObjectRecord* r = reservoir("R");
  // Links into the intake are redirected in the same way, so the reservoir and the junction point
  // at each other.
  EXPECT_EQ(link(r, c), 0);
  EXPECT_EQ(r->outputs[0], j);
  EXPECT_EQ(j->inputs[0], r);
}

// The text argument decides whether a pair with no rule counts as an error: null gives 0 and no
// message, while a text is quoted in message 1218, returns 3 and raises the refused count.
TEST_F(RecordLinks, PairWithoutRuleIsSilentWithoutTextAndWarnsWithIt) {
  ObjectRecord* r = reservoir("R");
  EXPECT_EQ(TARQ_connect_by_kind(&sys, nullptr, HKW_RESERVOIR, HKW_NONE, LINK_SPILL, not_found,
                                 "R", "River", refused),
            0);
  EXPECT_TRUE(printed(1218).empty());
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(TARQ_connect_by_kind(&sys, "RESERVOIR/RIVER", HKW_RESERVOIR, HKW_NONE, LINK_STANDARD,
                                 not_found, "R", "River", refused),
            3);
  EXPECT_EQ(last_printed(1218), "Unknown data: RESERVOIR/RIVER.\n");
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(r->n_outputs, 0);
}

// A missing first object does not stop the search for the second, so one call reports both and
// adds 2 to the count.
TEST_F(RecordLinks, MissingRecordsAreReportedFromObjectFirst) {
  EXPECT_EQ(TARQ_connect_by_kind(&sys, nullptr, HKW_RESERVOIR, HKW_PLANT, LINK_STANDARD, not_found,
                                 "NoRes", "NoPlant", refused),
            4);
  const auto texts = printed(3408);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Attempted to connect object of type Reservoir, name NoRes.\nObject not found.\n");
  EXPECT_EQ(texts[1], "Attempted to connect object of type Plant, name NoPlant.\nObject not found.\n");
  EXPECT_EQ(not_found, 2);
}

TEST_F(RecordLinks, DisconnectRemovesBothHalvesAndFlagsUnlinkedRecords) {
  ObjectRecord* r = reservoir("R");
  ObjectRecord* p = plant("P");
  ASSERT_EQ(link(r, p), 0);
  int errors = 0, second = 0;
  EXPECT_EQ(TARQ_disconnect_by_keywords(&sys, "RESERVOIR/PLANT", "R", "P", errors, second), 0);
  EXPECT_EQ(r->n_outputs, 0);
  EXPECT_EQ(p->n_inputs, 0);
  EXPECT_EQ(r->unlinked, 1);
  EXPECT_EQ(p->unlinked, 1);
  // Linking again must clear the flag that the disconnect set.
  ASSERT_EQ(link(r, p), 0);
  EXPECT_EQ(r->unlinked, 0);

  // Linked in one direction only: that half goes, and the miss is reported.
  ObjectRecord* g = gate("G");
  ASSERT_EQ(TARQ_link_objects(g, r), 1);
  // Wipes the gate's half by hand, slot and count together, so that only the reservoir still knows
  // of the link.
  g->outputs[0] = nullptr;
  g->n_outputs = 0;
  EXPECT_EQ(TARQ_disconnect_by_kind(&sys, HKW_GATE, HKW_RESERVOIR, "G", "R", errors), 4);
  EXPECT_EQ(last_printed(3530),
            "Attempted to disconnect object of type Gate, name G\nfrom object of type Reservoir, "
            "name R.\nConnection not found.\n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(r->n_inputs, 0);
}

TEST_F(RecordLinks, DisconnectWordsThatNameNoKindFindNoObject) {
  // The reservoir exists, so the failures below come from the kind words and not from the name.
  reservoir("R");
  // Both counts start at 7 to show that the call sets them afresh instead of adding to them.
  int errors = 7, second = 7;
  EXPECT_EQ(TARQ_disconnect_by_keywords(&sys, "RESERVOIRPLANT", "R", "P", errors, second), 4);
  EXPECT_EQ(last_printed(3529), "Attempted to disconnect object of type INVALID, name R.\nObject not found.\n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(second, 0);
  // A 109-letter word that merely begins with RESERVOIR must not be taken for that kind.
  const std::string long_word = "RESERVOIR" + std::string(100, 'X') + "/PLANT";
  EXPECT_EQ(TARQ_disconnect_by_keywords(&sys, long_word, "R", "P", errors, second), 4);
  EXPECT_EQ(last_printed(3529), "Attempted to disconnect object of type INVALID, name R.\nObject not found.\n");
  // A special-gate word as to word means a gate.
  ObjectRecord* r = TARQ_find_object(&sys, "R", HKW_RESERVOIR);
  ObjectRecord* g = gate("G");
  ASSERT_EQ(link(r, g, LINK_SPILL), 0);
  EXPECT_EQ(TARQ_disconnect_by_keywords(&sys, "RESERVOIR/SPILL", "R", "G", errors, second), 0);
  EXPECT_EQ(r->n_outputs, 0);
}

// Unlike a tunnel, which leaves a plant in slot 0 alone, the intake's junction pushes the plant
// out and clears its inlet. The reservoir's count stays at 1 because one outlet replaces another.
TEST_F(RecordLinks, CreekIntakeJunctionReplacesThePlantOutletOfTheReservoir) {
  ObjectRecord* r = reservoir("R");
  ObjectRecord* p = plant("P");
  ObjectRecord* c = creek_intake("C");
  ObjectRecord* j = junction("J");
  ASSERT_EQ(link(r, p), 0);
  ASSERT_EQ(link(c, j), 0);
  EXPECT_EQ(link(r, c), 0);
  EXPECT_EQ(r->outputs[0], j);
  EXPECT_EQ(r->n_outputs, 1);
  EXPECT_EQ(p->n_inputs, 0);
  EXPECT_EQ(p->inputs[0], nullptr);
  EXPECT_EQ(j->inputs[0], r);
  EXPECT_EQ(j->n_inputs, 1);

  // Without a junction of its own the creek intake cannot take the link.
  ObjectRecord* r2 = reservoir("R2");
  creek_intake("C2");
  EXPECT_EQ(link(r2, TARQ_find_object(&sys, "C2", HKW_CREEK_INTAKE)), 3);
  EXPECT_EQ(last_printed(1237), "Unable to connect Reservoir R2 to Creek_Intake C2.\n");
  EXPECT_EQ(r2->n_outputs, 0);
}

// A tunnel has a separate pointer for each type of object below it, set by the link in addition to
// the record slots. In the chain T1 to T2 to R, T1 fills its tunnel pointer and T2 its reservoir
// pointer.
TEST_F(RecordLinks, TunnelsRememberTheObjectsBelowThem) {
  ObjectRecord* upper = tunnel("T1");
  ObjectRecord* lower = tunnel("T2");
  ObjectRecord* r = reservoir("R");
  EXPECT_EQ(link(upper, lower), 0);
  EXPECT_EQ(link(lower, r), 0);
  EXPECT_EQ(dynamic_cast<tarq_tunnel*>(upper->object)->downstream_tunnel, lower->object);
  EXPECT_EQ(dynamic_cast<tarq_tunnel*>(lower->object)->downstream_reservoir, r->object);
  EXPECT_EQ(upper->outputs[0], lower);
  EXPECT_EQ(lower->inputs[0], upper);
  EXPECT_EQ(r->inputs[0], lower);
}
