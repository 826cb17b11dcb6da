// SY: keyed values in insertion order, lookups and bounds.
#include <gtest/gtest.h>

#include <string>

#include "core/values/sy.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

}  // namespace

TEST(SY, AddLookupAndBounds) {
  SY sy(4);
  EXPECT_TRUE(sy.empty());
  sy.add("alpha", 1.5);
  sy.add(std::string("beta"), 2.5);
  // A repeated key is stored as an entry of its own and replaces nothing: the size grows to 3, and
  // 9.0 can be reached by index only.
  sy.add("alpha", 9.0);
  EXPECT_EQ(sy.size(), 3);
  EXPECT_EQ(sy.value_of("alpha"), 1.5);  // the first entry wins
  // Keys must match whole, so a prefix finds nothing. An absent key gives 0.0, which a caller
  // cannot tell from a stored 0.
  EXPECT_EQ(sy.value_of("alph"), 0.0);
  EXPECT_EQ(sy.value_of("gamma"), 0.0);
  EXPECT_EQ(sy.key_at(1), "beta");
  EXPECT_EQ(sy.value_at(2), 9.0);
  EXPECT_EQ(thrown_text([&] { sy.value_at(3); }), "Index 3 is out of bounds for SY with 3 points");
  EXPECT_EQ(thrown_text([&] { sy.key_at(-1); }), "Index -1 is out of bounds for SY with 3 points");
}

TEST(SY, AssignReplacesOrRefuses) {
  SY sy;
  sy.add("x", 1);
  // The lengths are checked before anything is replaced: after the refusal the old entry is still
  // there.
  EXPECT_EQ(thrown_text([&] { sy.assign({"a", "b"}, {1}); }), "Cannot set SY with s and y vectors of different length");
  EXPECT_EQ(sy.size(), 1);
  sy.assign({"a", "b"}, {1, 2});
  EXPECT_EQ(sy.keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sy.value_of("b"), 2);
}
