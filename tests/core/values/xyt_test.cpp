// XYT: entries by index with bounds, the curve in force at a step, and
// storing curves by step index or by 17-character time text on the model
// axis (replace or append).
#include "core/values/xyt.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/series_test_axis.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// A single point at x = 0, whose y serves as the label by which the tests recognise the curve.
std::unique_ptr<XY> curve(double y) {
  return std::make_unique<XY>(std::vector<double>{0}, std::vector<double>{y}, -1, -1);
}

// Hourly axis of 12 steps from 1 March 2024.
std::unique_ptr<tarq_sys> hourly_model() {
  return system_with_axis("20240301000000000", 4, std::vector<int32_t>(12, 1));
}

}  // namespace

TEST(XYT, StepsAndTextsOnTheModelAxis) {
  auto sys = hourly_model();
  // The argument adds no entries: the container starts empty, and a lookup then gives null.
  XYT xyt(3);
  EXPECT_TRUE(xyt.empty());
  EXPECT_EQ(xyt.curve_at_step(3), nullptr);
  xyt.add_at_step(sys.get(), curve(1), 0);
  xyt.add_at_step(sys.get(), curve(2), 5);
  xyt.add_at_step(sys.get(), curve(3), 10);
  EXPECT_EQ(xyt.size(), 3);
  EXPECT_TRUE(xyt.is_consistent());
  EXPECT_EQ(xyt.time_text_at(1), "20240301050000000");
  EXPECT_EQ(xyt.time_index_at(2), 10);
  // curve_at_step gives the curve in force, the one with the largest index not above the step:
  // step 7 reads the curve stored at 5. find_time_index below wants an exact match, so 6 finds
  // nothing.
  EXPECT_EQ(xyt.curve_at_step(7)->y()[0], 2);
  EXPECT_EQ(xyt.curve_at_step(12)->y()[0], 3);
  EXPECT_EQ(xyt.find_time_index(5)->y()[0], 2);
  EXPECT_EQ(xyt.find_time_index(6), nullptr);

  // Replacing keeps the count.
  xyt.add_at_step(sys.get(), curve(9), 5);
  EXPECT_EQ(xyt.size(), 3);
  // The new curve takes over the old one's position, so entry indices stay valid.
  EXPECT_EQ(xyt[1].y()[0], 9);
  // A step beyond the axis gets the text of the horizon's end.
  xyt.add_at_step(sys.get(), curve(4), 40);
  // Twelve hourly steps from midnight end at 12:00, the text that step 40 is given.
  EXPECT_EQ(xyt.time_text_at(3), "20240301120000000");
}

TEST(XYT, FirstCurveBeforeTheFirstIndex) {
  auto sys = hourly_model();
  XYT xyt;
  xyt.add_at_step(sys.get(), curve(1), 5);
  xyt.add_at_step(sys.get(), curve(2), 8);
  // Step 0 lies before the first stored index, 5, and reads the first curve instead of null.
  EXPECT_EQ(xyt.curve_at_step(0)->y()[0], 1);
  EXPECT_EQ(xyt.curve_at_step(7)->y()[0], 1);
  EXPECT_EQ(xyt.curve_at_step(8)->y()[0], 2);
}

TEST(XYT, AddAtTimeText) {
  auto sys = hourly_model();
  XYT xyt;
  // A short text is filled up with zeros to 17 characters.
  xyt.add_at_time_text(sys.get(), curve(1), "2024030103");  // 10 characters: date and hour
  EXPECT_EQ(xyt.time_text_at(0), "20240301030000000");
  EXPECT_EQ(xyt.time_index_at(0), 3);
  // A longer text is cut to its first 17 characters.
  xyt.add_at_time_text(sys.get(), curve(2), "2024030106000000099");  // 19 characters
  EXPECT_EQ(xyt.time_text_at(1), "20240301060000000");
  EXPECT_EQ(xyt.time_index_at(1), 6);
  // Entries stay in the order they were added, not sorted by time: the indices are now 3, 6, 0.
  xyt.add_at_time_text(sys.get(), curve(3), "20240229");  // before the start: step 0
  EXPECT_EQ(xyt.time_index_at(2), 0);
  // The same time as the first entry once filled up, so it replaces that curve and the size stays
  // 3.
  xyt.add_at_time_text(sys.get(), curve(4), "2024030103");
  EXPECT_EQ(xyt.size(), 3);
  EXPECT_EQ(xyt.curve_at(0).y()[0], 4);
}

TEST(XYT, ErrorsAndDeepCopy) {
  auto sys = hourly_model();
  XYT xyt;
  EXPECT_EQ(thrown_text([&] { xyt.add_at_step(sys.get(), curve(1), -1); }),
            "Cannot add XY to XYT with negative time interval index -1");
  EXPECT_EQ(thrown_text([&] { xyt.add_at_step(sys.get(), nullptr, 1); }), "Illegal to add null XY to XYT");
  EXPECT_EQ(thrown_text([&] { xyt.add_at_time_text(sys.get(), nullptr, "2024"); }), "Illegal to add null XY to XYT");
  // With one entry stored, index 1 is the first out of bounds. Negative indices are refused in the
  // same way.
  xyt.add_at_step(sys.get(), curve(1), 2);
  EXPECT_EQ(thrown_text([&] { xyt.curve_at(1); }), "Index 1 out of bounds for XYT with 1 XYs");
  EXPECT_EQ(thrown_text([&] { xyt[5]; }), "Index 5 out of bounds for XYT with 1 XYs");
  EXPECT_EQ(thrown_text([&] { xyt.time_index_at(-1); }), "Index -1 out of bounds for XYT with 1 XYs");
  EXPECT_EQ(thrown_text([&] { xyt.time_text_at(3); }), "Index 3 out of bounds for XYT with 1 XYs");

  XYT copy(xyt);
  // Changing the copy's curve must leave the original's alone, so the copy owns curves of its own.
  copy.curve_at(0).set_point(0, 0, 7);
  EXPECT_EQ(xyt.curve_at(0).y()[0], 1);
  EXPECT_EQ(copy.time_text_at(0), xyt.time_text_at(0));
}
