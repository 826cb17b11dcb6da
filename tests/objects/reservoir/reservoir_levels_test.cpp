// The level-volume relation of a reservoir, its start state, its hard and
// tactical limits, level history statistics and series turned into volumes.
#include "objects/reservoir/reservoir_levels.h"

#include <gtest/gtest.h>

#include "core/values/unit_codes.h"
#include "objects/reservoir/reservoir_history.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

class ReservoirLevels : public ReservoirModel {
 protected:
  // A reservoir from 0 Mm3 at 100 m to 20 Mm3 at 115 m through 10 Mm3 at 110 m.
  tarq_reservoir& lake() {
    // The curve holds pairs of volume and level, with slopes of 1 m per Mm3 up to 10 Mm3 and 0.5
    // above. The regulation limits lie inside it: 101 m is 1 Mm3, and 114 m is 10 + 4 / 0.5 = 18
    // Mm3, equal to max_vol. Expected values below depend on these numbers.
    tarq_reservoir& r = reservoir();
    r.lrl = 101.0;
    r.hrl = 114.0;
    r.max_vol = 18.0;
    r.vol_head = curve({{0, 100}, {10, 110}, {20, 115}});
    return r;
  }
};

TEST_F(ReservoirLevels, CurveIsExtendedAndBypassedForNegativeVolumes) {
  tarq_reservoir& r = lake();
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, 5.0), 105.0);
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, 30.0), 120.0);  // last segment extended
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, -1.0), 101.0);  // lrl, not the curve's 99
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, 112.5, true), 15.0);
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, 95.0, true), 0.0);  // -5 raised to 0
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, -1.0, true), 0.0);

  // Levels below the datum are levels like any other.
  r.vol_head = curve({{10, 2}, {20, 12}});
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, 5.0), -3.0);
  r.lrl = -10.0;
  r.hrl = 0.0;
  r.vol_head = curve({{0, -10}, {1000, 0}});
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, 500.0), -5.0);
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, -5.0, true), 500.0);
  // A negative start level counts as given; it is 0 that reads as not set, as the start volume
  // cases further down show.
  r.start_head = -5.0;
  EXPECT_DOUBLE_EQ(reservoir_start_volume(r), 500.0);
  EXPECT_DOUBLE_EQ(reservoir_start_level(r), -5.0);
}

TEST_F(ReservoirLevels, WithoutCurveTheRelationIsLinearAndUnclipped) {
  tarq_reservoir& r = reservoir();
  r.lrl = 100.0;
  r.hrl = 110.0;
  r.max_vol = 50.0;
  // The line runs from lrl at volume 0 to hrl at max_vol, which is 0.2 m per Mm3: 100 + 25 * 0.2 =
  // 105.
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, 25.0), 105.0);
  // Unlike the curve, the line does not raise negative volumes to 0: 5 m below lrl gives -25 Mm3.
  // It does not stop at max_vol either.
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, 95.0, true), -25.0);
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, 120.0, true), 100.0);
  EXPECT_DOUBLE_EQ(reservoir_level_slope(r, 3.0), 0.2);
  EXPECT_DOUBLE_EQ(reservoir_min_volume(r), 0.0);
  EXPECT_DOUBLE_EQ(reservoir_max_volume(r), 50.0);
  EXPECT_DOUBLE_EQ(reservoir_min_level(r), 100.0);
  EXPECT_DOUBLE_EQ(reservoir_max_level(r), 110.0);
  EXPECT_DOUBLE_EQ(reservoir_surface_area(r, 105.0, true), 0.0);
}

TEST_F(ReservoirLevels, DegenerateLinearRelationDividesByNothing) {
  tarq_reservoir& r = reservoir();
  // With equal levels the line has no height, and turning a level into a volume would divide by 0.
  // The level then stays at lrl, while volume and slope are 0 rather than infinite or not a
  // number.
  r.lrl = r.hrl = 100.0;
  EXPECT_DOUBLE_EQ(reservoir_level_from_volume(r, 5.0), 100.0);
  EXPECT_DOUBLE_EQ(reservoir_volume_from_level(r, 101.0, true), 0.0);
  EXPECT_DOUBLE_EQ(reservoir_level_slope(r, 5.0), 0.0);
}

TEST_F(ReservoirLevels, ElevationAdjustmentShiftsEveryReturnedLevel) {
  tarq_reservoir& r = lake();
  r.elevation_adjustment = series({2.0, 7.0});
  // The false argument says that the level already contains the adjustment, so 2 m is taken off
  // before the curve is read and added again on the way back: 108.5 m becomes 6.5 Mm3 and then
  // 108.5 m. Each level less 2 m lies within the curve's 100 to 115 m, so raising to volume 0
  // cannot spoil the round trip.
  for (double h : {102.0, 108.5, 112.0, 117.0}) {
    EXPECT_NEAR(reservoir_level_from_volume(r, reservoir_volume_from_level(r, h, false)), h, 1e-12) << h;
  }
  // The stored start_head, lrl, hrl and curve levels are without the adjustment, and the functions
  // add it. They use the series' first value, 2.0, and not the later 7.0.
  r.start_head = 100.0;
  EXPECT_DOUBLE_EQ(reservoir_start_level(r), 102.0);
  EXPECT_DOUBLE_EQ(reservoir_lrl(r), 103.0);
  EXPECT_DOUBLE_EQ(reservoir_hrl(r), 116.0);
  EXPECT_DOUBLE_EQ(reservoir_min_level(r), 102.0);
  EXPECT_DOUBLE_EQ(reservoir_max_level(r), 117.0);
}

TEST_F(ReservoirLevels, SlopeAndAreaFollowTheSegmentHoldingThePoint) {
  tarq_reservoir& r = lake();
  EXPECT_DOUBLE_EQ(reservoir_level_slope(r, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(reservoir_level_slope(r, 10.0), 0.5);  // upper volume must lie above v
  EXPECT_DOUBLE_EQ(reservoir_level_slope(r, 25.0), 0.5);
  // At a breakpoint the two functions choose opposite sides: the slope at 10 Mm3 belongs to the
  // upper segment, but the area at the same 110 m to the lower one, 10 Mm3 over 10 m = 1.0. Past
  // the top, both keep the last segment.
  EXPECT_DOUBLE_EQ(reservoir_surface_area(r, 110.0, true), 1.0);  // upper level at or above h
  EXPECT_DOUBLE_EQ(reservoir_surface_area(r, 111.0, true), 2.0);
  EXPECT_DOUBLE_EQ(reservoir_surface_area(r, 130.0, true), 2.0);
  // A head_area curve takes over from the area derived from vol_head: at 105 m it gives 1 + 0.5 *
  // 2 = 2.0, where the volume curve would give 1.0.
  r.head_area = std::make_unique<XY>(std::vector<std::pair<double, double>>{{100, 1.0}, {110, 3.0}}, unit::METER, 116);
  EXPECT_DOUBLE_EQ(reservoir_surface_area(r, 105.0, true), 2.0);
  EXPECT_DOUBLE_EQ(reservoir_surface_area(r, 120.0, true), 3.0);  // end value held
}

TEST_F(ReservoirLevels, EmptyCurveIsRefused) {
  tarq_reservoir& r = lake();
  // A curve object without points differs from no curve at all: the conversions and the lowest
  // level throw instead of falling back on the straight line between lrl and hrl.
  r.vol_head = std::make_unique<XY>();
  EXPECT_EQ(thrown_text([&] { reservoir_level_from_volume(r, 1.0); }), "XY is empty, cannot interpolate y from x");
  EXPECT_EQ(thrown_text([&] { reservoir_volume_from_level(r, 1.0, true); }),
            "XY is empty, cannot interpolate x from y");
  EXPECT_EQ(thrown_text([&] { reservoir_min_level(r); }), "The vol_head of reservoir Lake has no points");
  EXPECT_DOUBLE_EQ(reservoir_max_volume(r), 18.0);  // a curve without points counts as absent
}

TEST_F(ReservoirLevels, StartVolumeFromVolumeOrLevel) {
  struct Case {
    double start_vol;
    double start_head;
    bool prefer_volume;
    double expected;
  };
  // A zero means that the value was not given. With both given, the level decides unless the
  // volume is preferred. In the first case the level's own result is 0 Mm3, and that stands,
  // without falling back on the 5.0.
  const Case cases[] = {
      {5.0, 100.0, false, 0.0},   // the volume at 100 m
      {5.0, 110.0, false, 10.0},  // the volume at 110 m
      {5.0, 110.0, true, 5.0},
      {5.0, 0.0, false, 5.0},
      {0.0, 110.0, true, 10.0},
      {0.0, 0.0, true, 0.0},
  };
  tarq_reservoir& r = lake();
  for (const Case& c : cases) {
    r.start_vol = c.start_vol;
    r.start_head = c.start_head;
    r.prefer_start_volume = c.prefer_volume;
    EXPECT_DOUBLE_EQ(reservoir_start_volume(r), c.expected) << c.start_vol << " " << c.start_head;
  }
  // A new reservoir prefers the volume, so a level overrides a given start volume after this flag
  // is cleared.
  EXPECT_TRUE(reservoir().prefer_start_volume);
}

TEST_F(ReservoirLevels, HardLimitsTakeTheTightestSeriesWhereFlagged) {
  tarq_reservoir& r = lake();
  double lower = 0.0;
  double upper = 0.0;
  reservoir_volume_limits(r, 0, 0, lower, upper);
  EXPECT_DOUBLE_EQ(lower, 1.0);  // the volume at lrl 101 m
  EXPECT_DOUBLE_EQ(upper, 18.0);
  // The lower limit is the highest of the volume series, the level series as a volume, and lrl. At
  // step 0 these are 0.5, 5 and 1, so 5; at step 1 they are 4, 1 and 1, so 4. A series without a
  // flag series is in force.
  r.min_vol_constr = series({0.5, 4.0});
  r.min_head_constr = series({105.0, 101.0});
  r.max_vol_constr = series({16.0, 12.0});
  r.max_vol_constr_flag = series({1.0, 0.0});
  // The upper limit is the lowest candidate: 16, 15 and 18 give 15 at step 0.
  r.max_head_constr = series({112.5, 112.5});  // 15 Mm3
  reservoir_volume_limits(r, 0, 0, lower, upper);
  EXPECT_DOUBLE_EQ(lower, 5.0);
  EXPECT_DOUBLE_EQ(upper, 15.0);
  reservoir_volume_limits(r, 1, 0, lower, upper);
  EXPECT_DOUBLE_EQ(lower, 4.0);
  EXPECT_DOUBLE_EQ(upper, 15.0);  // 12 is flagged off
}

TEST_F(ReservoirLevels, TacticalLimitFromVolumeLevelOrBoth) {
  tarq_reservoir& r = lake();
  double limit = -1.0;
  EXPECT_FALSE(reservoir_tactical_limit(r, 0, 0, true, limit));
  // When there is no limit the output argument keeps its old value, so callers must test the
  // returned bool before using it.
  EXPECT_DOUBLE_EQ(limit, -1.0);
  r.tactical_level_limit_max = series({112.5});
  ASSERT_TRUE(reservoir_tactical_limit(r, 0, 0, true, limit));
  EXPECT_DOUBLE_EQ(limit, 15.0);
  r.tactical_limit_max = series({12.0});
  ASSERT_TRUE(reservoir_tactical_limit(r, 0, 0, true, limit));
  EXPECT_DOUBLE_EQ(limit, 12.0);
  // One flag switches off the maximum as a whole, so the level series does not remain in force
  // when the volume series is turned off.
  r.tactical_limit_max_flag = series({0.0});  // shared by both series
  EXPECT_FALSE(reservoir_tactical_limit(r, 0, 0, true, limit));

  r.tactical_limit_min = series({3.0});
  r.tactical_level_limit_min = series({105.0});
  // The maximum's flag is still 0 here and does not affect the minimum. Of 3 Mm3 and 105 m, which
  // is 5 Mm3, the higher is the tighter one.
  ASSERT_TRUE(reservoir_tactical_limit(r, 0, 0, false, limit));
  EXPECT_DOUBLE_EQ(limit, 5.0);
}

TEST_F(ReservoirLevels, SeriesInPercentOrMetresBecomeVolumes) {
  tarq_reservoir& r = lake();
  sys.n_scenarios = 2;
  auto percent = series({50.0, 100.0}, unit::PERCENT);
  // The outer list holds the scenarios and the inner one the steps, while get_value takes the step
  // first: 112.5 m is step 0 of scenario 1 and becomes 15 Mm3.
  auto metres = scenario_series({{105.0, 110.0}, {112.5, 100.0}}, unit::METER);
  auto flow = series({7.0}, unit::M3S);
  // The series are changed in place, values and unit together. Percent is taken of max_vol, so 50
  // gives 9 of 18 Mm3, and metres go through the curve. A flow series keeps its values and unit,
  // and null is accepted.
  TARQ_reservoir_series_to_volume(sys, r, percent.get());
  TARQ_reservoir_series_to_volume(sys, r, metres.get());
  TARQ_reservoir_series_to_volume(sys, r, flow.get());
  TARQ_reservoir_series_to_volume(sys, r, nullptr);
  EXPECT_EQ(percent->y_unit, unit::MM3);
  EXPECT_DOUBLE_EQ(percent->get_value(0, 0), 9.0);
  EXPECT_DOUBLE_EQ(percent->get_value(1, 0), 18.0);
  EXPECT_EQ(metres->y_unit, unit::MM3);
  EXPECT_DOUBLE_EQ(metres->get_value(0, 0), 5.0);
  EXPECT_DOUBLE_EQ(metres->get_value(1, 1), 0.0);
  EXPECT_DOUBLE_EQ(metres->get_value(0, 1), 15.0);
  EXPECT_EQ(flow->y_unit, unit::M3S);
  EXPECT_DOUBLE_EQ(flow->get_value(0, 0), 7.0);
}

// History: 100 m two hours before the start, 104 m one hour before, and the
// start level 110 m at the start.
class ReservoirHistory : public ReservoirLevels {
 protected:
  void SetUp() override {
    tarq_reservoir& r = lake();
    r.historical_level = series({0.0});
    // History times are minutes relative to the start, while the windows passed to stats are hours
    // before it, so -120 is matched by 2.0.
    r.historical_level->set_history({-120, -60}, {100.0, 104.0});
    history_of = &r;
  }
  ReservoirLevelStats stats(double from, double to) {
    return reservoir_historical_level_stats(*history_of, from, to, 110.0);
  }
  tarq_reservoir* history_of = nullptr;
};

TEST_F(ReservoirHistory, WindowsCutTheLevelPathAndEndAtTheStartLevel) {
  ReservoirLevelStats all = stats(2.0, 0.0);
  // The level runs linearly between points, and the mean is taken over time: 102 for the hour from
  // 100 to 104 m and 107 for the hour from 104 to 110 m, together 104.5.
  EXPECT_DOUBLE_EQ(all.mean, (102.0 + 107.0) / 2.0);
  EXPECT_DOUBLE_EQ(all.min, 100.0);
  EXPECT_DOUBLE_EQ(all.max, 110.0);
  // Both window ends are interpolated: 102 m at 1.5 hours and 107 m at half an hour. The half
  // hours on either side of 104 m average 103 and 105.5, and min and max come from the cut ends,
  // not from the whole history.
  ReservoirLevelStats middle = stats(1.5, 0.5);  // 102 .. 104 .. 107
  EXPECT_DOUBLE_EQ(middle.mean, (103.0 + 105.5) / 2.0);
  EXPECT_DOUBLE_EQ(middle.min, 102.0);
  EXPECT_DOUBLE_EQ(middle.max, 107.0);
  ReservoirLevelStats before = stats(4.0, 3.0);  // no history there
  EXPECT_DOUBLE_EQ(before.mean, 0.0);
  // A min of 1e20 marks a window that covers no history. It must not be used as a level, and the
  // mean of 0 beside it is no level either.
  EXPECT_DOUBLE_EQ(before.min, 1e20);
  EXPECT_DOUBLE_EQ(stats(-3.0, -2.0).mean, 0.0);  // hours count by their size
}

TEST_F(ReservoirHistory, WithoutHistoryNothingIsCovered) {
  // The start level of 110 m is still passed in, yet max stays 0: without a history point before
  // it there is no stretch of time to measure.
  history_of->historical_level = series({0.0});
  ReservoirLevelStats none = stats(2.0, 0.0);
  EXPECT_DOUBLE_EQ(none.min, 1e20);
  EXPECT_DOUBLE_EQ(none.max, 0.0);
  EXPECT_DOUBLE_EQ(none.mean, 0.0);
}

}  // namespace
