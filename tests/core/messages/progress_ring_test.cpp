// The progress ring: order of delivery, partial pops, lapping, empty texts,
// severity texts, and push and pop from two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/messages/progress_ring.h"

namespace {

// Pushes the texts "0", "1", ... numbered from `first`, as warnings.
void push_numbered(ProgressRing& ring, int first, int count) {
  for (int i = first; i < first + count; ++i) ring.push(0, std::to_string(i), i, 3);
}

std::vector<int> pop_codes(ProgressRing& ring, int room) {
  std::vector<ProgressEntry> out(static_cast<std::size_t>(room > 0 ? room : 1));
  const int delivered = ring.pop(room, out.data());
  std::vector<int> codes;
  for (int i = 0; i < delivered; ++i) codes.push_back(out[static_cast<std::size_t>(i)].code);
  return codes;
}

TEST(ProgressRing, DeliversOldestFirstAndOnlyOnce) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 1, 3);
  std::vector<ProgressEntry> out(10);
  ASSERT_EQ(ring->pop(10, out.data()), 3);
  EXPECT_EQ(out[0].description, "1");
  EXPECT_EQ(out[1].description, "2");
  EXPECT_EQ(out[2].description, "3");
  EXPECT_EQ(out[0].severity, "Warning");
  EXPECT_EQ(out[0].percent, 0);
  EXPECT_GT(out[0].timestamp, 0);
  EXPECT_EQ(ring->pop(10, out.data()), 0);
  EXPECT_EQ(ring->read_position(), 2);
}

TEST(ProgressRing, PartialPopsContinueWhereTheyStopped) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 1, 5);
  EXPECT_EQ(pop_codes(*ring, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(pop_codes(*ring, 10), (std::vector<int>{3, 4, 5}));
}

TEST(ProgressRing, CountBelowOneDeliversNothing) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 1, 2);
  EXPECT_TRUE(pop_codes(*ring, 0).empty());
  EXPECT_TRUE(pop_codes(*ring, -3).empty());
  EXPECT_EQ(ring->read_position(), -1);
  EXPECT_EQ(pop_codes(*ring, 5), (std::vector<int>{1, 2}));
}

TEST(ProgressRing, LappingLosesTheOlderEntries) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 0, 1100);
  const std::vector<int> codes = pop_codes(*ring, 2000);
  ASSERT_EQ(codes.size(), 76u);
  EXPECT_EQ(codes.front(), 1024);
  EXPECT_EQ(codes.back(), 1099);
}

TEST(ProgressRing, ExactlyOneFullLapDeliversNothing) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 0, ProgressRing::kSize);
  EXPECT_EQ(ring->write_position(), 0);
  EXPECT_TRUE(pop_codes(*ring, 2000).empty());
  push_numbered(*ring, 5000, 1);
  EXPECT_EQ(pop_codes(*ring, 2000), (std::vector<int>{5000}));
}

TEST(ProgressRing, EmptyTextChangesNothing) {
  auto ring = std::make_unique<ProgressRing>();
  ring->push(0, "", 7, 3);
  EXPECT_EQ(ring->write_position(), 0);
  EXPECT_TRUE(pop_codes(*ring, 5).empty());
}

TEST(ProgressRing, SeverityTextsFollowTheMessageKind) {
  const char* expected[] = {"OK", "Diagnosis OK", "Diagnosis warning", "Warning", "Diagnosis error", "Error"};
  auto ring = std::make_unique<ProgressRing>();
  for (int kind = 0; kind < 6; ++kind) ring->push(0, "x", kind, kind);
  std::vector<ProgressEntry> out(6);
  ASSERT_EQ(ring->pop(6, out.data()), 6);
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(out[static_cast<std::size_t>(kind)].severity, expected[kind]);
  EXPECT_EQ(progress_severity_text(6), "");
  EXPECT_EQ(progress_severity_text(-1), "");
}

TEST(ProgressRing, SeverityOutsideTheKindsKeepsTheSlotsEarlierText) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 0, ProgressRing::kSize);  // slot 0 now says "Warning"
  ring->push(0, "odd", 1, 9);                    // lands in slot 0 again
  std::vector<ProgressEntry> out(1);
  ASSERT_EQ(ring->pop(1, out.data()), 1);
  EXPECT_EQ(out[0].description, "odd");
  EXPECT_EQ(out[0].severity, "Warning");
}

// One thread pushes while another polls: every entry arrives once, in order,
// as long as the reader keeps up (the pushing thread waits for it before it
// could lap the ring). Run under ThreadSanitizer by the threads label.
TEST(ProgressRingThreads, ConcurrentPushAndPopAreClean) {
  auto ring = std::make_unique<ProgressRing>();
  constexpr int kTotal = 20000;
  std::atomic<int> received{0};
  std::thread reader([&] {
    std::vector<ProgressEntry> out(64);
    int expected = 0;
    while (expected < kTotal) {
      const int n = ring->pop(64, out.data());
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)].code, expected);
        ++expected;
      }
      received.store(expected, std::memory_order_release);
      if (n == 0) std::this_thread::yield();
    }
  });
  for (int i = 0; i < kTotal; ++i) {
    while (i - received.load(std::memory_order_acquire) >= ProgressRing::kSize / 2) std::this_thread::yield();
    ring->push(0, "entry", i, 0);
  }
  reader.join();
  EXPECT_EQ(received.load(), kTotal);
}

}  // namespace
