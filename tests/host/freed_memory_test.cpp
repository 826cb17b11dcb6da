// The host keeps the memory a solve frees in the process for the next solve.
#include "host/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARQ_TEST_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TARQ_TEST_OWN_ALLOCATOR 1
#endif

namespace {

#if defined(__GLIBC__) && !defined(TARQ_TEST_OWN_ALLOCATOR)
// A work array of 24 MB, as a multi-week solve allocates: glibc's defaults
// map it apart and unmap it when it is freed, so the next solve faults its
// pages in again. Once the host has set its allocator it comes from the heap
// and stays there after it is freed.
TEST(HostFreedMemory, AWorkArrayFreedByASolveStaysForTheNext) {
  tarq_host::keep_freed_memory();

  constexpr std::size_t kBytes = std::size_t{24} << 20;
  const struct mallinfo2 before = mallinfo2();
  void* block = std::malloc(kBytes);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBytes);
  const struct mallinfo2 held = mallinfo2();
  std::free(block);
  const struct mallinfo2 after = mallinfo2();

  EXPECT_EQ(held.hblkhd, before.hblkhd) << "the block was mapped apart from the heap";
  EXPECT_EQ(after.arena, held.arena) << "freeing the block trimmed the heap";
}
#endif

}  // namespace
