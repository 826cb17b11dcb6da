// Time axis: steps built from change points (short first and last steps,
// whole steps between points) and the basic time interval.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "tests/support/message_test_fixture.h"
#include "tests/support/test_numbers.h"

using time_axis_detail::ChangePoint;
using time_axis_detail::steps_between;
using Steps = std::vector<int32_t>;

namespace {

using unit::MINUTE; using unit::HOUR; using unit::MONTH;

// A step-length series: from each offset on, steps of the given length.
std::unique_ptr<TimeSeries> step_series(const char* start, int unit, const std::vector<ChangePoint>& points) {
  // The series gets one row per point, and the loop below fills row i with the offset and length
  // of point i. An empty list makes a series without rows, which a later test uses as a series
  // with no step length in force.
  auto series = std::make_unique<TimeSeries>(1, 0, 0, start, unit, 0, -1, -1, static_cast<int32_t>(points.size()),
                                             false);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Offsets are narrowed to 32 bits here, so the positions used in the tests have to stay within
    // int32_t.
    series->set_offset(static_cast<int32_t>(i), static_cast<int32_t>(points[i].position));
    series->set_first_row_value(static_cast<int32_t>(i), points[i].length);
  }
  return series;
}

// A system whose settings hold a minute series starting at midnight
// 1 January 2024.
class SystemAxis : public ::testing::Test {
 protected:
  SystemAxis() : system(nullptr) {}
  // Swaps the series in the settings without building an axis: system.time_resolution keeps its
  // earlier steps until the test calls set_time_resolution. The refusal tests rely on this to see
  // whether an old axis survives a bad series.
  void use_series(const std::vector<ChangePoint>& points) {
    system.settings->time_resolution = step_series(kStart, unit::MINUTE, points);
  }
  static constexpr const char* kStart = "20240101000000000";
  // Constructed from nullptr, the system already owns a settings object, since use_series writes
  // through system.settings without creating one.
  tarq_sys system;
};

// Fills in just the lengths and their count, which is enough for TARQ_time_step_gcd. Total length,
// start time and unit keep their defaults, so the result is not a complete axis.
TimeResolution axis_of(const Steps& steps) {
  TimeResolution r;
  r.step_lengths = steps;
  r.step_count = static_cast<int32_t>(steps.size());
  return r;
}

}  // namespace

// A point's length holds from its position to the next point. In the first interval in force the
// remainder goes in front: 0 to 150 in steps of 60 gives 30, 60, 60. In a later interval that
// reaches the end it goes last: 120 to 200 in steps of 15 gives five steps of 15 and then 5. An
// interval that lies between two others keeps whole steps: 60 to 160 in steps of 30 gives three
// steps, and the remaining 10 belong to no step.
TEST(TimeAxisSteps, ChangePointsGiveShortFirstAndLastSteps) {
  struct Case {
    const char* what;
    std::vector<ChangePoint> points;
    // The period counts in the same units and from the same origin as the point positions. A start
    // of 130 therefore lies 10 past the point at 120, and the 35 units up to 165 split into 5, 15,
    // 15.
    int64_t from, to;
    // The number of steps comes from the length before truncation: 10 / 2.5 gives 4 steps, each
    // stored as 2, so they add up to 8. An empty list stands for a period of no length or a start
    // before the first point.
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
  for (const Case& c : cases) {
    EXPECT_EQ(steps_between(c.points, c.from, c.to), c.expected) << c.what;
    // The count has to agree with the list that is built, because it is what allows an axis to be
    // measured against the step limit before its steps are stored.
    EXPECT_EQ(time_axis_detail::count_steps_between(c.points, c.from, c.to), std::ssize(c.expected)) << c.what;
  }
}

// The result is the index of the first point whose length cannot be a step, or -1 when all can be
// used. The least usable length is 1; the upper bound is what a 32-bit step length holds.
TEST(TimeAxisSteps, UnusableLengthsAreFound) {
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 60}, {10, 1}}), -1);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 60}, {10, 0.5}}), 1);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 0}}), 0);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, -5}}), 0);
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, 1e40}}), 0);
  // NaN compares false with every number, so a test of the form "length < 1" would let it through.
  // The range check has to be one that NaN fails.
  EXPECT_EQ(time_axis_detail::first_unusable_length({{0, std::numeric_limits<double>::quiet_NaN()}}), 0);
}

// Short texts are filled with zeros on the right, so missing minutes, seconds and milliseconds
// become 0; longer texts are cut after 17 characters.
TEST(TimeAxisSteps, StartTextBroughtToSeventeenCharacters) {
  EXPECT_EQ(time_axis_detail::seventeen_digit_text("202401011200"), "20240101120000000");
  EXPECT_EQ(time_axis_detail::seventeen_digit_text("20240101120000000999"), "20240101120000000");
}

// The basic interval is the greatest common divisor of the steps, which need not be one of them:
// 60, 45 and 30 give 15. Steps without a common factor, such as 7 and 13, give 1, and an axis
// without steps gives 0.
TEST(TimeStepGcd, BasicInterval) {
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 45, 30})), 15);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 40, 30})), 10);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 60, 90, 45})), 15);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({24})), 24);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({60, 60, 15, 15, 5})), 5);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({7, 13})), 1);
  EXPECT_EQ(TARQ_time_step_gcd(axis_of({})), 0);
}

TEST(TimeStepGcd, StepsDivisibleBy) {
  const int32_t steps[] = {60, 40, 30};
  EXPECT_TRUE(TARQ_steps_divisible_by(steps, 10, 3));
  // 60 and 40 are multiples of 20 but 30 is not, so the answer depends on the third value being
  // looked at.
  EXPECT_FALSE(TARQ_steps_divisible_by(steps, 20, 3));
  EXPECT_TRUE(TARQ_steps_divisible_by(steps, 20, 2)) << "only the first count values";
  // With a count of 0 there is no value that could fail, so any divisor passes.
  EXPECT_TRUE(TARQ_steps_divisible_by(steps, 7, 0));
  // A divisor of 0 is answered with false, without a division by zero.
  EXPECT_FALSE(TARQ_steps_divisible_by(steps, 0, 3));
}

// The 80 minutes after the change at 120 hold five steps of 15 and a last one of 5. That short
// step brings the basic interval down to 5, although the series itself names only 60 and 15.
TEST_F(SystemAxis, BuildsStepsTotalAndBasicInterval) {
  use_series({{0, 60}, {120, 15}});
  system.set_time_resolution(kStart, "20240101032000000");  // 200 minutes
  ASSERT_NE(system.time_resolution, nullptr);
  const TimeResolution& axis = *system.time_resolution;
  EXPECT_EQ(axis.step_lengths, (Steps{60, 60, 15, 15, 15, 15, 15, 5}));
  EXPECT_EQ(axis.step_count, 8);
  EXPECT_EQ(axis.total_length, 200);
  EXPECT_EQ(axis.basic_interval, 5);
  EXPECT_EQ(axis.time_unit, unit::MINUTE);
  EXPECT_EQ(axis.start_time, kStart);
}

// The 150 minutes leave 30 over after two steps of 60, and these come first. The start is stored
// in its 17-character form, and the basic interval is the divisor of 30 and 60.
TEST_F(SystemAxis, ConstantStepWithShortFirstStep) {
  use_series({{0, 60}});
  system.set_time_resolution("202401010000", "20240101023000000");  // 150 minutes, a 12-character start
  ASSERT_NE(system.time_resolution, nullptr);
  EXPECT_EQ(system.time_resolution->step_lengths, (Steps{30, 60, 60}));
  EXPECT_EQ(system.time_resolution->start_time, "20240101000000000");
  EXPECT_EQ(system.time_resolution->basic_interval, 30);
}

TEST_F(SystemAxis, MiddleIntervalKeepsWholeStepsOnly) {
  use_series({{0, 60}, {60, 30}, {160, 60}});
  system.set_time_resolution(kStart, "20240101044000000");  // 280 minutes
  ASSERT_NE(system.time_resolution, nullptr);
  EXPECT_EQ(system.time_resolution->step_lengths, (Steps{60, 30, 30, 30, 60, 60}));
  // The total is the sum of the steps, not the length of the period: the 100 minutes between the
  // second and third point hold three steps of 30, so 10 of the 280 minutes are missing.
  EXPECT_EQ(system.time_resolution->total_length, 270);
}

TEST_F(SystemAxis, RebuildReplacesAndRefusalsKeepTheEarlierAxis) {
  use_series({{0, 60}});
  system.set_time_resolution(kStart, "20240101050000000");
  ASSERT_NE(system.time_resolution, nullptr);
  // The address is kept to show that a rebuild changes the existing object and does not allocate
  // another, so pointers to the axis stay good across a rebuild.
  const TimeResolution* axis = system.time_resolution.get();
  system.set_time_resolution(kStart, "20240101020000000");  // a shorter period replaces all steps
  EXPECT_EQ(system.time_resolution.get(), axis);
  EXPECT_EQ(axis->step_lengths, (Steps{60, 60}));

  // One hour before the series begins there is no step length in force. This call and the two
  // after it must leave both the steps and the total as they were.
  system.set_time_resolution("20231231230000000", "20240101050000000");  // before the series' start
  system.set_time_resolution("20240101020000000", "20240101020000000");  // start not before end
  system.set_time_resolution("20240101030000000", "20240101020000000");
  EXPECT_EQ(axis->step_lengths, (Steps{60, 60}));
  EXPECT_EQ(axis->total_length, 120);
}

TEST_F(SystemAxis, StepLengthsBelowOneUnitAreRefused) {
  use_series({{0, 60}});
  system.set_time_resolution(kStart, "20240101020000000");
  // The 3-hour period reaches past minute 60, so the second length would be needed. The two steps
  // left from the 2-hour build show that nothing was replaced.
  for (double bad : {0.5, 0.0, -60.0, 1e40}) {
    use_series({{0, 60}, {60, bad}});
    system.set_time_resolution(kStart, "20240101030000000");
    EXPECT_EQ(system.time_resolution->step_lengths, (Steps{60, 60})) << bad;
  }
  // A bad length beyond the period is never used and does not matter.
  use_series({{0, 60}, {600, 0}});
  // The period ends at minute 180, well before the point at 600, so the zero length there is not
  // checked.
  system.set_time_resolution(kStart, "20240101030000000");
  EXPECT_EQ(system.time_resolution->step_lengths, (Steps{60, 60, 60}));
}

TEST_F(SystemAxis, AxisOverTheStepLimitIsRefusedAndTheEarlierOneStays) {
  // A year mistyped as 224 gives 1,800 years of hourly steps: counted, not built.
  system.settings->time_resolution = step_series("02240101000000000", unit::HOUR, {{0, 1}});
  // No axis was built before, so the refusal leaves the pointer null.
  system.set_time_resolution("02240101000000000", "20240101000000000");
  EXPECT_EQ(system.time_resolution, nullptr);

  use_series({{0, 60}});
  system.set_time_resolution(kStart, "20240101030000000");
  ASSERT_NE(system.time_resolution, nullptr);
  system.settings->max_time_steps = 2;
  // Four hours in steps of 60 minutes make 4 steps against a limit of 2.
  system.set_time_resolution(kStart, "20240101040000000");
  EXPECT_EQ(system.time_resolution->step_lengths, (Steps{60, 60, 60})) << "the earlier axis stays";
  // TARQ_time_axis_from_series takes its period from the settings and not from arguments, so both
  // ends are set before the call. The same step limit applies there.
  system.settings->end_time = "20240101040000000";
  system.settings->start_time = kStart;
  EXPECT_EQ(TARQ_time_axis_from_series(&system, system.settings->time_resolution.get()), nullptr);
  // A host may raise the limit, never beyond what a step count holds.
  system.settings->max_time_steps = 4;
  // A count equal to the limit is accepted; only more steps than that are refused.
  system.set_time_resolution(kStart, "20240101040000000");
  EXPECT_EQ(system.time_resolution->step_count, 4);
  // The limit is a 64-bit setting while step_count has 32 bits, so 2 to the power 40 is brought
  // down to the largest int32_t. Without a system the default limit is returned.
  system.settings->max_time_steps = int64_t{1} << 40;
  EXPECT_EQ(TARQ_max_time_steps(&system), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TARQ_max_time_steps(nullptr), 10'000'000);
}

TEST_F(SystemAxis, NoPointInForceAtTheStartIsRefused) {
  // The first length starts at minute 30 and the period at minute 0. That half hour has no step
  // length, so no axis is built, just as for a series without points.
  use_series({{30, 60}});
  system.set_time_resolution(kStart, "20240101030000000");
  EXPECT_EQ(system.time_resolution, nullptr);
  use_series({});
  system.set_time_resolution(kStart, "20240101030000000");
  EXPECT_EQ(system.time_resolution, nullptr);
}

TEST_F(SystemAxis, NothingWithoutSettingsOrSeries) {
  // The settings exist here but hold no series; after the reset below the settings are gone too.
  // Both cases return quietly with no axis.
  system.set_time_resolution(kStart, "20240101030000000");
  EXPECT_EQ(system.time_resolution, nullptr);
  system.settings.reset();
  system.set_time_resolution(kStart, "20240101030000000");
  EXPECT_EQ(system.time_resolution, nullptr);
}

TEST_F(SystemAxis, AxisFromAnObjectsOwnSeries) {
  system.settings->start_time = kStart;
  system.settings->end_time = "20240101100000000";  // 10 hours
  // Starts 2 hours before the model: its second point lies 2 hours after the model start.
  const auto series = step_series("202312312200", unit::HOUR, {{0, 1}, {4, 3}});
  // Measured from the series' own start, the model runs from hour 2 to hour 12. Hours 2 to 4 give
  // two steps of 1, and the 8 hours from 4 to 12 give 3, 3 and a last step of 2.
  const std::unique_ptr<TimeResolution> axis = TARQ_time_axis_from_series(&system, series.get());
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->step_lengths, (Steps{1, 1, 3, 3, 2}));
  EXPECT_EQ(axis->step_count, 5);
  EXPECT_EQ(axis->total_length, 10);
  // The start time is that of the series, two hours before the first step begins, so it must not
  // be read as the start of the model period.
  EXPECT_EQ(axis->start_time, "20231231220000000");
  EXPECT_EQ(axis->time_unit, unit::HOUR);
  // This route does not work out the basic interval: the steps have the common divisor 1, yet the
  // field stays 0.
  EXPECT_EQ(axis->basic_interval, 0);

  EXPECT_EQ(TARQ_time_axis_from_series(&system, nullptr), nullptr);
  const auto late = step_series("20240101010000000", unit::HOUR, {{0, 1}});  // nothing in force at the model start
  EXPECT_EQ(TARQ_time_axis_from_series(&system, late.get()), nullptr);
  const auto zero = step_series(kStart, unit::HOUR, {{0, 0}});
  EXPECT_EQ(TARQ_time_axis_from_series(&system, zero.get()), nullptr);
  system.settings.reset();
  EXPECT_EQ(TARQ_time_axis_from_series(&system, series.get()), nullptr);
}

// The refusals print error message 3539 with what was wrong.
class SystemAxisMessages : public MessageTest {
 protected:
  SystemAxisMessages() { capture_all_channels("messages.txt"); }
  // Returns the texts printed under message 3539, in the order they were issued. If the type is
  // not found the list is empty, so a comparison fails without a null pointer being read.
  std::vector<std::string> printed() const {
    const MessageTypeDescriptor* type = TARQ_mess_find_type(sys_.get(), 3539);
    return type == nullptr ? std::vector<std::string>{} : type->printed_texts;
  }
};

// The opening words of a text tell the two routes apart: "Time resolution" comes from
// set_time_resolution, "Time axis of a step-length series" from TARQ_time_axis_from_series. Each
// refusal prints one text, so the order of the calls below fixes the expected list.
TEST_F(SystemAxisMessages, RefusalsAreReportedAsErrors) {
  sys_->settings->time_resolution = step_series("20240101000000000", unit::MINUTE, {{0, 60}, {60, 0.5}});
  sys_->set_time_resolution("20240101000000000", "20240101030000000");
  sys_->settings->time_resolution = step_series("20240101000000000", unit::MINUTE, {{30, 60}});
  sys_->set_time_resolution("20240101000000000", "20240101030000000");
  sys_->settings->start_time = "20240101000000000";
  sys_->settings->end_time = "20240101030000000";
  const auto series = step_series("20240101000000000", unit::HOUR, {{0, 1e40}});
  EXPECT_EQ(TARQ_time_axis_from_series(sys_.get(), series.get()), nullptr);
  sys_->settings->time_resolution = step_series("02240101000000000", unit::HOUR, {{0, 1}});
  sys_->set_time_resolution("02240101000000000", "20240101000000000");
  EXPECT_EQ(sys_->time_resolution, nullptr);
  EXPECT_EQ(printed(),
            (std::vector<std::string>{
                "Time resolution: the step length 0.5 from offset 60 is not between 1 and 2147483647 time units; no "
                "time axis is built\n",
                "Time resolution: no step length is given at or before the start of the period; no time axis is "
                "built\n",
                "Time axis of a step-length series: the step length 1e+40 from offset 0 is not between 1 and "
                "2147483647 time units; no time axis is built\n",
                "Time resolution: from 02240101000000000 to 20240101000000000 the time axis would have 15778488 "
                "steps, more than the 10000000 allowed; no time axis is built\n"}));
  // In the captured file the message number stands on a line of its own ahead of the text.
  EXPECT_NE(contents("messages.txt").find("ERROR: 3539\nTime resolution: the step length 0.5"), std::string::npos);
}

// A series counted in a unit without a fixed length (months; a unit code of
// none) gives no time axis: it is refused where the axis is built, with the
// unit named, and the axis already there stays.
TEST_F(SystemAxisMessages, AUnitWithoutAFixedLengthBuildsNoAxis) {
  const char* start = "20240101000000000";
  sys_->settings->start_time = start;
  sys_->settings->end_time = "20240101030000000";
  sys_->settings->time_resolution = step_series(start, unit::HOUR, {{0, 1}});
  // Three hourly steps are built first, so that there is an axis for the refused month series to
  // leave in place.
  sys_->set_time_resolution(start, "20240101030000000");
  ASSERT_NE(sys_->time_resolution, nullptr);

  sys_->settings->time_resolution = step_series(start, unit::MONTH, {{0, 1}});
  sys_->set_time_resolution(start, "20240101030000000");
  EXPECT_EQ(sys_->time_resolution->time_unit, unit::HOUR) << "the earlier axis stays";
  EXPECT_EQ(sys_->time_resolution->step_count, 3);
  // The temporary series lives until the end of this full expression, so the raw pointer is valid
  // throughout the call.
  EXPECT_EQ(TARQ_time_axis_from_series(sys_.get(), step_series(start, 0, {{0, 1}}).get()), nullptr);
  EXPECT_EQ(printed(),
            (std::vector<std::string>{
                "Time resolution: the time unit 7 is not one of second, minute, hour, day or week; no time axis is "
                "built\n",
                "Time axis of a step-length series: the time unit 0 is not one of second, minute, hour, day or week; "
                "no time axis is built\n"}));
}

// A run plans the axis step by step: steps that do not fill the horizon (a
// model read later moved its end, or an interval between two change points
// holds no whole step) fail the run with error 3539 naming both lengths.
// An axis that changes leaves the results computed on the old one to no
// model.
TEST_F(SystemAxisMessages, StepsThatDoNotFillTheHorizonFailTheRun) {
  const char* start = "20240101000000000";
  sys_->settings->start_time = start;
  sys_->settings->end_time = "20240101050000000";
  sys_->settings->time_resolution = step_series(start, unit::MINUTE, {{0, 60}});
  sys_->set_time_resolution(start, sys_->settings->end_time);
  // A return of 0 lets the run start: five steps of 60 minutes fill the 5-hour horizon. Nothing is
  // printed for it.
  EXPECT_EQ(TARQ_refuse_axis_short_of_horizon(sys_.get(), "the optimisation"), 0);
  // Both marks are set by hand, as if an optimisation and a simulation had left results.
  sys_->results_valid = true;
  sys_->sim_results_present = 1;
  sys_->set_time_resolution(start, sys_->settings->end_time);
  EXPECT_TRUE(sys_->results_valid) << "the same axis again";

  // Only the horizon moves; the axis is not rebuilt and still adds up to 300 minutes against 120.
  sys_->settings->end_time = "20240101020000000";
  EXPECT_EQ(TARQ_refuse_axis_short_of_horizon(sys_.get(), "the simulation"), 5);

  sys_->settings->time_resolution = step_series(start, unit::MINUTE, {{0, 60}, {60, 30}, {160, 60}});
  sys_->settings->end_time = "20240101044000000";
  sys_->set_time_resolution(start, sys_->settings->end_time);
  // The new steps differ from the old ones, so the rebuild itself clears both marks, before the
  // horizon check is called.
  EXPECT_FALSE(sys_->results_valid);
  EXPECT_EQ(sys_->sim_results_present, 0);
  EXPECT_EQ(TARQ_refuse_axis_short_of_horizon(sys_.get(), "the optimisation"), 5);
  EXPECT_EQ(printed(),
            (std::vector<std::string>{
                "The time steps from 20240101000000000 add up to 300 MINUTE, but the horizon from 20240101000000000 "
                "to 20240101020000000 is 120 MINUTE long; the simulation does not start\n",
                "The time steps from 20240101000000000 add up to 270 MINUTE, but the horizon from 20240101000000000 "
                "to 20240101044000000 is 280 MINUTE long; the optimisation does not start\n"}));
}
