// Time-step helpers: conversions over a step, unit pairs, and the offset,
// step and time-text queries on a 60/60/15-minute axis.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/time/time_units.h"
#include "core/values/unit_codes.h"
#include "tests/support/test_numbers.h"

namespace {

// A system whose time axis starts at midnight 1 January 2024 and has the
// steps 60, 60 and 15 minutes: assigned one by one (the queries sum the
// lengths), or set with their start table (the queries read the table).
class AxisQueries : public ::testing::TestWithParam<bool> {
 protected:
  AxisQueries() : system(nullptr) {
    auto axis = std::make_unique<TimeResolution>();
    axis->start_time = "20240101000000000";
    axis->time_unit = unit::MINUTE;
    if (GetParam()) {
      TARQ_set_step_lengths(*axis, {60, 60, 15});
    } else {
      axis->step_lengths = {60, 60, 15};
      axis->step_count = 3;
      axis->total_length = 135;
    }
    system.time_resolution = std::move(axis);
  }
  tarq_sys system;
};

INSTANTIATE_TEST_SUITE_P(SummedAndTabled, AxisQueries, ::testing::Bool());

}  // namespace

TEST(StepConversions, StepHours) {
  EXPECT_DOUBLE_EQ(step_hours(unit::HOUR, 0), 1.0);
  EXPECT_DOUBLE_EQ(step_hours(unit::MINUTE, 90), 1.5);
  EXPECT_DOUBLE_EQ(step_hours(unit::SECOND, 1800), 0.5);
  EXPECT_DOUBLE_EQ(step_hours(unit::DAY, 2), 48.0);
  EXPECT_DOUBLE_EQ(step_hours(unit::WEEK, 1), 168.0);
}

// One unit of each code, in seconds and as step hours: the simulator's
// sub-steps and the optimisation's steps count the same length.
TEST(StepConversions, EveryFixedUnitHasOneLength) {
  struct Case {
    int code;
    double seconds;
  };
  const Case cases[] = {
      {unit::SECOND, 1}, {unit::MINUTE, 60}, {unit::HOUR, 3600}, {unit::DAY, 86400}, {unit::WEEK, 604800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(is_fixed_time_unit(c.code));
    EXPECT_EQ(seconds_per_time_unit(c.code), c.seconds);
    EXPECT_EQ(step_hours(c.code, 7) * 3600.0, 7 * c.seconds);
  }
}

// A code no time axis can have (a month, a year, none, garbage) is refused,
// never read as a step of 0 hours or of 1 second.
TEST(StepConversions, AUnitWithoutAFixedLengthIsRefused) {
  for (const int code : {0, 1, unit::MONTH, 8, -1, 108}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(is_fixed_time_unit(code));
    EXPECT_THROW(seconds_per_time_unit(code), TarqCoreException);
    EXPECT_THROW(step_hours(code, 1), TarqCoreException);
    EXPECT_THROW(flow_to_volume(code, 1, 100), TarqCoreException);
    EXPECT_THROW(volume_to_flow(code, 1, 0.36), TarqCoreException);
    EXPECT_THROW(TARQ_power_to_energy(code, 1, 10), TarqCoreException);
    EXPECT_THROW(TARQ_energy_to_power(code, 1, 10), TarqCoreException);
  }
}

TEST(StepConversions, FlowVolumePowerEnergy) {
  EXPECT_DOUBLE_EQ(flow_to_volume(unit::HOUR, 1, 100), 0.36);
  EXPECT_DOUBLE_EQ(volume_to_flow(unit::HOUR, 1, 0.36), 100.0);
  EXPECT_DOUBLE_EQ(flow_to_volume(unit::MINUTE, 15, 100), 0.09);
  EXPECT_DOUBLE_EQ(TARQ_power_to_energy(unit::MINUTE, 30, 10), 5.0);
  EXPECT_DOUBLE_EQ(TARQ_energy_to_power(unit::MINUTE, 30, 5), 10.0);
}

TEST(StepConversions, TimeUnits) {
  EXPECT_DOUBLE_EQ(TARQ_time_units_to_hours(90, unit::MINUTE), 1.5);
  EXPECT_DOUBLE_EQ(TARQ_time_units_to_hours(3, unit::HOUR), 3.0);
  EXPECT_EQ(TARQ_time_units_to_hours(3, unit::DAY), 0.0);
  EXPECT_DOUBLE_EQ(TARQ_time_units_to_minutes(2, unit::HOUR), 120.0);
  EXPECT_DOUBLE_EQ(TARQ_time_units_to_minutes(7, unit::MINUTE), 7.0);
  EXPECT_EQ(TARQ_time_units_to_minutes(7, unit::SECOND), 0.0);
  EXPECT_DOUBLE_EQ(TARQ_convert_time_units(unit::MINUTE, 2, unit::HOUR), 120.0);
  EXPECT_DOUBLE_EQ(TARQ_convert_time_units(unit::HOUR, 90, unit::MINUTE), 1.5);
  EXPECT_DOUBLE_EQ(TARQ_convert_time_units(unit::HOUR, 4, unit::HOUR), 4.0);
  EXPECT_EQ(TARQ_convert_time_units(unit::SECOND, 4, unit::HOUR), 0.0);

  struct Case {
    int source, target;
    double in, out;
  };
  // clang-format off
  const Case amounts[] = {
      {unit::MINUTE, unit::SECOND, 2,    120},  {unit::MINUTE, unit::HOUR,   90,   1.5},
      {unit::HOUR,   unit::SECOND, 2,    7200}, {unit::HOUR,   unit::MINUTE, 2,    120},
      {unit::SECOND, unit::MINUTE, 90,   1.5},  {unit::SECOND, unit::HOUR,   1800, 0.5},
      {unit::HOUR,   unit::HOUR,   5,    5},    {unit::DAY,    unit::HOUR,   2,    2},
  };
  // clang-format on
  for (const Case& c : amounts) {
    double amount = c.in;
    EXPECT_DOUBLE_EQ(TARQ_convert_time_amount(c.source, c.target, amount), c.out) << c.source << "->" << c.target;
    EXPECT_DOUBLE_EQ(amount, c.out);
  }
}

TEST(UnitPairs, ConversionsOverATwoHourStep) {
  struct Case {
    int source, target;
    double x, expected;
  };
  // clang-format off
  const Case cases[] = {
      {101, 108, 0.72, 100},    // MM3 -> M3/S
      {108, 101, 100,  0.72},   // M3/S -> MM3
      {104, 106, 10,   20},     // MW -> MWH
      {106, 104, 20,   10},     // MWH -> MW
      {128, 137, 5,    10},     // NOK/MWH -> NOK/MW
      {132, 141, 554,  2},      // NOK/MM3 -> NOK/M3/S: 277 exactly, whatever the step
      {134, 132, 3600, 1e6},    // NOK/H/M3/S -> NOK/MM3
      {134, 141, 3,    6},      // NOK/H/M3/S -> NOK/M3/S
      {138, 126, 3,    6},      // per hour -> NOK
      {141, 132, 1,    0},      // no such pair
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(TARQ_convert_unit_pair(c.source, c.target, 2, unit::HOUR, c.x), c.expected)
        << c.source << "->" << c.target;
  }
  EXPECT_DOUBLE_EQ(TARQ_convert_unit_value(999, 999, 2, unit::HOUR, 7.5), 7.5);
  EXPECT_DOUBLE_EQ(TARQ_convert_unit_value(104, 106, 30, unit::MINUTE, 10), 5.0);
  EXPECT_EQ(TARQ_price_unit_code(101), 132);
  EXPECT_EQ(TARQ_price_unit_code(104), 137);
  EXPECT_EQ(TARQ_price_unit_code(106), 128);
  EXPECT_EQ(TARQ_price_unit_code(108), 141);
  EXPECT_EQ(TARQ_price_unit_code(126), -1);
}

TEST_P(AxisQueries, StepOffsets) {
  const TimeResolution& axis = *system.time_resolution;
  EXPECT_EQ(axis.step_count, 3);
  EXPECT_EQ(axis.total_length, 135);
  if (GetParam()) {
    EXPECT_EQ(axis.step_starts, (std::vector<int64_t>{0, 60, 120, 135}));
  }
  EXPECT_EQ(step_offset(&system, 2), 120);
  EXPECT_EQ(step_offset(&system, 0), 0);
  EXPECT_EQ(step_offset(&system, -1), 0);
  EXPECT_EQ(step_offset(&system, 3), 135);
  EXPECT_EQ(step_offset(&system, 7), 135);  // bounded by the step count
}

TEST_P(AxisQueries, StepAtAndStartingAtOffset) {
  struct Case {
    int32_t offset, at, starting_at;
  };
  // clang-format off
  const Case cases[] = {
      {0,   0, 0},
      {60,  1, 1},
      {61,  2, -1},
      {120, 2, 2},
      {135, 3, 3},    // the total: the step count
      {100, 2, -1},
      {200, 4, -1},   // beyond the end: step count + 1
      {-5,  1, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(TARQ_step_at_offset(&system, c.offset), c.at) << c.offset;
    EXPECT_EQ(TARQ_step_starting_at_offset(&system, c.offset), c.starting_at) << c.offset;
  }
}

TEST_P(AxisQueries, StepsOfTimeTexts) {
  struct Case {
    const char* text;
    int32_t offset, step_number, step_index;
  };
  // clang-format off
  const Case cases[] = {
      {"20240101000000000",  0,  0, 0},
      {"20240101010000000",  60, 1, 1},   // a step's end: inside it, or the start of the next
      {"20240101005959999",  60, 1, 0},   // a hair below counts as 60, unless unrounded
      {"20240101013000000",  90, 2, 1},
      {"20240101021500000", 135, 3, 3},
      {"20240101030000000", 180, 4, 3},
      {"20231231230000000", -59, 1, 0},   // 1e-4 is added before truncating
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(TARQ_time_offset_of_text(&system, c.text), c.offset) << c.text;
    EXPECT_EQ(TARQ_step_of_time_text(&system, c.text), c.step_number) << c.text;
    EXPECT_EQ(TARQ_step_index_of_time_text(&system, c.text), c.step_index) << c.text;
  }
}

TEST_P(AxisQueries, TimeTextsOfSteps) {
  EXPECT_EQ(TARQ_offset_time_text(&system, 135), "20240101021500000");
  EXPECT_EQ(step_time_string(&system, 2), "20240101020000000");
  char text[18] = "";
  TARQ_step_time_text(&system, text, 1);
  EXPECT_STREQ(text, "20240101010000000");
  TARQ_step_time_text(&system, text, 99);  // past the step count: the end of the horizon
  EXPECT_STREQ(text, "20240101021500000");
}

TEST_P(AxisQueries, StepsByHours) {
  TimeStepSpan span;
  EXPECT_EQ(TARQ_find_time_step(&span, &system, 1.0), &span);
  EXPECT_EQ(span.index, 1);
  EXPECT_DOUBLE_EQ(span.start_hours, 1.0);
  EXPECT_DOUBLE_EQ(span.length_hours, 1.0);
  TARQ_find_time_step(&span, &system, 2.1);
  EXPECT_EQ(span.index, 2);
  EXPECT_DOUBLE_EQ(span.start_hours, 2.0);
  EXPECT_DOUBLE_EQ(span.length_hours, 0.25);
  TARQ_find_time_step(&span, &system, 2.25);  // exactly the end of the horizon
  EXPECT_EQ(span.index, -1);
  EXPECT_EQ(span.start_hours, 0.0);
  EXPECT_EQ(span.length_hours, 0.0);
  EXPECT_DOUBLE_EQ(TARQ_max_step_hours(&system), 1.0);
}

TEST(AxisQueriesWithoutAxis, AnswerAsAnAxisWithoutSteps) {
  tarq_sys system(nullptr);
  EXPECT_EQ(step_offset(&system, 3), 0);
  EXPECT_EQ(TARQ_step_at_offset(&system, 5), 1);
  EXPECT_EQ(TARQ_step_starting_at_offset(&system, 0), 0);
  EXPECT_EQ(TARQ_step_starting_at_offset(&system, 5), -1);
  EXPECT_EQ(TARQ_step_index_of_time_text(&system, "20240101"), 0);
  EXPECT_EQ(TARQ_offset_time_text(&system, 5), "");
  EXPECT_EQ(TARQ_max_step_hours(&system), 0.0);
}
