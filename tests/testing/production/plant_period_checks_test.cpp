// The checks of a plant's common MIP periods (mixed values, changes and the
// MIP flag inside a period, periods against the run's steps, the axis built
// before a run) and of its discharge ramping history.
#include "testing/production/plant_period_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/values/sy.h"
#include "core/values/unit_codes.h"
#include "core/values/xyt.h"
#include "testing/waterways/discharge_ramping_checks.h"
#include "tests/testing/production/plant_model_fixture.h"

namespace {

using tarq_test::PlantModel;

class MipPeriods : public PlantModel {
 protected:
  // Periods of two hourly steps.
  MipPeriods() { plant().mip_length = values({2.0}); }

  int check() { return TARQ_check_common_mip_periods(&sys, p_, 0, errors, warnings); }
};

// A schedule must not mix 0 and positive values inside a period; the first
// step of a period never contributes, so values on the two sides of a
// period boundary may differ. The plant has no axis of its own yet (no run
// has prepared it): the check builds one from a copy of "mip_length".
TEST_F(MipPeriods, ScheduleMixingZeroAndPositiveInsideAPeriod) {
  struct Case {
    const char* tn;
    std::vector<double> schedule;
    std::vector<double> flag;
    std::vector<std::string> texts;
  };
  const std::string at_one =
      "Plant P: Schedule changes value (included 0) inside a common \nMIP variable period at "
      "t = 1/1 01:00. \n";
  const Case cases[] = {
      {"0, 5 in the first period", {0, 5, 5, 5}, {1, 1, 1, 1}, {at_one}},
      {"5, 5 then 5, 5", {5, 5, 5, 5}, {1, 1, 1, 1}, {}},
      {"0 and 5 across the boundary", {0, 0, 5, 5}, {1, 1, 1, 1}, {}},
      {"flag off at the 0", {0, 5, 5, 5}, {0, 1, 1, 1}, {}},
      {"negative values mark nothing", {-1, 5, 0, -1}, {1, 1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    plant().production_schedule = values({c.schedule[0], c.schedule[1], c.schedule[2], c.schedule[3]});
    plant().production_schedule_flag = values({c.flag[0], c.flag[1], c.flag[2], c.flag[3]});
    TARQ_mess_find_type(&sys, 3446)->printed_texts.clear();
    EXPECT_EQ(check(), c.texts.empty() ? 0 : 4) << c.tn;
    EXPECT_EQ(errors, static_cast<int>(c.texts.size())) << c.tn;
    EXPECT_EQ(printed(3446), c.texts) << c.tn;
  }
  EXPECT_EQ(plant().own_time_resolution, nullptr);
  EXPECT_EQ(plant().mip_length->point_count(), 1);
}

TEST_F(MipPeriods, GeneratorSchedulesAndMaintenanceFlags) {
  g1().production_schedule = values({7, 0, 0, 0});
  g1().production_schedule_flag = values({1, 1, 1, 1});
  plant().maintenance_flag = values({0, 1, 1, 1});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(printed(3446), (std::vector<std::string>{"Generator G1: Schedule changes value (included 0) inside a "
                                                     "common \nMIP variable period at t = 1/1 01:00. \n"}));
  EXPECT_EQ(printed(3497), (std::vector<std::string>{"Plant P: Maintenance changes value inside a common MIP "
                                                     "variable \nperiod at t = 1/1 01:00. \n"}));
}

// The flag off at a period's first step while on later in it is an error
// that stops the plant's checks; a change later in a period is a warning
// that leaves the status.
TEST_F(MipPeriods, MipFlagInsideAPeriod) {
  plant().mip_flag = values({0, 1, 1, 1});
  EXPECT_EQ(check(), 5);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(1429), (std::vector<std::string>{"Plant P: MIP flag is turned off in the first time step in a "
                                                     "common MIP variable period at t = 1/1 00:00. \n"}));
  TARQ_mess_find_type(&sys, 3246)->printed_texts.clear();
  plant().mip_flag = values({1, 1, 1, 0});
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3246), (std::vector<std::string>{"Plant P: MIP flag changes value inside a common MIP variable "
                                                     "period at t = 1/1 03:00. \n"}));
}

// Periods of 90 minutes on hourly steps: the second starts inside a step.
TEST_F(MipPeriods, PeriodStartsMustBeStepStarts) {
  set_hours(3);
  plant().mip_length = values({90.0}, unit::MINUTE);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(printed(3457), (std::vector<std::string>{"Plant P: Start of common MIP variable is not equal to a time "
                                                     "step \nin optimization period at t = 1/1 01:00. \n"}));
  EXPECT_TRUE(printed(3458).empty());
}

// The axis the run prepares is the one checked: with it, the periods are
// its own and no copy is made.
TEST_F(MipPeriods, APreparedAxisIsUsed) {
  auto own = std::make_unique<TimeResolution>(*tarq_test::uniform_axis(1, 4, 4, tarq_test::kJanuary));
  plant().own_time_resolution = std::move(own);
  plant().production_schedule = values({0, 0, 5, 5});
  plant().production_schedule_flag = values({1, 1, 1, 1});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(printed(3446).size(), 1U);
}

class RampingHistory : public PlantModel {
 protected:
  // One curve of windows (minutes) at the first step.
  std::unique_ptr<XYT> windows(const std::vector<double>& minutes) {
    auto result = std::make_unique<XYT>();
    std::vector<std::pair<double, double>> points;
    for (const double x : minutes) points.emplace_back(x, 10.0);
    result->add_at_step(&sys, std::make_unique<XY>(points, unit::MINUTE, unit::M3S), 0);
    return result;
  }
  int check() { return TARQ_check_discharge_ramping_curves(&sys, plant(), errors, warnings); }
};

TEST_F(RampingHistory, TheHistoryMustReachAsFarBackAsTheLongestWindow) {
  plant().historical_discharge = values({20.0});
  plant().historical_discharge->set_history({-60}, {20.0});
  plant().average_discharge_rolling_ramping_up = windows({30.0, 120.0});
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3336), (std::vector<std::string>{
                               "Plant P: The historical_discharge input TXY on plant or generator is defined 60 "
                               "minutes in the past, but the longest ramping window is 120 minutes long for the XYT "
                               "curve average_discharge_rolling_ramping_up.\n"}));
  plant().average_discharge_rolling_ramping_up = windows({30.0, 60.0});
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(warnings, 0);
}

TEST_F(RampingHistory, WithoutAnyHistoryEveryWindowCurveIsAWarning) {
  plant().average_discharge_rolling_ramping_up = windows({60.0});
  plant().limit_discharge_rolling_ramping_down = windows({60.0});
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(printed(3336).back(),
            "Plant P: The historical_discharge input TXY attribute is not defined on the plant or any connected "
            "generator, but should be used when applying ramping constraints with the XYT curve "
            "limit_discharge_rolling_ramping_down.\n");
}

// Without a plant history the shallowest generator history counts; a
// history without values before the start is an error.
TEST_F(RampingHistory, GeneratorHistories) {
  add_generator("G2");
  add_generator("G3");
  g1().historical_discharge = values({5.0});
  g1().historical_discharge->set_history({-120}, {5.0});
  plant().generators[1]->historical_discharge = values({5.0});
  plant().generators[1]->historical_discharge->set_history({-60, -30}, {5.0, 5.0});
  plant().generators[2]->historical_discharge = values({5.0});
  plant().average_discharge_rolling_ramping_down = windows({90.0});
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3535), (std::vector<std::string>{"Generator G3: The TXY historical_discharge has no time values "
                                                     "before the optimization start.\n"}));
  EXPECT_NE(printed(3336).back().find("defined 60 minutes in the past"), std::string::npos);
}

// Period curves need their offsets: a time stamp per point, not before the
// start, whose window equals the offset's period length and outlasts it.
TEST_F(RampingHistory, PeriodCurvesAgainstTheirOffsets) {
  plant().historical_discharge = values({20.0});
  plant().historical_discharge->set_history({-1440}, {20.0});
  plant().limit_discharge_period_ramping_up = windows({120.0, 60.0});
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(printed(3336).back(),
            "Plant P: No start time offset SY attribute is defined for the period ramping constraints in the XYT "
            "curve limit_discharge_period_ramping_up. All periods are assumed to start at the optimization start.\n");

  struct Case {
    const char* tn;
    std::vector<std::pair<std::string, double>> offsets;
    std::vector<std::string> texts;
  };
  const std::string prefix = "Plant P: The offset timestamp for point ";
  const Case cases[] = {
      {"valid", {{"20260101", 120.0}, {"202601010030", 60.0}}, {}},
      {"hyphen",
       {{"2026-01-01", 120.0}, {"202601010030", 60.0}},
       {prefix + "1 for limit_discharge_period_ramping_up is not a valid time string, it contains non-numeric "
                 "characters: 2026-01-01.\n"}},
      {"18 digits",
       {{"202601010000000000", 120.0}, {"202601010030", 60.0}},
       {prefix + "1 for limit_discharge_period_ramping_up is not a valid time string, it is longer than 17 "
                 "characters: 202601010000000000.\n"}},
      {"before the start",
       {{"20251231", 120.0}, {"202601010030", 60.0}},
       {prefix + "1 for limit_discharge_period_ramping_up is before the start time of the optimzation: 20251231.\n"}},
      {"window differs",
       {{"20260101", 120.0}, {"202601010030", 90.0}},
       {"Plant P: The x-value of point number 2 in XY curve number 1 in the XYT curve "
        "limit_discharge_period_ramping_up does not match the y-value of the accompanying offset SY: 60 90.\n"}},
      {"offset as long as the period",
       {{"20260101", 120.0}, {"202601010100", 60.0}},
       {"Plant P: The period length of point number 2 in XY curve number 1 in the XYT curve "
        "limit_discharge_period_ramping_up is shorter than the accompanying offset SY: 60 60.0000.\n"}},
      {"point counts differ",
       {{"20260101", 120.0}},
       {"Plant P: XY curve number 1 in the XYT curve limit_discharge_period_ramping_up has 2 points, but the "
        "accompanying offset SY has 1 points.\n"}},
  };
  for (const Case& c : cases) {
    plant().limit_discharge_period_ramping_up_offset = std::make_unique<SY>();
    for (const auto& [key, length] : c.offsets) plant().limit_discharge_period_ramping_up_offset->add(key, length);
    TARQ_mess_find_type(&sys, 3535)->printed_texts.clear();
    EXPECT_EQ(check(), c.texts.empty() ? 0 : 4) << c.tn;
    EXPECT_EQ(errors, static_cast<int>(c.texts.size())) << c.tn;
    EXPECT_EQ(printed(3535), c.texts) << c.tn;
  }
}

}  // namespace
