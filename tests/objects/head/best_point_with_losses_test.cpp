// A unit's most efficient point when the plant's other units run, with the
// losses their flows cause.
#include "objects/head/best_point_with_losses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "objects/generator/unit_production.h"
#include "objects/junction/junction_paths.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/production_model.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// The curves are given at this head and the best point is asked for at the same head, so before
// losses no other head comes into play.
constexpr double kLossTestHead = 100.0;

class BestPointWithLosses : public ProductionModel {
 protected:
  BestPointWithLosses() : p(plant("P")) {}
  // A generator of 10 to 50 m3/s, most efficient at 30.
  tarq_generator& turbine(const char* name, int penstock) {
    tarq_generator& g = generator(name);
    g.turb_eff_curves = curves({curve(kLossTestHead, {10.0, 30.0, 50.0}, {80.0, 95.0, 85.0})});
    // Far above what 50 m3/s at 100 m can give, about 49 MW before efficiency, so this limit does
    // not decide the best point.
    g.p_max = 1000.0;
    g.penstock = penstock;
    connect(p, g);
    return g;
  }
  struct Best {
    double discharge = 0.0, production = 0.0, ratio = 0.0;
  };
  // The flows stand in the order in which the units were connected: {0, 40, 0} lets G2 run at 40
  // m3/s beside G1.
  Best best(tarq_generator& g, std::vector<double> discharges) {
    Best b;
    b.ratio = TARQ_generator_best_point_with_losses(&sys, g, 0, 0, &b.discharge, &b.production, kLossTestHead, discharges);
    return b;
  }
  tarq_plant& p;
};

TEST_F(BestPointWithLosses, LossesOfSharedWaterwaysMoveTheBestPointDown) {
  tarq_generator& g = turbine("G1", 1);
  turbine("G2", 1);
  turbine("G3", 2);
  // No loss factors are set yet, so this is the reference that the later points are compared with.
  const Best alone = best(g, {0, 0, 0});
  EXPECT_NEAR(alone.discharge, 30.0, 0.41);  // the grid point next to the best efficiency
  EXPECT_DOUBLE_EQ(alone.production, TARQ_generator_production_from_discharge(&g, &sys, kLossTestHead, alone.discharge));
  EXPECT_DOUBLE_EQ(alone.ratio, alone.production / alone.discharge);

  // One factor for each of the two penstocks; G1 and G2 share the first, G3 uses the second.
  p.penstock_loss = {0.002, 0.002};
  const Best beside_other_penstock = best(g, {0, 0, 40});
  EXPECT_EQ(beside_other_penstock.discharge, alone.discharge);  // no shared loss yet
  const Best beside_same_penstock = best(g, {0, 40, 0});
  // More flow from G1 also raises the loss on the 40 m3/s already in the penstock. With a loss
  // growing as the square of the flow, 20 + 40 loses 0.002 x 60 x 60 = 7.2 m and 30 + 40 loses 9.8
  // m, so the best ratio lies at a smaller flow.
  EXPECT_LT(beside_same_penstock.discharge, alone.discharge);
  EXPECT_LT(beside_same_penstock.ratio, alone.ratio);

  // Cleared so that the main waterway's loss acts alone in the checks below.
  p.penstock_loss.clear();
  p.main_loss = {0.002};
  EXPECT_EQ(best(g, {0, 40, 0}).discharge, best(g, {0, 0, 40}).discharge);  // the main waterway is shared by all
  EXPECT_LT(best(g, {0, 0, 40}).discharge, alone.discharge);
}

// With dynamic junction losses the tunnel from the junction's reservoir
// loses lf x q x |q| at the unit's flow, as a main tunnel of that factor.
TEST_F(BestPointWithLosses, AGeneratorBelowAnActiveJunctionLosesItsTunnelHead) {
  tarq_generator& g = turbine("G1", 0);
  const Best alone = best(g, {0});
  p.main_loss = {0.001};
  const Best below_main_tunnel = best(g, {0});
  // Taken away again, or the tunnel's loss would be counted on top of the junction's in the
  // comparison.
  p.main_loss.clear();
  auto junction = std::make_unique<tarq_junction>("J");
  junction->active = 1;
  junction->loss_factors[0] = 0.001;
  ObjectRecord* above = TARQ_file_object_record(&sys, HKW_JUNCTION, "J", junction.get());
  junction->record = above;
  // The object tables own the junction once it is filed; letting go here keeps it from being
  // deleted twice.
  junction.release();
  TARQ_link_objects(TARQ_reservoir_create(sys, "R"), above);
  TARQ_link_objects(above, p.record);
  // Has to come after both links, because the junction's reservoirs are found along them.
  find_junction_reservoirs(sys);
  sys.settings->dynamic_junction_loss = 1;
  const Best below_junction = best(g, {0});
  EXPECT_EQ(below_junction.discharge, below_main_tunnel.discharge);
  EXPECT_DOUBLE_EQ(below_junction.ratio, below_main_tunnel.ratio);
  EXPECT_LT(below_junction.ratio, alone.ratio);
}

TEST_F(BestPointWithLosses, APumpFromUpflowZeroReportsZero) {
  tarq_pump& u = pump("U");
  u.turb_eff_curves = curves({curve(kLossTestHead, {0.0, 2.0, 4.0}, {60.0, 90.0, 80.0})});
  u.p_max = 1000.0;
  connect(p, u);
  // Both start at -1, so the zeros checked below must have been written by the call.
  double upflow = -1.0, power = -1.0;
  TARQ_pump_best_point_with_losses(&sys, u, 0, 0, &upflow, &power, kLossTestHead, std::vector<double>{0.0});
  EXPECT_EQ(upflow, 0.0);
  EXPECT_EQ(power, 0.0);
}

TEST_F(BestPointWithLosses, APumpWithASinglePointTriesItAlone) {
  tarq_pump& u = pump("U");
  // One point spans no interval of upflow to search, so the point itself has to be the answer.
  u.turb_eff_curves = curves({curve(kLossTestHead, {2.0}, {85.0})});
  u.p_max = 1000.0;
  connect(p, u);
  double upflow = 0.0, power = 0.0;
  const double ratio =
      TARQ_pump_best_point_with_losses(&sys, u, 0, 0, &upflow, &power, kLossTestHead, std::vector<double>{0.0});
  EXPECT_EQ(upflow, 2.0);
  EXPECT_GT(power, 0.0);
  // For a pump, too, the returned ratio is power over upflow.
  EXPECT_DOUBLE_EQ(ratio, power / upflow);
}

}  // namespace
