// The setters of values tied to the model's time axis ("txy" series and
// "xyt" curves): which refusal a call meets first, what start texts and time
// offsets they accept, and where the points of a series land on the axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/api/attribute_fixture.h"

namespace {

class SeriesSetters : public AttributeTest {
 protected:
  // A one-row series of values first + offset at the offsets.
  bool set_counting_series(int object, int attribute, const char* start, const std::vector<int>& offsets,
                           double first) {
    std::vector<double> row;
    for (const int offset : offsets) row.push_back(first + offset);
    const double* y[] = {row.data()};
    return TarqSetTxyAttribute(lib, object, attribute, start, static_cast<int>(offsets.size()), 1, offsets.data(),
                               y);
  }

  const TimeSeries* series_of(int object, int attribute) {
    bool found = false;
    return lib->GetTxyValue(static_cast<size_t>(object), static_cast<size_t>(attribute), found);
  }
};

// Before the model has a time axis a series or a curve placed by time text
// cannot be built; but a call for an attribute of another data type, or for
// an object of another type, is refused as such first.
TEST_F(SeriesSetters, WrongAttributeOrObjectIsRefusedBeforeTheMissingTimeAxis) {
  const int reservoir = add("reservoir", "R");
  const int plant = add("plant", "P");
  const int max_vol = attribute("reservoir", "max_vol", shapes::kMaxVol);
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int timed = attribute("plant", "stand_in_timed", AttributeShape{"xyt", ATTRIBUTE_INPUT, 3, 108});
  const int t[] = {0};
  const double v[] = {1.0};
  const double* rows[] = {v};
  const char* times[] = {"20260101"};
  const int points[] = {1};
  const std::string wrong_object =
      "The provided attribute index refers to an attribute which does not belong to the object type of the "
      "provided object index.";
  struct Case {
    const char* what;
    std::function<bool()> call;
    std::vector<std::string> progress;
    std::vector<std::string> printed;
  };
  const std::vector<Case> cases = {
      {"series for a double attribute",
       [&] { return TarqSetTxyAttribute(lib, reservoir, max_vol, "20260101", 1, 1, t, rows); },
       {},
       {}},
      {"curves for a double attribute",
       [&] { return TarqSetXytAttribute(lib, reservoir, max_vol, 1, times, points, rows, rows); },
       {},
       {}},
      {"series for another type's object",
       [&] { return TarqSetTxyAttribute(lib, plant, inflow, "20260101", 1, 1, t, rows); },
       {wrong_object},
       {}},
      {"curves for another type's object",
       [&] { return TarqSetXytAttribute(lib, reservoir, timed, 1, times, points, rows, rows); },
       {wrong_object},
       {}},
      {"series without a time axis",
       [&] { return TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 1, 1, t, rows); },
       {"Could not set attribute inflow on object reservoir. The time resolution is not set."},
       {"Could not set attribute inflow on object reservoir. The time resolution is not set.\n"}},
      {"curves at time texts without a time axis",
       [&] { return TarqSetXytAttribute(lib, plant, timed, 1, times, points, rows, rows); },
       {"Could not set attribute stand_in_timed on object plant. The time resolution is not set."},
       {"Could not set attribute stand_in_timed on object plant. The time resolution is not set.\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    progress_texts();
    const size_t printed_before = printed(3336).size();
    EXPECT_FALSE(c.call());
    // A printed message goes to the progress ring too, after the refusal's
    // own entry.
    std::vector<std::string> progress = progress_texts();
    if (!c.printed.empty()) progress.resize(std::min(progress.size(), c.progress.size()));
    EXPECT_EQ(progress, c.progress);
    const std::vector<std::string> all = printed(3336);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(printed_before), all.end()),
              c.printed);
  }
  EXPECT_FALSE(TarqAttributeExists(lib, plant, timed));
}

// Three curves at three times given before the axis exists would all land
// in step 0, and two of them would be lost; once the axis exists each keeps
// its own step.
TEST_F(SeriesSetters, CurvesAtTimeTextsWaitForTheTimeAxis) {
  const int plant = add("plant", "P");
  const int timed = attribute("plant", "stand_in_timed", AttributeShape{"xyt", ATTRIBUTE_INPUT, 3, 108});
  const char* times[] = {"2026010100", "2026010101", "2026010102"};
  const int points[] = {1, 1, 1};
  const double x[] = {1.0}, y[] = {2.0};
  const double* xs[] = {x, x, x};
  const double* ys[] = {y, y, y};
  EXPECT_FALSE(TarqSetXytAttribute(lib, plant, timed, 3, times, points, xs, ys));
  horizon();
  ASSERT_TRUE(TarqSetXytAttribute(lib, plant, timed, 3, times, points, xs, ys));
  int n = 0;
  ASSERT_TRUE(TarqGetXytNTimes(lib, plant, timed, n));
  EXPECT_EQ(n, 3);
}

// Offsets before the start given become the series' history also when the
// start given is the model's own start, in either of its spellings.
TEST_F(SeriesSetters, OffsetsBeforeTheModelsOwnStartBecomeHistory) {
  horizon();
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  for (const char* start : {"20260101", "20260101000000000"}) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(set_counting_series(reservoir, inflow, start, {-2, -1, 0, 1}, 10.0));
    const TimeSeries* series = series_of(reservoir, inflow);
    EXPECT_EQ(series->history_times(), (std::vector<int32_t>{-120, -60}));
    EXPECT_EQ(series->history_values(), (std::vector<double>{8.0, 9.0}));
    EXPECT_EQ(series->get_value(0, 0), 10.0);
    EXPECT_EQ(series->get_value(1, 0), 11.0);
  }
}

// A start that names no time, or offsets that go back or repeat, would be
// fitted onto the wrong steps: refused with the reason, the stored series
// kept.
TEST_F(SeriesSetters, StartTextsAndOffsetsThatCannotBeFittedAreRefused) {
  horizon();
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  ASSERT_TRUE(set_counting_series(reservoir, inflow, "20260101", {0, 1}, 5.0));
  const std::string prefix = "Could not set attribute inflow on object reservoir. ";
  struct Case {
    const char* start;
    std::vector<int> offsets;
    std::string reason;
  };
  const Case cases[] = {
      {nullptr, {0, 1}, "The start time is missing."},
      {"", {0, 1}, "The start time \"\" is not a time."},
      {"2026", {0, 1}, "The start time \"2026\" is not a time."},
      {"20261301", {0, 1}, "The start time \"20261301\" is not a time."},
      {"20260230", {0, 1}, "The start time \"20260230\" is not a time."},
      {"2026010125", {0, 1}, "The start time \"2026010125\" is not a time."},
      {"2026-01-01", {0, 1}, "The start time \"2026-01-01\" is not a time."},
      {"20260101", {0, 2, 1}, "The time offsets do not increase: offset 2 is 1 after 2."},
      {"20260101", {0, 1, 1}, "The time offsets do not increase: offset 2 is 1 after 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const size_t printed_before = printed(3336).size();
    EXPECT_FALSE(set_counting_series(reservoir, inflow, c.start, c.offsets, 100.0));
    ASSERT_EQ(printed(3336).size(), printed_before + 1);
    EXPECT_EQ(printed(3336).back(), prefix + c.reason + "\n");
    EXPECT_EQ(series_of(reservoir, inflow)->get_value(0, 0), 5.0);
  }
  // A start with milliseconds and one longer than a time text (cut to 17
  // digits) are times.
  EXPECT_TRUE(set_counting_series(reservoir, inflow, "20260101000000999", {0, 1}, 5.0));
  EXPECT_TRUE(set_counting_series(reservoir, inflow, "2026010100000000012", {0, 1}, 5.0));
}

// A series that starts a whole number of model units before the model is
// moved by exactly that many units, also where the difference is not a
// whole number of hours.
TEST_F(SeriesSetters, SeriesStartingBeforeTheModelMoveByWholeUnits) {
  struct Case {
    const char* unit;
    const char* end;
    const char* start;
    int units_before;
  };
  const Case cases[] = {
      {"hour", "20260102", "20251231220000000", 2},
      {"minute", "20260101010000000", "20251231235800000", 2},
      {"minute", "20260101010000000", "20251231225700000", 63},
      {"second", "20260101000500000", "20251231235859000", 61},
      {"second", "20260101000500000", "20251231235958000", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.start);
    ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", c.end, c.unit));
    const int reservoir = add("reservoir", (std::string("R") + c.start).c_str());
    const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
    std::vector<int> offsets;
    for (int i = 0; i < c.units_before + 5; ++i) offsets.push_back(i);
    ASSERT_TRUE(set_counting_series(reservoir, inflow, c.start, offsets, 100.0));
    const TimeSeries* series = series_of(reservoir, inflow);
    EXPECT_EQ(series->get_value(0, 0), 100.0 + c.units_before);
    EXPECT_EQ(series->get_value(1, 0), 101.0 + c.units_before);
  }
}

TEST_F(SeriesSetters, SeriesWithoutPointsHasNoPointsToHandOut) {
  horizon();
  const int reservoir = add("reservoir", "R");
  const int inflow = attribute("reservoir", "inflow", shapes::kInflow);
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  for (const int a : {inflow, storage}) {
    SCOPED_TRACE(a);
    auto empty = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, -1, -1, 0, false);
    ASSERT_TRUE(lib->SetTxyValue(reservoir, a, empty));
    char start[18];
    int points = -5, scenarios = 0;
    ASSERT_TRUE(TarqGetTxyAttributeDimensions(lib, reservoir, a, start, points, scenarios));
    EXPECT_EQ(points, 0);
  }
}

}  // namespace
