// A plant's maximal and minimal production with its present, available and
// spinning units, and the plant's own limits reached by secant searches.
#include "objects/plant/plant_production_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "objects/commitment/unit_combination_table.h"
#include "records/junction/junction_gate.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/production_model.h"

namespace {

// Computes production limits for one plant at a gross head of 100 m and reads them back from the
// series that the calls write on the plant and on its generators. Each test adds generators
// through unit, sets availability, production or plant limits, and then calls the maximum or
// minimum function for step 0. Inputs are often changed between two calls on the same plant, so
// the later call has to overwrite the earlier result.
constexpr double kLimitsHead = 100.0;

class ProductionLimits : public ProductionModel {
 protected:
  ProductionLimits() : p(plant("P")) { p.gross_head = series({kLimitsHead}); }
  // A generator of up to `p_max` MW on a flat 90 % curve from 10 to 100 m3/s.
  tarq_generator& unit(const std::string& name, double p_max) {
    tarq_generator& g = generator(name);
    g.turb_eff_curves = curves({curve(kLimitsHead, {10.0, 100.0}, {90.0, 90.0})});
    // At 100 m3/s the curve would give 0.001 x 9.81 x 0.9 x 100 x 100 = 88.29 MW, so p_max is what
    // binds for the 30 to 60 MW units used here.
    g.p_max = p_max;
    connect(p, g);
    return g;
  }
  // Dereferences the series, so the call that creates a result must come before it is read.
  static double at(const std::unique_ptr<TimeSeries>& series) { return series->get_value(0, 0); }
  tarq_plant& p;
};

// All units give 40 + 60 + 30 = 130 MW, the available ones without B 70 MW, and the spinning set
// is A alone with 40 MW. C has no production and therefore counts as available but not as
// spinning.
TEST_F(ProductionLimits, EachSetGivesItsMaximum) {
  tarq_generator& a = unit("A", 40.0);
  tarq_generator& b = unit("B", 60.0);
  tarq_generator& c = unit("C", 30.0);
  b.committed_in = series({0.0});  // not available
  a.production = series({10.0});   // spinning
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  EXPECT_NEAR(at(p.max_prod_all), 130.0, 1e-6);
  EXPECT_NEAR(at(p.max_prod_available), 70.0, 1e-6);
  EXPECT_NEAR(at(p.max_prod_spinning), 40.0, 1e-6);
  EXPECT_NEAR(at(b.max_prod_all), 60.0, 1e-6);
  EXPECT_EQ(at(b.max_prod_available), 0.0);
  EXPECT_NEAR(at(c.max_prod_available), 30.0, 1e-6);
  EXPECT_EQ(at(c.max_prod_spinning), 0.0);
  EXPECT_NEAR(at(a.max_prod_spinning), 40.0, 1e-6);
}

TEST_F(ProductionLimits, APlantInMaintenanceGetsZeroEverywhere) {
  tarq_generator& a = unit("A", 40.0);
  a.production = series({10.0});
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  TARQ_plant_min_production_values(&sys, p, 0, 0);
  // Positive results first, so that the zeros below are known to be written by the maintenance
  // case and not left from a fresh series.
  ASSERT_GT(at(p.max_prod_all), 0.0);
  ASSERT_GT(at(p.min_prod_spinning), 0.0);
  p.maintenance_flag = series({1.0});
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  TARQ_plant_min_production_values(&sys, p, 0, 0);
  for (const auto* series : {&p.max_prod_all, &p.max_prod_available, &p.max_prod_spinning, &p.min_prod_spinning,
                             &a.max_prod_all, &a.max_prod_available, &a.max_prod_spinning, &a.min_prod_spinning}) {
    EXPECT_EQ(at(*series), 0.0);
  }
}

TEST_F(ProductionLimits, ThePlantsProductionLimitIsReachedBySecantSteps) {
  tarq_generator& a = unit("A", 40.0);
  tarq_generator& b = unit("B", 60.0);
  p.max_p_constr = series({70.0});
  p.max_p_constr_flag = series({1.0});
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  // The units could give 40 + 60 = 100 MW. The search stops close to 70, hence the wide tolerance,
  // but the units' values must still add up to the plant's total.
  EXPECT_NEAR(at(p.max_prod_all), 70.0, 0.01);
  EXPECT_NEAR(at(a.max_prod_all) + at(b.max_prod_all), at(p.max_prod_all), 1e-9);
  p.max_p_constr_flag = series({0.0});  // the flag is off: no limit
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  EXPECT_NEAR(at(p.max_prod_all), 100.0, 1e-6);
}

TEST_F(ProductionLimits, TheMinimumIsRaisedToThePlantsLimits) {
  tarq_generator& a = unit("A", 40.0);
  a.production = series({10.0});
  TARQ_plant_min_production_values(&sys, p, 0, 0);
  const double at_least = at(p.min_prod_spinning);  // 10 m3/s at 90 %
  // 10 m3/s is the lowest point of the curve and gives 8.829 MW, below the 20 MW limit set next.
  EXPECT_NEAR(at_least, 0.001 * 9.81 * 0.9 * 10.0 * kLimitsHead, 1e-6);
  p.min_p_constr = series({20.0});
  TARQ_plant_min_production_values(&sys, p, 0, 0);
  EXPECT_NEAR(at(p.min_prod_spinning), 20.0, 0.01);
  EXPECT_EQ(at(a.min_prod_spinning), at(p.min_prod_spinning));
  // Removed so that the discharge limit acts alone. On the flat curve 30 m3/s gives three times
  // the output of 10 m3/s, 26.487 MW.
  p.min_p_constr.reset();
  p.min_q_constr = series({30.0});
  TARQ_plant_min_production_values(&sys, p, 0, 0);
  EXPECT_NEAR(at(p.min_prod_spinning), 3.0 * at_least, 1e-6);
}

// The plant takes its water through the tunnel the gate opens for the step,
// and keeps its links; through a closed gate it produces nothing.
TEST_F(ProductionLimits, APlantBelowAJunctionGateIsRoutedThroughTheOpenTunnel) {
  unit("A", 40.0);
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  // Taken before the gate is linked in, as the value the open gate has to reproduce exactly.
  const double without_gate = at(p.max_prod_all);
  ASSERT_GT(without_gate, 0.0);
  ObjectRecord* reservoir = TARQ_reservoir_create(sys, "R");
  ObjectRecord* gate = TARQ_junction_gate_create(sys, "JG");
  TARQ_link_objects(reservoir, gate);
  TARQ_link_objects(gate, p.record);
  auto& junction_gate = *static_cast<tarq_junction_gate*>(gate->object);
  junction_gate.schedule = series({1.0});
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  EXPECT_EQ(at(p.max_prod_all), without_gate);
  // The routing through the tunnel lasts for the call only: afterwards the gate is again the
  // neighbour of both plant and reservoir, and no tunnel loss stays behind in main_loss.
  EXPECT_EQ(p.record->inputs[0], gate);
  EXPECT_EQ(reservoir->outputs[0], gate);
  EXPECT_TRUE(p.main_loss.empty());
  junction_gate.schedule = series({0.0});
  TARQ_plant_max_production_values(&sys, p, 0, 0);
  EXPECT_EQ(at(p.max_prod_all), 0.0);
  // The links must also be intact when the closed gate leaves the plant without water.
  EXPECT_EQ(p.record->inputs[0], gate);
}

}  // namespace
