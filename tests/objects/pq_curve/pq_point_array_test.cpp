// PQ point positions: base positions around the best-efficiency point,
// refinement of wide gaps, adding the last solution's discharge, copies.
#include <gtest/gtest.h>

#include <vector>

#include "objects/pq_curve/pq_point_array.h"

namespace {

void expect_positions(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A fatal assertion leaves only this helper, so the loop never indexes past a shorter result,
  // while the calling test still runs on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "position " << i;
}

TEST(PqPointArray, BasePositionsAroundTheBestPoint) {
  // Two steps of 0.4 / 2 lead up to the best point and three of 0.6 / 3 lead on to 1.
  expect_positions(pq_base_positions(2, 3, 0.4), {0, 0.2, 0.4, 0.6, 0.8, 1});
  expect_positions(pq_base_positions(0, 0, 0.4), {1});
  // The best point dropped: b becomes b + c and the best position 1.
  expect_positions(pq_base_positions(4, 0, 1.0), {0, 0.25, 0.5, 0.75, 1});
}

TEST(PqPointArray, RefineFillsOnlyGapsWiderThanAHundredth) {
  PqPointArray array;
  array.positions = {0, 0.5, 0.505};
  // Index 1 is the upper end of the gap 0 to 0.5; four new positions split it into steps of 0.5 /
  // 5 = 0.1.
  pq_points_refine(array, 1, 4);
  expect_positions(array.positions, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.505});
  // The gap below index 6 is only 0.005 wide.
  pq_points_refine(array, 6, 4);
  EXPECT_EQ(array.count(), 7);
}

TEST(PqPointArray, AddingAPositionWithinAThousandthAddsNothing) {
  PqPointArray array;
  array.positions = {0, 0.01, 0.02, 1};
  array.lo = 10;
  array.hi = 20;
  // (10.1005 - 10) / 10 = 0.01005 lies 0.00005 from 0.01; the result is still the exact position,
  // not the neighbour's.
  EXPECT_NEAR(pq_points_add(array, 10.1005), 0.01005, 1e-12);
  expect_positions(array.positions, {0, 0.01, 0.02, 1});
}

TEST(PqPointArray, AddingRefinesTheGapsAroundTheNewPosition) {
  PqPointArray array;
  array.positions = {0, 0.5, 1};
  array.lo = 0;
  array.hi = 10;
  // 3 / 10 = 0.3 splits the gap 0 to 0.5; 0.1, 0.2 and 0.4 fill its two parts, and 0.5 to 1 stays
  // as it was.
  EXPECT_DOUBLE_EQ(pq_points_add(array, 3), 0.3);
  expect_positions(array.positions, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 1});
  // A range of one discharge gives x itself and changes nothing.
  PqPointArray single;
  single.positions = {1};
  single.lo = single.hi = 5;
  EXPECT_EQ(pq_points_add(single, 7), 7.0);
  EXPECT_EQ(single.count(), 1);
}

TEST(PqPointArray, CreationAndCopies) {
  EXPECT_EQ(pq_points_new(0), nullptr);
  PqPointArray* array = pq_points_new(3);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->positions, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(array->lo, -1e20);
  PqPointArray target;
  array->positions = {0, 1};
  array->lo = 2;
  // The empty target takes on the source's size as well as its limits.
  EXPECT_EQ(pq_points_copy(array, &target), 1);
  EXPECT_EQ(target.positions, array->positions);
  EXPECT_EQ(target.lo, 2.0);
  EXPECT_EQ(pq_points_copy(nullptr, &target), 0);
  pq_points_free(array);
  pq_points_free(nullptr);
}

}  // namespace
