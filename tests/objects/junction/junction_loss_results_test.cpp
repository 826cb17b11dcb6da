// Shared-outlet and tunnel losses of plants, and the per-tunnel loss series
// of junctions and junction gates.
#include "objects/junction/junction_loss_results.h"

#include <gtest/gtest.h>

#include <memory>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/values/unit_codes.h"
#include "objects/head/plant_head_losses.h"
#include "objects/tunnel/tunnel_losses.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/junction/plant_outlet.h"
#include "records/plant/plant.h"
#include "records/tunnel/tunnel.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// Checks head losses against sums worked out by hand, each of the form factor times flow squared.
// The plant tests call the loss functions first without an outlet or tunnel, where the loss is
// zero, and then with one attached. The junction and gate test makes the loss series first, then
// has them filled one step and scenario at a time from the tunnel flows, and reads back both the
// written and the untouched values.
class PlantAndJunctionLosses : public ReservoirModel {
 protected:
  template <typename T>
  T& filed(HKW_HYDCO kind, const char* name) {
    auto* object = new T(name);  // the kind's table owns it
    // The link back to the record is set by hand, as TARQ_link_objects is given `record` from the
    // object in the tests below.
    object->record = TARQ_file_object_record(&sys, kind, name, object);
    return *object;
  }
};

TEST_F(PlantAndJunctionLosses, SharedOutletSumsItsSectionsFlows) {
  tarq_plant& own = filed<tarq_plant>(HKW_PLANT, "Own");
  tarq_plant& other = filed<tarq_plant>(HKW_PLANT, "Other");
  other.discharge = series({30.0, 40.0});
  EXPECT_EQ(TARQ_plant_shared_loss(own, 0, 0, 10.0), 0.0);
  PlantOutletRecord outlet;
  outlet.sections.push_back({0.001, {&own, &other}});
  outlet.sections.push_back({0.002, {&own}});
  own.shared_outlet = &outlet;
  // At step 1 the first section carries the 10 passed in for Own plus Other's 40: 0.001 x 50 x 50
  // = 2.5. The second carries Own alone: 0.002 x 10 x 10 = 0.2. Flows are summed before squaring;
  // squared one by one they would give 1.7 in the first section.
  EXPECT_DOUBLE_EQ(TARQ_plant_shared_loss(own, 1, 0, 10.0), 0.001 * 50.0 * 50.0 + 0.002 * 100.0);
}

TEST_F(PlantAndJunctionLosses, TunnelLossesWithoutTunnelsAreZeroAndWithThemNeedTheNetworks) {
  tarq_plant& plant = filed<tarq_plant>(HKW_PLANT, "Plant");
  EXPECT_EQ(TARQ_plant_inlet_tunnel_loss(sys, plant, 20.0), 0.0);
  EXPECT_EQ(TARQ_plant_outlet_tunnel_loss(sys, plant, 20.0), 0.0);
  // Without a tunnel this call has to return without throwing; with one it throws, as checked at
  // the end.
  TARQ_plant_tunnel_loss_factors(sys, plant, 0, 0, 20.0);
  tarq_tunnel& tunnel = filed<tarq_tunnel>(HKW_TUNNEL, "Tunnel");
  // The tunnel is linked below the plant, so the inlet loss stays zero and only the outlet side
  // asks for a network.
  TARQ_link_objects(plant.record, tunnel.record);
  EXPECT_EQ(TARQ_plant_inlet_tunnel_loss(sys, plant, 20.0), 0.0);
  const std::string text =
      "Plant Plant: the tunnel Tunnel next to it belongs to no tunnel network; the networks are made when an "
      "optimisation or a simulation starts";
  EXPECT_EQ(thrown_text([&] { TARQ_plant_outlet_tunnel_loss(sys, plant, 20.0); }), text);
  EXPECT_EQ(thrown_text([&] { TARQ_plant_tunnel_loss_factors(sys, plant, 0, 0, 20.0); }), text);
}

TEST_F(PlantAndJunctionLosses, JunctionLossSeriesHoldFactorTimesSignedSquare) {
  set_axis({60, 30, 60}, 3);
  sys.n_scenarios = 2;
  tarq_junction& junction = filed<tarq_junction>(HKW_JUNCTION, "J");
  junction.num_inputs = 2;
  junction.loss_factors = {0.01, 0.02};
  junction.input_flows[0] = scenario_series({{10.0, 20.0, 30.0}, {1.0, 2.0, 3.0}}, unit::M3S);
  junction.input_flows[1] = series({-5.0, -5.0, -5.0});
  junction_tunnel_loss_results(sys, junction, 1, 0);  // no series: nothing written
  junction.tunnel_loss_series = tunnel_loss_series_set(sys, 2, *sys.time_resolution);
  ASSERT_EQ(junction.tunnel_loss_series.size(), 2u);
  EXPECT_EQ(junction.tunnel_loss_series[0]->scenario_count(), 2);
  // Step 2 starts after steps of 60 and 30, at 90: the series follow the uneven axis.
  EXPECT_EQ(junction.tunnel_loss_series[0]->offset(2), 90);
  junction_tunnel_loss_results(sys, junction, 1, 1);
  junction_tunnel_loss_results(sys, junction, 2, 0);
  junction_tunnel_loss_results(sys, junction, 3, 0);  // beyond the series: left alone
  // Flow 2 at step 1 of scenario 1 gives 0.01 x 4 = 0.04, and flow 30 at step 2 of scenario 0
  // gives 0.01 x 900 = 9. The reverse flow of -5 keeps its sign: 0.02 x -25 = -0.5.
  EXPECT_DOUBLE_EQ(junction.tunnel_loss_series[0]->get_value(1, 1), 0.04);
  EXPECT_DOUBLE_EQ(junction.tunnel_loss_series[0]->get_value(2, 0), 9.0);
  EXPECT_DOUBLE_EQ(junction.tunnel_loss_series[1]->get_value(1, 1), -0.5);
  // Step 1 was filled for scenario 1 only. Scenario 0 has a flow of 20 there, which would give 4,
  // but keeps its initial zero.
  EXPECT_EQ(junction.tunnel_loss_series[0]->get_value(1, 0), 0.0);

  tarq_junction_gate& gate = filed<tarq_junction_gate>(HKW_JUNCTION_GATE, "JG");
  gate.loss_factors = {0.5, 0.25, 9.0};
  gate.branch_flows[0] = series({2.0, 2.0, 2.0});
  // The third branch has a flow and a factor but no loss series, as the set holds two; the call
  // must stop at the series there are.
  gate.branch_flows[2] = series({2.0, 2.0, 2.0});
  gate.tunnel_loss_series = tunnel_loss_series_set(sys, 2, *sys.time_resolution);
  junction_gate_tunnel_loss_results(sys, gate, 0, 0);
  EXPECT_DOUBLE_EQ(gate.tunnel_loss_series[0]->get_value(0, 0), 2.0);
  EXPECT_DOUBLE_EQ(gate.tunnel_loss_series[1]->get_value(0, 0), 0.0);  // no flow
}

}  // namespace
