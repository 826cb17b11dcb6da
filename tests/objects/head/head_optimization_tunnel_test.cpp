// Head optimisation of a plant below a tunnel network, worked out by hand on
// the tunnel model (reservoir A: 1 m per Mm3, 95 m at its 5 Mm3; a tunnel
// with loss factor 0.01 loses 1 m at 10 m3/s; g = 9.81). The reservoir
// terms tie a correction to A's storage by the change of the inlet pressure
// per Mm3 (1 m); the state terms price the head the gate configurations
// give: with two parallel tunnels, closing one raises the loss at 10 m3/s
// from 0.25 m to 1 m.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/gravity.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/head/head_optimization.h"
#include "tests/objects/tunnel_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/thrown_text.h"

namespace tarq_test {
namespace {

constexpr double kPerHead = 0.9 * 0.001 * kDefaultGravity;  // MW per (m3/s x m) of a state correction

class TunnelHeadOptimization : public TunnelModel {
 protected:
  TunnelHeadOptimization() {
    TARQ_set_gravity(kDefaultGravity);
    sys.settings->plant_code = 0;
    sys.settings->pump_head_optimization = 0;
    sys.current_iteration = 1;
  }

  // A's storage results 5 Mm3 now, 6 Mm3 at the end of the step.
  tarq_reservoir& a() { return *static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[0]->object); }
  tarq_plant& p() { return *static_cast<tarq_plant*>(sys.object_tables.plants.slots[0]->object); }
  // The plant's generator with turbine curves up to 20 m3/s.
  tarq_generator& unit() {
    tarq_generator& g = *p().generators[0];
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{0, 20}, std::vector<double>{90, 90}, 108, 103, 50));
    return g;
  }

  // A program with A's storage column and balance row, the busbar balance
  // row and, where asked, the generator's discharge column and the
  // network's state columns of step t.
  void program(int t, bool discharge_column) {
    fresh_program(sys);
    LpBuilder b(sys);
    const int storage = b.add(lp_col::kReservoirStorage, t, 0, 0);
    const int balance = b.add(lp_row::kReservoirStorage, t, 0, 0);
    b.set_column(storage, 1.0, 10.0, 0.0);
    b.set_sense(balance, 'E');
    b.add_element(balance, storage, 1.0);
    b.set_sense(busbar_ = b.add(lp_row::kBusbarPowerBalance, t, 0, 0), 'E');
    if (discharge_column) b.set_column(b.add(lp_col::kGeneratorSumDischarge, t, 0, 0, 0), 1.0, 20.0, 0.0);
    for (int k = 0; k < network().state_count; ++k) {
      b.set_column(b.add(lp_col::kNetworkStateOnOff, t, 0, 0, k), 1.0, 1.0, 0.0);
    }
  }
  void build(int t) { TARQ_head_optimization_terms(&sys, t, 0); }

  // A -> Gated -> P and A -> Open -> P; P's generator at 10 m3/s.
  void parallel_tunnels() {
    tarq_reservoir& r = reservoir("A");
    r.start_vol = 5.0;
    tarq_plant& plant_p = plant("P");
    generator(plant_p).discharge = constant(10.0);
    tarq_tunnel& gated = tunnel("Gated");
    gated.gate_opening_curve = openings({0.0, 1.0});
    tarq_tunnel& open = tunnel("Open");
    for (tarq_tunnel* t : {&gated, &open}) {
      link(r, *t);
      link(*t, plant_p);
    }
  }

  LpBuilder lp() { return LpBuilder(sys); }
  double element(int row, int column) { return lp().find_element(row, column); }
  int state_row(int t, int k, int side) { return lp().find(lp_row::kHeadOptimizationStateChange, t, 0, 0, 0, 0, k, side); }

  int busbar_ = -1;
};

// L = 1 m per Mm3 of A, N = L x 0.001 x 9.81 x 10 = 0.0981 MW per Mm3,
// tied around A's storage result at the end of the step (6 Mm3), in the
// first iteration and at step 0 already.
TEST_F(TunnelHeadOptimization, ReservoirTermsTieACorrectionToTheStorageOfTheNetworksReservoir) {
  reservoir_tunnel_plant(10.0);
  a().storage = series({5.0, 6.0, 6.0, 6.0});
  unit();
  load();
  program(0, false);
  const int storage = lp().find(lp_col::kReservoirStorage, 0, 0, 0);
  build(0);
  const int column = lp().find(lp_col::kHeadOptimizationGenProd, 0, 0, 0, 0, 0);
  const int row = lp().find(lp_row::kHeadOptimizationGenProdLimit, 0, 0, 0, 0, 0);
  ASSERT_GE(column, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(lp().get_lb(column), -1e20);
  EXPECT_EQ(lp().get_ub(column), 1e20);
  EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
  EXPECT_EQ(element(row, column), 1.0);
  EXPECT_NEAR(element(row, storage), -0.0981, 1e-7);
  EXPECT_NEAR(lp().get_rhs(row), -0.0981 * 6.0, 1e-6);
  EXPECT_EQ(element(busbar_, column), 1.0);
  EXPECT_EQ(lp_check_program(sys), "");

  // The plant's factor scales the tie.
  p().power_head_optimization_factor = 0.5;
  program(0, false);
  build(0);
  EXPECT_NEAR(element(lp().find(lp_row::kHeadOptimizationGenProdLimit, 0, 0, 0, 0, 0), storage), -0.04905, 1e-7);
}

// Without the storage row of the step the reservoir gets no terms; one
// state only: a correction column fixed at 0.
TEST_F(TunnelHeadOptimization, AReservoirWithoutItsBalanceRowGetsNoTerms) {
  reservoir_tunnel_plant(10.0);
  a().storage = constant(5.0);
  unit();
  load();
  fresh_program(sys);
  LpBuilder b(sys);
  b.add(lp_col::kReservoirStorage, 0, 0, 0);
  build(0);
  EXPECT_EQ(lp().find(lp_col::kHeadOptimizationGenProd, 0, 0, 0, 0, 0), -1);
  const int state = lp().find(lp_col::kHeadOptimizationState, 0, 0, 0, 0, 0);
  ASSERT_GE(state, 0);
  EXPECT_EQ(lp().get_lb(state), 0.0);
  EXPECT_EQ(lp().get_ub(state), 0.0);
}

// States: 0 the gate closed (D = -0.75 m), 1 open (in use, D = 0). With
// Qmax 20: the column lies in [20 x 0.9 x 0.00981 x -0.75, 0], M is its
// width; state k's rows hold -0.9 x 0.00981 x D_k on the discharge and
// +-M on the state's on-off column.
TEST_F(TunnelHeadOptimization, StateTermsPinTheCorrectionToTheChosenStatesHeadChange) {
  parallel_tunnels();
  unit();
  load();
  program(0, true);
  build(0);
  const int column = lp().find(lp_col::kHeadOptimizationState, 0, 0, 0, 0, 0);
  ASSERT_GE(column, 0);
  const double big_m = 20.0 * kPerHead * 0.75;
  EXPECT_NEAR(lp().get_lb(column), -big_m, 1e-9);
  EXPECT_EQ(lp().get_ub(column), 0.0);
  EXPECT_EQ(element(busbar_, column), 1.0);
  const int discharge = lp().find(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  for (int k = 0; k < 2; ++k) {
    const int on = lp().find(lp_col::kNetworkStateOnOff, 0, 0, 0, k);
    const double head_change = k == 0 ? -0.75 : 0.0;
    const int upper = state_row(0, k, 1);
    const int lower = state_row(0, k, 0);
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    EXPECT_EQ(sys.lp_matrix->get_row_sense(upper), 'L');
    EXPECT_EQ(sys.lp_matrix->get_row_sense(lower), 'G');
    for (const int row : {upper, lower}) {
      EXPECT_EQ(element(row, column), 1.0);
      EXPECT_NEAR(element(row, discharge), -kPerHead * head_change, 1e-6);
    }
    EXPECT_NEAR(element(upper, on), big_m, 1e-6);
    EXPECT_NEAR(element(lower, on), -big_m, 1e-6);
    EXPECT_NEAR(lp().get_rhs(upper), big_m, 1e-6);
    EXPECT_NEAR(lp().get_rhs(lower), -big_m, 1e-6);
  }
  // Closed at 10 m3/s: the rows of state 0 with it on hold the column at
  // 0.9 x 0.00981 x -0.75 x 10.
  const double pinned = kPerHead * -0.75 * 10.0;
  for (const int row : {state_row(0, 0, 1), state_row(0, 0, 0)}) {
    const double lhs = element(row, column) * pinned + element(row, discharge) * 10.0 +
                       element(row, lp().find(lp_col::kNetworkStateOnOff, 0, 0, 0, 0));
    EXPECT_NEAR(lhs, lp().get_rhs(row), 1e-6);
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// Without its discharge column an ordinary generator's state rows keep the
// correction column alone: no right-hand side, no state term.
TEST_F(TunnelHeadOptimization, AGeneratorWithoutDischargeColumnKeepsOnlyTheCorrection) {
  parallel_tunnels();
  unit();
  load();
  program(0, false);
  build(0);
  const int row = state_row(0, 0, 1);
  ASSERT_GE(row, 0);
  EXPECT_EQ(lp().get_rhs(row), 0.0);
  EXPECT_EQ(element(row, lp().find(lp_col::kNetworkStateOnOff, 0, 0, 0, 0)), 0.0);
}

// At step 1 the gate is scheduled half open, which no state gives: no state
// is allowed, and the state terms are left out rather than making a column
// whose bounds cross (0.9 x 0.00981 x -1e20 x 20 above +1e20 x ...).
TEST_F(TunnelHeadOptimization, NoAllowedStateLeavesTheStateTermsOut) {
  parallel_tunnels();
  static_cast<tarq_tunnel*>(sys.object_tables.tunnels.slots[0]->object)->gate_opening_schedule =
      series({1.0, 0.5, 0.5, 0.5});
  unit();
  load();
  program(1, true);
  EXPECT_EQ(thrown_text([&] { build(1); }), "no exception");
  EXPECT_EQ(lp().find(lp_col::kHeadOptimizationState, 1, 0, 0, 0, 0), -1);
  EXPECT_TRUE(lp().query(lp_row::kHeadOptimizationStateChange, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny)
                  .empty());
}

// Incremental iterations ("plant_code" 2) build no state terms; the
// reservoir terms stay.
TEST_F(TunnelHeadOptimization, IncrementalIterationsBuildNoStateTerms) {
  parallel_tunnels();
  a().storage = constant(5.0);
  unit();
  load();
  sys.settings->plant_code = 2;
  program(1, true);
  build(1);
  EXPECT_EQ(lp().find(lp_col::kHeadOptimizationState, 1, 0, 0, 0, 0), -1);
  EXPECT_GE(lp().find(lp_col::kHeadOptimizationGenProd, 1, 0, 0, 0, 0), 0);
}

TEST_F(TunnelHeadOptimization, APlantBelowATunnelOutsideEveryNetworkIsRefused) {
  reservoir_tunnel_plant(10.0);
  fresh_program(sys);
  EXPECT_EQ(thrown_text([&] { build(0); }), "Tunnel T belongs to no tunnel network");
}

}  // namespace
}  // namespace tarq_test
