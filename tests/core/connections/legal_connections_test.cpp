// Legal-connections tables and relation records: directed legality, the
// shared empty sets, upstream sources, and pair comparison of relations.
#include <gtest/gtest.h>

#include <string>

#include "core/connections/relations.h"
#include "core/core_object.h"

namespace {

// Builds an expected set from literals. The checks compare whole sets, so one partner too many
// fails just as one missing does, while the order in which the names are listed has no effect.
TypeNameSet names(std::initializer_list<const char*> list) {
  TypeNameSet set;
  for (const char* name : list) set.emplace(name);
  return set;
}

}  // namespace

TEST(LegalConnections, TablesHaveTheirKeysAndTheMainTableIsSymmetric) {
  const LegalConnections tables;
  // The sizes are pinned, so adding a type to a table or dropping one has to be matched here.
  EXPECT_EQ(tables.targets.size(), 28u);
  EXPECT_EQ(tables.special_targets.size(), 12u);
  // Each pair of the main table must be there in the other direction too: busbar lists generator,
  // so generator has to list busbar. The special table is left out, because it is directed.
  for (const auto& [type, partners] : tables.targets) {
    for (const std::string& partner : partners) {
      EXPECT_TRUE(TARQ_legal_connection_targets(tables, partner).contains(type))
          << partner << " does not list " << type;
    }
  }
  EXPECT_EQ(TARQ_legal_connection_targets(tables, "busbar"),
            names({"market", "generator", "pump", "thermal", "contract", "battery", "solar",
                   "wind"}));
  EXPECT_EQ(TARQ_legal_connection_targets_special(tables, "reservoir"),
            names({"plant", "river", "gate", "tunnel", "junction_gate", "junction",
                   "creek_intake"}));
}

// A pair is legal as soon as one of the tables lists it in the direction asked for. Judging by the
// sets checked above, busbar to ac_line can only come from the special table, as the main entry of
// busbar lacks it, and reservoir to cut_group only from the main one.
TEST(LegalConnections, LegalityIsDirectedAndUnitesBothTables) {
  const LegalConnections tables;
  struct Case {
    const char* from;
    const char* to;
    bool legal;
  };
  // junction to junction_gate is legal but not the reverse, so an entry of the special table is
  // not mirrored. The last row shows that type names are case-sensitive.
  const Case cases[] = {
      {"plant", "generator", true},        {"generator", "plant", true},
      {"busbar", "ac_line", true},         {"ac_line", "busbar", true},
      {"junction", "junction_gate", true}, {"junction_gate", "junction", false},
      {"reservoir", "creek_intake", true}, {"creek_intake", "reservoir", false},
      {"reservoir", "plant", true},        {"reservoir", "cut_group", true},
      {"reservoir", "market", false},      {"system", "reservoir", false},
      {"flow_constraint", "tunnel", false}, {"commit_group", "commit_group", true},
      {"Reservoir", "plant", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TARQ_connection_is_legal(tables, c.from, c.to), c.legal) << c.from << " -> " << c.to;
  }
}

// Addresses are compared, not just contents. The lookups return references, so an empty answer
// must refer to a set that outlives the call, and each function has one that it gives out every
// time.
TEST(LegalConnections, UnknownTypeGivesTheSameEmptySetEveryTime) {
  const LegalConnections tables;
  const TypeNameSet& first = TARQ_legal_connection_targets(tables, "no_such_type");
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(&first, &TARQ_legal_connection_targets(tables, "objective"));
  const TypeNameSet& special = TARQ_legal_connection_targets_special(tables, "market");
  EXPECT_TRUE(special.empty());
  EXPECT_EQ(&special, &TARQ_legal_connection_targets_special(tables, "no_such_type"));
}

// The lookup in reverse: which types list the given one as a target. reservoir lists junction in
// the special table, so it appears among the sources of junction. A type without sources and an
// unknown one both give an empty set.
TEST(LegalConnections, SourcesOfTheSpecialTable) {
  const LegalConnections tables;
  EXPECT_EQ(TARQ_legal_connection_sources_special(tables, "junction"),
            names({"reservoir", "plant", "gate", "junction", "creek_intake"}));
  EXPECT_EQ(TARQ_legal_connection_sources_special(tables, "plant"),
            names({"reservoir", "tunnel", "junction_gate", "junction", "creek_intake"}));
  EXPECT_EQ(TARQ_legal_connection_sources_special(tables, "gate"),
            names({"reservoir", "creek_intake"}));
  EXPECT_EQ(TARQ_legal_connection_sources_special(tables, "busbar"),
            names({"ac_line", "dc_line"}));
  EXPECT_TRUE(TARQ_legal_connection_sources_special(tables, "market").empty());
  EXPECT_TRUE(TARQ_legal_connection_sources_special(tables, "unknown").empty());
}

namespace {

// The least a relation needs at its ends: a name, kept by CoreObject, and a type. type_name()
// returns a view into type_, so the view must not be used after the object is gone.
class NamedObject : public CoreObject {
 public:
  NamedObject(std::string type, std::string name) : CoreObject(std::move(name)), type_(std::move(type)) {}
  std::string_view type_name() const override { return type_; }

 private:
  std::string type_;
};

}  // namespace

TEST(ObjectRelation, CopiesNamesAndComparesPairsInEitherDirection) {
  NamedObject plant("plant", "P1"), generator("generator", "G1"), other("generator", "G2");
  // The first two relations differ in number, direction and kind and still count as the same pair.
  // The third shares only the plant with them and does not.
  const ObjectRelation forward(0, &plant, &generator, RELATION_STANDARD);
  const ObjectRelation backward(1, &generator, &plant, RELATION_SPILL);
  const ObjectRelation elsewhere(2, &plant, &other, RELATION_STANDARD);
  EXPECT_EQ(forward.from_type, "plant");
  EXPECT_EQ(forward.to_type, "generator");
  EXPECT_EQ(forward.from_name, "P1");
  EXPECT_EQ(forward.to_name, "G1");
  EXPECT_FALSE(forward.applied);
  // Renaming after the relation was made tells a copied name from one that is looked up through
  // the object.
  plant.name = "renamed";
  EXPECT_EQ(forward.from_name, "P1");
  EXPECT_TRUE(forward.same_pair(backward));
  EXPECT_TRUE(backward.same_pair(forward));
  EXPECT_FALSE(forward.same_pair(elsewhere));
  EXPECT_STREQ(relation_kind_text(RELATION_STANDARD), "connection_standard");
  EXPECT_STREQ(relation_kind_text(RELATION_BYPASS), "connection_bypass");
  EXPECT_STREQ(relation_kind_text(RELATION_SPILL), "connection_spill");
  // A kind without a text gives a null pointer, so a caller has to test the result before printing
  // it.
  EXPECT_EQ(relation_kind_text(3), nullptr);
}
