// Tunnel networks in the program: the columns and rows of one network at a
// step, the state columns and the rows that tie each tunnel's flow to the
// linear model of the state that is on, gate movement, flow limits, time
// delays and the minimum start pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/tunnel/tunnel_network_lp.h"
#include "tests/objects/tunnel/tunnel_program.h"
#include "tests/support/fresh_program.h"

namespace tarq_test {
namespace {

// Reservoir A feeds plant P through tunnel T; P's generator is scheduled at
// 10 m3/s; one hourly step.
TEST_F(TunnelProgram, TinyModel) {
  sys.time_resolution = hourly_axis(1);
  turbine(reservoir_tunnel_plant(0.0)).discharge_schedule = constant(10.0);
  load();
  program();
  build(0);
  EXPECT_EQ(lp_check_program(sys), "");

  const int flow = col(lp_col::kTunnelFlow, 0, 0, 0);
  EXPECT_EQ(matrix().get_lb(flow), -kLpInfinity);
  EXPECT_EQ(matrix().get_ub(flow), kLpInfinity);
  EXPECT_NEAR(coef(row(lp_row::kReservoirStorage, 0, 0, 0), flow), kHourOfOneFlow, 1e-12);

  const int state = col(lp_col::kNetworkStateOnOff, 0, 0, 0, 0);
  EXPECT_EQ(matrix().get_var_type(state), 'C');
  const int exclusive = row(lp_row::kTunnelStateExclusive, 0, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(exclusive), 'E');
  EXPECT_EQ(matrix().get_rhs(exclusive), 1.0);
  EXPECT_EQ(coef(exclusive, state), 1.0);

  const int dqdq = col(lp_col::kTunnelPlantDqdq, 0, 0, 0, 0);
  const int dqdv = col(lp_col::kTunnelRsvDqdv, 0, 0, 0, 0);
  const int sum = row(lp_row::kTunnelSumFlow, 0, 0, 0);
  EXPECT_NEAR(matrix().get_rhs(sum), 10.0, 1e-9);
  EXPECT_EQ(coef(sum, flow), 1.0);
  EXPECT_EQ(coef(sum, dqdq), -1.0);
  EXPECT_EQ(coef(sum, dqdv), -1.0);
  ASSERT_TRUE(has(sum, state));
  EXPECT_NEAR(coef(sum, state), 0.0, 1e-12);
  EXPECT_EQ(width(sum), 4);

  // The plant rows: d = 1 on the generator's column about the network's
  // 10 m3/s (the plant's own discharge series is not even set), relaxed by
  // twice the largest turbine discharge.
  const double m_p = 2.0 * kLargestTurbineFlow;
  const int discharge = col(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  const int plant_g = row(lp_row::kTunnelPlantStateFlow, 0, 0, 0, 0, 0, kLpDown);
  const int plant_l = row(lp_row::kTunnelPlantStateFlow, 0, 0, 0, 0, 0, kLpUp);
  EXPECT_EQ(matrix().get_row_sense(plant_g), 'G');
  EXPECT_EQ(matrix().get_row_sense(plant_l), 'L');
  EXPECT_NEAR(coef(plant_g, discharge), -1.0, 1e-6);
  EXPECT_NEAR(coef(plant_l, discharge), -1.0, 1e-6);
  EXPECT_EQ(coef(plant_g, dqdq), 1.0);
  EXPECT_EQ(coef(plant_g, state), -m_p);
  EXPECT_EQ(coef(plant_l, state), m_p);
  EXPECT_NEAR(matrix().get_rhs(plant_g), -m_p - 10.0, 1e-5);
  EXPECT_NEAR(matrix().get_rhs(plant_l), m_p - 10.0, 1e-5);

  // The reservoir rows: the plant alone sets the flow, so d = 0 and M_r = 0.
  const int storage = col(lp_col::kReservoirStorage, 0, 0, 0);
  for (const int direction : {kLpUp, kLpDown}) {
    const int r = row(lp_row::kTunnelRsvStateFlow, 0, 0, 0, 0, 0, direction);
    EXPECT_EQ(matrix().get_row_sense(r), direction == kLpUp ? 'G' : 'L');
    EXPECT_NEAR(coef(r, storage), 0.0, 1e-9);
    EXPECT_EQ(coef(r, state), 0.0);
    EXPECT_NEAR(matrix().get_rhs(r), 0.0, 1e-9);
  }
  // An ungated tunnel's opening stands at 1 and never moves.
  const int opening = col(lp_col::kTunnelOpening, 0, 0, 0);
  EXPECT_EQ(matrix().get_lb(opening), 1.0);
  EXPECT_EQ(matrix().get_ub(opening), 1.0);
  const int adjustment = row(lp_row::kTunnelGateAdjustment, 0, 0, 0);
  EXPECT_EQ(coef(adjustment, col(lp_col::kTunnelAdjustment, 0, 0, 0)), 1.0);
  EXPECT_EQ(coef(adjustment, opening), 0.0);
  EXPECT_EQ(matrix().get_rhs(adjustment), 0.0);
  EXPECT_LT(lp().find(lp_row::kTunnelGateOpening, 0, 0, 0), 0);
}

// Two tunnels from A to P, one of them gated (closed or open): two allowed
// states.
class TunnelStates : public TunnelProgram {
 protected:
  void SetUp() override {
    turbine(gated_beside_open(0.02));
    load();
    program();
  }
};

TEST_F(TunnelStates, SeveralAllowedStatesAreBinaryInTheFullDescriptionAndOneIsOn) {
  sys.settings->plant_code = 0;
  build(0);
  EXPECT_EQ(lp_check_program(sys), "");
  const int closed = col(lp_col::kNetworkStateOnOff, 0, 0, 0, 0);
  const int opened = col(lp_col::kNetworkStateOnOff, 0, 0, 0, 1);
  EXPECT_EQ(matrix().get_var_type(closed), 'B');
  EXPECT_EQ(matrix().get_var_type(opened), 'B');
  const int exclusive = row(lp_row::kTunnelStateExclusive, 0, 0, 0);
  EXPECT_EQ(coef(exclusive, closed), 1.0);
  EXPECT_EQ(coef(exclusive, opened), 1.0);
  // The gate's opening is that of the state that is on.
  const int gate_row = row(lp_row::kTunnelGateOpening, 0, 0, 0);
  EXPECT_EQ(coef(gate_row, col(lp_col::kTunnelOpening, 0, 0, 0)), 1.0);
  EXPECT_EQ(coef(gate_row, closed), 0.0);
  EXPECT_EQ(coef(gate_row, opened), -1.0);
  // Closed, all 10 m3/s pass the open tunnel: the gated tunnel's flow drops
  // by what it carries in the selected (open) state.
  const int sum = row(lp_row::kTunnelSumFlow, 0, 0, 0);
  EXPECT_NEAR(coef(sum, closed), matrix().get_rhs(sum), 1e-6);
  EXPECT_NEAR(coef(sum, opened), 0.0, 1e-12);
  // Closed, the open tunnel still joins P to A: no state stops the plant.
  for (int node = 0; node < 8; ++node) EXPECT_LT(lp().find(lp_row::kTunnelNodeBalance, 0, 0, 0, node), 0) << node;
}

// P's only tunnel has a gate: closed, it cuts P off from A, and the
// plant's node balance stops P's units in that state (M the plant's
// relaxation on the closed state's column, M to the right).
TEST_F(TunnelProgram, AStateThatCutsThePlantOffStopsIt) {
  turbine(reservoir_tunnel_plant(10.0));
  tunnel_number(0).gate_opening_curve = openings({0.0, 1.0});
  load();
  program();
  sys.settings->plant_code = 0;
  build(0);
  EXPECT_EQ(lp_check_program(sys), "");
  const int balance = row(lp_row::kTunnelNodeBalance, 0, 0, 0, network().plant_node[0]);
  const double m = matrix().get_rhs(balance);
  EXPECT_GT(m, 0.0);
  EXPECT_EQ(coef(balance, col(lp_col::kNetworkStateOnOff, 0, 0, 0, 0)), m);
  EXPECT_EQ(coef(balance, col(lp_col::kNetworkStateOnOff, 0, 0, 0, 1)), 0.0);
  EXPECT_EQ(coef(balance, col(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0)), 1.0);
}

// At the point the program would pick with either state on, every state
// row holds: those of the state that is on make the corrections exact, the
// others do not bind, wherever the plant's discharge and the reservoir's
// volume lie.
TEST_F(TunnelStates, TheRowsOfStatesThatAreOffNeverBind) {
  build(0);
  const int columns = matrix().columns;
  const int discharge = col(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  const int storage = col(lp_col::kReservoirStorage, 0, 0, 0);
  for (const int on : {0, 1}) {
    for (const double q : {0.0, 10.0, kLargestTurbineFlow}) {
      for (const double v : {0.0, 10.0}) {
        std::vector<double> x(static_cast<std::size_t>(columns), 0.0);
        x[static_cast<std::size_t>(discharge)] = q;
        x[static_cast<std::size_t>(storage)] = v;
        x[static_cast<std::size_t>(col(lp_col::kNetworkStateOnOff, 0, 0, 0, on))] = 1.0;
        for (int j = 0; j < 2; ++j) {
          // The corrections of the state that is on, about the network's
          // plant flow and A's storage at the end of the step (none given).
          const double d_plant = -coef(row(lp_row::kTunnelPlantStateFlow, 0, 0, j, 0, on, kLpDown), discharge);
          x[static_cast<std::size_t>(col(lp_col::kTunnelPlantDqdq, 0, 0, j, 0))] = d_plant * (q - 10.0);
          const double d_rsv = -coef(row(lp_row::kTunnelRsvStateFlow, 0, 0, j, 0, on, kLpUp), storage);
          x[static_cast<std::size_t>(col(lp_col::kTunnelRsvDqdv, 0, 0, j, 0))] = d_rsv * v;
        }
        for (const auto kind : {lp_row::kTunnelPlantStateFlow, lp_row::kTunnelRsvStateFlow}) {
          for (const auto found : lp().query(kind, 0, 0, kLpAny, 0, kLpAny, kLpAny)) {
            EXPECT_TRUE(holds(found.number, x)) << "state on " << on << ", q " << q << ", V " << v;
          }
        }
      }
    }
  }
}

TEST_F(TunnelStates, WhereNoGateMayMoveEachStateStaysAsItWas) {
  tarq_tunnel& gated = tunnel_number(0);
  gated.adjustment_allowed = series({1.0, 0.0, 1.0, 1.0});
  build_all();
  EXPECT_LT(lp().find(lp_row::kTunnelStateContinuous, 0, 0, 0, 0), 0);
  for (const int n : {0, 1}) {
    const int r = row(lp_row::kTunnelStateContinuous, 1, 0, 0, n);
    EXPECT_EQ(coef(r, col(lp_col::kNetworkStateOnOff, 1, 0, 0, n)), 1.0);
    EXPECT_EQ(coef(r, col(lp_col::kNetworkStateOnOff, 0, 0, 0, n)), -1.0);
  }
  EXPECT_LT(lp().find(lp_row::kTunnelStateContinuous, 2, 0, 0, 0), 0);
}

// A later program in the incremental description keeps the state the
// latest results give (the gate open); a schedule that now closes the gate
// leaves no state to choose, which stops the build by name rather than
// leaving an exclusive-state row without columns.
TEST_F(TunnelStates, AScheduleRefusingTheKeptStateStopsTheIncrementalProgram) {
  build(0);
  tarq_tunnel& gated = tunnel_number(0);
  gated.gate_opening = constant(1.0);
  gated.gate_opening_schedule = constant(0.0);
  sys.test_model = 0;
  sys.settings->plant_code = 2;
  program();
  TARQ_tunnel_network_set_time_step(sys, network(), 0, 0);
  ASSERT_EQ(network().selected_state, 1);
  try {
    TARQ_tunnel_network_lp(sys, network(), 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const TarqCoreException& e) {
    EXPECT_STREQ(e.what(), "No allowed tunnel states forund for tunnel network 0 for time step 0 in scenario 0");
  }
  EXPECT_LT(lp().find(lp_row::kTunnelStateExclusive, 0, 0, 0), 0);

  // Without the schedule the kept state is the program's only state.
  gated.gate_opening_schedule.reset();
  TARQ_tunnel_network_lp(sys, network(), 0, 0);
  const int exclusive = row(lp_row::kTunnelStateExclusive, 0, 0, 0);
  EXPECT_EQ(width(exclusive), 1);
  EXPECT_EQ(coef(exclusive, col(lp_col::kNetworkStateOnOff, 0, 0, 0, 1)), 1.0);
}

// Tunnel "Open" beside the gated one is a continuous gate (openings 0 to
// 1, at 1 in the input): each tunnel's flow gets a correction for its
// opening, tied per state. The relaxation is the spread of the quotient
// over the states times the farthest the opening can move from 1, so that
// the rows of the state that is off hold wherever the opening goes.
TEST_F(TunnelProgram, GateRowsOfStatesThatAreOffNeverBind) {
  turbine(gated_beside_open(0.02));
  tarq_tunnel& open = tunnel_number(1);
  open.gate_opening_curve = openings({0.0, 1.0});
  open.continuous_gate = 1;
  load();
  program();
  build(0);
  EXPECT_EQ(lp_check_program(sys), "");
  const int opening = col(lp_col::kTunnelOpening, 0, 0, 1);
  const int states[] = {col(lp_col::kNetworkStateOnOff, 0, 0, 0, 0), col(lp_col::kNetworkStateOnOff, 0, 0, 0, 1)};
  const auto gate_row = [&](int j, int n, int direction) {
    return row(lp_row::kTunnelGateStateFlow, 0, 0, j, 1, n, direction);
  };
  double quotient[2][2];  // [tunnel][state]
  for (int j = 0; j < 2; ++j) {
    for (int n = 0; n < 2; ++n) quotient[j][n] = -coef(gate_row(j, n, kLpUp), opening);
    const double m_g = std::abs(quotient[j][1] - quotient[j][0]) * 1.0;  // the opening reaches 0, 1 below o0
    for (int n = 0; n < 2; ++n) {
      EXPECT_NEAR(coef(gate_row(j, n, kLpUp), states[n]), m_g, 1e-12) << j << n;
      EXPECT_NEAR(coef(gate_row(j, n, kLpDown), states[n]), -m_g, 1e-12) << j << n;
    }
  }
  // With the gated tunnel closed "Open" carries the plant's flow whatever
  // its opening; with it open the opening shares the flow out.
  EXPECT_NEAR(quotient[1][0], 0.0, 1e-6);
  EXPECT_GT(std::abs(quotient[1][1]), 1e-3);

  for (const int on : {0, 1}) {
    for (const double o : {0.0, 0.5, 1.0}) {
      std::vector<double> x(static_cast<std::size_t>(matrix().columns), 0.0);
      x[static_cast<std::size_t>(states[on])] = 1.0;
      x[static_cast<std::size_t>(opening)] = o;
      for (int j = 0; j < 2; ++j) {
        x[static_cast<std::size_t>(col(lp_col::kTunnelGateDqdg, 0, 0, j, 1))] = quotient[j][on] * (o - 1.0);
      }
      for (const auto found : lp().query(lp_row::kTunnelGateStateFlow, 0, 0, kLpAny, 1, kLpAny, kLpAny)) {
        EXPECT_TRUE(holds(found.number, x)) << "state on " << on << ", opening " << o;
      }
    }
  }
}

// Tunnel T runs from reservoir A to reservoir B with a delay of two steps.
TEST_F(TunnelProgram, ADelayedTunnelFillsTheReservoirBelowWhenItsWaterArrives) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 6.0;
  tarq_reservoir& b = reservoir("B", 80.0, 90.0);
  b.start_vol = 5.0;
  tarq_tunnel& t = tunnel("T", 50.0, 40.0, 0.01);
  t.time_delay = 2;
  link(a, t);
  link(t, b);
  load();
  program();
  build_all();
  EXPECT_EQ(lp_check_program(sys), "");
  for (int step = 0; step < 3; ++step) {
    const int flow = col(lp_col::kTunnelFlow, step, 0, 0);
    EXPECT_NEAR(coef(row(lp_row::kReservoirStorage, step, 0, 0), flow), kHourOfOneFlow, 1e-12);
    for (int arrival = 0; arrival < 3; ++arrival) {
      const int b_row = row(lp_row::kReservoirStorage, arrival, 0, 1);
      EXPECT_EQ(has(b_row, flow), arrival == step + 2) << step << " " << arrival;
    }
  }
  EXPECT_NEAR(coef(row(lp_row::kReservoirStorage, 2, 0, 1), col(lp_col::kTunnelFlow, 0, 0, 0)), -kHourOfOneFlow, 1e-12);
}

TEST_F(TunnelProgram, ATunnelEndingInAReservoirOutsideTheNetworkFillsItInTheStep) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 6.0;
  reservoir("Low", 10.0, 20.0);  // its top lies below the tunnel's end
  tarq_tunnel& t = tunnel("T", 50.0, 40.0, 0.01);
  t.time_delay = 2;
  link(a, t);
  link(t, *static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[1]->object));
  load();
  ASSERT_EQ(network().n_reservoirs, 1);
  program();
  build(0);
  EXPECT_NEAR(coef(row(lp_row::kReservoirStorage, 0, 0, 1), col(lp_col::kTunnelFlow, 0, 0, 0)), -kHourOfOneFlow,
              1e-12);
}

// A gated tunnel with positions 0, 1, 2 opening 0, 0.5 and 1.
class TunnelGate : public TunnelProgram {
 protected:
  tarq_tunnel& gated_model() {
    reservoir_tunnel_plant(10.0);
    tarq_tunnel& t = tunnel_number(0);
    t.gate_opening_curve = openings({0.0, 0.5, 1.0});
    return t;
  }
};

TEST_F(TunnelGate, WithoutAnInitialOpeningStepZeroHasNoAdjustment) {
  tarq_tunnel& t = gated_model();
  t.gate_adjustment_cost = constant(7.0);
  load();
  program();
  build_all();
  EXPECT_EQ(lp_check_program(sys), "");
  const int first = row(lp_row::kTunnelGateAdjustment, 0, 0, 0);
  EXPECT_EQ(coef(first, col(lp_col::kTunnelAdjustment, 0, 0, 0)), 1.0);
  EXPECT_EQ(coef(first, col(lp_col::kTunnelOpening, 0, 0, 0)), 0.0);
  EXPECT_EQ(matrix().get_rhs(first), 0.0);
  const int later = row(lp_row::kTunnelGateAdjustment, 1, 0, 0);
  EXPECT_EQ(coef(later, col(lp_col::kTunnelAdjustment, 1, 0, 0)), 1.0);
  EXPECT_EQ(coef(later, col(lp_col::kTunnelOpening, 0, 0, 0)), 1.0);
  EXPECT_EQ(coef(later, col(lp_col::kTunnelOpening, 1, 0, 0)), -1.0);
  const int adjustment = col(lp_col::kTunnelAdjustment, 1, 0, 0);
  EXPECT_EQ(matrix().get_lb(adjustment), -1.0);
  EXPECT_EQ(matrix().get_ub(adjustment), 1.0);
  const int split = row(lp_row::kTunnelGateAdjustmentSplit, 1, 0, 0);
  EXPECT_EQ(coef(split, adjustment), 1.0);
  EXPECT_EQ(coef(split, col(lp_col::kTunnelAdjustmentUp, 1, 0, 0)), -1.0);
  EXPECT_EQ(coef(split, col(lp_col::kTunnelAdjustmentDown, 1, 0, 0)), 1.0);
}

TEST_F(TunnelGate, AGivenInitialOpeningIsTheStartOfStepZerosAdjustmentWhichPaysItsCost) {
  tarq_tunnel& t = gated_model();
  t.initial_opening = 1.0;  // position 1: opening 0.5
  t.gate_adjustment_cost = constant(7.0);
  load();
  program();
  build(0);
  const int first = row(lp_row::kTunnelGateAdjustment, 0, 0, 0);
  EXPECT_EQ(coef(first, col(lp_col::kTunnelAdjustment, 0, 0, 0)), 1.0);
  EXPECT_EQ(coef(first, col(lp_col::kTunnelOpening, 0, 0, 0)), -1.0);
  EXPECT_EQ(matrix().get_rhs(first), -0.5);
  for (const int paid : {col(lp_col::kTunnelAdjustmentUp, 0, 0, 0), col(lp_col::kTunnelAdjustmentDown, 0, 0, 0)}) {
    EXPECT_EQ(matrix().get_cost(paid), 7.0);
    EXPECT_EQ(matrix().get_lb(paid), 0.0);
    EXPECT_EQ(matrix().get_ub(paid), 1.0);
  }
  const int opening = col(lp_col::kTunnelOpening, 0, 0, 0);
  EXPECT_EQ(matrix().get_lb(opening), 0.0);
  EXPECT_EQ(matrix().get_ub(opening), 1.0);
}

TEST_F(TunnelGate, LaterProgramsMeasureTheOpeningsDeviationFromTheLatestSolution) {
  tarq_tunnel& t = gated_model();
  t.gate_iteration_deviation_cost = constant(3.0);
  t.gate_opening = constant(1.0);  // position 1: opening 0.5
  load();
  program();
  build(0);
  EXPECT_LT(lp().find(lp_row::kTunnelGateIterationDeviation, 0, 0, 0), 0);  // not in the first program

  sys.test_model = 0;
  program();
  TARQ_tunnel_network_set_time_step(sys, network(), 0, 0);
  TARQ_tunnel_network_lp(sys, network(), 0, 0);
  const int deviation = row(lp_row::kTunnelGateIterationDeviation, 0, 0, 0);
  EXPECT_EQ(matrix().get_rhs(deviation), 0.5);
  EXPECT_EQ(coef(deviation, col(lp_col::kTunnelOpening, 0, 0, 0)), 1.0);
  const int up = col(lp_col::kTunnelGateIterationDeviation, 0, 0, 0, kLpUp);
  const int down = col(lp_col::kTunnelGateIterationDeviation, 0, 0, 0, kLpDown);
  EXPECT_EQ(coef(deviation, up), -1.0);
  EXPECT_EQ(coef(deviation, down), 1.0);
  EXPECT_EQ(matrix().get_cost(up), 3.0);
  EXPECT_EQ(matrix().get_cost(down), 3.0);
}

TEST_F(TunnelGate, AScheduledContinuousGateIsFixedAtItsScheduledOpening) {
  tarq_tunnel& t = gated_model();
  t.continuous_gate = 1;
  t.gate_opening_schedule = series({kValueNotGiven, 1.0, kValueNotGiven, kValueNotGiven});
  load();
  program();
  build_all();
  EXPECT_EQ(lp_check_program(sys), "");
  const int free = col(lp_col::kTunnelOpening, 0, 0, 0);
  EXPECT_EQ(matrix().get_lb(free), 0.0);
  EXPECT_EQ(matrix().get_ub(free), 1.0);
  const int fixed = col(lp_col::kTunnelOpening, 1, 0, 0);
  EXPECT_EQ(matrix().get_lb(fixed), 0.5);
  EXPECT_EQ(matrix().get_ub(fixed), 0.5);
  // A continuous gate spans no states: its opening enters the tunnel's flow
  // as a correction.
  EXPECT_LT(lp().find(lp_row::kTunnelGateOpening, 0, 0, 0), 0);
  const int dqdg = col(lp_col::kTunnelGateDqdg, 0, 0, 0, 0);
  EXPECT_EQ(coef(row(lp_row::kTunnelSumFlow, 0, 0, 0), dqdg), -1.0);
  EXPECT_EQ(matrix().get_row_sense(row(lp_row::kTunnelGateStateFlow, 0, 0, 0, 0, 0, kLpUp)), 'L');
  EXPECT_EQ(matrix().get_row_sense(row(lp_row::kTunnelGateStateFlow, 0, 0, 0, 0, 0, kLpDown)), 'G');
}

struct LimitCase {
  const char* name;
  bool minimum;
  bool with_cost;
};

class TunnelFlowLimits : public TunnelProgram, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TunnelFlowLimits, BoundTheFlowHardOrWithAPenalty) {
  const LimitCase& c = GetParam();
  reservoir_tunnel_plant(10.0);
  tarq_tunnel& t = tunnel_number(0);
  (c.minimum ? t.min_flow : t.max_flow) = series({kValueNotGiven, 4.0, 4.0, 4.0});
  if (c.with_cost) (c.minimum ? t.min_flow_penalty_cost : t.max_flow_penalty_cost) = constant(100.0);
  load();
  program();
  build_all();
  EXPECT_EQ(lp_check_program(sys), "");
  const auto kind = c.minimum ? lp_row::kTunnelMinFlow : lp_row::kTunnelMaxFlow;
  EXPECT_LT(lp().find(kind, 0, 0, 0), 0);  // not given at step 0
  const int r = row(kind, 1, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(r), c.minimum ? 'G' : 'L');
  EXPECT_EQ(matrix().get_rhs(r), 4.0);
  EXPECT_EQ(coef(r, col(lp_col::kTunnelFlow, 1, 0, 0)), 1.0);
  const int direction = c.minimum ? kLpDown : kLpUp;
  const int penalty = lp().find(lp_col::kTunnelFlowPenalty, 1, 0, 0, direction);
  ASSERT_EQ(penalty >= 0, c.with_cost);
  EXPECT_EQ(width(r), c.with_cost ? 2 : 1);
  if (!c.with_cost) return;
  EXPECT_EQ(coef(r, penalty), c.minimum ? 1.0 : -1.0);
  EXPECT_EQ(matrix().get_cost(penalty), 100.0);  // per m3/s and hour, over one hour
  EXPECT_EQ(matrix().get_ub(penalty), kLpInfinity);
}

INSTANTIATE_TEST_SUITE_P(Limits, TunnelFlowLimits,
                         ::testing::Values(LimitCase{"MinimumHard", true, false}, LimitCase{"MinimumPaid", true, true},
                                           LimitCase{"MaximumHard", false, false},
                                           LimitCase{"MaximumPaid", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start pressure of T linearised about the network's solution. The
// start sits at A's node (1 Mm3 per metre): its pressure follows A's level,
// which the plant's draw lowers over the step.
TEST_F(TunnelProgram, TheMinimumStartPressureIsLinearisedAboutTheNetworksSolution) {
  turbine(reservoir_tunnel_plant(10.0));
  static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[0]->object)->storage = constant(5.0);
  tarq_tunnel& t = tunnel_number(0);
  t.min_start_pressure = constant(90.0);
  load();
  program();
  build(0);
  EXPECT_EQ(lp_check_program(sys), "");
  const int r = row(lp_row::kTunnelMinStartPressure, 0, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(r), 'G');
  const int discharge = col(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  const int storage = col(lp_col::kReservoirStorage, 0, 0, 0);
  const double d_plant = coef(r, discharge);
  const double d_volume = coef(r, storage);
  EXPECT_NEAR(d_plant, -kHourOfOneFlow, 1e-6);  // A drains faster
  EXPECT_NEAR(d_volume, 1.0, 1e-6);              // 1 m per Mm3
  const double p0 = t.start_pressure->get_value(0, 0);
  EXPECT_NEAR(matrix().get_rhs(r), 90.0 - p0 + d_plant * 10.0 + d_volume * 5.0, 1e-9);
}

// A plant with a pump on the network: its discharge segments enter the
// rows as m3/s taken off the plant's flow.
TEST_F(TunnelProgram, APumpsDischargeSegmentsCountAgainstThePlantsFlow) {
  reservoir_tunnel_plant(10.0);
  tarq_plant& p = *static_cast<tarq_plant*>(sys.object_tables.plants.slots[0]->object);
  pump(p);
  load();
  program();
  LpBuilder builder = lp();
  std::vector<int> segments;
  for (int i = 0; i < 2; ++i) {
    segments.push_back(builder.add(lp_col::kPumpDischargeSegment, 0, 0, 0, 0, i));
    builder.set_bounds(segments.back(), 0.0, 0.01);
  }
  build(0);
  const int g_row = row(lp_row::kTunnelPlantStateFlow, 0, 0, 0, 0, 0, kLpDown);
  const double d = -coef(g_row, col(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0));
  EXPECT_NEAR(d, 1.0, 1e-6);
  for (const int segment : segments) EXPECT_NEAR(coef(g_row, segment), d / kHourOfOneFlow, 1e-3);
}

}  // namespace
}  // namespace tarq_test
