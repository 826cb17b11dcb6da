// Time axis: steps built from change points (short first and last steps,
// whole steps between points) and the basic time interval.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/time_resolution.h"

using time_axis_detail::ChangePoint;
using time_axis_detail::steps_between;
using Steps = std::vector<int32_t>;

namespace {

// Sets the lengths and the count together, so the two agree as they do on a built axis; the other
// fields keep their defaults.
TimeResolution axis_of(const Steps& steps) {
  TimeResolution r;
  r.step_lengths = steps;
  r.step_count = static_cast<int32_t>(steps.size());
  return r;
}

}  // namespace

// The first interval puts its remainder in front and the last one at its end, while an interval in
// between drops its remainder. From 120 to 200 there are 80 units, so five steps of 15 and a
// closing 5. When a single interval is both first and last the front wins: 150 at length 60 gives
// 30, 60, 60.
TEST(TimeAxisSteps, ChangePointsGiveShortFirstAndLastSteps) {
  struct Case {
    const char* what;
    // Each point is a start and the step length that holds from there on. With no point at or
    // before the period's start the result is empty, not a guessed length.
    std::vector<ChangePoint> points;
    int64_t from, to;
    Steps expected;
  };
  // clang-format off
  const Case cases[] = {
      {"60 then 15 from 120, end 200", {{0, 60}, {120, 15}},           0,   200, {60, 60, 15, 15, 15, 15, 15, 5}},
      {"constant 60 over 150",         {{0, 60}},                      0,   150, {30, 60, 60}},
      {"exact multiple",               {{0, 60}},                      0,   180, {60, 60, 60}},
      {"middle interval drops 10",     {{0, 60}, {60, 30}, {160, 60}}, 0,   280, {60, 30, 30, 30, 60, 60}},
      {"start inside first interval",  {{0, 60}, {120, 15}},           30,  150, {30, 60, 15, 15}},
      {"start after the last point",   {{0, 60}, {120, 15}},           130, 165, {5, 15, 15}},
      {"point exactly at the end",     {{0, 60}, {120, 15}},           0,   120, {60, 60}},
      {"point beyond the end",         {{0, 60}, {120, 15}, {500, 5}}, 0,   170, {60, 60, 15, 15, 15, 5}},
      {"fractional length truncated",  {{0, 2.5}},                     0,   10,  {2, 2, 2, 2}},
      {"no point in force",            {{10, 60}},                     0,   100, {}},
      {"empty period",                 {{0, 60}},                      100, 100, {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(steps_between(c.points, c.from, c.to), c.expected) << c.what;
}

TEST(TimeAxisSteps, UnusableLengthsAreFound) {
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 60}, {10, 1}}), -1);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 60}, {10, 0.5}}), 1);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 0}}), 0);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, -5}}), 0);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 1e40}}), 0);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, std::numeric_limits<double>::quiet_NaN()}}), 0);
}

// Short texts are padded with zeros on the right and longer ones are cut, so later comparisons see
// one fixed width.
TEST(TimeAxisSteps, StartTextBroughtToSeventeenCharacters) {
  EXPECT_EQ(time_axis_detail::seventeen_digit_text("202401011200"), "20240101120000000");
  EXPECT_EQ(time_axis_detail::seventeen_digit_text("20240101120000000999"), "20240101120000000");
}

// The greatest common divisor over all steps: 60 and 45 give 15, and 30 leaves it at 15. A single
// step returns itself and an empty axis returns 0, so a caller must not divide by the result
// unchecked.
TEST(TimeStepGcd, BasicInterval) {
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 45, 30})), 15);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 40, 30})), 10);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 60, 90, 45})), 15);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({24})), 24);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 60, 15, 15, 5})), 5);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({7, 13})), 1);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({})), 0);
}
