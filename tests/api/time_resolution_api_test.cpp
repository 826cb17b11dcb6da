// The horizon and time resolution through the interface.
#include <gtest/gtest.h>

#include "include/tarq_yaml.h"
#include "tests/api/attribute_fixture.h"

namespace {

class TimeResolutionApi : public AttributeTest {};

TEST_F(TimeResolutionApi, TimeTextsAreFilledToSeventeenDigits) {
  char start[18], end[18], unit[18];
  int points = -7;
  EXPECT_FALSE(TarqGetTimeResolution(lib, start, end, unit));  // nothing set yet
  EXPECT_FALSE(GetTimeResolutionDimensions(lib, nullptr, points));
  EXPECT_EQ(points, -7);
  ASSERT_TRUE(TarqSetTimeResolution(lib, "2026010100", "20260102", "hour"));
  ASSERT_TRUE(TarqGetTimeResolution(lib, start, end, unit));
  EXPECT_STREQ(start, "20260101000000000");
  EXPECT_STREQ(end, "20260102000000000");
  EXPECT_STREQ(unit, "hour");
  EXPECT_EQ(lib->core->time_resolution->step_count, 24);
  EXPECT_EQ(lib->core->time_resolution->step_lengths, std::vector<int32_t>(24, 1));  // no change points: 1 unit
  ASSERT_TRUE(GetTimeResolutionDimensions(lib, nullptr, points));
  EXPECT_EQ(points, 1);  // no change points given: one point, every step 1 unit
  // One second is the shortest horizon.
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101000000000", "20260101000001000", "second"));
  EXPECT_EQ(lib->core->time_resolution->step_count, 1);
}

TEST_F(TimeResolutionApi, RefusalsLeaveTheModelAsItWas) {
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", "20260102", "hour"));
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20260105", "20260105", "hour"); }),
            "Start time \"20260105000000000\" is not before end time \"20260105000000000\"");
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20260105", "20260106", "Hour"); }),
            "Unknown time unit: \"Hour\" Should be one of : [\"second\", \"minute\", \"hour\"]");
  const int times[] = {0, 24};
  const double too_long[] = {25.0, 3.0};
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20260105", "20260108", "minute", 2, times, too_long); }),
            "The length of step 0 in the time resolution is 25.000000 units long, but the next time step starts after "
            "only 24 units");
  const int backwards[] = {24, 0};
  const double lengths[] = {1.0, 3.0};
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20260105", "20260108", "hour", 2, backwards, lengths); }),
            "The time resolution's change point 1 at 0 does not come after change point 0 at 24");
  const double zero[] = {0.0, 3.0};
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20260105", "20260108", "hour", 2, times, zero); }),
            "The length of step 0 in the time resolution is 0.000000 units long, but it must be longer than 0 units");
  // A century in seconds has more steps than a time axis can count, and a
  // mistyped year or a decade in seconds more than it may have.
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "19000101", "20240101", "second"); }),
            "The time resolution from \"19000101000000000\" to \"20240101000000000\" would have 3913056000 steps, "
            "more than the 10000000 a time axis may have");
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "02240101", "20240101", "hour"); }),
            "The time resolution from \"02240101000000000\" to \"20240101000000000\" would have 15778488 steps, "
            "more than the 10000000 a time axis may have");
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20240101", "20340101", "second"); }),
            "The time resolution from \"20240101000000000\" to \"20340101000000000\" would have 315619200 steps, "
            "more than the 10000000 a time axis may have");
  const int coarse_then_fine[] = {0, 3600};
  const double seconds[] = {3600.0, 1.0};
  EXPECT_EQ(thrown_text([&] {
              TarqSetTimeResolution(lib, "19000101", "20240101", "second", 2, coarse_then_fine, seconds);
            }),
            "The time resolution from \"19000101000000000\" to \"20240101000000000\" would have 3913052401 steps, "
            "more than the 10000000 a time axis may have");
  EXPECT_EQ(lib->start_time, "20260101000000000");
  EXPECT_EQ(lib->time_unit, "hour");
  EXPECT_EQ(lib->core->settings->start_time, "20260101000000000");
  ASSERT_NE(lib->core->time_resolution, nullptr);
  EXPECT_EQ(lib->core->time_resolution->step_count, 24);
}

TEST_F(TimeResolutionApi, HostMayRaiseTheStepLimit) {
  lib->core->settings->max_time_steps = 24;
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", "20260102", "hour"));
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(lib, "20260101", "2026010201", "hour"); }),
            "The time resolution from \"20260101000000000\" to \"20260102010000000\" would have 25 steps, more than "
            "the 24 a time axis may have");
  EXPECT_EQ(lib->core->time_resolution->step_count, 24);
  lib->core->settings->max_time_steps = 25;
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", "2026010201", "hour"));
  EXPECT_EQ(lib->core->time_resolution->step_count, 25);
}

// The change points come back as they were given (they used to come back
// as one point per step and one at the end: 33 for the two below), so the
// YAML document and a host that reads them write the same two again.
TEST_F(TimeResolutionApi, ChangePointsSetStepLengthsAndComeBackAsGiven) {
  const int times[] = {0, 24};
  const double lengths[] = {1.0, 3.0};
  ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", "20260103", "hour", 2, times, lengths));
  EXPECT_EQ(lib->core->time_resolution->step_count, 24 + 8);
  EXPECT_EQ(lib->core->time_resolution->step_lengths[23], 1);
  EXPECT_EQ(lib->core->time_resolution->step_lengths[24], 3);
  int points = 0;
  ASSERT_TRUE(GetTimeResolutionDimensions(lib, nullptr, points));
  EXPECT_EQ(points, 2);
  char start[18], end[18], unit[18];
  std::vector<int> read_times(3, -1);
  std::vector<double> read_lengths(3, -1.0);
  ASSERT_TRUE(TarqGetTimeResolution(lib, start, end, unit, 3, read_times.data(), read_lengths.data()));
  EXPECT_EQ(read_times, (std::vector<int>{0, 24, -1}));
  EXPECT_EQ(read_lengths, (std::vector<double>{1.0, 3.0, -1.0}));

  const std::string yaml = TarqYaml::EmitToString(lib, true, false, false, false, false);
  const size_t section = yaml.find("timeresolution:");
  ASSERT_NE(section, std::string::npos) << yaml;
  const std::string rest = yaml.substr(section);
  EXPECT_NE(rest.find("2026-01-01 00:00:00: 1"), std::string::npos) << rest;
  EXPECT_NE(rest.find("2026-01-02 00:00:00: 3"), std::string::npos) << rest;
  EXPECT_EQ(rest.find("2026-01-01 01:00:00"), std::string::npos) << rest;

  // The same axis comes back from the document.
  TarqSystem* copy = TarqInit(true, true);
  TarqYaml::LoadFromString(copy, yaml.c_str(), true);
  ASSERT_TRUE(GetTimeResolutionDimensions(copy, nullptr, points));
  EXPECT_EQ(points, 2);
  ASSERT_NE(copy->core->time_resolution, nullptr);
  EXPECT_EQ(copy->core->time_resolution->step_lengths, lib->core->time_resolution->step_lengths);
  TarqFree(copy);
}

TEST_F(TimeResolutionApi, TimeTextsToStepIndices) {
  EXPECT_EQ(thrown_text([&] { TarqConvertStringToTimeIndex(lib, "20260101"); }),
            "Unable to convert time \"20260101\" to a time index: the time resolution is not set");
  horizon("20260103");
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "20260101000000000"), 0);
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "20260101003000000"), 0);
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "20260101010000000"), 1);
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "20260103000000000"), 48);
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "20260103010000000"), -2);
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "20251231220000000"), -1);
}

// Texts that name no time used to give a step: null and letters read as
// "before the start" (-1), and 30 February as 2 March. Each is refused with
// its own answer and message 3336.
TEST_F(TimeResolutionApi, TextsThatAreNoTimeGiveNoStep) {
  horizon("20260303");
  for (const char* text : {static_cast<const char*>(nullptr), "", "tomorrow", "2026023012", "20260101xx",
                           "202601011200000001", "20260101250000000"}) {
    const size_t before = printed(3336).size();
    EXPECT_EQ(TarqConvertStringToTimeIndex(lib, text), -3) << (text == nullptr ? "null" : text);
    ASSERT_EQ(printed(3336).size(), before + 1) << (text == nullptr ? "null" : text);
    EXPECT_NE(printed(3336).back().find("is not a time"), std::string::npos) << printed(3336).back();
  }
  EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "2026030112"), 24 * 59 + 12);  // 1 March of a common year
}

TEST_F(TimeResolutionApi, TimeZoneFollowsTheSizeProtocol) {
  char zone[32];
  int size = 32;
  EXPECT_FALSE(TarqGetTimeZone(lib, zone, size));
  ASSERT_TRUE(TarqSetTimeZone(lib, "Europe/Oslo"));
  size = 0;
  ASSERT_TRUE(TarqGetTimeZone(lib, nullptr, size));
  EXPECT_EQ(size, 12);
  size = 5;
  EXPECT_FALSE(TarqGetTimeZone(lib, zone, size));
  EXPECT_EQ(size, 12);
  ASSERT_TRUE(TarqGetTimeZone(lib, zone, size));
  EXPECT_STREQ(zone, "Europe/Oslo");
}

}  // namespace

namespace {

// A null text is no text: the zone and the model text handed over before
// stay, and the call says so.
TEST_F(TimeResolutionApi, NullTextsAreRefusedAndKeepWhatWasThere) {
  ASSERT_TRUE(TarqSetTimeZone(lib, "Europe/Oslo"));
  ASSERT_TRUE(TarqSetAsciiFileString(lib, "line 1\n"));
  lib->core->model_text_position = 3;
  const size_t before = printed(3336).size();
  EXPECT_FALSE(TarqSetTimeZone(lib, nullptr));
  EXPECT_FALSE(TarqSetAsciiFileString(lib, nullptr));
  EXPECT_EQ(printed(3336).size(), before + 2);
  EXPECT_EQ(lib->time_zone, "Europe/Oslo");
  EXPECT_EQ(lib->core->model_text, "line 1\n");
  EXPECT_EQ(lib->core->model_text_position, 3);
  // The empty text is a text.
  EXPECT_TRUE(TarqSetTimeZone(lib, ""));
  EXPECT_EQ(lib->time_zone, "");
}

TEST_F(TimeResolutionApi, ModelTextAndReadingMessages) {
  ASSERT_TRUE(TarqSetAsciiFileString(lib, "line 1\nline 2\n"));
  EXPECT_EQ(lib->core->model_text, "line 1\nline 2\n");
  EXPECT_EQ(lib->core->model_text_position, 0);
  EXPECT_EQ(TarqLogReadingFile(lib, "C:\\data\\case.ascii"), 0);
  EXPECT_EQ(printed(1000).back(), "Reading data file data\\case.ascii\n");
  TarqAddDllPath(lib, std::string_view("/opt/solvers/lib", 12));
  EXPECT_EQ(lib->core->dll_path, "/opt/solvers");
}

TEST_F(TimeResolutionApi, ReadingTheModelTextEmptiesItAndReportsWhatTheReaderReported) {
  ASSERT_TRUE(TarqSetAsciiFileString(lib, "#abc\nRESERVOIR maxvol R1\n"));
  lib->core->model_text_position = 5;
  // A section of an object that is not there is an error of the reader, and
  // an error of the reader is a failed read, never a success.
  EXPECT_FALSE(TarqReadAsciiStringFile(lib));
  ASSERT_FALSE(printed(3535).empty());
  EXPECT_EQ(printed(3535).back(), "RESERVOIR R1 has not been properly defined before attribute maxvol was read.\n");
  EXPECT_EQ(lib->core->model_text, "");
  EXPECT_EQ(lib->core->model_text_position, 0);
}

}  // namespace
