// The flow descriptions of a river in the program: the height of the level
// above the crest with its binary, the flow over a fixed crest, the
// optimizable gate between its envelopes with the gate height it implies and
// the costs of moving it, the two-way flow by delta-head curves and over a
// submerged weir, and which description a river gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_crest_lp.h"
#include "objects/river/river_description_choice.h"
#include "objects/river/river_envelopes.h"
#include "objects/river/river_gate_lp.h"
#include "objects/river/river_hydraulics.h"
#include "objects/river/river_lp.h"
#include "objects/river/river_two_way_lp.h"
#include "tests/objects/reservoir_program.h"
#include "tests/objects/river/river_model.h"
#include "tests/support/thrown_text.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kHourlyMm3PerM3s;

using namespace tarq_test;


// Reservoir A above river R, reservoir B below: both 20 Mm3 between 90 and
// 100 m (0.5 m per Mm3). A starts at 95 m, B at 93 m; R's bed (10 m wide at
// its bottom, 20 m at 2 m depth) starts at 94 m. Three hourly steps.
class RiverDescriptions : public RiverModelOn<ReservoirProgram> {
 protected:
  void SetUp() override {
    above = &lake("A", 10.0);
    below = &lake("B", 6.0);
    r = &river("R");
    connect(*above, *r);
    connect(*r, *below);
    r->upstream_elevation = 94.0;
    r->width_depth_curve = points({{10, 0}, {20, 2}});
    sys.test_model = 1;
  }

  tarq_reservoir& lake(const std::string& name, double start) {
    tarq_reservoir& lake = reservoir(name);
    lake.max_vol = 20.0;
    lake.lrl = 90.0;
    lake.hrl = 100.0;
    lake.vol_head = curve({{0, 90}, {20, 100}});
    lake.start_vol = start;
    return lake;
  }

  // The reservoirs' program, the river's upstream-flow rows and the heights
  // above the crest at every time point.
  void program(bool crest_points = true) {
    build_all_steps();
    LpBuilder builder = lp();
    for (int t = 0; t < 3; ++t) builder.set_sense(builder.add(lp_row::kRiverUpstreamFlow, t, 0, 0), 'E');
    if (crest_points) {
      for (int t = 0; t <= 3; ++t) river_delta_height_lp(sys, *r, t, 0);
    }
  }
  // The river's description at every step.
  void describe() {
    for (int t = 0; t < 3; ++t) ASSERT_TRUE(river_described_flow_lp(sys, *r, river_row(t), t, 0)) << t;
  }

  int river_row(int t) { return lp().find(lp_row::kRiverUpstreamFlow, t, 0, 0); }
  int storage_row(int t) { return lp().find(lp_row::kReservoirStorage, t, 0, 0); }
  int storage(int t, int reservoir = 0) { return lp().find(lp_col::kReservoirStorage, t, 0, reservoir); }
  int height(int t, int direction = kLpUp) { return lp().find(lp_col::kRiverDeltaHeight, t, 0, direction, 0); }
  int binary(int t) { return lp().find(lp_col::kRiverBinary, t, 0, 0); }
  int instant(int t) { return lp().find(lp_col::kRiverControlledInstantFlow, t, 0, 0); }
  int gate_height(int t) { return lp().find(lp_col::kRiverApproximateGateHeight, t, 0, 0); }
  double at(int row, int column) { return matrix().find_element(row, column); }

  // Whether a row holds with the given columns at the given values (every
  // other column at 0).
  bool holds(int row, const std::vector<std::pair<int, double>>& values) {
    double activity = 0.0;
    for (const auto& [column, value] : values) activity += at(row, column) * value;
    const double rhs = matrix().get_rhs(row);
    switch (matrix().get_row_sense(row)) {
      case 'L':
        return activity <= rhs + 1e-9;
      case 'G':
        return activity >= rhs - 1e-9;
      default:
        return std::fabs(activity - rhs) <= 1e-9;
    }
  }

  tarq_reservoir* above = nullptr;
  tarq_reservoir* below = nullptr;
  tarq_river* r = nullptr;
};

// ---- Height above the crest ----

TEST_F(RiverDescriptions, HeightAboveTheCrestFollowsTheLevelFixedAtTheStart) {
  above->storage = series({10, 12, 12, 12});
  program();
  const int start = lp().find(lp_row::kRiverDeltaHeight, 0, 0, 0);
  EXPECT_EQ(at(start, height(0)), 1.0);
  EXPECT_EQ(at(start, height(0, kLpDown)), -1.0);
  EXPECT_DOUBLE_EQ(matrix().get_rhs(start), 1.0);  // 95 m less the crest
  EXPECT_EQ(matrix().get_row_sense(start), 'E');
  // Later points: the level linear in the storage at the end of the step
  // before, 0.5 m per Mm3 around 12 Mm3 (96 m).
  const int later = lp().find(lp_row::kRiverDeltaHeight, 1, 0, 0);
  EXPECT_NEAR(at(later, storage(0)), -0.5, 1e-9);
  EXPECT_NEAR(matrix().get_rhs(later), 96.0 - 0.5 * 12.0 - 94.0, 1e-9);
  EXPECT_GE(lp().find(lp_row::kRiverDeltaHeight, 3, 0, 0), 0);  // the end point

  EXPECT_EQ(matrix().get_cost(height(1)), 1e-4);
  EXPECT_EQ(matrix().get_ub(height(1)), 6.0);
  EXPECT_EQ(matrix().get_cost(height(1, kLpDown)), 0.0);
  EXPECT_EQ(matrix().get_ub(height(1, kLpDown)), 4.0);
  const int upper = lp().find(lp_row::kRiverBigM, 1, 0, kLpUp, 0);
  const int lower = lp().find(lp_row::kRiverBigM, 1, 0, kLpDown, 0);
  EXPECT_EQ(at(upper, binary(1)), -6.0);  // the full range in the first program
  EXPECT_EQ(matrix().get_row_sense(upper), 'L');
  EXPECT_EQ(at(lower, binary(1)), 4.0);
  EXPECT_EQ(matrix().get_rhs(lower), 4.0);
  EXPECT_EQ(matrix().get_row_sense(lower), 'L');
}

TEST_F(RiverDescriptions, LevelAtTheCrestMeetsBothBigMRowsForEitherBinary) {
  program();
  const int upper = lp().find(lp_row::kRiverBigM, 1, 0, kLpUp, 0);
  const int lower = lp().find(lp_row::kRiverBigM, 1, 0, kLpDown, 0);
  for (double b : {0.0, 1.0}) {
    EXPECT_TRUE(holds(upper, {{height(1), 0.0}, {binary(1), b}})) << b;
    EXPECT_TRUE(holds(lower, {{height(1, kLpDown), 0.0}, {binary(1), b}})) << b;
  }
  // Off, the level may not rise above the crest; on, it may not lie below.
  EXPECT_FALSE(holds(upper, {{height(1), 0.5}, {binary(1), 0.0}}));
  EXPECT_FALSE(holds(lower, {{height(1, kLpDown), 0.5}, {binary(1), 1.0}}));
}

TEST_F(RiverDescriptions, BigMShrinksTowardsTheLastHeadAfterTheFirstProgram) {
  struct Case {
    int first_program;
    double factor;
    double head;
    double big_m;
  };
  const Case cases[] = {
      {1, 0.5, 97.0, 6.0},                        // first program: the full range
      {0, 1.0, 97.0, 6.0},                        // factor 1: the full range
      {0, 0.5, 97.0, 0.5 * 97 + 0.5 * 100 - 94},  // between the head and the top
      {0, 0.5, 92.0, 0.5 * 94 + 0.5 * 100 - 94},  // a head below the crest counts as the crest
  };
  for (const Case& c : cases) {
    sys.test_model = c.first_program;
    sys.settings->river_big_m_factor = c.factor;
    above->head = series({95, c.head, 95, 95});
    program();
    EXPECT_NEAR(at(lp().find(lp_row::kRiverBigM, 1, 0, kLpUp, 0), binary(1)), -c.big_m, 1e-9) << c.head;
  }
}

TEST_F(RiverDescriptions, BinaryIsIntegerByTheSettingOrElseByTheRiversFlag) {
  struct Case {
    int setting;
    bool has_flag;
    double flag;
    char type;
  };
  const Case cases[] = {
      {0, true, 1, 'C'}, {1, false, 0, 'B'}, {-1, true, 1, 'B'}, {-1, true, 0, 'C'}, {-1, false, 0, 'C'},
  };
  for (const Case& c : cases) {
    sys.settings->universal_river_mip = c.setting;
    r->mip_flag = c.has_flag ? series({c.flag, c.flag, c.flag}) : nullptr;
    program();
    // The end point reads the flag of the last step.
    for (int t = 0; t <= 3; ++t) {
      EXPECT_EQ(matrix().get_var_type(binary(t)), c.type) << c.setting << " " << c.has_flag << " " << t;
    }
  }
}

TEST_F(RiverDescriptions, CrestOutsideTheReservoirIsRefusedBeforeAnythingIsBuilt) {
  struct Case {
    double elevation;
    bool scheduled_gate;
    const char* crest;
  };
  const Case cases[] = {
      {101.0, false, "101.000000"},
      {89.0, false, "89.000000"},
      {94.0, true, "101.000000"},  // a scheduled gate whose top lies above the reservoir
  };
  for (const Case& c : cases) {
    r->upstream_elevation = c.elevation;
    r->gate_opening_curve = c.scheduled_gate ? points({{0, 0}, {1, 7}}) : nullptr;
    r->gate_opening_schedule = c.scheduled_gate ? series({1, 1, 1, 1}) : nullptr;
    program(false);
    const int columns_before = columns();
    EXPECT_EQ(thrown_text([&] { river_delta_height_lp(sys, *r, 0, 0); }),
              std::string("Unable to build the height above the crest of river R: its crest ") + c.crest +
                  " m lies outside the range 90.000000 m to 100.000000 m of reservoir A");
    EXPECT_EQ(columns(), columns_before);
  }
}

// ---- Flow over a fixed crest ----

TEST_F(RiverDescriptions, LevelFlowWeighsTheFlowsAtTheStepsEnds) {
  above->storage = series({10, 12, 14, 14});  // 95, 96, 97 m
  const double top = river_flow_from_levels(*r, 100.0, 94.0);
  for (double theta : {0.0, 0.5, 1.0}) {
    r->implicit_factor = theta;
    program();
    describe();
    const int y = lp().find(lp_col::kRiverUpRsvFlow, 1, 0, 0);
    const int row = lp().find(lp_row::kRiverUpRsvFlow, 1, 0, 0);
    // Secants of the bed's flow through the crest and the levels at 96 and 97 m.
    const double start_slope = river_flow_from_levels(*r, 96.0, 94.0) / 2.0;
    const double end_slope = river_flow_from_levels(*r, 97.0, 94.0) / 3.0;
    EXPECT_NEAR(at(row, height(1)), -(1 - theta) * start_slope, 1e-9) << theta;
    EXPECT_NEAR(at(row, height(2)), -theta * end_slope, 1e-9) << theta;
    EXPECT_EQ(at(row, binary(1)), 0.0);  // no flow at the crest of a bed
    EXPECT_EQ(matrix().get_lb(y), 0.0);
    EXPECT_DOUBLE_EQ(matrix().get_ub(y), top);
    EXPECT_EQ(at(river_row(1), y), -1.0);
    EXPECT_DOUBLE_EQ(at(storage_row(1), y), kHourlyMm3PerM3s);
    EXPECT_EQ(program_fault(), "") << theta;
  }
}

TEST_F(RiverDescriptions, LevelFlowOfUpHeadCurvesSwitchesItsCrestFlowWithTheBinary) {
  r->width_depth_curve = nullptr;
  r->up_head_flow_curve = family({{0, {{93, 5}, {100, 75}}}});  // 15 m3/s at the crest
  above->storage = series({10, 2, 10, 10});                     // 91 m at point 1
  program();
  describe();
  const int row = lp().find(lp_row::kRiverUpRsvFlow, 1, 0, 0);
  EXPECT_NEAR(at(row, binary(1)), -0.5 * 15.0, 1e-9);
  EXPECT_NEAR(at(row, binary(2)), -0.5 * 15.0, 1e-9);
  // At 91 m the curve gives its first flow, 5 m3/s: the secant through the
  // crest.
  EXPECT_NEAR(at(row, height(1)), -0.5 * (5.0 - 15.0) / (91.0 - 94.0), 1e-9);
  const int y = lp().find(lp_col::kRiverUpRsvFlow, 1, 0, 0);
  EXPECT_EQ(matrix().get_ub(y), 75.0);
  // Below the crest at both ends (both binaries off) nothing flows, though
  // the curve gives 15 m3/s at the crest; across it, the start's share.
  EXPECT_LE(matrix().get_lb(y), 0.0);
  EXPECT_TRUE(holds(row, {{y, 0.0}}));
  EXPECT_TRUE(holds(row, {{y, 7.5}, {binary(1), 1.0}}));
}

TEST_F(RiverDescriptions, LevelFlowBelowTheCrestTakesTheSecantThroughTheTop) {
  above->storage = series({10, 4, 10, 10});  // 92 m at point 1: no flow there
  program();
  describe();
  const int row = lp().find(lp_row::kRiverUpRsvFlow, 1, 0, 0);
  EXPECT_NEAR(at(row, height(1)), -0.5 * river_flow_from_levels(*r, 100.0, 94.0) / 6.0, 1e-9);
}

// Up-head curves describe the flow over the crest before the weir flag is
// read, so a river with both gets the height above the crest at every point
// and its water flows over the crest.
TEST_F(RiverDescriptions, UpHeadCurvesOverAWeirFlagGetTheHeightAboveTheCrest) {
  r->submerged_weir = 1;
  r->up_head_flow_curve = family({{0, {{94, 0}, {100, 60}}}});
  build_all_steps();
  TARQ_rivers_build_lp(sys, 0);
  for (int t = 0; t <= 3; ++t) {
    EXPECT_GE(height(t), 0) << t;
    EXPECT_GE(binary(t), 0) << t;
  }
  for (int t = 0; t < 3; ++t) {
    const int y = lp().find(lp_col::kRiverUpRsvFlow, t, 0, 0);
    ASSERT_GE(y, 0) << t;
    EXPECT_EQ(at(river_row(t), y), -1.0) << t;
    EXPECT_EQ(lp().find(lp_col::kRiverDeltaRsvFlow, t, 0, 0), -1) << t;
  }
  EXPECT_EQ(program_fault(), "");
}

// ---- Optimizable gate ----

class RiverGate : public RiverDescriptions {
 protected:
  void SetUp() override {
    RiverDescriptions::SetUp();
    r->gate_opening_curve = points({{0, 0}, {1, 4}});  // gate top from 94 to 98 m
    int removed_max = 0;
    int removed_min = 0;
    river_prepare_flow_envelopes(*r, removed_max, removed_min);
  }
};

TEST_F(RiverGate, InstantFlowLiesBetweenTheEnvelopesWhileTheBinaryIsOn) {
  program();
  describe();
  const XY& max_flow = *r->level_dependent_max_flow;
  const XY& min_flow = *r->level_dependent_min_flow;
  // Point 0: bounded by the envelopes at the start level, no rows.
  EXPECT_DOUBLE_EQ(matrix().get_ub(instant(0)), max_flow.y_at(false, 95.0));
  EXPECT_DOUBLE_EQ(matrix().get_lb(instant(0)), min_flow.y_at(false, 95.0));
  EXPECT_LT(lp().find(lp_row::kRiverLevelDependentMaxFlow, 0, 0, 0, 0), 0);
  // Later points: every tangent holds at the envelopes' own points and cuts
  // off any flow above the maximum or below the minimum there.
  EXPECT_DOUBLE_EQ(matrix().get_ub(instant(1)), max_flow.y_at(true, 100.0));
  const auto check = [&](LpRowKind<4> kind, const XY& envelope, double beyond) {
    int rows = 0;
    for (int k = 0; k + 1 < envelope.point_count(); ++k) {
      const int row = lp().find(kind, 1, 0, 0, k);
      if (row < 0) continue;
      ++rows;
      for (int i = 0; i < envelope.point_count(); ++i) {
        const double level = envelope.x()[static_cast<std::size_t>(i)];
        const double flow = envelope.y()[static_cast<std::size_t>(i)];
        const std::vector<std::pair<int, double>> at_level = {{height(1), level - 94.0}, {binary(1), 1.0}};
        auto with = [&](double q) {
          auto values = at_level;
          values.push_back({instant(1), q});
          return values;
        };
        EXPECT_TRUE(holds(row, with(flow))) << k << " " << i;
      }
      EXPECT_TRUE(holds(row, {{instant(1), 0.0}, {height(1), 0.0}, {binary(1), 0.0}}));
      EXPECT_FALSE(holds(row, {{instant(1), beyond}, {height(1), 0.0}, {binary(1), 0.0}}));
    }
    EXPECT_GT(rows, 0);
  };
  check(lp_row::kRiverLevelDependentMaxFlow, max_flow, 1.0);
  check(lp_row::kRiverLevelDependentMinFlow, min_flow, -1.0);
  // The step's flow: half of each end.
  EXPECT_EQ(at(river_row(1), instant(1)), -0.5);
  EXPECT_EQ(at(river_row(1), instant(2)), -0.5);
  EXPECT_DOUBLE_EQ(at(storage_row(1), instant(2)), 0.5 * kHourlyMm3PerM3s);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(RiverGate, StartBelowTheCrestGetsTheEnvelopesThereAsBounds) {
  above->start_vol = 6.0;  // 93 m
  program();
  describe();
  EXPECT_EQ(matrix().get_lb(instant(0)), r->level_dependent_min_flow->y()[0]);
  EXPECT_EQ(matrix().get_ub(instant(0)), r->level_dependent_max_flow->y()[0]);
}

TEST_F(RiverGate, GateOverASubmergedWeirIsRefused) {
  r->submerged_weir = 1;
  program(false);
  EXPECT_EQ(thrown_text([&] { river_optimizable_gate_flow_lp(sys, *r, river_row(0), 0, 0); }),
            "River R has an optimizable gate over a submerged weir; the program describes a gate only over a free "
            "crest");
}

TEST_F(RiverGate, GateHeightRunsFromTheLowestTopAtTheOpenFlowToTheHighest) {
  above->storage = series({10, 12, 14, 14});
  program();
  describe();
  const int gh = river_approximate_gate_height_lp(sys, *r, 1, 0);
  ASSERT_GE(gh, 0);
  const int row = lp().find(lp_row::kRiverApprixmateGateHeight, 1, 0, 0);
  const auto mean = [&](double crest) {
    return 0.5 * river_flow_from_levels(*r, 96.0, crest) + 0.5 * river_flow_from_levels(*r, 97.0, crest);
  };
  EXPECT_TRUE(holds(row, {{gh, 94.0}, {instant(1), mean(94.0)}, {instant(2), mean(94.0)}}));
  EXPECT_TRUE(holds(row, {{gh, 98.0}, {instant(1), mean(98.0)}, {instant(2), mean(98.0)}}));
  EXPECT_EQ(matrix().get_lb(gh), -kLpInfinity);
}

TEST_F(RiverGate, ScheduledGateFixesItsHeightAndAdjustmentMeasuresTheChanges) {
  r->gate_opening_schedule = series({0, 0.5, 1});
  r->gate_adjustment_cost = series({7, 7, 7});
  r->initial_gate_opening = 0.25;  // 95 m
  program();
  river_gate_ramping_lp(sys, *r, 0);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(matrix().get_lb(gate_height(t)), 94.0 + 2.0 * t) << t;
    EXPECT_EQ(matrix().get_ub(gate_height(t)), 94.0 + 2.0 * t) << t;
  }
  const auto adjustment = [&](int t) { return lp().find(lp_col::kRiverGateAdjustment, t, 0, 0); };
  EXPECT_EQ(matrix().get_cost(adjustment(1)), 7.0);
  for (int t = 0; t < 3; ++t) {
    const double before = t == 0 ? 95.0 : 94.0 + 2.0 * (t - 1);
    const double change = std::fabs(94.0 + 2.0 * t - before);
    for (int j : {kLpUp, kLpDown}) {
      const int row = lp().find(lp_row::kRiverGateAdjustment, t, 0, j, 0);
      std::vector<std::pair<int, double>> values = {{gate_height(t), 94.0 + 2.0 * t}, {adjustment(t), change}};
      if (t > 0) values.push_back({gate_height(t - 1), before});
      EXPECT_TRUE(holds(row, values)) << t << " " << j;
      values[1].second = change - 0.1;
      EXPECT_EQ(holds(row, values), (j == kLpUp) == (t == 0)) << t << " " << j;
    }
  }
}

TEST_F(RiverGate, RampingLimitsTheChangeFromTheInitialOpeningOn) {
  r->gate_opening_schedule = series({0, 1, 1});
  r->gate_ramping = series({1.5, 1.5, 1.5});
  struct Case {
    double initial;
    bool row_at_start;
  };
  for (const Case c : {Case{-1.0, false}, Case{0.25, true}}) {
    r->initial_gate_opening = c.initial;
    program();
    river_gate_ramping_lp(sys, *r, 0);
    const int up = lp().find(lp_row::kRiverGateRamping, 1, 0, kLpUp, 0);
    const int penalty = lp().find(lp_col::kRiverGateRampingPenalty, 1, 0, kLpUp, 0);
    EXPECT_EQ(matrix().get_cost(penalty), 360.0);  // the setting without a series
    EXPECT_EQ(matrix().get_rhs(up), 1.5);
    EXPECT_EQ(at(up, gate_height(0)), -1.0);
    // 94 m to 98 m in one hour: 2.5 m beyond the limit.
    EXPECT_FALSE(holds(up, {{gate_height(1), 98.0}, {gate_height(0), 94.0}, {penalty, 2.4}}));
    EXPECT_TRUE(holds(up, {{gate_height(1), 98.0}, {gate_height(0), 94.0}, {penalty, 2.5}}));
    const int start = lp().find(lp_row::kRiverGateRamping, 0, 0, kLpDown, 0);
    EXPECT_EQ(start >= 0, c.row_at_start);
    if (start >= 0) {
      EXPECT_EQ(matrix().get_rhs(start), -1.5 + 95.0);
    }
  }
}

TEST_F(RiverGate, RampingAfterAStepWithoutGateHeightStopsTheBuild) {
  // The delta-head curves take the flow, so unscheduled steps have no gate
  // height.
  r->delta_head_ref_up_flow_curve = family({{95, {{-1, -10}, {1, 10}}}});
  r->gate_opening_schedule = series({1e40, 0.5, 0.5});
  r->gate_adjustment_cost = series({1, 1, 1});
  program();
  describe();
  EXPECT_EQ(thrown_text([&] { river_gate_ramping_lp(sys, *r, 0); }),
            "Unable to build gate ramping constraints for river R in time step 1 since no variable was found for the "
            "previous time step");
  r->name = "\xC5R";  // held in ISO-8859-1, told in UTF-8
  EXPECT_EQ(thrown_text([&] { river_gate_ramping_lp(sys, *r, 0); }),
            "Unable to build gate ramping constraints for river \xC3\x85R in time step 1 since no variable was found "
            "for the previous time step");
}

// ---- Two-way flow ----

TEST_F(RiverDescriptions, DeltaHeadFlowIsLinearInBothStoragesAndStartsFromTheStartLevels) {
  r->width_depth_curve = nullptr;
  r->delta_head_ref_up_flow_curve = family({{95, {{-1, -10}, {1, 10}}}});  // 10 m3/s per metre of difference
  above->storage = series({10, 12, 12, 12});                               // 96 m
  below->storage = series({6, 8, 8, 8});                                   // 94 m
  for (double theta : {0.5, 1.0}) {
    r->implicit_factor = theta;
    program(false);
    describe();
    const int x0 = lp().find(lp_col::kRiverDeltaRsvFlow, 0, 0, 0);
    const int row = lp().find(lp_row::kRiverDeltaRsvFlow, 0, 0, 0);
    // 0.5 m per Mm3 on either side: 5 m3/s per Mm3.
    EXPECT_NEAR(at(row, storage(0, 0)), -5.0, 1e-6);
    EXPECT_NEAR(at(row, storage(0, 1)), 5.0, 1e-6);
    EXPECT_NEAR(matrix().get_rhs(row), 20.0 - 5.0 * 12.0 + 5.0 * 8.0, 1e-6);
    EXPECT_EQ(matrix().get_lb(x0), -kLpInfinity);
    // Step 0 starts from the flow at 95 m and 93 m, 20 m3/s.
    EXPECT_EQ(at(river_row(0), x0), -theta);
    EXPECT_NEAR(matrix().get_rhs(river_row(0)), (1 - theta) * 20.0, 1e-9);
    EXPECT_NEAR(at(storage_row(0), x0), theta * kHourlyMm3PerM3s, 1e-12);
    EXPECT_NEAR(matrix().get_rhs(storage_row(0)), 10.0 - (1 - theta) * 20.0 * kHourlyMm3PerM3s, 1e-9);
    EXPECT_EQ(at(river_row(1), x0), -(1 - theta));
    EXPECT_EQ(program_fault(), "");
  }
}

TEST_F(RiverDescriptions, TwoWayFlowNeedsBothReservoirs) {
  r->downstream_reservoir = nullptr;
  program(false);
  const std::string text =
      "Attempting to build two-way flow description for river R, but input and/or output reservoir object(s) are "
      "nullptr";
  r->delta_head_ref_down_flow_curve = family({{95, {{-1, -10}, {1, 10}}}});
  EXPECT_EQ(thrown_text([&] { river_delta_head_flow_lp(sys, *r, river_row(0), 0, 0); }), text);
  EXPECT_EQ(thrown_text([&] { river_submerged_weir_lp(sys, *r, river_row(0), 0, 0); }), text);
}

class RiverWeir : public RiverDescriptions {
 protected:
  void SetUp() override {
    RiverDescriptions::SetUp();
    r->submerged_weir = 1;
  }
  int column(LpColumnKind<3> kind, int t) { return lp().find(kind, t, 0, 0); }
};

TEST_F(RiverWeir, LinearWeirWithTheLowerReservoirBelowTheCrestHasNoDownSideFlow) {
  r->linear_submerged_weir_flow = 1;
  r->linear_ref_flow = 30.0;
  program(false);
  describe();
  const int t = 1;
  const int y = column(lp_col::kRiverUpRsvFlow, t);
  const int down = column(lp_col::kRiverDownRsvFlow, t);
  const int b = column(lp_col::kRiverBinary, t);
  EXPECT_EQ(matrix().get_var_type(b), 'B');
  // The up side passes the reference flow at the level where the free weir
  // does: gu Mm3 above the crest's 8 Mm3.
  const double gu = -at(lp().find(lp_row::kRiverUpRsvFlow, t, 0, 0), storage(t, 0));
  const double level = reservoir_level_from_volume(*above, 8.0 + 30.0 / gu);
  EXPECT_NEAR(river_submerged_weir_flow(*r, level, 94.0, 94.0), 30.0, 0.001);
  EXPECT_NEAR(matrix().get_ub(y), gu * 12.0, 1e-9);

  // B at 93 m (6 Mm3, below the crest's 8 Mm3): the binary cannot be on,
  // and off it holds the down side at 0.
  const int on_row = lp().find(lp_row::kRiverBigM, t, 0, kLpDown, 0);
  EXPECT_FALSE(holds(on_row, {{storage(t, 1), 6.0}, {b, 1.0}}));
  EXPECT_TRUE(holds(on_row, {{storage(t, 1), 6.0}, {b, 0.0}}));
  const int min_row = lp().find(lp_row::kRiverMinFlow, t, 0, 0);
  EXPECT_FALSE(holds(min_row, {{down, 0.1}, {b, 0.0}}));
  EXPECT_TRUE(holds(min_row, {{down, 0.0}, {b, 0.0}}));
  // With no down side the step's flow is the up side's.
  const int step = lp().find(lp_row::kRiverDeltaRsvFlow, t, 0, 0);
  const int x = column(lp_col::kRiverDeltaRsvFlow, t);
  EXPECT_TRUE(holds(step, {{x, 10.0}, {y, 12.0}, {column(lp_col::kRiverUpRsvFlow, t - 1), 8.0}}));
  EXPECT_EQ(at(river_row(t), x), -1.0);
  EXPECT_DOUBLE_EQ(at(storage_row(t), x), kHourlyMm3PerM3s);
  EXPECT_EQ(program_fault(), "");
}

// A starts at 93 m, 6 Mm3 below the crest's 8 Mm3: the up side must rest at
// 0 there (the switch off), not make the program infeasible, and above the
// crest it is the linear flow with the switch on.
TEST_F(RiverWeir, LinearWeirUpSideIsZeroBelowTheCrestAndLinearAboveIt) {
  r->linear_submerged_weir_flow = 1;
  r->linear_ref_flow = 30.0;
  above->start_vol = 6.0;
  program(false);
  describe();
  const int t = 1;
  const int y = column(lp_col::kRiverUpRsvFlow, t);
  const int on = column(lp_col::kRiverWeirFlowSlack, t);
  ASSERT_GE(on, 0);
  EXPECT_EQ(matrix().get_var_type(on), 'B');
  const int linear = lp().find(lp_row::kRiverUpRsvFlow, t, 0, 0);
  const double gu = -at(linear, storage(t, 0));
  ASSERT_GT(gu, 0.0);
  const int rows[] = {linear, lp().find(lp_row::kRiverLevelDependentMaxFlow, t, 0, 0, kLpUp),
                      lp().find(lp_row::kRiverLevelDependentMaxFlow, t, 0, 0, kLpDown)};
  const auto all_hold = [&](double volume, double flow, double switch_value) {
    for (const int row : rows) {
      if (!holds(row, {{storage(t, 0), volume}, {y, flow}, {on, switch_value}})) return false;
    }
    return true;
  };
  struct Case {
    double volume;
    double flow;
    double on;
    bool holds;
  };
  const Case cases[] = {
      {6.0, 0.0, 0.0, true},         // below the crest: nothing passes
      {6.0, 0.1, 0.0, false},        // nor any flow with the switch off
      {6.0, 0.0, 1.0, false},        // the switch cannot be on below the crest
      {0.0, 0.0, 0.0, true},         // down to the empty reservoir
      {8.0, 0.0, 1.0, true},         // at the crest either way
      {8.0, 0.0, 0.0, true},
      {10.0, 2.0 * gu, 1.0, true},   // above it: the linear flow
      {10.0, 2.0 * gu, 0.0, false},  // which the switch off cannot hold at 0
      {10.0, gu, 1.0, false},
      {10.0, 3.0 * gu, 1.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(all_hold(c.volume, c.flow, c.on), c.holds) << c.volume << " " << c.flow << " " << c.on;
  }
  EXPECT_EQ(program_fault(), "");
}

// A crest at 98 m lies 16 Mm3 above the lower reservoir's floor and only
// 4 Mm3 below its top: the down side off must still let B lie anywhere down
// to its floor.
TEST_F(RiverWeir, LinearWeirDownSideOffLeavesTheLowerReservoirFree) {
  r->linear_submerged_weir_flow = 1;
  r->linear_ref_flow = 30.0;
  r->upstream_elevation = 98.0;
  program(false);
  describe();
  const int t = 1;
  const int down = column(lp_col::kRiverDownRsvFlow, t);
  const int b = column(lp_col::kRiverBinary, t);
  for (const double volume : {0.0, 8.0, 16.0}) {
    for (const int direction : {kLpUp, kLpDown}) {
      EXPECT_TRUE(holds(lp().find(lp_row::kRiverDownRsvFlow, t, 0, direction, 0),
                        {{storage(t, 1), volume}, {down, 0.0}, {b, 0.0}}))
          << volume << " " << direction;
    }
  }
  EXPECT_EQ(program_fault(), "");
}

TEST_F(RiverWeir, LinearWeirWithoutAReferenceFlowIsRefused) {
  r->linear_submerged_weir_flow = 1;
  above->start_vol = 6.0;  // below the crest: no flow, and no height to reach it
  program(false);
  EXPECT_EQ(thrown_text([&] { describe(); }),
            "Unable to build the linear submerged weir of river R: its linear_ref_flow 0.000000 m3/s gives reservoir "
            "A no volume above the crest 94.000000 m");
}

TEST_F(RiverWeir, LinearisedWeirPassesTheLastSolutionsFlowAtItsStorages) {
  above->storage = series({10, 12, 11, 11});
  below->storage = series({9, 10, 12, 12});  // B rises from 94.5 m above A: the flow turns
  r->implicit_factor = 0.75;
  program(false);
  describe();
  for (int t = 1; t < 3; ++t) {
    const auto mean = [&](const tarq_reservoir& reservoir) {
      return 0.25 * reservoir.storage->get_value(t, 0) + 0.75 * reservoir.storage->get_value(t + 1, 0);
    };
    const double flow = river_submerged_weir_flow(*r, reservoir_level_from_volume(*above, mean(*above)),
                                                  reservoir_level_from_volume(*below, mean(*below)), 94.0);
    const int x = column(lp_col::kRiverDeltaRsvFlow, t);
    const int row = lp().find(lp_row::kRiverDeltaRsvFlow, t, 0, 0);
    EXPECT_TRUE(holds(row, {{x, flow},
                            {storage(t - 1, 0), above->storage->get_value(t, 0)},
                            {storage(t, 0), above->storage->get_value(t + 1, 0)},
                            {storage(t - 1, 1), below->storage->get_value(t, 0)},
                            {storage(t, 1), below->storage->get_value(t + 1, 0)}}))
        << t;
    EXPECT_LT(at(row, storage(t, 0)), 0.0) << t;  // more water above, more flow
    EXPECT_GT(at(row, storage(t, 1)), 0.0) << t;
    EXPECT_LE(matrix().get_lb(x), flow) << t;
    EXPECT_GE(matrix().get_ub(x), flow) << t;
  }
  // Step 0: the start storages are fixed, the end of the step is free.
  const int start = lp().find(lp_row::kRiverDeltaRsvFlow, 0, 0, 0);
  const double start_flow = river_submerged_weir_flow(*r, reservoir_level_from_volume(*above, 0.25 * 10 + 0.75 * 12),
                                                      reservoir_level_from_volume(*below, 0.25 * 9 + 0.75 * 10), 94.0);
  EXPECT_TRUE(holds(start, {{column(lp_col::kRiverDeltaRsvFlow, 0), start_flow},
                            {storage(0, 0), 12.0},
                            {storage(0, 1), 10.0}}));
  EXPECT_EQ(program_fault(), "");
}

// ---- Which description ----

TEST_F(RiverDescriptions, FirstDescriptionThatAppliesCarriesTheFlow) {
  using D = RiverFlowDescription;
  struct Case {
    const char* name;
    void (*give)(tarq_river&);
    D description;
  };
  const Case cases[] = {
      {"delta-head curves before a gate",
       [](tarq_river& river) {
         river.delta_head_ref_down_flow_curve = RiverDescriptions::family({{93, {{0, 0}, {1, 1}}}});
         river.gate_opening_curve = RiverDescriptions::points({{0, 0}, {1, 1}});
       },
       D::kDeltaHead},
      {"a gate over the bed",
       [](tarq_river& river) { river.gate_opening_curve = RiverDescriptions::points({{0, 0}, {1, 1}}); },
       D::kOptimizableGate},
      {"a scheduled gate fixes the crest",
       [](tarq_river& river) {
         river.gate_opening_curve = RiverDescriptions::points({{0, 0}, {1, 1}});
         river.gate_opening_schedule = series({0.5, 0.5, 0.5});
       },
       D::kLevelFlow},
      {"a gate with neither flow curve",
       [](tarq_river& river) {
         river.width_depth_curve = nullptr;
         river.gate_opening_curve = RiverDescriptions::points({{0, 0}, {1, 1}});
       },
       D::kControlled},
      {"up-head curves over a weir flag", [](tarq_river& river) {
         river.submerged_weir = 1;
         river.up_head_flow_curve = RiverDescriptions::family({{0, {{94, 0}, {95, 1}}}});
       },
       D::kLevelFlow},
      {"the bed over a weir", [](tarq_river& river) { river.submerged_weir = 1; }, D::kSubmergedWeir},
      {"the bed", [](tarq_river&) {}, D::kLevelFlow},
      {"nothing", [](tarq_river& river) { river.width_depth_curve = nullptr; }, D::kControlled},
  };
  for (const Case& c : cases) {
    tarq_river& river = RiverDescriptions::river(c.name);
    river.width_depth_curve = points({{10, 0}, {20, 2}});
    c.give(river);
    EXPECT_EQ(river_flow_description(river, 1, 0), c.description) << c.name;
  }
  r->width_depth_curve = nullptr;
  program(false);
  const int columns_before = columns();
  EXPECT_FALSE(river_described_flow_lp(sys, *r, river_row(0), 0, 0));
  EXPECT_EQ(columns(), columns_before);
}

}  // namespace
