// Making relations (legality, self-connections, duplicates) and the CONNECT
// entry with its two ways of applying a relation.
#include <gtest/gtest.h>

#include <string>

#include "api/connect.h"
#include "core/connections/relations.h"
#include "tests/support/connection_model.h"

using Connect = ConnectionModel;

// Relations are made in two ways. connect_objects takes two objects and returns the new relation,
// or null when it refuses, and leaves linking the records to apply_record_links.
// TARQ_connect_by_keywords finds the objects by kind words and names, makes the relation and
// applies it in one call, returning 0 for success, 2 for a duplicate and 5 for a refusal. The
// tests read the outcome from sys.relations, the record links and the messages printed under a
// code.
TEST_F(Connect, SelfAndIllegalConnectionsMakeNoRelation) {
  CoreObject* j = add<tarq_junction>(HKW_JUNCTION, "J1");
  EXPECT_EQ(connect_objects(&sys, j, j, RELATION_STANDARD, false), nullptr);
  EXPECT_EQ(last_printed(3536), "Invalid connection from junction J1 to junction J1\n");
  CoreObject* jg = add<tarq_junction_gate>(HKW_JUNCTION_GATE, "JG");
  // The last argument is true here and the message is still printed, whereas for a duplicate the
  // same flag keeps the call quiet.
  EXPECT_EQ(connect_objects(&sys, jg, j, RELATION_STANDARD, true), nullptr);
  EXPECT_EQ(last_printed(3536), "Invalid connection from junction_gate JG to junction J1\n");
  EXPECT_TRUE(sys.relations.empty());
}

TEST_F(Connect, SamePairTwiceInEitherDirectionIsADuplicate) {
  CoreObject* p = add<tarq_plant>(HKW_PLANT, "P1");
  CoreObject* g = generator("G1");
  ObjectRelation* first = connect_objects(&sys, p, g, RELATION_STANDARD, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 0u);
  // The pair is given the other way round and still counts as the same relation. The message names
  // the objects in the order of this call, not of the first one.
  EXPECT_EQ(connect_objects(&sys, g, p, RELATION_STANDARD, false), nullptr);
  EXPECT_EQ(last_printed(3336),
            "The same connection between generator G1 and plant P1 has been added more than once.\n");
  // With the last argument true the duplicate is refused without a message, so the count for code
  // 3336 stays at one.
  EXPECT_EQ(connect_objects(&sys, p, g, RELATION_STANDARD, true), nullptr);
  EXPECT_EQ(printed(3336).size(), 1u);
  EXPECT_EQ(sys.relations.size(), 1u);

  // Spill and standard between one reservoir and one gate cannot both exist.
  CoreObject* r = add<tarq_reservoir>(HKW_RESERVOIR, "R");
  CoreObject* gate = add<tarq_gate>(HKW_GATE, "S");
  ASSERT_NE(connect_objects(&sys, r, gate, RELATION_SPILL, false), nullptr);
  EXPECT_EQ(connect_objects(&sys, r, gate, RELATION_STANDARD, false), nullptr);
  // One plant-generator relation and one spill relation; the refused standard relation was not
  // added.
  EXPECT_EQ(sys.relations.size(), 2u);
}

// A water path has a direction: a plant that discharges into the reservoir
// it takes from is connected both ways, and only a path given twice the
// same way is a duplicate.
TEST_F(Connect, AWaterPathBackTheOtherWayIsAConnectionOfItsOwn) {
  ObjectRecord* lake = reservoir("Lake");
  ObjectRecord* p = plant("Plant");
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "RESERVOIR/PLANT", "Lake", "Plant", not_found, refused), 0);
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "PLANT/RESERVOIR", "Plant", "Lake", not_found, refused), 0);
  EXPECT_EQ(not_found, 0);
  EXPECT_TRUE(printed(3336).empty());
  ASSERT_EQ(sys.relations.size(), 2u);
  // The lake is both what the plant takes from and what it discharges into, so one record stands
  // in the input and the output slot.
  EXPECT_EQ(p->inputs[0], lake);
  EXPECT_EQ(p->outputs[0], lake);
  // The same path again (a model read in again over itself) changes
  // nothing: a warning, not a refusal.
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "PLANT/RESERVOIR", "Plant", "Lake", not_found, refused), 2);
  EXPECT_EQ(printed(3336).size(), 1u);
  EXPECT_EQ(sys.relations.size(), 2u);
}

// The second kind word decides the output slot and the gate's special type: SPILL gives slot 1 and
// type 1, BYPASS gives slot 3 and type 2. The gates are created alike, so the difference comes
// from the relation alone.
TEST_F(Connect, SpillAndBypassWordsLinkGatesIntoTheirSlots) {
  ObjectRecord* r = reservoir("R");
  ObjectRecord* spill = gate("S");
  ObjectRecord* bypass = gate("B");
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "RESERVOIR/SPILL", "R", "S", not_found, refused), 0);
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "RESERVOIR/BYPASS", "R", "B", not_found, refused), 0);
  ASSERT_EQ(sys.relations.size(), 2u);
  EXPECT_EQ(sys.relations[0]->kind, RELATION_SPILL);
  EXPECT_TRUE(sys.relations[0]->applied);
  EXPECT_EQ(sys.relations[1]->kind, RELATION_BYPASS);
  EXPECT_EQ(r->outputs[1], spill);
  EXPECT_EQ(r->outputs[3], bypass);
  EXPECT_EQ(dynamic_cast<tarq_gate*>(spill->object)->special_type, 1);
  EXPECT_EQ(dynamic_cast<tarq_gate*>(bypass->object)->special_type, 2);
}

// The generator ends up in the plant object's own generators list, and the relation is marked as
// applied by the keyword call, so applying it again is refused.
TEST_F(Connect, GeneratorRelationsGoThroughThePlantsConnect) {
  auto* p = add<tarq_plant>(HKW_PLANT, "P");
  CoreObject* g = generator("G");
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "PLANT/GENERATOR", "P", "G", not_found, refused), 0);
  ASSERT_EQ(p->generators.size(), 1u);
  EXPECT_EQ(p->generators[0], g);
  EXPECT_TRUE(sys.relations[0]->applied);
  EXPECT_FALSE(sys.relations[0]->apply_record_links());  // never applied twice
}

namespace {

// A reservoir that records the relations handed to its connect.
class ProbeReservoir : public tarq_reservoir {
 public:
  using tarq_reservoir::tarq_reservoir;
  // Answers success without linking anything, so the keyword call returns 0 while the records stay
  // unconnected. That tells this path apart from the kind rules, which would fill the slots.
  bool connect(ObjectRelation& relation) override {
    received = &relation;
    return true;
  }
  ObjectRelation* received = nullptr;
};

}  // namespace

TEST_F(Connect, KindWordsMatchExactly) {
  // Registered as an ordinary reservoir, so the lookup by kind and name finds the probe like any
  // other.
  auto* r = add<ProbeReservoir>(HKW_RESERVOIR, "R");
  ObjectRecord* p = plant("P");
  // Lower-case words name no kind: the same objects are found, but the
  // relation goes to the reservoir's own connect instead of the kind rules.
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "reservoir/plant", "R", "P", not_found, refused), 0);
  ASSERT_EQ(sys.relations.size(), 1u);
  EXPECT_EQ(r->received, sys.relations[0].get());
  EXPECT_EQ(rec(r)->n_outputs, 0);
  EXPECT_EQ(p->n_inputs, 0);
  // The upper-case words would use the kind rules, but the relation made by the first call already
  // exists, so this is a duplicate even though no records were linked.
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "RESERVOIR/PLANT", "R", "P", not_found, refused), 2);
  EXPECT_EQ(last_printed(3336),
            "The same connection between reservoir R and plant P has been added more than once.\n");
  EXPECT_EQ(not_found, 0);
}

TEST_F(Connect, RefusalsReturnFiveAndCountInTheFirstCounter) {
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "RESERVOIR/PLANT", "NoRes", "NoPlant", not_found, refused), 5);
  // Both names are unknown, yet the counter rises by one: it counts the failed call, not the
  // missing objects.
  EXPECT_EQ(not_found, 1);
  EXPECT_EQ(refused, 0);
  EXPECT_TRUE(printed(3408).empty());
  // Without a slash there are no two kind words to look up. The call is refused with 5 but not
  // counted, and so is the 200-character word below.
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "RESERVOIRPLANT", "R", "P", not_found, refused), 5);
  EXPECT_EQ(not_found, 1);
  const std::string long_word(200, 'R');
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, long_word + "/PLANT", "R", "P", not_found, refused), 5);
  EXPECT_EQ(not_found, 1);
  EXPECT_TRUE(sys.relations.empty());
}

// The lower-case words bypass the kind rules as in the reservoir test, but here the connection
// fails: a message is printed, the failure is counted in not_found and neither record is linked.
TEST_F(Connect, CreekIntakeRelationOutsideTheKindRulesReportsFailure) {
  ObjectRecord* c = creek_intake("C");
  ObjectRecord* p = plant("P");
  EXPECT_EQ(TARQ_connect_by_keywords(&sys, "creek_intake/plant", "C", "P", not_found, refused), 5);
  EXPECT_EQ(last_printed(1237), "Unable to connect creek_intake C to plant P.\n");
  EXPECT_EQ(not_found, 1);
  EXPECT_EQ(p->n_inputs, 0);
  EXPECT_EQ(c->n_outputs, 0);
}

TEST_F(Connect, JunctionRelationsLinkRecordsThroughTheObjects) {
  CoreObject* j1 = add<tarq_junction>(HKW_JUNCTION, "J1");
  CoreObject* j2 = add<tarq_junction>(HKW_JUNCTION, "J2");
  ObjectRelation* relation = connect_objects(&sys, j1, j2, RELATION_STANDARD, false);
  ASSERT_NE(relation, nullptr);
  // Making the relation does not link the records; this step does, and it also sets active on both
  // junctions. A second call returns false and adds no second output.
  EXPECT_TRUE(relation->apply_record_links());
  EXPECT_EQ(rec(j1)->outputs[0], rec(j2));
  EXPECT_EQ(rec(j2)->inputs[0], rec(j1));
  EXPECT_EQ(dynamic_cast<tarq_junction*>(j1)->active, 1);
  EXPECT_EQ(dynamic_cast<tarq_junction*>(j2)->active, 1);
  EXPECT_FALSE(relation->apply_record_links());
  EXPECT_EQ(rec(j1)->n_outputs, 1);
}
