// Relations through the interface and the relation registries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "api/relation_types.h"
#include "core/connections/relations.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "tests/api/attribute_fixture.h"

namespace {

// Adds a helper for querying relation lists to the shared attribute fixture, whose library and
// object helpers the tests use.
class Relations : public AttributeTest {
 protected:
  // Runs an input or output query and returns the indices found. A function pointer carries no
  // default arguments, so the buffer size is passed explicitly. The check is an EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  std::vector<int> listed(int (*query)(TarqSystem*, int, const char*, int&, int*, int), int object,
                          const char* kind) {
    // One place per filed object plus two spare, as a query whose buffer is too small returns 0
    // and fills in nothing.
    std::vector<int> indices(lib->objects.size() + 2);
    int count = 0;
    EXPECT_EQ(query(lib, object, kind, count, indices.data(), static_cast<int>(indices.size())), 1);
    indices.resize(static_cast<size_t>(count));
    return indices;
  }
};

TEST_F(Relations, RegistryHoldsSeventyEntries) {
  size_t entries = 0;
  // Sums the targets of every source type, so registering or dropping a pair changes the total and
  // the 70 has to follow.
  for (const auto& [from, targets] : lib->relation_types) entries += targets.size();
  EXPECT_EQ(entries, 70u);
  // Nine bytes hold the longer category, "physical", with its 8 letters and the terminator.
  char category[9] = "";
  const auto type = [&](const char* name) { return TarqGetObjectTypeIndex(lib, name); };
  ASSERT_EQ(TarqGetRelationCategory(lib, type("generator"), type("plant"), category), 1);
  EXPECT_STREQ(category, "logical");
  ASSERT_EQ(TarqGetRelationCategory(lib, type("plant"), type("reservoir"), category), 1);
  EXPECT_STREQ(category, "physical");
  ASSERT_EQ(TarqGetRelationCategory(lib, type("reservoir"), type("plant"), category), 1);
  EXPECT_STREQ(category, "physical");
  // A marker text shows that a failed lookup leaves the caller's buffer untouched.
  strcpy(category, "kept");
  EXPECT_EQ(TarqGetRelationCategory(lib, type("market"), type("busbar"), category), 0);
  EXPECT_EQ(TarqGetRelationCategory(lib, -1, type("plant"), category), 0);
  EXPECT_STREQ(category, "kept");
  // Type names that are not registered still get the standard kind as their default.
  EXPECT_STREQ(TarqGetDefaultRelationType("no", "types"), "connection_standard");
  // A pair, or the reverse a logical pair registers, is registered once.
  EXPECT_EQ(thrown_text([&] { TARQ_add_relation_type(lib, "plant", "reservoir", "physical", false); }),
            "Relation type is defined twice");
  EXPECT_EQ(thrown_text([&] { TARQ_add_relation_type(lib, "market", "reserve_group", "logical", false); }),
            "Relation type is defined twice");
}

TEST_F(Relations, RelationKindsPerType) {
  // Starting at -1 shows that the zeros expected for "system" are really written.
  int n = -1, longest = -1;
  ASSERT_EQ(TarqGetRelationTypesDimensions(lib, "reservoir", n, longest), 1);
  EXPECT_EQ(n, 3);
  // The length of "connection_standard" without its terminator, so a caller must allocate one byte
  // more, as the 20-byte buffers below do.
  EXPECT_EQ(longest, 19);
  ASSERT_EQ(TarqGetRelationTypesDimensions(lib, "creek_intake", n, longest), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(longest, 19);
  ASSERT_EQ(TarqGetRelationTypesDimensions(lib, "system", n, longest), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(longest, 0);
  EXPECT_EQ(thrown_text([&] { TarqGetRelationTypesDimensions(lib, "nothing", n, longest); }),
            "Unknown object type: \"nothing\"");
  char k0[20], k1[20], k2[20];
  char* kinds[] = {k0, k1, k2};
  ASSERT_EQ(TarqGetRelationTypes(lib, "gate", kinds), 1);
  EXPECT_STREQ(k1, "connection_spill");
  EXPECT_STREQ(k2, "connection_bypass");
}

// Each kind name gives its relation kind, the gate's special type and the
// list the gate is found in; names are compared case-sensitively, so any
// other spelling makes a standard relation.
TEST_F(Relations, KindNamesDecideSpillAndBypassGates) {
  // One spelling of a kind name with the three results it should lead to.
  struct Case {
    const char* name;
    int32_t kind;
    int special_type;
    const char* listed_as;
  };
  const Case cases[] = {
      {"spill", RELATION_SPILL, 1, "connection_spill"},
      {"connection_spill", RELATION_SPILL, 1, "connection_spill"},
      {"bypass", RELATION_BYPASS, 2, "connection_bypass"},
      {"connection_bypass", RELATION_BYPASS, 2, "connection_bypass"},
      {"SPILL", RELATION_STANDARD, 0, "connection_standard"},
      {"Bypass", RELATION_STANDARD, 0, "connection_standard"},
  };
  const auto& relations = lib->core->relations;
  for (const Case& c : cases) {
    // Each case gets its own reservoir and gate, so spill slots filled by one case cannot affect
    // the next.
    const int reservoir = add("reservoir", (std::string("R ") + c.name).c_str());
    const int gate = add("gate", (std::string("G ") + c.name).c_str());
    ASSERT_EQ(TarqAddRelation(lib, reservoir, c.name, gate), 1) << c.name;
    // The relation just added is the last in the list.
    EXPECT_EQ(relations.back()->kind, c.kind) << c.name;
    EXPECT_EQ(dynamic_cast<tarq_gate*>(lib->objects[static_cast<size_t>(gate)]->object)->special_type, c.special_type)
        << c.name;
    // All three lists are queried, since a spill or bypass gate must be missing from the standard
    // list as well as present in its own.
    for (const char* list : {"connection_standard", "connection_spill", "connection_bypass"}) {
      const std::vector<int> expected = std::string_view(list) == c.listed_as ? std::vector<int>{gate} : std::vector<int>{};
      EXPECT_EQ(listed(TarqGetOutputRelations, reservoir, list), expected) << c.name << " in " << list;
    }
  }
  EXPECT_EQ(relations.size(), std::size(cases));
}

TEST_F(Relations, RefusedRelationsAreNotKept) {
  const int reservoir = add("reservoir", "R");
  const int plant = add("plant", "P");
  ASSERT_EQ(TarqAddRelation(lib, reservoir, "connection_standard", plant), 1);
  // The pair is already related, so the repeat is refused with a message and the first relation
  // stands.
  EXPECT_EQ(TarqAddRelation(lib, reservoir, "connection_standard", plant), 0);
  EXPECT_EQ(printed(3336).back(),
            "The same connection between reservoir R and plant P has been added more than once.\n");
  EXPECT_EQ(TarqAddRelation(lib, plant, "connection_standard", plant), 0);
  EXPECT_EQ(printed(3536).back(), "Invalid connection from plant P to plant P\n");
  // Indices beyond the end or below zero are refused with 0, not with an exception.
  EXPECT_EQ(TarqAddRelation(lib, plant, "connection_standard", 100000), 0);
  EXPECT_EQ(TarqAddRelation(lib, -1, "connection_standard", plant), 0);
  // Of the five attempts so far only the first was kept.
  EXPECT_EQ(lib->core->relations.size(), 1u);

  // A reservoir has two spill slots: a third spill gate cannot be linked,
  // and its relation is not kept, so it neither lists nor blocks a retry.
  const int g1 = add("gate", "G1"), g2 = add("gate", "G2"), g3 = add("gate", "G3");
  ASSERT_EQ(TarqAddRelation(lib, reservoir, "spill", g1), 1);
  ASSERT_EQ(TarqAddRelation(lib, reservoir, "spill", g2), 1);
  EXPECT_EQ(TarqAddRelation(lib, reservoir, "spill", g3), 0);
  EXPECT_EQ(listed(TarqGetOutputRelations, reservoir, "connection_spill"), (std::vector<int>{g1, g2}));
  // Had the refused spill relation been kept, this would count as a second relation between the
  // same two objects.
  EXPECT_EQ(TarqAddRelation(lib, reservoir, "connection_standard", g3), 1);
}

// A reservoir and plant are listed by direction, but a plant and its generator see each other in
// both lists, although the relation was added once, from the plant.
TEST_F(Relations, RelationListsOfBothEnds) {
  const int reservoir = add("reservoir", "R");
  const int plant = add("plant", "P");
  const int generator = add("generator", "G");
  ASSERT_EQ(TarqAddRelation(lib, reservoir, "connection_standard", plant), 1);
  ASSERT_EQ(TarqAddRelation(lib, plant, "connection_standard", generator), 1);
  // The generator appears among the plant's inputs even though it was added as the target.
  EXPECT_EQ(listed(TarqGetInputRelations, plant, "connection_standard"), (std::vector<int>{reservoir, generator}));
  EXPECT_EQ(listed(TarqGetOutputRelations, reservoir, "connection_standard"), std::vector<int>{plant});
  EXPECT_TRUE(listed(TarqGetOutputRelations, reservoir, "connection_spill").empty());
  EXPECT_EQ(listed(TarqGetInputRelations, generator, "connection_standard"), std::vector<int>{plant});
  EXPECT_EQ(listed(TarqGetOutputRelations, generator, "connection_standard"), std::vector<int>{plant});
  EXPECT_EQ(listed(TarqGetOutputRelations, plant, "connection_standard"), std::vector<int>{generator});

  int count = 5;
  int one = -1;
  // Two relations do not fit in a buffer of one: the call fails and writes no index, but the count
  // gives the size needed, so a caller can allocate and ask again.
  EXPECT_EQ(TarqGetInputRelations(lib, plant, "connection_standard", count, &one, 1), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(one, -1);
  // The count still holds 2 from the call above, so the 0 shows that a failed query resets it.
  EXPECT_EQ(TarqGetOutputRelations(lib, -1, "connection_standard", count, &one), 0);
  EXPECT_EQ(count, 0);
  // An index that names no object has no relations either way.
  EXPECT_EQ(TarqGetInputRelations(lib, -1, "connection_standard", count, &one), 0);
  EXPECT_EQ(count, 0);
}

// The relation lists test adds the plant first; here the unit comes first, and it must still be
// filed with the plant.
TEST_F(Relations, UnitsJoinTheirPlantFromEitherEnd) {
  const int plant = add("plant", "P");
  const int generator = add("generator", "G");
  const int pump = add("pump", "U");
  EXPECT_EQ(TarqAddRelation(lib, generator, "connection_standard", plant), 1);
  EXPECT_EQ(TarqAddRelation(lib, pump, "connection_standard", plant), 1);
  const auto& filed = *static_cast<tarq_plant*>(lib->objects[static_cast<size_t>(plant)]->object);
  // The plant's lists hold pointers to the same objects that the library has filed, so they are
  // compared by address.
  EXPECT_EQ(filed.generators, std::vector<tarq_generator*>{
                                  static_cast<tarq_generator*>(lib->objects[static_cast<size_t>(generator)]->object)});
  EXPECT_EQ(filed.pumps,
            std::vector<tarq_pump*>{static_cast<tarq_pump*>(lib->objects[static_cast<size_t>(pump)]->object)});
  // A unit takes no other partner yet.
  const int reservoir = add("reservoir", "R");
  EXPECT_EQ(TarqAddRelation(lib, generator, "connection_standard", reservoir), 0);
}

}  // namespace
