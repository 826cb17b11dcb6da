// The heads of a plant's units for given flows: shared losses at the plant
// flow, each penstock's loss at its own net flow, and the losses only
// generators see.
#include "objects/head/unit_heads.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "objects/junction/junction_paths.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "tests/objects/production_model.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Every test works from a gross head of 100 m and a main loss factor of 0.001. Flows are handed
// over in the order in which the units were connected, generators and pumps apart, and pump flows
// count against generator flows.
class UnitHeads : public ProductionModel {
 protected:
  // The reference p is bound through record, so record must stay declared before p: members are
  // initialised in the order of their declaration.
  UnitHeads() : record(TARQ_plant_create(&sys, "P")), p(*static_cast<tarq_plant*>(record->object)) {
    p.main_loss = {0.001};
  }
  tarq_generator& generator_on(const char* name, int penstock) {
    tarq_generator& g = generator(name);
    g.penstock = penstock;
    connect(p, g);
    return g;
  }
  tarq_pump& pump_on(const char* name, int penstock) {
    tarq_pump& u = pump(name);
    u.penstock = penstock;
    connect(p, u);
    return u;
  }
  // A junction above the plant, taking part in the junction rows.
  void below_active_junction() {
    auto junction = std::make_unique<tarq_junction>("J");
    junction->active = 1;
    ObjectRecord* above = TARQ_file_object_record(&sys, HKW_JUNCTION, "J", junction.get());
    junction->record = above;
    // The pointer is given up only once the record holds the junction, so a throw while filing
    // would still free it.
    junction.release();
    // This is the plant's first input link, which later tests rely on when they reach the junction
    // through inputs[0].
    TARQ_link_objects(above, record);
  }
  // A tunnel below the plant.
  void above_tunnel() {
    auto tunnel = std::make_unique<tarq_tunnel>("T");
    ObjectRecord* below = TARQ_file_object_record(&sys, HKW_TUNNEL, "T", tunnel.get());
    tunnel->record = below;
    tunnel.release();
    TARQ_link_objects(record, below);
  }
  void heads(std::vector<double> q, std::vector<double> u) {
    // The results are sized from the flows, so this helper cannot produce a mismatch between flows
    // and room for heads.
    gen_heads.assign(q.size(), 0.0);
    pump_heads.assign(u.size(), 0.0);
    TARQ_plant_unit_heads(&sys, record, 0, 0, q, u, 100.0, gen_heads, pump_heads);
  }
  ObjectRecord* record;
  tarq_plant& p;
  std::vector<double> gen_heads, pump_heads;
};

// The penstock list holds one factor, so number 2 lies past its end and 0 stands for no penstock;
// both must be taken as no loss. The main loss is 1.225 m, which leaves G1 97.775 m and the others
// 98.775 m.
TEST_F(UnitHeads, APenstockWithoutLossFactorLosesNothing) {
  p.penstock_loss = {0.01};
  generator_on("G1", 1);
  generator_on("G2", 2);  // no factor for penstock 2
  generator_on("G3", 0);  // no penstock
  heads({10, 20, 5}, {});
  const double main = 0.001 * 35 * 35;
  EXPECT_DOUBLE_EQ(gen_heads[0], 100.0 - main - 0.01 * 10 * 10);
  EXPECT_DOUBLE_EQ(gen_heads[1], 100.0 - main);
  EXPECT_DOUBLE_EQ(gen_heads[2], 100.0 - main);
}

// The plant flow is 10 + 20 + 5 - 4 = 31 m3/s. Penstock 1 carries 10 + 5 = 15, penstock 2 carries
// 20 - 4 = 16, and each unit on a penstock gets the same loss, whether it generates or pumps.
TEST_F(UnitHeads, UnitsOnOnePenstockShareItsNetFlow) {
  p.penstock_loss = {0.01, 0.02};
  generator_on("G1", 1);
  generator_on("G2", 2);
  generator_on("G3", 1);
  pump_on("U1", 2);
  heads({10, 20, 5}, {4});
  const double main = 0.001 * 31 * 31;
  EXPECT_DOUBLE_EQ(gen_heads[0], 100.0 - main - 0.01 * 15 * 15);
  EXPECT_DOUBLE_EQ(gen_heads[1], 100.0 - main - 0.02 * 16 * 16);
  EXPECT_DOUBLE_EQ(gen_heads[2], gen_heads[0]);
  EXPECT_DOUBLE_EQ(pump_heads[0], gen_heads[1]);
}

TEST_F(UnitHeads, DominatingPumpsWorkAboveTheGrossHead) {
  p.penstock_loss = {0.01};
  generator_on("G1", 1);
  pump_on("U1", 1);
  pump_on("U2", 2);
  heads({5}, {20, 10});
  // Plant flow -25, penstock 1 net flow -15: both losses turn into gains.
  EXPECT_DOUBLE_EQ(pump_heads[0], 100.0 + 0.001 * 625 + 0.01 * 225);
  // U2's penstock has no factor, so it gains only the main part, 0.625 m; U1 gains a further 2.25
  // m and reaches 102.875 m.
  EXPECT_DOUBLE_EQ(pump_heads[1], 100.0 + 0.001 * 625);
  EXPECT_GT(pump_heads[0], 100.0);
  // The generator shares penstock 1 with U1, so the net flow sets its head too, although its own
  // flow is positive.
  EXPECT_DOUBLE_EQ(gen_heads[0], pump_heads[0]);
}

TEST_F(UnitHeads, PumpsSeeNeitherJunctionNorTunnelLosses) {
  pump_on("U1", 0);
  below_active_junction();
  above_tunnel();
  heads({}, {10});
  // Pumping 10 m3/s makes the plant flow -10, so the main loss adds 0.1 m and nothing else changes
  // the head.
  EXPECT_DOUBLE_EQ(pump_heads[0], 100.0 + 0.001 * 100);
}

// With dynamic junction losses the tunnel from the junction's reservoir
// loses lf x q x |q| at the plant's flow.
TEST_F(UnitHeads, AGeneratorBelowAnActiveJunctionLosesItsPathHead) {
  generator_on("G1", 0);
  below_active_junction();
  auto& junction = *static_cast<tarq_junction*>(record->inputs[0]->object);
  TARQ_link_objects(TARQ_reservoir_create(sys, "R"), junction.record);
  junction.loss_factors[0] = 0.002;
  // The search for the junction's reservoirs follows the links, so it has to come after the
  // reservoir is linked above.
  find_junction_reservoirs(sys);
  sys.settings->dynamic_junction_loss = 1;
  heads({10}, {});
  // The main waterway takes 0.1 m and the path through the junction 0.2 m, leaving 99.7 m.
  EXPECT_DOUBLE_EQ(gen_heads[0], 100.0 - 0.1 - 0.002 * 100);
}

TEST_F(UnitHeads, AnInactiveJunctionAddsNoLoss) {
  generator_on("G1", 0);
  below_active_junction();
  static_cast<tarq_junction*>(record->inputs[0]->object)->active = 0;
  heads({10}, {});
  EXPECT_DOUBLE_EQ(gen_heads[0], 100.0 - 0.1);
}

TEST_F(UnitHeads, ShortArraysAreRefused) {
  generator_on("G1", 0);
  generator_on("G2", 0);
  std::vector<double> q{1.0};
  std::vector<double> h(2);
  // Called directly because heads() would shrink the result array along with the flows. Here the
  // room for 2 heads is right and the single flow is what must be refused.
  EXPECT_EQ(thrown_text([&] { TARQ_plant_unit_heads(&sys, record, 0, 0, q, {}, 100.0, h, {}); }),
            "Unit heads of plant P: 2 generators, 1 flows and room for 2 heads");
}

}  // namespace
