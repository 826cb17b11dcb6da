// The run preparation of plants: sorted curves, working commitment copies,
// commitment periods and the bypass lists.
#include <gtest/gtest.h>

#include <string>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "objects/plant/plant_preparation.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "tests/objects/production_model.h"

namespace {

// Runs the preparation calls on small hand-built plants and reads what they leave on the plant and
// its units. Units, rivers and tunnels have to be connected before a call, because the preparation
// finds them through the plant. Most inputs are set directly on the objects, and the tailrace
// tests repeat the call on one plant while its surroundings change, so a later expectation also
// shows how results of the call before are replaced or left alone.
class PlantPreparation : public ProductionModel {};

TEST_F(PlantPreparation, CurvesAreSortedByHead) {
  tarq_plant& p = plant("P");
  tarq_generator& g = generator("G");
  tarq_pump& u = pump("U");
  connect(p, g);
  connect(p, u);
  // The first argument of curve is the head the sort goes by: 90, 70, 80 has to come out as 70,
  // 80, 90, which the loop below checks as 70 + 10 i.
  g.turb_eff_curves = curves({curve(90.0, {1.0}, {80.0}), curve(70.0, {1.0}, {80.0}), curve(80.0, {1.0}, {80.0})});
  u.turb_eff_curves = curves({curve(20.0, {1.0}, {80.0}), curve(10.0, {1.0}, {80.0})});
  TARQ_plant_sort_efficiency_curves(p);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.turb_eff_curves->curve(i).reference_value(), 70.0 + 10.0 * i);
  EXPECT_EQ(u.turb_eff_curves->curve(0).reference_value(), 10.0);
}

TEST_F(PlantPreparation, APeltonCommitmentBecomesMinusOneInTheWorkingCopyOnly) {
  tarq_plant& p = plant("P");
  tarq_generator& g = generator("G");
  tarq_generator& h = generator("H");
  tarq_pump& u = pump("U");
  connect(p, g);
  connect(p, h);
  connect(p, u);
  // The needle comb is what sets G apart from H: G's commitments 1, 0, 1 become -1, 0, -1 in the
  // working copy, while H keeps its 1.
  connect(g, needle_comb("N"));
  g.committed_in = series({1.0, 0.0, 1.0});
  g.committed_flag = series({1.0});
  h.committed_in = series({1.0});
  u.committed_in = series({1.0});
  TARQ_plant_init_commitment_series(p);
  EXPECT_EQ(g.committed_work->get_value(0, 0), -1.0);
  EXPECT_EQ(g.committed_work->get_value(1, 0), 0.0);
  EXPECT_EQ(g.committed_work->get_value(2, 0), -1.0);
  EXPECT_EQ(g.committed_in->get_value(0, 0), 1.0);
  ASSERT_NE(g.committed_flag_work, nullptr);
  EXPECT_EQ(h.committed_work->get_value(0, 0), 1.0);
  EXPECT_EQ(u.committed_work->get_value(0, 0), 1.0);
  // An existing working copy stays.
  u.committed_work->set_value(0, 0, 0.5);
  // A copy rebuilt from committed_in would hold 1 again, so the 0.5 written by hand shows that the
  // second call left it alone.
  TARQ_plant_init_commitment_series(p);
  EXPECT_EQ(u.committed_work->get_value(0, 0), 0.5);
}

TEST_F(PlantPreparation, TailraceBypassLists) {
  tarq_plant& p = plant("P");
  p.tailrace_loss = curves({curve(0.0, {0.0, 1.0}, {0.0, 0.1})});
  // The switch alone with a junction above: nothing.
  auto junction = std::make_unique<tarq_junction>("J");
  ObjectRecord* j = TARQ_file_object_record(&sys, HKW_JUNCTION, "J", junction.get());
  junction->record = j;
  // The record goes on pointing to the junction, so the unique_ptr must give it up; otherwise the
  // junction would be destroyed at the end of the test body, before the model.
  junction.release();
  ASSERT_EQ(TARQ_link_objects(j, p.record), 1);
  TARQ_plant_prepare_bypass_tailrace_loss(p, true);
  EXPECT_TRUE(p.tailrace_bypass_gates.empty());
  EXPECT_TRUE(p.tailrace_bypass_rivers.empty());
  EXPECT_EQ(p.river_tailrace, 0);
  // The flag given and a river below: that river.
  tarq_river river("R");
  connect(p, river);
  // The series holds 0 and the river is listed all the same: what counts here is that the flag is
  // given, not its value.
  p.tailrace_loss_from_bypass_flag = series({0.0});
  TARQ_plant_prepare_bypass_tailrace_loss(p, true);
  EXPECT_EQ(p.tailrace_bypass_rivers, std::vector<tarq_river*>{&river});
  EXPECT_EQ(p.river_tailrace, 1);
  // Without "tailrace_loss" nothing is touched.
  p.tailrace_loss.reset();
  // Set back from the 1 of the previous call, so that a 0 afterwards proves the call returned
  // without setting it.
  p.river_tailrace = 0;
  TARQ_plant_prepare_bypass_tailrace_loss(p, true);
  EXPECT_EQ(p.river_tailrace, 0);
}

// The flag given and no outlet: the rivers of the reservoir above that flow
// neither into a river nor into a reservoir.
TEST_F(PlantPreparation, TailraceBypassRiversOfAPlantWithoutOutletEndNowhere) {
  tarq_plant& p = plant("P");
  p.tailrace_loss = curves({curve(0.0, {0.0, 1.0}, {0.0, 0.1})});
  p.tailrace_loss_from_bypass_flag = series({1.0});
  ObjectRecord* above = TARQ_reservoir_create(sys, "Above");
  ASSERT_EQ(TARQ_link_objects(above, p.record), 1);
  auto& lake = *static_cast<tarq_reservoir*>(above->object);
  tarq_river open("Open");
  tarq_river into_river("IntoRiver");
  tarq_river into_lake("IntoLake");
  // IntoRiver ends in Open and IntoLake returns to the lake, so of the three outgoing rivers Open
  // alone has no downstream object and is kept.
  into_river.downstream_river = &open;
  into_lake.downstream_reservoir = &lake;
  lake.outgoing_rivers = {&into_river, &open, &into_lake};
  TARQ_plant_prepare_bypass_tailrace_loss(p, false);
  EXPECT_EQ(p.tailrace_bypass_rivers, std::vector<tarq_river*>{&open});
}

// The flag given and a tunnel below: the tunnel's river alone; without a
// river, the bypass inflows of the reservoir the tunnel ends in; an open
// tunnel gives nothing.
TEST_F(PlantPreparation, TailraceBypassBelowATunnel) {
  tarq_plant& p = plant("P");
  p.tailrace_loss = curves({curve(0.0, {0.0, 1.0}, {0.0, 0.1})});
  p.tailrace_loss_from_bypass_flag = series({1.0});
  ObjectRecord* tunnel = TARQ_tunnel_create(sys, "T");
  ASSERT_EQ(TARQ_link_objects(p.record, tunnel), 1);
  TARQ_plant_prepare_bypass_tailrace_loss(p, false);
  EXPECT_TRUE(p.tailrace_bypass_rivers.empty());
  EXPECT_EQ(p.river_tailrace, 0);

  ObjectRecord* below = TARQ_reservoir_create(sys, "Below");
  ASSERT_EQ(TARQ_link_objects(tunnel, below), 1);
  tarq_river inflow("Inflow");
  static_cast<tarq_reservoir*>(below->object)->incoming_rivers = {&inflow};
  TARQ_plant_prepare_bypass_tailrace_loss(p, false);
  EXPECT_EQ(p.tailrace_bypass_rivers, std::vector<tarq_river*>{&inflow});
  // The list is filled from the reservoir's inflows, yet river_tailrace stays 0; it turns 1 below,
  // once the tunnel has a river of its own.
  EXPECT_EQ(p.river_tailrace, 0);

  tarq_river river("R");
  // Below stays linked with its inflow, so this also checks precedence: the tunnel's river
  // replaces Inflow in the list instead of joining it.
  static_cast<tarq_tunnel*>(tunnel->object)->river = &river;
  TARQ_plant_prepare_bypass_tailrace_loss(p, false);
  EXPECT_EQ(p.tailrace_bypass_rivers, std::vector<tarq_river*>{&river});
  EXPECT_EQ(p.river_tailrace, 1);
}

TEST_F(PlantPreparation, CommitmentPeriodsGiveThePlantItsOwnAxis) {
  sys.settings->start_time = "20260301000000000";
  sys.settings->end_time = "20260301080000000";
  tarq_plant& p = plant("P");
  // Four periods of 2 hours fill the 8-hour horizon exactly, which gives the plant's own axis its
  // 4 steps; the series itself is left with one point.
  p.mip_length = series({2.0, 2.0, 2.0, 2.0});
  TARQ_plant_adapt_series_to_time(p, &sys);
  EXPECT_EQ(p.mip_length->point_count(), 1);
  ASSERT_NE(p.own_time_resolution, nullptr);
  EXPECT_EQ(p.own_time_resolution->step_count, 4);
}

}  // namespace
