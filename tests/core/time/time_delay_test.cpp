// Time-delay distribution: arrival offset and shares for delays and shapes,
// water kept in the balance for short steps and past the horizon, refused
// slots, and delayed flows that keep their volume across unequal steps.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/time/time_delay.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "tests/core/series_test_axis.h"

namespace {

std::unique_ptr<tarq_sys> minutes_model(std::vector<int32_t> lengths, const char* delay_unit = "MINUTE") {
  auto sys = system_with_axis("20240101000000000", 3, std::move(lengths));
  sys->settings->time_delay_unit = delay_unit;
  return sys;
}

double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

}  // namespace

TEST(TimeDelay, NoShapeNoDelay) {
  auto sys = minutes_model({60, 60, 60});
  std::vector<double> shares;
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 0, 0, nullptr, shares), 0);
  EXPECT_EQ(shares, (std::vector<double>{1}));
}

TEST(TimeDelay, DelayOfNinetyMinutesArrivesInTheNextStep) {
  auto sys = minutes_model({60, 60, 60});
  std::vector<double> shares;
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 0, 90, nullptr, shares), 1);
  EXPECT_EQ(shares, (std::vector<double>{1}));
  // A delay of 2 with the setting "HOUR" on a minute axis is 120 minutes.
  auto hours = minutes_model({60, 60, 60}, "HOUR");
  EXPECT_EQ(TARQ_time_delay_distribution(hours.get(), 0, 2, nullptr, shares), 2);
}

TEST(TimeDelay, ShapeSpreadsOverSlots) {
  auto sys = minutes_model({60, 60, 60});
  const XY shape({0, 30, 60}, {0.5, 0.5, 0}, -1, -1);
  std::vector<double> shares;
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 0, 0, &shape, shares), 0);
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_DOUBLE_EQ(shares[0], 0.75);
  EXPECT_DOUBLE_EQ(shares[1], 0.25);
}

TEST(TimeDelay, PastTheHorizonEverythingInOneShare) {
  auto sys = minutes_model({60, 60, 60});
  std::vector<double> shares;
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 1, 500, nullptr, shares), 2);
  EXPECT_EQ(shares, (std::vector<double>{1}));
  // A spread that runs past the last step collects the rest in an extra entry.
  const XY shape({0, 60, 120, 180}, {0.25, 0.25, 0.25, 0.25}, -1, -1);
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 1, 0, &shape, shares), 0);
  EXPECT_EQ(shares, (std::vector<double>{0.25, 0.25, 0.5}));
}

// A step shorter than the shape's slot keeps its water in the balance.
TEST(TimeDelay, ShortStepKeepsItsWater) {
  auto sys = minutes_model({60, 15, 60});
  const XY shape({0, 30, 60}, {0.5, 0.5, 0}, -1, -1);
  std::vector<double> shares;
  TARQ_time_delay_distribution(sys.get(), 1, 0, &shape, shares);
  EXPECT_DOUBLE_EQ(sum(shares), 1.0);
}

TEST(TimeDelay, ZeroSlotRefused) {
  auto sys = minutes_model({60, 60});
  const XY shape({0, 0.5, 1}, {0.5, 0.5, 0}, -1, -1);
  std::vector<double> shares;
  try {
    TARQ_time_delay_distribution(sys.get(), 0, 0, &shape, shares);
    FAIL() << "nothing thrown";
  } catch (const TarqCoreException& e) {
    EXPECT_STREQ(e.what(), "Time delay cannot be distributed with a slot length of 0 time units");
  }
}

TEST(TimeDelay, TimeStepLengthUnit) {
  auto sys = minutes_model({60, 30, 30}, "TIME_STEP_LENGTH");
  std::vector<double> shares;
  // One step of delay from step 1 (30 minutes): 30 minutes, the start of step 2.
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 1, 1, nullptr, shares), 1);
}

// 10 m3/s over a 60-minute step arriving wholly in a 15-minute step is the
// same volume as 40 m3/s there.
TEST(TimeDelay, DelayedFlowKeepsTheVolume) {
  auto sys = minutes_model({60, 15});
  TimeSeries target(1, 0, 0, "20240101000000000", 3, 0, -1, -1, 3, false);
  const double shares[] = {1.0};
  TARQ_add_delayed_flow(sys.get(), &target, *sys->time_resolution, 0, 0, 1, 10, 1, shares);
  EXPECT_DOUBLE_EQ(target.get_value(1, 0), 40);
  EXPECT_EQ(target.get_value(0, 0), 0);

  // Past the horizon the water goes to the position of the step count.
  TARQ_add_delayed_flow(sys.get(), &target, *sys->time_resolution, 1, 0, 1, 4, 1, shares);
  EXPECT_DOUBLE_EQ(target.get_value(2, 0), 4 * 15.0 / 1.0);
  // A target without that position loses nothing it holds and is not overrun.
  TimeSeries short_target(1, 0, 0, "20240101000000000", 3, 0, -1, -1, 2, false);
  TARQ_add_delayed_flow(sys.get(), &short_target, *sys->time_resolution, 1, 0, 1, 4, 1, shares);
  EXPECT_EQ(short_target.get_value(1, 0), 0);
}

TEST(TimeDelay, DelayedSeries) {
  auto sys = minutes_model({60, 60, 60});
  TimeSeries source(1, 0, 0, "20240101000000000", 3, 0, -1, -1, 4, false);
  for (int32_t i = 0; i < 3; ++i) source.set_value(i, 0, i + 1);
  TimeSeries target(1, 0, 0, "20240101000000000", 3, 0, -1, -1, 4, false);
  TARQ_add_delayed_series(sys.get(), &source, &target, *sys->time_resolution, 0, 60, nullptr);
  EXPECT_EQ(target.get_value(0, 0), 0);
  EXPECT_DOUBLE_EQ(target.get_value(1, 0), 1);
  EXPECT_DOUBLE_EQ(target.get_value(2, 0), 2);
  // Past the horizon the step counts as one minute long: the volume of 3 m3/s
  // over 60 minutes arrives as 180 m3/s.
  EXPECT_DOUBLE_EQ(target.get_value(3, 0), 180);
}

TEST(TimeDelay, UnusableSlotsRefusedAndHugeSlotsBounded) {
  auto sys = minutes_model({60, 60});
  std::vector<double> shares;
  const XY nan_slot({0, std::nan(""), 1}, {0.5, 0.5, 0}, -1, -1);
  EXPECT_THROW(TARQ_time_delay_distribution(sys.get(), 0, 0, &nan_slot, shares), TarqCoreException);
  const XY huge_slot({0, 1e300}, {0.5, 0.5}, -1, -1);
  EXPECT_EQ(TARQ_time_delay_distribution(sys.get(), 0, 0, &huge_slot, shares), 0);
  EXPECT_DOUBLE_EQ(sum(shares), 1.0);
}
