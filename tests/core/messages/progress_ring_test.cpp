// The progress ring: order of delivery, partial pops, lapping with the count
// of lost entries, empty texts, severity texts, and push and pop from two
// threads at once.
#include <gtest/gtest.h>

#include <algorithm>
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

// Pops of the codes with the number of entries dropped since the last pop.
struct PopResult {
  std::vector<int> codes;
  int dropped = -1;
};

PopResult pop_with_loss(ProgressRing& ring, int room) {
  std::vector<ProgressEntry> out(static_cast<std::size_t>(room));
  PopResult result;
  const int delivered = ring.pop(room, out.data(), &result.dropped);
  for (int i = 0; i < delivered; ++i) result.codes.push_back(out[static_cast<std::size_t>(i)].code);
  return result;
}

// However many pushes came between two pops, the pop delivers the newest
// (at most a ring's worth, in order) and reports how many were lost. Full
// laps used to deliver nothing at all, and a lap and a bit only the bit.
TEST(ProgressRing, APopAfterLappingDeliversTheNewestAndCountsTheLoss) {
  constexpr int kSize = ProgressRing::kSize;
  struct Case {
    int pushes;
    int pushed_before = 0;  // pushed and popped before, so positions start mid-ring
  };
  const Case cases[] = {{kSize - 1}, {kSize}, {kSize + 1}, {kSize + 76}, {2 * kSize}, {2 * kSize + 5},
                        {3 * kSize}, {3 * kSize + kSize - 1}, {kSize, 300}, {2 * kSize + 7, 1000}};
  for (const Case& c : cases) {
    auto ring = std::make_unique<ProgressRing>();
    push_numbered(*ring, 100000, c.pushed_before);
    pop_with_loss(*ring, kSize);
    push_numbered(*ring, 0, c.pushes);
    const int expected = std::min(c.pushes, kSize);
    const PopResult first = pop_with_loss(*ring, 2 * kSize);
    ASSERT_EQ(static_cast<int>(first.codes.size()), expected) << c.pushes << " after " << c.pushed_before;
    EXPECT_EQ(first.codes.front(), c.pushes - expected) << c.pushes;
    EXPECT_EQ(first.codes.back(), c.pushes - 1) << c.pushes;
    for (std::size_t i = 1; i < first.codes.size(); ++i) ASSERT_EQ(first.codes[i], first.codes[i - 1] + 1);
    EXPECT_EQ(first.dropped, c.pushes - expected) << c.pushes;
    // Everything was delivered once; the loss was reported once.
    const PopResult second = pop_with_loss(*ring, 2 * kSize);
    EXPECT_TRUE(second.codes.empty()) << c.pushes;
    EXPECT_EQ(second.dropped, 0) << c.pushes;
  }
}

// A reader that takes part of a full ring and comes back after more pushes
// gets the newest entries; what it did not take in time is counted.
TEST(ProgressRing, PartialPopOfAFullRingThenMorePushes) {
  auto ring = std::make_unique<ProgressRing>();
  push_numbered(*ring, 0, ProgressRing::kSize);
  PopResult first = pop_with_loss(*ring, 10);
  EXPECT_EQ(first.codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(first.dropped, 0);
  push_numbered(*ring, ProgressRing::kSize, 30);  // 10 fill the room, 20 overwrite unread entries
  const PopResult second = pop_with_loss(*ring, 2 * ProgressRing::kSize);
  ASSERT_EQ(second.codes.size(), static_cast<std::size_t>(ProgressRing::kSize));
  EXPECT_EQ(second.codes.front(), 30);
  EXPECT_EQ(second.codes.back(), ProgressRing::kSize + 29);
  EXPECT_EQ(second.dropped, 20);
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
  pop_codes(*ring, ProgressRing::kSize);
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

// A pushing thread that does not wait for the reader laps it: the reader
// still sees the entries in order, each at most once, and what it sees and
// what the ring reports lost add up to everything pushed.
TEST(ProgressRingThreads, AReaderThatFallsBehindIsToldWhatItLost) {
  auto ring = std::make_unique<ProgressRing>();
  constexpr int kTotal = 20000;
  int seen = 0;
  int lost = 0;
  std::thread reader([&] {
    std::vector<ProgressEntry> out(16);
    int last = -1;
    while (last != kTotal - 1) {
      int dropped = 0;
      const int n = ring->pop(16, out.data(), &dropped);
      lost += dropped;
      for (int i = 0; i < n; ++i) {
        ASSERT_GT(out[static_cast<std::size_t>(i)].code, last);
        last = out[static_cast<std::size_t>(i)].code;
        ++seen;
      }
      if (n == 0) std::this_thread::yield();
    }
  });
  for (int i = 0; i < kTotal; ++i) ring->push(0, "entry", i, 0);
  reader.join();
  int dropped = 0;
  std::vector<ProgressEntry> rest(1);
  EXPECT_EQ(ring->pop(1, rest.data(), &dropped), 0);
  EXPECT_EQ(seen + lost + dropped, kTotal);
}

}  // namespace
