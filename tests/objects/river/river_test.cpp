// The river object: making and finding rivers, connecting them, the order of
// a river network, the queries on limits and gates, and the hydraulics of
// the bed, the crest, the submerged weir, the flow curves and the gate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/values/gravity.h"
#include "core/values/unit_codes.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "objects/river/river_envelopes.h"
#include "objects/river/river_hydraulics.h"
#include "objects/river/river_topology.h"
#include "records/groups/discharge_group.h"
#include "records/power_system/busbar.h"
#include "tests/objects/river/river_model.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// Gives the tests below the suite name River. Each test gets a fresh model, so river indexes start
// at 0 in every one.
class River : public RiverModel {};

// Keeps the order of the input, so comparing the result checks the ordering as well as the
// membership.
std::vector<std::string> names(const std::vector<tarq_river*>& rivers) {
  std::vector<std::string> result;
  for (const tarq_river* river : rivers) result.push_back(river->name);
  return result;
}

// ---- Making, finding and connecting ----

TEST_F(River, CreationReusesTheNameAndIndexesByTheList) {
  tarq_river& first = river("R1");
  tarq_river& second = river("R2");
  // Asking for R1 again returns the river already made and adds nothing, which is why the list
  // still holds two rivers below.
  EXPECT_EQ(&river("R1"), &first);
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(sys.rivers.size(), 2u);
  EXPECT_EQ(TARQ_river_find(&sys, "R2"), &second);
  // R is a prefix of both names, so this shows that the lookup matches whole names only.
  EXPECT_EQ(TARQ_river_find(&sys, "R"), nullptr);
  ASSERT_NE(second.entry, nullptr);
  EXPECT_EQ(second.entry->name, "R2");
}

// Links between two rivers, and between a river and a group, are checked from both ends, since
// either side may be the start of a walk. A type the river cannot use makes connect answer false
// rather than throw.
TEST_F(River, ConnectLinksRiversReservoirsAndGroupsAndRefusesOtherTypes) {
  tarq_reservoir& above = reservoir("A");
  tarq_reservoir& below = reservoir("B");
  tarq_river& r1 = river("R1");
  tarq_river& r2 = river("R2");
  tarq_discharge_group group("G");
  tarq_busbar bus("Bus");
  EXPECT_TRUE(connect(above, r1));
  EXPECT_TRUE(connect(r1, r2));
  EXPECT_TRUE(connect(r2, below));
  EXPECT_TRUE(connect(r1, group));
  EXPECT_FALSE(connect(r1, bus));

  EXPECT_EQ(r1.upstream_reservoir, &above);
  EXPECT_EQ(r1.downstream_river, &r2);
  EXPECT_EQ(r2.upstream_rivers, std::vector<tarq_river*>{&r1});
  EXPECT_EQ(r2.downstream_reservoir, &below);
  EXPECT_EQ(below.incoming_rivers, std::vector<tarq_river*>{&r2});
  EXPECT_EQ(r1.discharge_groups, std::vector<tarq_discharge_group*>{&group});
  EXPECT_EQ(group.rivers, std::vector<tarq_river*>{&r1});

  // R1 has no reservoir directly below it; the answer comes from going on through R2 to B.
  EXPECT_EQ(river_downstream_reservoir(r1), &below);
  EXPECT_EQ(river_downstream_reservoir(r2), &below);
}

TEST_F(River, DownstreamReservoirIsNullAtAnOpenEndOrALoop) {
  tarq_river& open = river("Open");
  EXPECT_EQ(river_downstream_reservoir(open), nullptr);
  tarq_river& p = river("P");
  tarq_river& q = river("Q");
  // P and Q now lead to each other, so a walk downstream meets no reservoir and no open end. It
  // has to notice the loop and give up with null instead of running forever.
  connect(p, q);
  connect(q, p);
  EXPECT_EQ(river_downstream_reservoir(p), nullptr);
}

// A user's YAML document with a reservoir, two rivers in a row and a
// reservoir below loads without a refused connection.
TEST(RiverYaml, ReservoirRiverRiverReservoirLoadsAndLeadsToTheLastReservoir) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromString(lib, R"(model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100}
    B: {max_vol: 10, lrl: 80, hrl: 90}
  river:
    R1: {time_delay_const: 1}
    R2: {upstream_elevation: 85}
connections:
  - {from: A, to: R1}
  - {from: R1, to: R2}
  - {from: R2, to: B}
)",
                           true);
  EXPECT_EQ(TarqGetMessageCallCount(lib, 1237), 0);
  const tarq_sys& core = *lib->core;
  ASSERT_EQ(core.rivers.size(), 2u);
  const tarq_river& r1 = *core.rivers[0];
  // Only R2 is connected to B in the document, so finding B from R1 shows that both the
  // river-to-river and the river-to-reservoir links were loaded.
  ASSERT_NE(river_downstream_reservoir(r1), nullptr);
  EXPECT_EQ(river_downstream_reservoir(r1)->name, "B");
  ASSERT_NE(r1.upstream_reservoir, nullptr);
  EXPECT_EQ(r1.upstream_reservoir->name, "A");
  TarqFree(lib);
}

// "upstream_flow" is a second name of "flow": both reach one series.
TEST(RiverAttributes, FlowAndUpstreamFlowAreOneSeries) {
  TarqSystem* lib = TarqInit(true, true);
  const int object = TarqAddObject(lib, "river", "R");
  ASSERT_GE(object, 0);
  tarq_river& r = *lib->core->rivers.at(0);
  r.flow = series({1.0, 2.0});
  bool found = false;
  for (const char* name : {"flow", "upstream_flow"}) {
    const int attribute = TarqGetAttributeIndex(lib, "river", name);
    ASSERT_GE(attribute, 0) << name;
    // The pointers are compared, not the values, so a name that led to an equal copy of the series
    // would fail.
    EXPECT_EQ(lib->GetTxyValue(static_cast<size_t>(object), static_cast<size_t>(attribute), found), r.flow.get())
        << name;
    EXPECT_TRUE(found);
  }
  TarqFree(lib);
}

// ---- Order from the top of the network ----

TEST_F(River, UpstreamFirstOrderFollowsChainsJoinsAndLeavesLoopsOut) {
  // The rivers are made in the reverse of their flow order, so returning them in list order would
  // fail.
  tarq_river& z = river("Z");
  tarq_river& y = river("Y");
  tarq_river& x = river("X");
  connect(x, y);
  connect(y, z);
  EXPECT_EQ(names(TARQ_rivers_upstream_first(&sys)), (std::vector<std::string>{"X", "Y", "Z"}));

  tarq_river& w = river("W");  // a second source into Z
  connect(w, z);
  // Both sources come first, in list order, then Y. Z has to wait until X, Y and W are placed,
  // because Y and W both flow into it.
  EXPECT_EQ(names(TARQ_rivers_upstream_first(&sys)), (std::vector<std::string>{"X", "W", "Y", "Z"}));

  tarq_river& p = river("P");
  tarq_river& q = river("Q");
  connect(p, q);
  connect(q, p);
  // P and Q each wait for the other, so neither ever becomes ready. They are left out without an
  // error, and the order of the other rivers does not change.
  EXPECT_EQ(names(TARQ_rivers_upstream_first(&sys)), (std::vector<std::string>{"X", "W", "Y", "Z"}));
}

// ---- Limits and gate state ----

TEST_F(River, MaxFlowAtAStepByFlagConstantOrNothing) {
  tarq_river& r = river();
  double value = 0.0;
  // With neither a series nor a constant there is no limit: the answer is false and the 0.0 passed
  // in is overwritten with 1e40.
  EXPECT_FALSE(river_max_flow_at(r, 0, 0, value));
  EXPECT_EQ(value, 1e40);
  r.max_flow_const = 30.0;
  EXPECT_TRUE(river_max_flow_at(r, 0, 0, value));
  EXPECT_EQ(value, 30.0);
  r.max_flow = series({50.0, 60.0});
  r.max_flow_flag = series({0.0, 1.0});
  // The series now goes before the constant of 30. At step 0 its flag is 0, so the answer is
  // false, yet the value is still filled in with 50; callers must look at the result and not only
  // at the value.
  EXPECT_FALSE(river_max_flow_at(r, 0, 0, value));
  EXPECT_EQ(value, 50.0);
  EXPECT_TRUE(river_max_flow_at(r, 1, 0, value));
  EXPECT_EQ(value, 60.0);
}

TEST_F(River, GateIsOptimisedUnlessTheScheduleFixesIt) {
  tarq_river& r = river();
  // Without a gate_opening_curve there is nothing to optimise, whatever the schedule.
  EXPECT_FALSE(river_gate_is_optimizable(r, 0, 0));
  r.gate_opening_curve = points({{0.0, 0.0}, {1.0, 2.0}});
  EXPECT_TRUE(river_gate_is_optimizable(r, 0, 0));
  // An entry of 1e40 leaves step 0 free, while 0.5 fixes the gate at step 1. The decision is made
  // per step, not for the whole schedule.
  r.gate_opening_schedule = series({1e40, 0.5});
  EXPECT_TRUE(river_gate_is_optimizable(r, 0, 0));
  EXPECT_FALSE(river_gate_is_optimizable(r, 1, 0));
}

// ---- Hydraulics ----

// A bed 10 m wide at the bottom and 20 m at 2 m depth, its bottom at 100 m.
class RiverBed : public RiverModel {
 protected:
  RiverBed() {
    bed.upstream_elevation = 100.0;
    bed.width_depth_curve = points({{10.0, 0.0}, {20.0, 2.0}});
  }
  // Initialised before the constructor body runs but after the base class, so the system that owns
  // the river already exists and the body can fill the bed in.
  tarq_river& bed = river("Bed");
};

TEST_F(RiverBed, WettedAreaUsesTheSegmentMeanWidthAndGrowsPastTheDeepestPoint) {
  // At 0.5 m depth the area is 0.5 x 15, where 15 is the mean width of the whole segment from 10
  // to 20, not of its wetted part. At 3 m it is 2 x 15 for the segment plus 1 x 22.5 above it,
  // where the width grows on from 20 to 25: 52.5 in all.
  EXPECT_DOUBLE_EQ(river_wetted_area(bed, 100.5), 7.5);
  EXPECT_DOUBLE_EQ(river_wetted_area(bed, 103.0), 52.5);
  EXPECT_EQ(river_wetted_area(bed, 100.0), 0.0);
  EXPECT_EQ(river_wetted_area(bed, 99.0), 0.0);
  EXPECT_DOUBLE_EQ(river_surface_width(bed, 100.5), 12.5);
  EXPECT_DOUBLE_EQ(river_surface_width(bed, 103.0), 25.0);
  // A dry bed has a width of 1e-6 rather than 0, so a division by the width stays finite. A river
  // without a width_depth_curve gives the same pair of results below.
  EXPECT_EQ(river_surface_width(bed, 99.0), 1e-6);
  bed.width_depth_curve.reset();
  EXPECT_EQ(river_wetted_area(bed, 103.0), 0.0);
  EXPECT_EQ(river_surface_width(bed, 103.0), 1e-6);
}

TEST_F(RiverBed, ABedOfOnePointIsRefusedNamingTheRiver) {
  bed.width_depth_curve = points({{10.0, 0.0}});
  const std::string text = "Unable to use width_depth_curve of river Bed: it has 1 point, at least 2 are needed";
  // The second call reaches the bed through the flow calculation and must report the same text, so
  // the check holds for both ways in.
  EXPECT_EQ(thrown_text([&] { river_wetted_area(bed, 101.0); }), text);
  EXPECT_EQ(thrown_text([&] { river_flow_from_levels(bed, 101.0, 100.0); }), text);
}

TEST_F(RiverBed, CrestFlowIsTheCriticalFlowAboveTheCrestAndNothingBelow) {
  // The flow is area x sqrt(g x area / width). With 0.5 m over the crest the area is 7.5 and the
  // width 12.5, and 7.5 / 12.5 gives the 0.6.
  EXPECT_DOUBLE_EQ(river_flow_from_levels(bed, 100.5, 100.0), 7.5 * std::sqrt(0.6 * TARQ_get_gravity()));
  EXPECT_EQ(river_flow_from_levels(bed, 100.0, 100.0), 0.0);
  EXPECT_EQ(river_flow_from_levels(bed, 100.5, 100.5), 0.0);
  EXPECT_EQ(river_flow_from_levels(bed, 100.5, 101.0), 0.0);
}

TEST_F(RiverBed, SubmergedWeirFlowsBothWaysAndStopsAtEqualLevels) {
  const double g = TARQ_get_gravity();
  const double free = 15.0 * std::sqrt(g * 15.0 / 15.0);  // at 1 m depth: area 15, width 15
  // The lower side stands 0.5 m over the crest and the upper side 1 m, a ratio of 0.5. The factor
  // is then about 0.845 of the free flow.
  const double reduced = free * std::pow(1.0 - std::pow(0.5, 1.5), 0.385);
  EXPECT_DOUBLE_EQ(river_submerged_weir_flow(bed, 101.0, 100.5, 100.0), reduced);
  // The higher level sets the size of the flow whichever side it is on; swapping the levels
  // changes the sign only.
  EXPECT_DOUBLE_EQ(river_submerged_weir_flow(bed, 100.5, 101.0, 100.0), -reduced);
  EXPECT_DOUBLE_EQ(river_submerged_weir_flow(bed, 101.0, 99.0, 100.0), free);  // below the crest: not reduced
  EXPECT_EQ(river_submerged_weir_flow(bed, 101.0, 101.0, 100.0), 0.0);
  EXPECT_EQ(river_submerged_weir_flow(bed, 99.5, 99.0, 100.0), 0.0);
}

TEST_F(River, UpHeadFlowBlendsTheCurvesAroundThePosition) {
  tarq_river& r = river();
  EXPECT_EQ(river_up_head_flow(r, 105.0, 0.0), 0.0);
  r.up_head_flow_curve = family({{0.0, {{100.0, 10.0}, {110.0, 10.0}}}, {1.0, {{100.0, 20.0}, {110.0, 30.0}}}});
  // At level 100 the curves give 10 and 20, and position 0.25 lies a quarter of the way between
  // them: 12.5. The next two lines differ on purpose: a level below the curve is held at its first
  // flow, one above it is extrapolated, 30 + 10 x 1 = 40.
  EXPECT_DOUBLE_EQ(river_up_head_flow(r, 100.0, 0.25), 12.5);
  EXPECT_DOUBLE_EQ(river_up_head_flow(r, 90.0, 1.0), 20.0);   // below the first point: the first flow
  EXPECT_DOUBLE_EQ(river_up_head_flow(r, 120.0, 1.0), 40.0);  // above the last: the last segment extended
  EXPECT_DOUBLE_EQ(river_up_head_flow(r, 100.0, 2.0), 20.0);  // beyond the positions: the nearest curve
  // A position of 1e40 counts as not given. Several curves cannot be blended without one, so this
  // throws; a single curve is used as it is.
  EXPECT_EQ(thrown_text([&] { river_up_head_flow(r, 100.0, 1e40); }),
            "Unable to interpolate multiple up_head_flow_curves for river R without a gate opening specified");
  r.up_head_flow_curve = family({{0.5, {{100.0, 10.0}, {110.0, 20.0}}}});
  EXPECT_DOUBLE_EQ(river_up_head_flow(r, 105.0, 1e40), 15.0);  // one curve needs no position
}

TEST_F(River, DeltaHeadFlowByTheUpperLevelElseTheLowerLevel) {
  tarq_river& r = river();
  EXPECT_EQ(river_delta_head_flow(r, 105.0, 104.0), 0.0);
  r.delta_head_ref_down_flow_curve = family({{100.0, {{0.0, 0.0}, {1.0, 4.0}}}});
  // The head is 0.5 m, so the curve gives 4 x 0.5 = 2. Its reference level of 100 differs from the
  // lower level of 104.5, but a lone curve applies at any level.
  EXPECT_DOUBLE_EQ(river_delta_head_flow(r, 105.0, 104.5), 2.0);
  r.delta_head_ref_up_flow_curve = family({{100.0, {{0.0, 0.0}, {1.0, 10.0}}}, {110.0, {{0.0, 0.0}, {1.0, 20.0}}}});
  // Once curves by the upper level exist they are used instead. At 0.5 m head they give 5 and 10,
  // and level 105 lies midway between their references: 7.5.
  EXPECT_DOUBLE_EQ(river_delta_head_flow(r, 105.0, 104.5), 7.5);
  // The head is -1 m. The blend still uses the first level, 105, although the other one is higher:
  // midway between 10 and 20 is 15, with the sign turned.
  EXPECT_DOUBLE_EQ(river_delta_head_flow(r, 105.0, 106.0), -15.0);  // towards the upper reservoir
}

TEST_F(RiverBed, GateLevelAndPositionAndTheirInverseFromAFlow) {
  // Without a gate curve the gate level is the bed's bottom, the position is 0 and the inverse
  // ignores the flow.
  EXPECT_EQ(river_gate_level(bed, 0.5), 100.0);
  EXPECT_EQ(river_gate_position(bed, 101.0), 0.0);
  EXPECT_EQ(river_gate_level_for_flow(bed, 103.0, 10.0), 100.0);
  // The curve gives the height above the bottom for each position, so position 0.5 is 1 m, or
  // level 101. A position past the last point stops at 2 m.
  bed.gate_opening_curve = points({{0.0, 0.0}, {1.0, 2.0}});
  EXPECT_DOUBLE_EQ(river_gate_level(bed, 0.5), 101.0);
  EXPECT_DOUBLE_EQ(river_gate_level(bed, 3.0), 102.0);
  EXPECT_DOUBLE_EQ(river_gate_position(bed, 101.0), 0.5);

  const double through_one_metre = river_flow_from_levels(bed, 103.0, 101.0);
  // Going from a level to its flow and back must return the level, here to within a millimetre.
  EXPECT_NEAR(river_gate_level_for_flow(bed, 103.0, through_one_metre), 101.0, 1e-3);
  // The answer stays within the gate's travel. A flow too large for the bed gives the lowest
  // level, 100, and a flow of zero the highest, 102, even though water at 103 still passes over
  // it.
  EXPECT_EQ(river_gate_level_for_flow(bed, 103.0, 1e6), 100.0);
  EXPECT_EQ(river_gate_level_for_flow(bed, 103.0, 0.0), 102.0);

  // The flow curves now replace the bed in the inverse. At level 105 they give 10 at position 0
  // and 20 at position 1, so 15 is position 0.5, level 101. Flow rises with the position here, so
  // 5 ends at level 100 and 25 at 102, the other way round from the bed.
  bed.up_head_flow_curve = family({{0.0, {{100.0, 10.0}, {110.0, 10.0}}}, {1.0, {{100.0, 20.0}, {110.0, 20.0}}}});
  EXPECT_DOUBLE_EQ(river_gate_level_for_flow(bed, 105.0, 15.0), 101.0);
  EXPECT_DOUBLE_EQ(river_gate_level_for_flow(bed, 105.0, 5.0), 100.0);
  EXPECT_DOUBLE_EQ(river_gate_level_for_flow(bed, 105.0, 25.0), 102.0);
}

// ---- Envelopes ----

TEST_F(River, EnvelopesFromUpHeadCurvesDropPointsOnceAndAreKept) {
  tarq_river& r = river();
  r.upstream_elevation = 100.0;
  // The rises are 1, 4 and 1. For the concave maximum the point at 101 goes, as its flow of 1 lies
  // under the line from 100 to 102, which gives 2.5 there. For the convex minimum the point at 102
  // goes, as 5 lies over the 3.5 of the line from 101 to 103.
  r.up_head_flow_curve = family({{0.0, {{100.0, 0.0}, {101.0, 1.0}, {102.0, 5.0}, {103.0, 6.0}}}});
  EXPECT_EQ(TARQ_rivers_prepare_flow_envelopes(&sys), 0);  // no gate: nothing
  EXPECT_EQ(r.level_dependent_max_flow, nullptr);

  r.gate_opening_curve = points({{0.0, 0.0}, {1.0, 2.0}});
  EXPECT_EQ(TARQ_rivers_prepare_flow_envelopes(&sys), 2);
  EXPECT_EQ(printed(3336),
            (std::vector<std::string>{
                "RIVER R: 1 points have been removed from the flow description to make the max flow curve concave, "
                "this can make the optimized flow deviate from the original input data\n",
                "RIVER R: 1 points have been removed from the flow description to make the min flow curve convex, "
                "this can make the optimized flow deviate from the original input data\n"}));
  ASSERT_NE(r.level_dependent_max_flow, nullptr);
  EXPECT_EQ(r.level_dependent_max_flow->x(), (std::vector<double>{100.0, 102.0, 103.0}));
  EXPECT_EQ(r.level_dependent_min_flow->x(), (std::vector<double>{100.0, 101.0, 103.0}));
  EXPECT_EQ(r.level_dependent_max_flow->y_unit(), unit::M3S);
  const XY* kept = r.level_dependent_max_flow.get();

  // Curves already present are not built again, so a second call drops nothing, prints nothing and
  // leaves pointers to them valid.
  EXPECT_EQ(TARQ_rivers_prepare_flow_envelopes(&sys), 0);
  EXPECT_EQ(printed(3336).size(), 2u);
  EXPECT_EQ(r.level_dependent_max_flow.get(), kept);
}

TEST_F(RiverBed, EnvelopesFromTheBedRunToTheHighestLevelAbove) {
  bed.gate_opening_curve = points({{0.0, 0.0}, {1.0, 2.0}});
  int removed_max = -1;
  int removed_min = -1;
  river_prepare_flow_envelopes(bed, removed_max, removed_min);
  EXPECT_EQ(bed.level_dependent_max_flow, nullptr);  // no reservoir above: no levels to build for

  tarq_reservoir& above = reservoir("A");
  above.hrl = 105.0;
  // Setting the pointer is enough here, since the envelopes need only the reservoir's highest
  // level as the top of their range.
  bed.upstream_reservoir = &above;
  river_prepare_flow_envelopes(bed, removed_max, removed_min);
  ASSERT_NE(bed.level_dependent_max_flow, nullptr);
  const XY& top = *bed.level_dependent_max_flow;
  const XY& bottom = *bed.level_dependent_min_flow;
  EXPECT_EQ(top.x().front(), 100.0);
  EXPECT_DOUBLE_EQ(top.x().back(), 105.0);
  // The maximum is the flow with the gate at its lowest level, 100, and the minimum the flow with
  // it at its highest, 102.
  EXPECT_DOUBLE_EQ(top.y().back(), river_flow_from_levels(bed, 105.0, 100.0));
  EXPECT_DOUBLE_EQ(bottom.y().back(), river_flow_from_levels(bed, 105.0, 102.0));
  // How many points are dropped depends on the shape of the flow, but kept and dropped points must
  // add up to the 11 levels sampled.
  EXPECT_EQ(top.point_count() + removed_max, 11);
  EXPECT_EQ(bottom.point_count() + removed_min, 11);
}

}  // namespace
