// Head optimisation on a plant between two reservoirs: the correction
// column of each unit, its equality row on the reservoir's storage and its
// place in the busbar balance, worked out by hand. The level rises 0.1 m
// per Mm3 (100 m empty, 110 m at "max_vol" 100), the storage result at the
// start of step 1 is 60 Mm3, and the generator's results are 50 m3/s and
// 40 MW, so c = 0.001 x 9.81 x 50 x 0.1 = 0.04905 and c x 60 = 2.943.
#include <gtest/gtest.h>

#include <memory>

#include "api/record_links.h"
#include "core/settings/global_settings.h"
#include "core/values/gravity.h"
#include "core/values/xyn.h"
#include "objects/head/head_optimization.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/tunnel/tunnel.h"
#include "tests/objects/reservoir_program.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::curve;
using tarq_test::series;

class HeadOptimization : public tarq_test::ReservoirProgram {
 protected:
  HeadOptimization() : generator_("G1"), pump_("U1") {
    TARQ_set_gravity(kDefaultGravity);
    for (tarq_reservoir* r : {&reservoir("Upper"), &reservoir("Lower")}) {
      r->max_vol = 100.0;
      r->vol_head = curve({{0, 100}, {100, 110}});
      r->storage = series({60, 60, 60, 60});
    }
    record_ = TARQ_plant_create(&sys, "Station");
    plant_ = static_cast<tarq_plant*>(record_->object);
    TARQ_link_objects(sys.object_tables.reservoirs.slots[0], record_);
    TARQ_link_objects(record_, sys.object_tables.reservoirs.slots[1]);
    plant_->gross_head = series({100, 100, 100});
    plant_->discharge = series({50, 50, 50});
    generator_.plant = plant_;
    generator_.discharge = series({50, 50, 50});
    generator_.production = series({40, 40, 40});
    generator_.turb_eff_curves = std::make_unique<XYN>();
    add_efficiency(100, 90);
    plant_->generators.push_back(&generator_);
    plant_->num_gen = 1;
    sys.current_iteration = 2;
    sys.settings->plant_code = 0;
    sys.settings->pump_head_optimization = 0;
    fresh_program();
    balance_rows();
    busbar_ = lp().add(lp_row::kBusbarPowerBalance, 1, 0, 0);
  }
  ~HeadOptimization() override {
    plant_->generators.clear();
    plant_->pumps.clear();
  }

  void add_efficiency(double head, double percent) {
    generator_.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{0, 100},
                                                         std::vector<double>{percent, percent}, 108, 103, head));
  }
  void add_pump() {
    pump_.plant = plant_;
    pump_.upflow = series({20, 20, 20});
    plant_->pumps.push_back(&pump_);
    plant_->num_pump = 1;
  }
  // The storage column of reservoir r at the end of step 0.
  int storage(int r) { return lp().add(lp_col::kReservoirStorage, 0, 0, r); }
  void build(int t = 1) { TARQ_head_optimization_terms(&sys, t, 0); }
  int gen_column(int r) { return lp().find(lp_col::kHeadOptimizationGenProd, 1, 0, 0, 0, r); }
  int gen_row(int r) { return lp().find(lp_row::kHeadOptimizationGenProdLimit, 1, 0, 0, 0, r); }
  double element(int row, int column) { return lp().find_element(row, column); }

  tarq_generator generator_;
  tarq_pump pump_;
  ObjectRecord* record_ = nullptr;
  tarq_plant* plant_ = nullptr;
  int busbar_ = -1;
};

TEST_F(HeadOptimization, ReservoirAboveTiesTheCorrectionToItsStorage) {
  const int v = storage(0);
  build();
  const int column = gen_column(0);
  const int row = gen_row(0);
  ASSERT_GE(column, 0);
  EXPECT_EQ(lp().get_lb(column), -1e20);
  EXPECT_EQ(lp().get_ub(column), 1e20);
  EXPECT_EQ(lp().get_cost(column), 0.0);
  EXPECT_EQ(element(busbar_, column), 1.0);
  EXPECT_EQ(matrix().get_row_sense(row), 'E');
  EXPECT_EQ(element(row, column), 1.0);
  EXPECT_NEAR(element(row, v), -0.04905, 1e-12);
  EXPECT_NEAR(lp().get_rhs(row), -2.943, 1e-12);
  EXPECT_EQ(gen_column(1), -1);  // no storage column below
}

TEST_F(HeadOptimization, FactorScalesTheTie) {
  const int v = storage(0);
  plant_->power_head_optimization_factor = 0.5;
  build();
  EXPECT_NEAR(element(gen_row(0), v), -0.024525, 1e-12);
  EXPECT_NEAR(lp().get_rhs(gen_row(0)), -1.4715, 1e-12);
}

// Curves at 90 m (88 %) and 110 m (92 %) around a gross head of 100 m: the
// efficiency rises 0.002 per metre, which adds E x P x S = 0.008; at a
// curve's own reference head there is no efficiency term.
TEST_F(HeadOptimization, EfficiencyBetweenTheCurvesAroundTheHead) {
  generator_.turb_eff_curves = std::make_unique<XYN>();
  add_efficiency(90, 88);
  add_efficiency(110, 92);
  const int v = storage(0);
  build();
  EXPECT_NEAR(element(gen_row(0), v), -(0.04905 + 0.008), 1e-12);

  fresh_program();
  balance_rows();
  plant_->gross_head = series({90, 90, 90});
  const int at_reference = storage(0);
  build();
  EXPECT_NEAR(element(gen_row(0), at_reference), -0.04905, 1e-12);
}

// Below the plant a higher level lowers the head: the signs flip. An outlet
// above the reservoir's level (106 m) is not affected by it.
TEST_F(HeadOptimization, ReservoirBelowFlipsTheSigns) {
  const int v = storage(1);
  build();
  EXPECT_NEAR(element(gen_row(1), v), 0.04905, 1e-12);
  EXPECT_NEAR(lp().get_rhs(gen_row(1)), 2.943, 1e-12);
  EXPECT_EQ(element(busbar_, gen_column(1)), 1.0);

  fresh_program();
  balance_rows();
  storage(1);
  plant_->outlet_line = 107.0;
  build();
  EXPECT_EQ(gen_column(1), -1);
}

// The first iteration of a full run, and the first step, get nothing.
TEST_F(HeadOptimization, NothingInTheFirstIterationOrAtTheFirstStep) {
  storage(0);
  sys.current_iteration = 1;
  build();
  EXPECT_EQ(gen_column(0), -1);
  sys.current_iteration = 2;
  build(0);
  EXPECT_TRUE(lp().query(lp_col::kHeadOptimizationGenProd, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny).empty());
  sys.current_iteration = 1;
  sys.settings->plant_code = 2;  // incremental iterations count from 1 again
  build();
  EXPECT_GE(gen_column(0), 0);
}

// A plant that pumped on balance gets terms only with pump head
// optimisation; then its pumps too, at -1 in the busbar balance.
TEST_F(HeadOptimization, NetPumpingPlantNeedsPumpHeadOptimization) {
  add_pump();
  const int v = storage(0);
  plant_->discharge = series({-10, -10, -10});
  build();
  EXPECT_EQ(gen_column(0), -1);
  sys.settings->pump_head_optimization = 1;
  build();
  EXPECT_GE(gen_column(0), 0);
  const int pump = lp().find(lp_col::kHeadOptimizationPumpCons, 1, 0, 0, 0, 0);
  const int row = lp().find(lp_row::kHeadOptimizationPumpConsLimit, 1, 0, 0, 0, 0);
  EXPECT_EQ(element(busbar_, pump), -1.0);
  EXPECT_NEAR(element(row, v), -0.001 * 9.81 * 20 * 0.1, 1e-12);
  EXPECT_NEAR(lp().get_rhs(row), -0.001 * 9.81 * 20 * 0.1 * 60, 1e-12);
}

// Below a junction of Upper and Lower, each reservoir's storage at the end
// of step t carries a correction of its own, worth half in the busbar
// balance for the generator and whole for a pump; the plant's factor does
// not apply.
TEST_F(HeadOptimization, JunctionOfTwoReservoirsGivesEachItsCorrection) {
  add_pump();
  sys.settings->pump_head_optimization = 1;
  plant_->power_head_optimization_factor = 0.5;
  auto* junction = new tarq_junction("J");  // the junction table owns it
  ObjectRecord* above = TARQ_file_object_record(&sys, HKW_JUNCTION, "J", junction);
  junction->record = above;
  for (int r = 0; r < 2; ++r) TARQ_link_objects(sys.object_tables.reservoirs.slots[static_cast<std::size_t>(r)], above);
  record_->inputs[0] = above;
  const int v[2] = {lp().add(lp_col::kReservoirStorage, 1, 0, 0), lp().add(lp_col::kReservoirStorage, 1, 0, 1)};
  build();
  for (int r = 0; r < 2; ++r) {
    const int row = gen_row(r);
    ASSERT_GE(row, 0);
    EXPECT_EQ(element(busbar_, gen_column(r)), 0.5);
    EXPECT_NEAR(element(row, v[r]), -0.04905, 1e-12);
    EXPECT_NEAR(lp().get_rhs(row), -2.943, 1e-12);
    const int pump = lp().find(lp_col::kHeadOptimizationPumpCons, 1, 0, 0, 0, r);
    EXPECT_EQ(element(busbar_, pump), -1.0);
    EXPECT_NEAR(element(lp().find(lp_row::kHeadOptimizationPumpConsLimit, 1, 0, 0, r, 0), v[r]),
                -0.001 * 9.81 * 20 * 0.1, 1e-12);
  }
}

// A plant below a tunnel takes its terms from the tunnel's network; a
// tunnel outside every network is refused.
TEST_F(HeadOptimization, PlantBelowATunnelOutsideEveryNetworkIsRefused) {
  ObjectRecord* tunnel = TARQ_tunnel_create(sys, "T");
  record_->inputs[0] = tunnel;
  EXPECT_EQ(tarq_test::thrown_text([&] { build(); }), "Tunnel T belongs to no tunnel network");
  record_->inputs[0] = sys.object_tables.reservoirs.slots[0];
}

}  // namespace
