// A reservoir's ramping rows as its builder makes them over a program of
// all steps: step-to-step volume and level limits (levels linearised around
// the previous solution's storage) and the windowed non-sequential and
// amplitude limits of volume and level.
#include "objects/reservoir/reservoir_ramping_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/unit_codes.h"
#include "core/values/xyt.h"
#include "tests/objects/reservoir_program.h"

namespace {

using namespace tarq_test;

constexpr int kLevelUp = kLpUp;
constexpr int kLevelDown = kLpDown;

// Levels 100 m at 0 Mm3, 105 m at 50 Mm3 (0.1 m per Mm3) and 108 m at
// 100 Mm3 (0.06 m per Mm3); 20 Mm3 at the start.
class ReservoirRamping : public ReservoirProgram {
 protected:
  tarq_reservoir& lake(std::vector<int> hours) {
    set_axis(hours, 4);
    tarq_reservoir& r = reservoir();
    r.vol_head = curve({{0, 100}, {50, 105}, {100, 108}});
    r.max_vol = 100.0;
    r.lrl = 100.0;
    r.hrl = 108.0;
    r.start_vol = 20.0;
    return r;
  }
  int storage(int t) { return lp().find(lp_col::kReservoirStorage, t, 0, 0); }
  int row(LpRowKind<4> kind, int t, int direction) { return lp().find(kind, t, 0, 0, direction); }
  double at(int row, int column) { return lp().find_element(row, column); }
  // A windowed limit curve of (minutes, limit) points from step T.
  std::unique_ptr<XYT> windows(int start, std::vector<std::pair<double, double>> points) {
    auto result = std::make_unique<XYT>();
    result->add_at_step(&sys, std::make_unique<XY>(points, 3, unit::MM3), start);
    return result;
  }
};

// 0.5 Mm3/h on 2-hour steps: S(t) - S(t-1) - penalty <= 1.0 and S(t) -
// S(t-1) + penalty >= -1.0; at the first step the start volume stands on
// the right-hand side. The penalty flag 0 builds nothing, "ramp_code" -1
// neither.
TEST_F(ReservoirRamping, VolumeRowsLimitTheChangeOverEachStep) {
  tarq_reservoir& r = lake({2, 2, 2});
  r.volume_ramping_up = series({0.5, 0.5, 0.5});
  r.volume_ramping_down = series({0.5, 0.5, 0.5});
  sys.settings->volume_ramp_penalty_cost = 40.0;
  build_all_steps();
  for (const int direction : {kLevelUp, kLevelDown}) {
    const bool up = direction == kLevelUp;
    for (const int t : {0, 1, 2}) {
      const int ramp = row(lp_row::kVolumeRamping, t, direction);
      ASSERT_GE(ramp, 0) << t;
      EXPECT_EQ(matrix().get_row_sense(ramp), up ? 'L' : 'G');
      EXPECT_DOUBLE_EQ(lp().get_rhs(ramp), (up ? 1.0 : -1.0) + (t == 0 ? 20.0 : 0.0)) << t;
      EXPECT_EQ(at(ramp, storage(t)), 1.0);
      if (t > 0) {
        EXPECT_EQ(at(ramp, storage(t - 1)), -1.0);
      }
      const int penalty = lp().find(lp_col::kReservoirVolumeRampingPenaltyVar, t, 0, 0, direction);
      EXPECT_EQ(at(ramp, penalty), up ? -1.0 : 1.0);
      EXPECT_EQ(lp().get_cost(penalty), 40.0);
    }
  }
  EXPECT_EQ(program_fault(), "");
  // A limit not given at a step leaves that direction's row out there,
  // where 1e40 would stand on the right-hand side.
  r.volume_ramping_up = series({0.5, kValueNotGiven, 0.5});
  build_all_steps();
  EXPECT_EQ(row(lp_row::kVolumeRamping, 1, kLevelUp), -1);
  EXPECT_GE(row(lp_row::kVolumeRamping, 1, kLevelDown), 0);
  EXPECT_GE(row(lp_row::kVolumeRamping, 2, kLevelUp), 0);
  sys.settings->volume_ramp_penalty_flag = 0;
  build_all_steps();
  EXPECT_EQ(row(lp_row::kVolumeRamping, 1, kLevelUp), -1);
  sys.settings->volume_ramp_penalty_flag = 1;
  sys.settings->ramp_code = -1;
  build_all_steps();
  EXPECT_EQ(row(lp_row::kVolumeRamping, 1, kLevelUp), -1);
  EXPECT_EQ(TARQ_reservoir_volume_ramping_rows(&sys, &r, 1, 0), 5);
  EXPECT_EQ(TARQ_reservoir_level_ramping_rows(&sys, nullptr, 1, 0), 5);
}

// Around a previous storage of 50 Mm3 the level rises 0.06 m per Mm3 and
// falls 0.1 m per Mm3; around 0 it is taken upwards both ways (0.1).
// Hourly limits of 0.3 m/h up and 0.2 m/h down.
TEST_F(ReservoirRamping, LevelRowsCarryTheSlopeOfTheLevelCurve) {
  struct Case {
    double storage;
    double up_slope;
    double down_slope;
  };
  tarq_reservoir& r = lake({1, 1});
  r.level_ramping_up = series({0.3, 0.3});
  r.level_ramping_down = series({0.2, 0.2});
  for (const Case& c : {Case{50.0, 0.06, 0.1}, Case{0.0, 0.1, 0.1}}) {
    r.storage = series({c.storage, c.storage, c.storage});
    build_all_steps();
    const int up = row(lp_row::kLevelRamping, 1, kLevelUp);
    const int down = row(lp_row::kLevelRamping, 1, kLevelDown);
    EXPECT_NEAR(at(up, storage(1)), c.up_slope, 1e-9) << c.storage;
    EXPECT_NEAR(at(up, storage(0)), -c.up_slope, 1e-9) << c.storage;
    EXPECT_NEAR(at(down, storage(1)), c.down_slope, 1e-9) << c.storage;
    EXPECT_NEAR(at(down, storage(0)), -c.down_slope, 1e-9) << c.storage;
    EXPECT_DOUBLE_EQ(lp().get_rhs(up), 0.3);
    EXPECT_DOUBLE_EQ(lp().get_rhs(down), -0.2);
    EXPECT_EQ(matrix().get_row_sense(down), 'G');
    EXPECT_NEAR(lp().get_rhs(row(lp_row::kLevelRamping, 0, kLevelUp)), 0.3 + c.up_slope * 20.0, 1e-9) << c.storage;
    EXPECT_EQ(lp().get_cost(lp().find(lp_col::kReservoirLevelRampingPenaltyVar, 1, 0, 0, kLevelDown)), 100.0);
    EXPECT_EQ(program_fault(), "");
  }
}

// A volume curve at step 2 with (60 min, 1.0) and (180 min, 2.0) on five
// hourly steps: non-sequential rows S(2) - S(1) <= 1.0 and S(4) - S(1) <=
// 2.0 (the second window reaches past the horizon and ends at the last
// step); amplitude rows at step 2 for the first point and at steps 2, 3
// and 4 for the second.
TEST_F(ReservoirRamping, WindowsCompareWithTheVolumeBeforeTheirStartStep) {
  tarq_reservoir& r = lake({1, 1, 1, 1, 1});
  r.volume_nonseq_ramping_limit_up = windows(2, {{60, 1.0}, {180, 2.0}});
  r.volume_amplitude_ramping_limit_down = windows(2, {{60, 1.0}, {180, 2.0}});
  sys.settings->volume_ramp_penalty_cost = 30.0;
  build_all_steps();
  const auto nonseq = [&](int j, int i, int x) { return lp().find(lp_row::kRsvNonseqVolumeRamping, j, i, 0, x, 2, 0, kLevelUp); };
  const auto amplitude = [&](int j, int i, int x) {
    return lp().find(lp_row::kRsvAmplitudeVolumeRamping, j, i, 0, x, 2, 0, kLevelDown);
  };
  struct Expected {
    int row;
    int end;
    double rhs;
  };
  const Expected expected_up[] = {{nonseq(0, 2, 60), 2, 1.0}, {nonseq(1, 4, 180), 4, 2.0}};
  for (const Expected& e : expected_up) {
    ASSERT_GE(e.row, 0) << e.end;
    EXPECT_EQ(matrix().get_row_sense(e.row), 'L');
    EXPECT_EQ(lp().get_rhs(e.row), e.rhs);
    EXPECT_EQ(at(e.row, storage(e.end)), 1.0);
    EXPECT_EQ(at(e.row, storage(1)), -1.0);
  }
  EXPECT_EQ(nonseq(1, 3, 180), -1);
  const int penalty = lp().find(lp_col::kReservoirNonSequentialVolumeRampingPenaltyVar, 1, 4, 0, 180, 2, 0, kLevelUp);
  EXPECT_EQ(at(nonseq(1, 4, 180), penalty), -1.0);
  EXPECT_EQ(lp().get_cost(penalty), 30.0);
  const Expected expected_down[] = {{amplitude(0, 2, 60), 2, -1.0},
                                    {amplitude(1, 2, 180), 2, -2.0},
                                    {amplitude(1, 3, 180), 3, -2.0},
                                    {amplitude(1, 4, 180), 4, -2.0}};
  for (const Expected& e : expected_down) {
    ASSERT_GE(e.row, 0) << e.end;
    EXPECT_EQ(matrix().get_row_sense(e.row), 'G');
    EXPECT_EQ(lp().get_rhs(e.row), e.rhs);
    EXPECT_EQ(at(e.row, storage(e.end)), 1.0);
    EXPECT_EQ(at(e.row, storage(1)), -1.0);
    EXPECT_EQ(at(e.row, lp().find(lp_col::kReservoirAmplitudeVolumeRampingPenaltyVar, e.row == expected_down[0].row ? 0 : 1,
                                  e.end, 0, e.row == expected_down[0].row ? 60 : 180, 2, 0, kLevelDown)),
              1.0);
  }
  EXPECT_EQ(amplitude(0, 3, 60), -1);
  EXPECT_EQ(program_fault(), "");
}

// From the first step the start volume stands on the right-hand side; a
// window ending inside its start step compares a volume with itself and
// gets no row, at the first step and later.
TEST_F(ReservoirRamping, WindowsFromTheFirstStepAndWindowsEndingInsideTheirStep) {
  tarq_reservoir& r = lake({1, 1, 1});
  r.volume_nonseq_ramping_limit_up = windows(0, {{120, 1.5}, {30, 1.0}});
  r.volume_amplitude_ramping_limit_up = windows(1, {{30, 1.0}});
  r.volume_nonseq_ramping_limit_down = windows(1, {{30, 1.0}});
  build_all_steps();
  const int from_start = lp().find(lp_row::kRsvNonseqVolumeRamping, 0, 1, 0, 120, 0, 0, kLevelUp);
  ASSERT_GE(from_start, 0);
  EXPECT_DOUBLE_EQ(lp().get_rhs(from_start), 1.5 + 20.0);
  EXPECT_EQ(at(from_start, storage(1)), 1.0);
  EXPECT_EQ(lp().query(lp_row::kRsvNonseqVolumeRamping, 1, kLpAny, 0, kLpAny, kLpAny, 0, kLpAny).count(), 0);
  EXPECT_EQ(lp().query(lp_row::kRsvAmplitudeVolumeRamping, kLpAny, kLpAny, 0, kLpAny, kLpAny, 0, kLpAny).count(), 0);
  EXPECT_EQ(lp().query(lp_row::kRsvNonseqVolumeRamping, kLpAny, kLpAny, 0, kLpAny, 1, 0, kLpAny).count(), 0);
  EXPECT_EQ(program_fault(), "");
}

// Level windows become volumes around the previous storage at the start
// step: 1.5 m up from 105 m (50 Mm3) reach 106.5 m at 75 Mm3, 25 Mm3 at
// 1.5 / 25 of the level cost per Mm3. At the lowest level a downward window
// allows the 0.01 m above it (0.1 Mm3); at the highest an upward window
// the 0.01 m below it (1/6 Mm3); both at 0.01 m per their volume.
TEST_F(ReservoirRamping, LevelWindowsBecomeVolumesAroundThePreviousStorage) {
  struct Case {
    const char* name;
    double storage;
    bool up;
    double limit;
    double volume;
    double cost;
  };
  const Case cases[] = {
      {"up from the middle", 50.0, true, 1.5, 25.0, 1.5 / 25.0 * 100.0},
      {"down from the middle", 50.0, false, 1.0, 10.0, 1.0 / 10.0 * 100.0},
      {"down from the lowest level", 0.0, false, 1.0, 0.1, 0.01 / 0.1 * 100.0},
      {"up from the highest level", 100.0, true, 1.0, 0.01 / 0.06, 0.06 * 100.0},
  };
  tarq_reservoir& r = lake({1, 1, 1});
  for (const Case& c : cases) {
    r.level_nonseq_ramping_limit_up.reset();
    r.level_nonseq_ramping_limit_down.reset();
    (c.up ? r.level_nonseq_ramping_limit_up : r.level_nonseq_ramping_limit_down) = windows(1, {{60, c.limit}});
    r.storage = series({0.0, c.storage, 0.0});
    build_all_steps();
    const int direction = c.up ? kLevelUp : kLevelDown;
    const int window = lp().find(lp_row::kRsvNonseqVolumeRamping, 0, 1, 0, 60, 1, 0, direction);
    ASSERT_GE(window, 0) << c.name;
    EXPECT_NEAR(lp().get_rhs(window), c.up ? c.volume : -c.volume, 1e-9) << c.name;
    const int penalty = lp().find(lp_col::kReservoirNonSequentialVolumeRampingPenaltyVar, 0, 1, 0, 60, 1, 0, direction);
    EXPECT_NEAR(lp().get_cost(penalty), c.cost, 1e-9) << c.name;
    EXPECT_EQ(program_fault(), "") << c.name;
  }
}

}  // namespace
