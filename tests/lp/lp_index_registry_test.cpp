// LP index registry: numbering, dense and sparse levels, queries, clearing and
// the checks of kinds and tuple lengths.
#include "lp/lp_index_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "lp/lp_matrix.h"
#include "tests/support/thrown_text.h"

namespace {

using Tuple = std::vector<int>;

using tarq_test::thrown_text;

// The records of a query result, each {number, wildcard values...}.
std::vector<Tuple> records(const std::int32_t* result) {
  std::vector<Tuple> out;
  const int n = result[-2];
  const int w = result[-1];
  for (int i = 0; i < n; ++i) out.emplace_back(result + i * (w + 1), result + (i + 1) * (w + 1));
  return out;
}

class LpIndexRegistryTest : public testing::Test {
 protected:
  int add_var(int kind, Tuple t) { return registry.add(true, kind, t, true, matrix); }
  int get_var(int kind, Tuple t) { return registry.add(true, kind, t, false, matrix); }
  int find_var(int kind, Tuple t) const { return registry.find(true, kind, t); }
  int add_row(int kind, Tuple t) { return registry.add(false, kind, t, true, matrix); }
  LpIndexRegistry registry;
  LpMatrix matrix;
};

TEST_F(LpIndexRegistryTest, FirstTupleGetsColumnZeroInADenseRoot) {
  EXPECT_EQ(add_var(0, {3, 0, 7}), 0);
  EXPECT_EQ(registry.node_shape(true, 0, {}), std::make_pair(4, 4));
  EXPECT_EQ(find_var(0, {3, 0, 7}), 0);
  EXPECT_EQ(find_var(0, {3, 0, 8}), -1);
  EXPECT_EQ(find_var(0, {-3, 0, 7}), -1);  // a negative value is never found at a dense level
  EXPECT_EQ(matrix.columns, 1);
  EXPECT_EQ(matrix.column_kinds[0], 0);
}

TEST_F(LpIndexRegistryTest, ExistingTupleGivesMinusFourAndCreatesNothing) {
  add_var(0, {3, 0, 7});
  EXPECT_EQ(add_var(0, {3, 0, 7}), -4);
  EXPECT_EQ(get_var(0, {3, 0, 7}), 0);
  EXPECT_EQ(matrix.columns, 1);
  EXPECT_EQ(get_var(0, {3, 0, 6}), 1);
  // Rows and columns are numbered apart, in the order tuples are first added.
  EXPECT_EQ(add_row(0, {3, 0, 7}), 0);
  EXPECT_EQ(add_row(51, {0, 0, 1}), 1);
  EXPECT_EQ(add_var(149, {0, 0, 2, 1}), 2);
  EXPECT_EQ(matrix.rows, 2);
}

TEST_F(LpIndexRegistryTest, DenseNodesGrowToPowersOfTwo) {
  add_var(0, {120, 0, 0});
  EXPECT_EQ(registry.node_shape(true, 0, {}).first, 128);
  add_var(0, {130, 0, 0});
  EXPECT_EQ(registry.node_shape(true, 0, {}).first, 256);
  LpIndexRegistry other;
  other.add(true, 0, Tuple{120, 0, 0}, true, matrix);
  other.add(true, 0, Tuple{300, 0, 0}, true, matrix);
  EXPECT_EQ(other.node_shape(true, 0, {}), std::make_pair(512, 301));
}

TEST_F(LpIndexRegistryTest, SparseKeysStayOrderedAndQueriesFollowTupleOrder) {
  // Row kind 0 is sparse.
  const int r9 = add_row(0, {9, 0, 0});
  const int r2 = add_row(0, {2, 0, 0});
  const int r5 = add_row(0, {5, 0, 0});
  EXPECT_EQ(registry.node_shape(false, 0, {}), std::make_pair(4, 3));
  const Tuple pattern = {-6, 0, 0};
  EXPECT_EQ(records(registry.query(false, 0, pattern)), (std::vector<Tuple>{{r2, 2}, {r5, 5}, {r9, 9}}));
  EXPECT_EQ(registry.find(false, 0, Tuple{5, 0, 0}), r5);
  EXPECT_EQ(registry.find(false, 0, Tuple{6, 0, 0}), -1);
  // A sparse node that doubles many times stays sorted.
  for (int k = 100; k > 10; --k) add_row(0, {k, 0, 0});
  EXPECT_EQ(registry.node_shape(false, 0, {}), std::make_pair(128, 93));
  const auto all = records(registry.query(false, 0, pattern));
  ASSERT_EQ(all.size(), 93u);
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1][1], all[i][1]);
}

TEST_F(LpIndexRegistryTest, WildcardQueries) {
  const int a = add_var(0, {1, 0, 4});
  add_var(0, {1, 1, 4});
  const int c = add_var(0, {0, 0, 2});
  const std::int32_t* result = registry.query(true, 0, Tuple{-6, 0, -6});
  EXPECT_EQ(result[-2], 2);
  EXPECT_EQ(result[-1], 2);
  EXPECT_EQ(records(result), (std::vector<Tuple>{{c, 0, 2}, {a, 1, 4}}));
  // Without wildcards: at most one record of one value.
  EXPECT_EQ(records(registry.query(true, 0, Tuple{1, 0, 4})), (std::vector<Tuple>{{a}}));
  EXPECT_EQ(records(registry.query(true, 0, Tuple{1, 0, 5})), (std::vector<Tuple>{}));
  // A kind that holds nothing: no results, the pattern's wildcard count.
  result = registry.query(true, 5, Tuple{-6, 0, -6});
  EXPECT_EQ(result[-2], 0);
  EXPECT_EQ(result[-1], 2);
}

TEST_F(LpIndexRegistryTest, ClearEmptiesEveryKind) {
  add_var(0, {1, 0, 4});
  add_row(0, {1, 0, 4});
  registry.clear();
  EXPECT_EQ(find_var(0, {1, 0, 4}), -1);
  EXPECT_EQ(registry.find(false, 0, Tuple{1, 0, 4}), -1);
  lp_matrix_clear(matrix);
  EXPECT_EQ(add_var(0, {1, 0, 4}), 0);
}

TEST_F(LpIndexRegistryTest, KindsAndTupleLengthsAreCheckedFirst) {
  EXPECT_EQ(thrown_text([&] { add_var(230, {0, 0, 0}); }), "Unknown LP variable kind 230.");
  EXPECT_EQ(thrown_text([&] { registry.find(false, -1, Tuple{0}); }), "Unknown LP row kind -1.");
  EXPECT_EQ(thrown_text([&] { add_var(0, {0, 0}); }),
            "Index tuple of LP variable kind 0 has 2 values, the kind takes 3.");
  EXPECT_EQ(thrown_text([&] { find_var(0, {0, 0, 0, 0}); }),
            "Index tuple of LP variable kind 0 has 4 values, the kind takes 3.");
  EXPECT_EQ(thrown_text([&] { registry.query(true, 0, Tuple{-6}); }),
            "Index tuple of LP variable kind 0 has 1 values, the kind takes 3.");
  EXPECT_EQ(thrown_text([&] { add_var(0, {0, -1, 0}); }),
            "Negative index value -1 at position 1 of LP variable kind 0.");
  EXPECT_EQ(matrix.columns, 0);
  // Three row kinds are built with another length than the table lists, and
  // take only that length, whether or not they hold anything yet.
  EXPECT_EQ(registry.tuple_length(false, 39), 5);
  EXPECT_EQ(registry.tuple_length(false, 241), 4);
  EXPECT_EQ(thrown_text([&] { add_row(241, {0, 0, 2}); }),
            "Index tuple of LP row kind 241 has 3 values, the kind takes 4.");
  EXPECT_EQ(add_row(241, {0, 0, 1, 0}), 0);
  EXPECT_EQ(thrown_text([&] { registry.find(false, 241, Tuple{0, 0, 1}); }),
            "Index tuple of LP row kind 241 has 3 values, the kind takes 4.");
  EXPECT_EQ(add_row(39, {0, 0, 60, 0, 1}), 1);
  EXPECT_EQ(thrown_text([&] { add_row(39, {0, 1, 0, 60, 0, 1}); }),
            "Index tuple of LP row kind 39 has 6 values, the kind takes 5.");
}

// A dense level holds an entry for every value up to its highest: a value
// no model reaches is refused with the exception, not by the allocator.
TEST_F(LpIndexRegistryTest, HugeValueAtADenseLevelIsRefused) {
  const struct {
    Tuple tuple;
    const char* text;
  } cases[] = {
      {{2147483647, 0, 0}, "Index value 2147483647 at position 0 of LP variable kind 0 is beyond the 16777216 values "
                           "a dense level holds."},
      {{0, 0, 2147483646}, "Index value 2147483646 at position 2 of LP variable kind 0 is beyond the 16777216 values "
                           "a dense level holds."},
      {{0, 16777216, 0}, "Index value 16777216 at position 1 of LP variable kind 0 is beyond the 16777216 values "
                         "a dense level holds."},
  };
  for (const auto& c : cases) EXPECT_EQ(thrown_text([&] { add_var(0, c.tuple); }), c.text);
  EXPECT_EQ(matrix.columns, 0);
  EXPECT_EQ(find_var(0, {2147483647, 0, 0}), -1);
  // A sparse level stores any value.
  EXPECT_EQ(add_var(9, {0, 0, 2147483647, 1}), 0);
}

// A dense node that grows leaves its old block, numbers and all, to the
// next node of that size: the new node shows none of them.
TEST_F(LpIndexRegistryTest, ANodeInABlockAnotherNodeLeftHoldsOnlyItsOwnEntries) {
  for (int u = 0; u < 5; ++u) add_var(0, {0, 0, u});  // (0, 0) grows to 8, leaving blocks of 1, 2 and 4
  const int mine = add_var(0, {1, 0, 3});              // new nodes of 2, 1 and 4 entries
  EXPECT_EQ(records(registry.query(true, 0, Tuple{1, 0, -6})), (std::vector<Tuple>{{mine, 3}}));
  EXPECT_EQ(records(registry.query(true, 0, Tuple{-6, -6, 0})), (std::vector<Tuple>{{0, 0, 0}}));
  EXPECT_EQ(find_var(0, {1, 0, 1}), -1);
  // A sparse level keeps passing over the key -1 in a wildcard query.
  const int minus_one = add_var(9, {0, 0, -1, 0});
  const int two = add_var(9, {0, 0, 2, 0});
  EXPECT_EQ(find_var(9, {0, 0, -1, 0}), minus_one);
  EXPECT_EQ(records(registry.query(true, 9, Tuple{0, 0, -6, 0})), (std::vector<Tuple>{{two, 2}}));
}

TEST_F(LpIndexRegistryTest, ManyTuplesKeepTheirNumbers) {
  int expected = 0;
  for (int t = 0; t < 30; ++t) {
    for (int r = 0; r < 60; r += 3) EXPECT_EQ(add_var(0, {t, 0, r}), expected++);
  }
  for (int r = 57; r >= 0; r -= 3) EXPECT_EQ(add_var(9, {5, 1, r, 0}), expected++);  // sparse kind
  expected = 0;
  for (int t = 0; t < 30; ++t) {
    for (int r = 0; r < 60; r += 3) EXPECT_EQ(find_var(0, {t, 0, r}), expected++);
  }
  for (int r = 57; r >= 0; r -= 3) EXPECT_EQ(find_var(9, {5, 1, r, 0}), expected++);
  EXPECT_EQ(records(registry.query(true, 9, Tuple{5, 1, -6, 0})).size(), 20u);
}

// Nodes of a dense and a sparse kind grow in turns with nodes of another
// kind made between them, so each moves within the registry's storage many
// times; an emptied registry filled again numbers everything the same way.
TEST_F(LpIndexRegistryTest, NodesGrowingInTurnsKeepEveryTupleAcrossAClear) {
  const auto fill = [this] {
    std::vector<int> numbers;
    for (int u = 0; u < 300; ++u) {
      numbers.push_back(add_var(0, {2, 0, u}));                  // dense node growing one value at a time
      numbers.push_back(add_var(9, {5, 1, 1000 - 3 * u, 0}));    // sparse node growing at its front
      numbers.push_back(add_var(32, {u % 7, 0, u, u % 2}));      // new nodes between them
    }
    return numbers;
  };
  const std::vector<int> first = fill();
  for (int u = 0; u < 300; ++u) {
    ASSERT_EQ(find_var(0, {2, 0, u}), first[static_cast<std::size_t>(3 * u)]) << u;
    ASSERT_EQ(find_var(9, {5, 1, 1000 - 3 * u, 0}), first[static_cast<std::size_t>(3 * u + 1)]) << u;
    ASSERT_EQ(find_var(32, {u % 7, 0, u, u % 2}), first[static_cast<std::size_t>(3 * u + 2)]) << u;
    EXPECT_EQ(find_var(0, {2, 0, u + 300}), -1);
  }
  EXPECT_EQ(registry.node_shape(true, 0, Tuple{2, 0}), std::make_pair(512, 300));
  const auto sparse = records(registry.query(true, 9, Tuple{5, 1, -6, 0}));
  ASSERT_EQ(sparse.size(), 300u);
  for (std::size_t i = 1; i < sparse.size(); ++i) EXPECT_LT(sparse[i - 1][1], sparse[i][1]);

  registry.clear();
  lp_matrix_clear(matrix);
  EXPECT_EQ(find_var(0, {2, 0, 5}), -1);
  EXPECT_EQ(fill(), first);
}

// Tuples added in runs that share their prefix, broken by jumps to other
// prefixes, other kinds and a clear, against a plain map: every add gives
// the number a first-come numbering gives, or -4 for a tuple seen before.
TEST_F(LpIndexRegistryTest, RunsOfOnePrefixGiveTheNumbersOfAPlainMap) {
  std::map<std::pair<int, Tuple>, int> reference;
  int next_column = 0;
  std::mt19937 random(53);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 2; ++round) {
    for (int run = 0; run < 400; ++run) {
      const int kind = pick(3) == 0 ? 9 : 0;  // sparse and dense levels
      Tuple prefix = kind == 9 ? Tuple{pick(4), pick(2), pick(40) - 5} : Tuple{pick(6), pick(2)};
      const int length = 1 + pick(12);
      for (int i = 0; i < length; ++i) {
        Tuple tuple = prefix;
        tuple.push_back(pick(kind == 9 ? 3 : 70));
        const auto [it, is_new] = reference.try_emplace({kind, tuple}, next_column);
        if (is_new) ++next_column;
        const bool only_new = pick(2) == 0;
        const int expected = is_new || !only_new ? it->second : kLpExists;
        ASSERT_EQ(registry.add(true, kind, tuple, only_new, matrix), expected) << run << " " << i;
      }
    }
    for (const auto& [key, number] : reference) ASSERT_EQ(find_var(key.first, key.second), number);
    registry.clear();
    lp_matrix_clear(matrix);
    reference.clear();
    next_column = 0;
  }
}

}  // namespace
