// Overflow above the spill crest, and flood and peak volume costs.
#include "objects/reservoir/reservoir_overflow_lp.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "api/record_links.h"
#include "records/gate/gate.h"
#include "tests/objects/reservoir_program.h"

namespace {

using namespace tarq_test;

// A reservoir from 0 Mm3 at 100 m to 100 Mm3 at 110 m and 120 Mm3 at 112 m,
// max_vol 100, over three steps.
class ReservoirOverflow : public ReservoirProgram {
 protected:
  // The curve goes on past max_vol: the 20 Mm3 between 110 m and 112 m are the room for overflow
  // when no flow description is given.
  ReservoirOverflow() {
    tarq_reservoir& r = reservoir();
    r.max_vol = 100.0;
    r.lrl = 100.0;
    r.hrl = 110.0;
    r.vol_head = curve({{0, 100}, {100, 110}, {120, 112}});
    lake = &r;
  }
  // Gives the reservoir an outlet for overflow. It has to be called before the build, and the
  // gate's record must be set before the two are linked.
  void add_spill_gate() {
    auto* gate = new tarq_gate("Spill");  // the gate table owns it
    gate->record = TARQ_file_object_record(&sys, HKW_GATE, "Spill", gate);
    gate->special_type = 1;
    TARQ_link_objects(lake->record, gate->record);
  }
  int column(auto kind, auto... tuple) { return lp().find(kind, tuple...); }
  int storage(int t) { return column(lp_col::kReservoirStorage, t, 0, 0); }
  // Widths and costs of the segments (t, 0, 0, i) of a flood curve.
  std::vector<std::pair<double, double>> flood_segments(int t, int count) {
    std::vector<std::pair<double, double>> segments;
    for (int i = 0; i < count; ++i) {
      const int c = column(lp_col::kVolumeSegment, t, 0, 0, i);
      if (c >= 0) segments.emplace_back(matrix().get_ub(c), matrix().get_cost(c));
    }
    return segments;
  }
  tarq_reservoir* lake = nullptr;
};

TEST_F(ReservoirOverflow, FlowDescriptionSetsCrestAndTop) {
  add_spill_gate();
  // The points pair a level with a flow. Flow starts at 100 m, which is 0 Mm3 on the curve, and
  // the last point at 104 m is 40 Mm3.
  lake->flow_descr = std::make_unique<XY>(std::vector<std::pair<double, double>>{{100, 0}, {104, 50}}, 102, 108);
  build_all_steps();
  // Crest: 0 Mm3 at 100 m; top: 1.5 times 40 Mm3 at 104 m.
  const int over = column(lp_col::kVolumeOverLimit, 1, 0, 0);
  const int on_off = column(lp_col::kReservoirSpillOnOff, 1, 0, 0);
  // The top of 60 Mm3 replaces max_vol as the bound on storage, even though it is lower here.
  EXPECT_DOUBLE_EQ(matrix().get_ub(storage(1)), 60.0);
  EXPECT_DOUBLE_EQ(matrix().get_ub(over), 60.0);
  EXPECT_EQ(matrix().get_ub(on_off), 1.0);
  const int lower = lp().find(lp_row::kRsvSpillVolumeLb, 1, 0, 0);
  const int upper = lp().find(lp_row::kRsvSpillVolumeUb, 1, 0, 0);
  const int limit = lp().find(lp_row::kRsvVolumeOverLimitMax, 1, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(lower), 'G');
  // The right-hand side is minus the crest volume. With storage at -1, the row keeps the overflow
  // volume at or above storage less the crest.
  EXPECT_DOUBLE_EQ(matrix().get_rhs(lower), -0.0);
  EXPECT_EQ(matrix().find_element(lower, storage(1)), -1.0);
  EXPECT_EQ(matrix().get_row_sense(upper), 'L');
  EXPECT_EQ(matrix().find_element(upper, on_off), 0.0);  // crest 0
  // The coefficient is minus the whole overflow range, 60 - 0, which ties the overflow volume to
  // the on-off column.
  EXPECT_EQ(matrix().find_element(limit, on_off), -60.0);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirOverflow, CurveTopModeSpillsAboveMaxVolume) {
  add_spill_gate();
  // Without a flow description the crest is max_vol, 100, and the top is the last volume of the
  // curve, 120, leaving 20 for overflow.
  build_all_steps();
  const int on_off = column(lp_col::kReservoirSpillOnOff, 0, 0, 0);
  EXPECT_DOUBLE_EQ(matrix().get_ub(storage(0)), 120.0);
  EXPECT_DOUBLE_EQ(matrix().get_ub(column(lp_col::kVolumeOverLimit, 0, 0, 0)), 20.0);
  EXPECT_DOUBLE_EQ(matrix().get_rhs(lp().find(lp_row::kRsvSpillVolumeLb, 0, 0, 0)), -100.0);
  // The crest volume appears here as the coefficient of the on-off column, and with a minus sign
  // as the right-hand side of the lower row.
  EXPECT_EQ(matrix().find_element(lp().find(lp_row::kRsvSpillVolumeUb, 0, 0, 0), on_off), 100.0);
  EXPECT_EQ(matrix().find_element(lp().find(lp_row::kRsvVolumeOverLimitMax, 0, 0, 0), on_off), -20.0);
}

TEST_F(ReservoirOverflow, NoOutletNoOverflowColumns) {
  build_all_steps();
  EXPECT_LT(column(lp_col::kVolumeOverLimit, 0, 0, 0), 0);
  // The curve still reaches 120 Mm3, but without an outlet the storage stays bounded by max_vol.
  EXPECT_EQ(matrix().get_ub(storage(0)), 100.0);
}

TEST_F(ReservoirOverflow, OnOffIsBinaryByTheSettingOrTheFlag) {
  struct Case {
    int universal;
    double flag;  // -1: no flag series
    bool binary;
  };
  // Setting 1 gives a binary and 0 does not, whatever the flag says. Only -1 hands the choice to
  // the flag series, and a missing series counts as no. A setting of 2 also gives no binary, even
  // with the flag at 1.
  const Case cases[] = {{0, 1, false}, {1, 0, true}, {-1, 1, true}, {-1, 0, false}, {-1, -1, false}, {2, 1, false}};
  for (const Case& c : cases) {
    sys.settings->universal_overflow_mip = c.universal;
    lake->overflow_mip_flag = c.flag < 0 ? nullptr : series({c.flag, c.flag, c.flag});
    EXPECT_EQ(reservoir_overflow_is_binary(sys, *lake, 1, 0), c.binary) << c.universal << " " << c.flag;
  }
  add_spill_gate();
  // The loop leaves the setting at 2, which would make the column continuous, so it is set again
  // before the build.
  sys.settings->universal_overflow_mip = 1;
  build_all_steps();
  EXPECT_EQ(matrix().get_var_type(column(lp_col::kReservoirSpillOnOff, 0, 0, 0)), 'B');
}

TEST_F(ReservoirOverflow, FloodSegmentsCoverTheStorageUpToItsBound) {
  struct Case {
    std::vector<std::pair<double, double>> curve;
    std::vector<std::pair<double, double>> segments;  // width, cost
  };
  // A segment runs from one volume to the next, cut at the storage bound of 100, at the cost of
  // its first point. In the third case the point at 100 has no room left and gives no segment. In
  // the last one the single point's volume of 10 is not used as a start: the segment covers all
  // 100.
  const Case cases[] = {
      {{{0, 1}, {150, 2}}, {{100, 1}}},                    // the second volume lies above the bound
      {{{0, 1}, {40, 2}, {70, 3}}, {{40, 1}, {30, 2}, {30, 3}}},  // the last cost covers the rest
      {{{0, 1}, {40, 2}, {100, 3}}, {{40, 1}, {60, 2}}},
      {{{10, 5}}, {{100, 5}}},  // one point: one segment
  };
  for (const Case& c : cases) {
    lake->flood_volume_cost_curve = std::make_unique<XY>(c.curve, 101, 109);
    build_all_steps();
    // Four are asked for while a case gives at most three, so a surplus segment would show up as a
    // mismatch.
    EXPECT_EQ(flood_segments(2, 4), c.segments);
    const int sum = lp().find(lp_row::kRsvSumVolume, 2, 0, 0);
    // Storage at +1 against the segments at -1 makes the segment volumes add up to the storage, so
    // each part of it is charged its own cost.
    EXPECT_EQ(matrix().find_element(sum, storage(2)), 1.0);
    EXPECT_EQ(matrix().find_element(sum, column(lp_col::kVolumeSegment, 2, 0, 0, 0)), -1.0);
  }
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirOverflow, PeakVolumeSegmentsAndOneBoundPerStep) {
  lake->peak_volume_cost_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0, 10}, {50, 20}}, 101, 109);
  tarq_reservoir& other = reservoir("Other");
  other.max_vol = 5.0;
  build_all_steps();
  // Called after the build, because the bound rows refer to the storage columns of all steps. One
  // call covers the whole horizon.
  TARQ_reservoir_peak_volume_lp(sys, 0);
  const int peak = column(lp_col::kPeakVolume, 0, 0);
  const int first = column(lp_col::kPeakVolumeSegment, 0, 0, 0);
  const int second = column(lp_col::kPeakVolumeSegment, 0, 0, 1);
  EXPECT_EQ(matrix().get_ub(first), 50.0);
  EXPECT_EQ(matrix().get_cost(first), 10.0);
  // The last segment is open upwards here, unlike the flood segments, which stop at the storage
  // bound.
  EXPECT_EQ(matrix().get_ub(second), kLpInfinity);
  EXPECT_EQ(matrix().get_cost(second), 20.0);
  EXPECT_EQ(matrix().find_element(lp().find(lp_row::kRsvPeakVolumeSum, 0, 0), second), -1.0);
  for (int t = 0; t < 3; ++t) {
    const int bound = lp().find(lp_row::kRsvPeakVolumeLb, t, 0, 0);
    EXPECT_EQ(matrix().get_row_sense(bound), 'G');
    // One peak column without a step index is held at or above the storage of each step, so the
    // cost falls on the highest volume of the horizon and not on every step.
    EXPECT_EQ(matrix().find_element(bound, peak), 1.0);
    EXPECT_EQ(matrix().find_element(bound, storage(t)), -1.0);
  }
  // The second reservoir has no peak cost curve, so it gets no peak column.
  EXPECT_LT(column(lp_col::kPeakVolume, 0, 1), 0);
  EXPECT_EQ(program_fault(), "");
}

}  // namespace
