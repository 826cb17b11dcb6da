// LP kinds: the two tables, their shape and the descriptor accessors.
#include "lp/lp_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/values/unit_codes.h"

namespace {

// Checks the rules each descriptor of one table must keep. The size is asserted first, because the
// loop indexes the table up to count.
void walk_table(std::span<const LpKindDescriptor> table, int is_column, int count) {
  ASSERT_EQ(static_cast<int>(table.size()), count);
  for (int k = 0; k < count; ++k) {
    const LpKindDescriptor& d = table[static_cast<std::size_t>(k)];
    // Adds the kind number to any failure in this pass, since the checks themselves do not show
    // which descriptor broke them.
    SCOPED_TRACE(testing::Message() << "kind " << k);
    EXPECT_EQ(d.number, k);  // contiguous, in kind order
    EXPECT_EQ(d.is_column, is_column);
    EXPECT_GE(d.tuple_length, 2);
    EXPECT_LE(d.tuple_length, 7);
    // Both pointers are asserted, not just expected, because strlen below would read through a
    // null one.
    ASSERT_NE(d.description, nullptr);
    ASSERT_NE(d.short_name, nullptr);
    EXPECT_GT(std::strlen(d.description), 0u);
    // 51 characters and the terminator fill the 52-byte description buffer used with
    // lp_kind_describe below; likewise 7 and the terminator fill the 8 bytes for a short name. A
    // longer text in the table would need larger buffers.
    EXPECT_LE(std::strlen(d.description), 51u);
    EXPECT_GT(std::strlen(d.short_name), 0u);
    EXPECT_LE(std::strlen(d.short_name), 7u);
    for (int i = 0; i < d.tuple_length; ++i) {
      EXPECT_NE(lp_dimension_type_name(d.dimension_types[i]), nullptr) << "position " << i;
      // Type 0 means "no index", so it may stand only after the tuple's last position, where the
      // next loop requires it.
      EXPECT_NE(d.dimension_types[i], 0) << "position " << i;
    }
    for (int i = d.tuple_length; i < kLpMaxTupleLength; ++i) EXPECT_EQ(d.dimension_types[i], 0);
    const std::set<int> units = {unit::NONE, unit::INVALID, unit::MM3, unit::METER,
                                 unit::MW,   unit::MWH,     unit::M3S, unit::NOK};
    EXPECT_TRUE(units.count(d.unit));
  }
}

// Adding a kind changes the count here: 230 columns are numbered 0 to 229 and 337 rows 0 to 336.
TEST(LpKinds, TablesAreContiguousAndWellFormed) {
  walk_table(lp_column_kinds(), 1, 230);
  walk_table(lp_row_kinds(), 0, 337);
}

// Kind 0 exists in both tables with the same description and unit, but with another short name and
// store. A kind number therefore means nothing without knowing whether it is a column or a row.
TEST(LpKinds, ColumnKindZeroIsReservoirStorage) {
  const LpKindDescriptor& c = *lp_kind(true, 0);
  EXPECT_STREQ(c.short_name, "rsv");
  EXPECT_STREQ(c.description, "Reservoir storage");
  EXPECT_EQ(c.tuple_length, 3);
  EXPECT_EQ(std::vector<int>(c.dimension_types, c.dimension_types + 3), (std::vector<int>{1, 36, 2}));
  EXPECT_EQ(c.unit, unit::MM3);
  EXPECT_EQ(c.store, LpStoreKind::kDense);
  const LpKindDescriptor& r = *lp_kind(false, 0);
  EXPECT_STREQ(r.short_name, "C");
  EXPECT_STREQ(r.description, "Reservoir storage");
  EXPECT_EQ(r.store, LpStoreKind::kSparse);
  EXPECT_EQ(r.unit, unit::MM3);
}

// The store kind decides how the registry lays out a kind's levels, so the full dense lists are
// pinned here.
TEST(LpKinds, StoreKindsFollowTheDenseLists) {
  auto dense = [](bool is_column) {
    std::vector<int> out;
    for (const LpKindDescriptor& d : is_column ? lp_column_kinds() : lp_row_kinds()) {
      if (d.store == LpStoreKind::kDense) out.push_back(d.number);
    }
    return out;
  };
  // Both ends of a range are included, so {86, 86} is one kind. Ranges must be listed in ascending
  // order, because the result is compared with numbers collected in table order.
  auto ranges = [](std::initializer_list<std::pair<int, int>> list) {
    std::vector<int> out;
    for (auto [a, b] : list) {
      for (int k = a; k <= b; ++k) out.push_back(k);
    }
    return out;
  };
  EXPECT_EQ(dense(true), ranges({{0, 8}, {11, 28}, {31, 39}, {41, 69}, {73, 184}}));
  EXPECT_EQ(dense(false), ranges({{8, 28}, {30, 39}, {43, 46}, {49, 50}, {86, 86}, {89, 94}, {111, 113},
                                  {144, 148}, {168, 169}, {251, 268}}));
}

TEST(LpKinds, ShortNamesAndSpellingsAsRecorded) {
  int own_short_names = 0;
  // Adds one for each row kind whose short name differs from "C"; the other 337 - 18 = 319 share
  // it.
  for (const LpKindDescriptor& d : lp_row_kinds()) own_short_names += std::strcmp(d.short_name, "C") != 0;
  EXPECT_EQ(own_short_names, 18);
  // Short names repeat; kinds are told apart by number.
  const std::pair<int, int> same_columns[] = {{90, 91}, {80, 83}, {116, 129}, {197, 198}};
  for (auto [a, b] : same_columns) EXPECT_STREQ(lp_kind(true, a)->short_name, lp_kind(true, b)->short_name);
  EXPECT_STREQ(lp_kind(false, 170)->short_name, "phmin");
  EXPECT_STREQ(lp_kind(false, 172)->short_name, "phmin");
  EXPECT_STREQ(lp_kind(false, 323)->description, "River apprixmate gate height");
  EXPECT_STREQ(lp_kind(false, 253)->description, lp_kind(false, 255)->description);
  EXPECT_STREQ(lp_kind(true, 163)->short_name, "tps");
  EXPECT_EQ(lp_kind(true, 163)->unit, unit::INVALID);
  EXPECT_EQ(lp_kind(true, 229)->unit, unit::MW);
  EXPECT_EQ(lp_kind(true, 225)->unit, unit::NONE);
  // One past the last column and any number below zero give null, so a caller must test the result
  // before using it.
  EXPECT_EQ(lp_kind(true, 230), nullptr);
  EXPECT_EQ(lp_kind(false, -1), nullptr);
}

// Copies a kind's texts and dimension types into the caller's buffers, and returns false for a
// kind outside the table, such as column 230.
TEST(LpKinds, DescribeGivesTextsAndDimensionTypes) {
  char description[52];
  char short_name[8];
  int types[10] = {};
  ASSERT_TRUE(lp_kind_describe(nullptr, 0, 112, 4, description, short_name, types));
  EXPECT_STREQ(description, "Plant status row");
  EXPECT_STREQ(short_name, "plstat");
  EXPECT_EQ(std::vector<int>(types, types + 4), (std::vector<int>{1, 36, 4, 20}));
  EXPECT_FALSE(lp_kind_describe(nullptr, 1, 230, 3, description, short_name, types));
  // The three row kinds built with another tuple length describe that tuple.
  ASSERT_TRUE(lp_kind_describe(nullptr, 0, 241, 4, description, short_name, types));
  // The table has types for only three positions of row kind 241, so the fourth is reported as 0,
  // "no index".
  EXPECT_EQ(std::vector<int>(types, types + 4), (std::vector<int>{1, 36, 42, 0}));
  EXPECT_EQ(lp_kind_dimension_types(*lp_kind(false, 39), 5).size(), 5u);
  EXPECT_TRUE(lp_kind_accepts_tuple_length(*lp_kind(false, 39), 5));
  EXPECT_FALSE(lp_kind_accepts_tuple_length(*lp_kind(false, 39), 6));
  EXPECT_FALSE(lp_kind_accepts_tuple_length(*lp_kind(false, 40), 4));
}

// The junction kinds index the junction's input by its number (dimension
// type 6), not a tunnel of the tunnel table (8).
TEST(LpKinds, JunctionKindsIndexTheJunctionInput) {
  const struct {
    bool is_column;
    int kind;
    std::vector<int> types;
  } cases[] = {
      {true, 45, {1, 36, 7, 6}},     {true, 46, {1, 36, 7, 6, 21, 3}}, {false, 52, {1, 36, 7, 6}},
      {false, 53, {1, 36, 7, 6}},    {false, 54, {1, 36, 7, 6, 21}},
  };
  // The vectors are built from tuple_length entries, so a wrong length fails here as well as a
  // wrong type.
  for (const auto& c : cases) {
    const LpKindDescriptor& d = *lp_kind(c.is_column, c.kind);
    EXPECT_EQ(std::vector<int>(d.dimension_types, d.dimension_types + d.tuple_length), c.types) << c.kind;
  }
}

// Types 0 and -1 have texts of their own, while 33, 57 and 58 give null. Code that prints a type's
// name has to allow for that.
TEST(LpKinds, DimensionTypeNames) {
  EXPECT_STREQ(lp_dimension_type_name(36), "Scenario");
  EXPECT_STREQ(lp_dimension_type_name(0), "no index");
  EXPECT_STREQ(lp_dimension_type_name(-1), "unknown index");
  EXPECT_STREQ(lp_dimension_type_name(56), "constraint");
  EXPECT_EQ(lp_dimension_type_name(33), nullptr);
  EXPECT_EQ(lp_dimension_type_name(57), nullptr);
  EXPECT_EQ(lp_dimension_type_name(58), nullptr);
}

// Row and column kinds have separate accessors, each taking the kind number in its own table.
TEST(LpKinds, UnitAndTextAccessors) {
  EXPECT_STREQ(lp_index_row_kind_description(nullptr, 51), "Junction balance");
  EXPECT_EQ(lp_index_row_kind_unit(nullptr, 9), unit::METER);
  EXPECT_EQ(lp_index_var_kind_unit(nullptr, 40), unit::M3S);
  EXPECT_STREQ(lp_index_var_kind_short_name(nullptr, 149), "sal");
  EXPECT_EQ(lp_index_var_kind_of_code(17), 17);
}

}  // namespace
