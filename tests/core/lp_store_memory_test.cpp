// The LP store's large arrays: a freed block serves the next array of about
// its size, and the blocks kept stay within the most ever in use.
#include "core/lp_store_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::size_t kLpStoreMemoryTestDoubles = std::size_t{3} << 20;  // 24 MB

TEST(LpStoreMemory, AFreedBlockServesTheNextArrayOfItsSizeWithNothingMappedAnew) {
  const void* first_address = nullptr;
  {
    LpStoreVector<double> first(kLpStoreMemoryTestDoubles, 1.0);
    first_address = first.data();
  }
  const LpStoreMemory after_first = lp_store_memory();
  EXPECT_GE(after_first.kept, kLpStoreMemoryTestDoubles * sizeof(double));
  LpStoreVector<double> second(kLpStoreMemoryTestDoubles, 2.0);
  EXPECT_EQ(second.data(), first_address);
  const LpStoreMemory now = lp_store_memory();
  EXPECT_EQ(now.in_use + now.kept, after_first.in_use + after_first.kept);
  EXPECT_EQ(second.back(), 2.0);
}

TEST(LpStoreMemory, BlocksKeptNeverExceedTheMostInUse) {
  for (int round = 0; round < 3; ++round) {
    LpStoreVector<std::int32_t> grown;
    for (std::int32_t i = 0; i < (1 << 22); ++i) grown.push_back(i);  // doubles many times
    EXPECT_EQ(grown[12345], 12345);
  }
  const LpStoreMemory m = lp_store_memory();
  EXPECT_LE(m.kept, m.most_in_use);
  // Small arrays never reach the mapped blocks.
  const LpStoreMemory before_small = lp_store_memory();
  { LpStoreVector<char> small(100, 'x'); }
  EXPECT_EQ(lp_store_memory().in_use + lp_store_memory().kept, before_small.in_use + before_small.kept);
}

}  // namespace
