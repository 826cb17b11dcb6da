// Junctions: governing paths, flow estimates, the head loss of a plant
// below, the flow split, the program of inactive and active junctions on a
// two-step hourly axis (1 m3/s over a step is 0.0036 Mm3; the reservoirs
// hold 10 Mm3 over 10 m, 1 m per Mm3) and the read-back of a solution.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "objects/generator/generator_links_lp.h"
#include "objects/junction/junction_estimates.h"
#include "objects/junction/junction_head_loss.h"
#include "objects/junction/junction_lp.h"
#include "objects/junction/junction_paths.h"
#include "objects/junction/junction_split.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/scenario.h"
#include "results/waterways/junction_readback.h"
#include "run/run_capabilities.h"
#include "tests/objects/gate_fixture.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kHourlyMm3PerM3s;

constexpr double kPerVolume = 1.0 / kHourlyMm3PerM3s;  // m3/s of 1 Mm3 over an hourly step

class JunctionTest : public tarq_test::GateProgram {
 protected:
  tarq_junction& junction(const std::string& name) {
    ObjectRecord* made = TARQ_junction_create(name);
    auto* object = TARQ_junction_of(made);
    TARQ_free_object(made);  // filed anew below, as the object factory files it
    object->record = TARQ_file_object_record(&sys(), HKW_JUNCTION, name, object);
    object->num_inputs = 2;
    TARQ_junction_make_input_flows(sys(), *object);
    return *object;
  }
  tarq_plant& plant(const std::string& name) {
    auto object = std::make_unique<tarq_plant>(name);
    object->record = TARQ_file_object_record(&sys(), HKW_PLANT, name, object.get());
    return *object.release();
  }
  template <typename Up, typename Down>
  void link(Up& up, Down& down) {
    TARQ_link_objects(up.record, down.record);
  }
  static void set_flows(tarq_junction& j, int input, double flow, double estimate) {
    for (int t = 0; t < 2; ++t) {
      j.input_flows[static_cast<std::size_t>(input)]->set_value(t, 0, flow);
      j.input_flow_estimates[static_cast<std::size_t>(input)]->set_value(t, 0, estimate);
    }
  }

  // The program as the construction pass builds it: per step the junctions'
  // balance rows and splits, the reservoirs, then the junctions' inputs.
  void build_junctions() {
    fresh_program();
    LpBuildCall call;
    call.system = &sys();
    for (int t = 0; t < steps(); ++t) {
      call.step = t;
      junction_build_lp_call(call);
      reservoir_build_lp_call(call);
      junction_pressure_lp_call(call);
    }
  }
  int discharge(int t, int j, int i, int k = 0) { return lp().find(lp_col::kJunctionDischarge, t, 0, j, i, k); }
  int storage(const tarq_reservoir& r, int t) { return lp().find(lp_col::kReservoirStorage, t, 0, r.reservoir_index); }
  int storage_row(const tarq_reservoir& r, int t) { return lp().find(lp_row::kReservoirStorage, t, 0, r.reservoir_index); }
  double coefficient(int row, int column) { return lp().find_element(row, column); }
};

// ---- Governing paths and the head loss of a plant below ----

TEST_F(JunctionTest, TheSmallerLossLeadsAndEqualLossesKeepTheFirstMet) {
  tarq_reservoir& a = reservoir("A");
  tarq_reservoir& b = reservoir("B");
  tarq_junction& j = junction("J");
  link(a, j);
  link(b, j);
  j.loss_factors[0] = 0.002;
  j.loss_factors[1] = 0.001;
  find_junction_reservoirs(sys());
  ASSERT_EQ(j.path.size(), 1u);
  EXPECT_EQ(j.path[0].junction, j.record);
  EXPECT_EQ(j.path[0].input, 1);
  EXPECT_EQ(j.path[0].sign, 1);
  EXPECT_EQ(junction_path_reservoir(j), b.record);
  j.loss_factors[1] = 0.002;
  find_junction_reservoirs(sys());
  ASSERT_EQ(j.path.size(), 1u);
  EXPECT_EQ(j.path[0].input, 0);
  EXPECT_EQ(junction_path_reservoir(j), a.record);
}

// J2 has no reservoir of its own: its path goes down to J1 and up to A.
TEST_F(JunctionTest, APathMayStepDownToTheJunctionBelow) {
  tarq_reservoir& a = reservoir("A");
  tarq_junction& j1 = junction("J1");
  tarq_junction& j2 = junction("J2");
  tarq_plant& pump = plant("Pump");
  link(a, j1);
  link(j2, j1);
  link(pump, j2);
  j1.loss_factors[0] = 0.001;
  j1.loss_factors[1] = 0.0005;
  find_junction_reservoirs(sys());
  ASSERT_EQ(j2.path.size(), 2u);
  EXPECT_EQ(j2.path[0].junction, j1.record);
  EXPECT_EQ(j2.path[0].input, 1);
  EXPECT_EQ(j2.path[0].sign, -1);
  EXPECT_EQ(j2.path[1].junction, j1.record);
  EXPECT_EQ(j2.path[1].input, 0);
  EXPECT_EQ(j2.path[1].sign, 1);
  ASSERT_EQ(j1.path.size(), 1u);
  EXPECT_EQ(j1.path[0].input, 0);
}

// A pump feeding the junction takes no input number: the reservoirs after
// it are inputs 0 and 1, as their discharge columns are numbered.
TEST_F(JunctionTest, InputsAreNumberedWithoutPlants) {
  tarq_plant& pump = plant("Pump");
  tarq_reservoir& a = reservoir("A");
  tarq_reservoir& b = reservoir("B");
  tarq_junction& j = junction("J");
  link(pump, j);
  link(a, j);
  link(b, j);
  j.loss_factors[0] = 0.003;
  j.loss_factors[1] = 0.001;
  EXPECT_EQ(junction_input_number(*j.record, a.record), 0);
  EXPECT_EQ(junction_input_number(*j.record, b.record), 1);
  EXPECT_EQ(junction_input_number(*j.record, pump.record), -1);
  EXPECT_EQ(junction_input_plant(*j.record), pump.record);
  find_junction_reservoirs(sys());
  ASSERT_EQ(j.path.size(), 1u);
  EXPECT_EQ(j.path[0].input, 1);
}

TEST_F(JunctionTest, InputsOfPlantsOnlyGiveAnEmptyPathAndNoLoss) {
  tarq_junction& j = junction("J");
  tarq_plant& pump = plant("Pump");
  tarq_plant& p = plant("P");
  link(pump, j);
  link(j, p);
  j.active = 1;
  find_junction_reservoirs(sys());
  EXPECT_TRUE(j.path.empty());
  EXPECT_EQ(junction_path_reservoir(j), nullptr);
  EXPECT_EQ(junction_head_loss(sys(), p.record, 50.0, 0, 0), 0.0);
}

// Static losses follow the input flows, taken at a tenth of the estimate
// when below it, as shares of the plant's flow: the path's tunnel carries
// its share of the flows (2 of 12 after a solution, 20 of 50 by the
// estimates) times the plant's discharge, so the loss grows with the
// square of it. Dynamic losses follow the plant's flow less the other
// tunnel's. An inactive junction gives no loss.
TEST_F(JunctionTest, HeadLossAlongThePath) {
  tarq_reservoir& a = reservoir("A");
  tarq_reservoir& b = reservoir("B");
  tarq_junction& j = junction("J");
  tarq_plant& p = plant("P");
  link(a, j);
  link(b, j);
  link(j, p);
  j.loss_factors[0] = 0.002;
  j.loss_factors[1] = 0.001;
  find_junction_reservoirs(sys());
  set_flows(j, 0, 10.0, 30.0);
  set_flows(j, 1, 1.0, 20.0);  // under a tenth of its estimate: taken at 2
  EXPECT_EQ(junction_head_loss(sys(), p.record, 50.0, 0, 0), 0.0);
  j.active = 1;
  EXPECT_NEAR(junction_input_flow(sys(), j, 1, 0, 0), 2.0, 1e-12);
  EXPECT_NEAR(junction_input_flow(sys(), j, 0, 0, 0), 10.0, 1e-12);
  EXPECT_NEAR(junction_head_loss(sys(), p.record, 12.0, 0, 0), 0.001 * 2.0 * 2.0, 1e-12);
  EXPECT_NEAR(junction_head_loss(sys(), p.record, 60.0, 0, 0), 0.001 * 10.0 * 10.0, 1e-12);
  sys().test_model = 1;
  EXPECT_NEAR(junction_head_loss(sys(), p.record, 50.0, 0, 0), 0.001 * 20.0 * 20.0, 1e-12);
  EXPECT_NEAR(junction_head_loss(sys(), p.record, 25.0, 0, 0), 0.001 * 10.0 * 10.0, 1e-12);
  sys().test_model = 0;
  sys().settings->dynamic_junction_loss = 1;
  EXPECT_NEAR(junction_head_loss(sys(), p.record, 50.0, 0, 0), 0.001 * 40.0 * 40.0, 1e-12);
  EXPECT_EQ(junction_head_loss(sys(), p.record, 5.0, 0, 0), 0.0);
  // While a unit's curve is built without the losses the plant's power-loss
  // rows hold, the path's loss counts 0 for the plant.
  p.junction_loss_left_out = true;
  EXPECT_EQ(junction_head_loss(sys(), p.record, 50.0, 0, 0), 0.0);
  p.junction_loss_left_out = false;
  EXPECT_NEAR(junction_head_loss(sys(), p.record, 50.0, 0, 0), 0.001 * 40.0 * 40.0, 1e-12);
}

// ---- Flow estimates ----

// 1 m per Mm3 in both reservoirs, inflows 2 and 4 m3/s, a plant of 9.81 MW
// at a head of 10 m (Q = 100 m3/s): the rest of 94 is shared in halves.
class JunctionEstimates : public JunctionTest {
 protected:
  JunctionEstimates() : a(reservoir("A")), b(reservoir("B")), j(junction("J")), p(plant("P")), generator("G1") {
    link(a, j);
    link(b, j);
    j.active = 1;
    a.inflow = series({2, 2});
    b.inflow = series({4, 4});
    generator.p_max = 9.81;
    p.generators.push_back(&generator);
    p.outlet_line = 100.0;
    a.lrl = b.lrl = 110.0;
    a.hrl = b.hrl = 120.0;
    a.storage = series({0, 0, 0});
    b.storage = series({0, 0, 0});
  }
  ~JunctionEstimates() override { p.generators.clear(); }
  double estimate(int input, int t) { return j.input_flow_estimates[static_cast<std::size_t>(input)]->get_value(t, 0); }

  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_junction& j;
  tarq_plant& p;
  tarq_generator generator;
};

TEST_F(JunctionEstimates, ThePlantFlowIsSharedByInflowAndStorage) {
  link(j, p);
  find_junction_reservoirs(sys());
  junction_estimate_plant_flows(sys(), 0);
  EXPECT_NEAR(estimate(0, 0), 2.0 + 47.0, 1e-9);
  EXPECT_NEAR(estimate(1, 1), 4.0 + 47.0, 1e-9);
}

// A junction made before its model's second scenario (a YAML model makes
// its scenarios last) estimates each scenario from that scenario's inflow:
// B brings 4 m3/s in the first and 10 in the second, and the rest of the
// plant's 100 m3/s is shared in halves, 47 and 44.
TEST_F(JunctionEstimates, AJunctionMadeBeforeTheScenariosEstimatesEachOfThem) {
  link(j, p);
  TARQ_get_scenario(&sys(), 2);
  auto inflow = std::make_unique<TimeSeries>(2, 0, 0, "20260301000000000", 4, 0, 0, -1, 2, true);
  for (int t = 0; t < 2; ++t) {
    inflow->set_value(t, 0, 4.0);
    inflow->set_value(t, 1, 10.0);
  }
  b.inflow = std::move(inflow);
  find_junction_reservoirs(sys());
  junction_estimate_plant_flows(sys(), 0);
  junction_estimate_plant_flows(sys(), 1);
  const TimeSeries& estimates = *j.input_flow_estimates[1];
  EXPECT_NEAR(estimates.get_value(0, 0), 4.0 + 47.0, 1e-9);
  EXPECT_NEAR(estimates.get_value(1, 1), 10.0 + 44.0, 1e-9);
  EXPECT_NEAR(j.input_flow_estimates[0]->get_value(0, 1), 2.0 + 44.0, 1e-9);
}

// A Pelton generator rated by its needle combinations has no p_max of its
// own: the plant's full discharge comes from its largest combination (9.81
// MW at 10 m, 100 m3/s), not from zero, which would share a negative rest.
TEST_F(JunctionEstimates, APeltonGeneratorIsRatedByItsLargestNeedleCombination) {
  link(j, p);
  generator.type = kPeltonGeneratorType;
  generator.p_max = 0.0;
  tarq_needle_comb small("N1");
  tarq_needle_comb large("N2");
  small.p_max = 4.0;
  large.p_max = 9.81;
  generator.needle_combs = {&small, &large};
  find_junction_reservoirs(sys());
  junction_estimate_plant_flows(sys(), 0);
  generator.needle_combs.clear();
  EXPECT_NEAR(estimate(0, 0), 2.0 + 47.0, 1e-9);
  EXPECT_NEAR(estimate(1, 1), 4.0 + 47.0, 1e-9);
}

TEST_F(JunctionEstimates, NoPlantBelowOrAJunctionGateFirstGivesNoEstimate) {
  junction_estimate_plant_flows(sys(), 0);
  EXPECT_EQ(estimate(0, 0), 0.0);
  auto gate = std::make_unique<tarq_junction_gate>("JG");
  ObjectRecord* gate_record = TARQ_file_object_record(&sys(), HKW_JUNCTION_GATE, "JG", gate.release());
  p.record->inputs[0] = gate_record;
  p.record->inputs[1] = j.record;
  p.record->n_inputs = 2;
  j.record->outputs[0] = p.record;
  j.record->n_outputs = 1;
  junction_estimate_plant_flows(sys(), 0);
  EXPECT_EQ(estimate(0, 0), 0.0);
}

// ---- The flow split ----

TEST(JunctionSplit, FlowOfEachTunnelFromTheHeadDifference) {
  struct Case {
    double dh, q, k1, k2, q1;
  };
  constexpr Case kCases[] = {
      {0.0, 50.0, 0.0, 0.0, 25.0},        // loss-free tunnels share equally
      {0.0, 50.0, 0.001, 0.001, 25.0},
      {0.001, 50.0, 0.001, 0.001, 25.01},
      {0.0, 50.001, 0.001, 0.001, 25.0005},
      {10.0, 0.0, 0.001, 0.001, 70.710678118654755},   // input 0 feeds input 1: q1 >= 0, q2 <= 0
      {-10.0, 0.0, 0.001, 0.001, -70.710678118654755},
  };
  for (const Case& c : kCases) {
    double q1 = -1.0;
    double q2 = -1.0;
    TARQ_split_junction_flow(&q1, &q2, c.dh, c.q, c.k1, c.k2);
    EXPECT_NEAR(q1, c.q1, 1e-9) << c.dh << " " << c.q;
    EXPECT_NEAR(q1 + q2, c.q, 1e-9);
    EXPECT_NEAR(c.k1 * q1 * std::abs(q1) - c.k2 * q2 * std::abs(q2), c.k1 == 0.0 ? 0.0 : c.dh, 1e-9);
  }
  double only_q2 = -1.0;
  TARQ_split_junction_flow(nullptr, &only_q2, 0.0, 50.0, 0.001, 0.001);
  EXPECT_NEAR(only_q2, 25.0, 1e-9);
}

// ---- Inactive junction: A and B at one level into J, J into plant P ----

class InactiveJunction : public JunctionTest {
 protected:
  InactiveJunction() : a(reservoir("A")), b(reservoir("B")), j(junction("J")), p(plant("P")) {
    link(a, j);
    link(b, j);
    link(j, p);
    a.start_vol = 5;
    b.start_vol = 5;
    j.loss_factors[0] = 0.001;
    j.loss_factors[1] = 0.001;
    p.discharge = series({50, 50});
  }
  int split_row(int t) { return lp().find(lp_row::kJunctionQ1, t, 0, 0, 0); }

  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_junction& j;
  tarq_plant& p;
};

TEST_F(InactiveJunction, TheSplitRowFollowsTheLevelsAroundTheLinearisedSplit) {
  build_junctions();
  ASSERT_NE(j.split, nullptr);
  EXPECT_NEAR(j.split->c0, 0.036, 1e-9);
  EXPECT_NEAR(j.split->c1, 0.5, 1e-6);
  EXPECT_EQ(j.split->c2, 0.0);
  EXPECT_NEAR(j.split->c3, 0.09, 1e-12);
  for (int t = 0; t < 2; ++t) {
    const int row = split_row(t);
    ASSERT_GE(row, 0);
    EXPECT_EQ(lp().matrix().get_row_sense(row), 'E');
    EXPECT_EQ(coefficient(row, discharge(t, 0, 0)), 1.0);
    EXPECT_EQ(coefficient(row, discharge(t, 0, 1)), 0.0);
    EXPECT_NEAR(coefficient(row, storage(a, t)), -0.036, 1e-9);
    EXPECT_NEAR(coefficient(row, storage(b, t)), 0.036, 1e-9);
    // c3 - c0 x 5 + c0 x 5 - c1 x (50 m3/s over the step)
    EXPECT_NEAR(lp().get_rhs(row), 0.09 - 0.5 * 50 * kHourlyMm3PerM3s, 1e-9);
    const int balance = lp().find(lp_row::kJunctionBalance, t, 0, 0);
    for (int i = 0; i < 2; ++i) {
      const int x = discharge(t, 0, i);
      EXPECT_EQ(lp().get_lb(x), -1e20);
      EXPECT_EQ(lp().get_ub(x), 1e20);
      EXPECT_EQ(coefficient(balance, x), 1.0);
      EXPECT_EQ(coefficient(storage_row(i == 0 ? a : b, t), x), 1.0);
    }
  }
  EXPECT_EQ(lp().find(lp_col::kJunctionSlack, 0, 0, 0), -1);
  EXPECT_EQ(lp_check_program(sys()), "");
}

// A unit below the junction draws from the balance and, per m3/s, moves
// c1 of input 0's flow in the split row.
TEST_F(InactiveJunction, AUnitBelowEntersTheBalanceAndTheSplitRow) {
  build_junctions();
  LpBuilder builder = lp();
  const int unit = builder.add(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  PlantWaterLinks links;
  links.upstream = j.record;
  unit_water_links(builder, links, {0, 0, 0, 0}, {&unit, 1}, kHourlyMm3PerM3s);
  EXPECT_NEAR(coefficient(lp().find(lp_row::kJunctionBalance, 0, 0, 0), unit), -kHourlyMm3PerM3s, 1e-15);
  EXPECT_NEAR(coefficient(split_row(0), unit), -kHourlyMm3PerM3s * 0.5, 1e-9);
}

TEST_F(InactiveJunction, SlackOnlyBetweenLowestLevelsAtLeastACentimetreApart) {
  struct Case {
    double lrl_a, lrl_b, sign;
  };
  constexpr Case kCases[] = {{0.0, 0.005, 0.0}, {1.0, 0.0, 1.0}, {0.0, 1.0, -1.0}};
  j.junc_slack = 1;
  sys().settings->slack_coeff = 100000;
  for (const Case& c : kCases) {
    a.lrl = c.lrl_a;
    b.lrl = c.lrl_b;
    build_junctions();
    for (int t = 0; t < 2; ++t) {
      const int slack = lp().find(lp_col::kJunctionSlack, t, 0, 0);
      if (c.sign == 0.0) {
        EXPECT_EQ(slack, -1);
        continue;
      }
      ASSERT_GE(slack, 0);
      EXPECT_NEAR(lp().get_cost(slack), 100000 * (1.0 - 0.5 * t / 2.0), 1e-9);
      EXPECT_EQ(lp().get_ub(slack), 1e20);
      EXPECT_EQ(coefficient(split_row(t), slack), c.sign);
    }
  }
}

// Level of A less the linearised loss of its tunnel, plus the slack, at
// least the minimum pressure.
TEST_F(InactiveJunction, MinimumPressureRowWithItsSlack) {
  j.min_pressure = series({3, 3});
  set_flows(j, 0, 25.0, 0.0);
  build_junctions();
  for (int t = 0; t < 2; ++t) {
    const int row = lp().find(lp_row::kJunctionMinPressure, t, 0, 0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(lp().matrix().get_row_sense(row), 'L');
    EXPECT_NEAR(lp().get_rhs(row), -3.0 + 0.001 * 25 * 25 + 5.0 - 5.0, 1e-9);
    EXPECT_NEAR(coefficient(row, discharge(t, 0, 0)), 2 * 0.001 * 25 * kPerVolume, 1e-9);
    EXPECT_NEAR(coefficient(row, storage(a, t)), -1.0, 1e-9);
    const int slack = lp().find(lp_col::kJunctionMinimumPressureSlack, t, 0, 0);
    EXPECT_EQ(lp().get_cost(slack), 1e8);
    EXPECT_EQ(coefficient(row, slack), -1.0);
  }
  EXPECT_EQ(lp_check_program(sys()), "");
}

// ---- Active junctions: A into J1, B into J2, J2 into J1, J1 into P ----

class ActiveJunctions : public JunctionTest {
 protected:
  ActiveJunctions()
      : a(reservoir("A")), b(reservoir("B")), j1(junction("J1")), j2(junction("J2")), p(plant("P")) {
    link(a, j1);
    link(b, j2);
    link(j2, j1);
    link(j1, p);
    a.start_vol = 5;
    b.start_vol = 5;
    j1.active = 1;  // as the connection code marks two joined junctions
    j2.active = 1;
    j1.loss_factors[0] = 0.001;
    j1.loss_factors[1] = 0.002;
    j2.loss_factors[0] = 0.003;
    find_junction_reservoirs(sys());
    sys().test_model = 1;
    set_flows(j1, 0, 0.0, 30.0);
    set_flows(j1, 1, 0.0, 20.0);
    set_flows(j2, 0, 0.0, 20.0);
  }

  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_junction& j1;
  tarq_junction& j2;
  tarq_plant& p;
};

// The pressure through J2 (B less J2's and J1's input-1 tunnel losses)
// equals the pressure through J1's path (A less its tunnel loss), each loss
// lf x q x |q| on its tangent at the flow it is linearised at (the
// estimates here), 2 x lf x |qe| on its column, less lf x qe x |qe| in the
// proportion of J1's inflow (J1 feeds the plant) to its 50 m3/s at the
// estimates: the row's losses at the estimates, -0.003 x 400 - 0.002 x 400
// + 0.001 x 900 = -1.1 m, over 50 m3/s, come off both of J1's input
// columns, so that with nothing flowing the row holds with no flow.
TEST_F(ActiveJunctions, OnePressureRowPerStepBuiltOnceUntilTheReadBack) {
  build_junctions();
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(lp().find(lp_row::kJunctionQ1, t, 0, 0, 0), -1);  // A leads J1's path
    EXPECT_EQ(lp().find(lp_row::kJunctionQ1, t, 0, 1, 0), -1);  // B leads J2's path
    const int row = lp().find(lp_row::kJunctionQ1, t, 0, 0, 1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(lp().matrix().get_row_sense(row), 'E');
    const double shared = (0.003 * 400 + 0.002 * 400 - 0.001 * 900) / 50.0;
    EXPECT_NEAR(coefficient(row, discharge(t, 1, 0)), -2 * 0.003 * 20 * kPerVolume, 1e-9);
    EXPECT_NEAR(coefficient(row, discharge(t, 0, 1)), (-2 * 0.002 * 20 + shared) * kPerVolume, 1e-9);
    EXPECT_NEAR(coefficient(row, discharge(t, 0, 0)), (2 * 0.001 * 30 + shared) * kPerVolume, 1e-9);
    EXPECT_NEAR(coefficient(row, storage(b, t)), 1.0, 1e-9);
    EXPECT_NEAR(coefficient(row, storage(a, t)), -1.0, 1e-9);
    EXPECT_NEAR(lp().get_rhs(row), 0.0, 1e-9);
    // J2's flow into J1 leaves J2's balance and enters J1's.
    EXPECT_EQ(coefficient(lp().find(lp_row::kJunctionBalance, t, 0, 1), discharge(t, 0, 1)), -1.0);
    EXPECT_EQ(coefficient(lp().find(lp_row::kJunctionBalance, t, 0, 0), discharge(t, 0, 1)), 1.0);
    EXPECT_TRUE(junction_built(sys(), j1, 1, t, 0));
    EXPECT_TRUE(junction_built(sys(), j2, 0, t, 0));
  }
  EXPECT_EQ(lp_check_program(sys()), "");
  const int rows = sys().lp_matrix->rows;
  const int elements = sys().lp_matrix->elements;
  // Reached again at step 0: only the balance terms of J2's flow come again.
  junction_pressure_lp(sys(), j2.record, j1.record, 0, 0);
  EXPECT_EQ(sys().lp_matrix->rows, rows);
  EXPECT_EQ(sys().lp_matrix->elements, elements + 2);
  const std::vector<double> x(static_cast<std::size_t>(sys().lp_matrix->columns), 0.0);
  junction_pressure_results(sys(), j1.record, x.data(), 0, 0);
  EXPECT_FALSE(junction_built(sys(), j1, 1, 0, 0));
  EXPECT_FALSE(junction_built(sys(), j1, 0, 0, 0));
  EXPECT_TRUE(junction_built(sys(), j1, 1, 1, 0));
}

// Before the first program an active junction starts at the start level of
// the first reservoir above it.
TEST_F(ActiveJunctions, PressureStartsAtTheLevelOfTheFirstReservoirAbove) {
  j1.pressure_height = series({0, 0});
  j2.pressure_height = series({0, 0});
  build_junctions();
  EXPECT_NEAR(j1.pressure_height->get_value(1, 0), reservoir_start_level(a), 1e-12);
  EXPECT_NEAR(j2.pressure_height->get_value(0, 0), reservoir_start_level(b), 1e-12);
}

// ---- Read-back ----

TEST_F(InactiveJunction, FlowsAndPressuresFromTheSolution) {
  a.lrl = 1.0;
  j.junc_slack = 1;
  sys().settings->slack_coeff = 100000;
  a.storage = series({5, 5, 5}, 101);
  b.storage = series({7, 7, 7}, 101);
  j.pressure_height = series({0, 0});
  build_junctions();
  std::vector<double> x(static_cast<std::size_t>(sys().lp_matrix->columns), 0.0);
  const std::vector<double> pi(static_cast<std::size_t>(sys().lp_matrix->rows), 0.0);
  for (int t = 0; t < 2; ++t) {
    x[static_cast<std::size_t>(discharge(t, 0, 0))] = 20 * kHourlyMm3PerM3s;
    x[static_cast<std::size_t>(discharge(t, 0, 1))] = 30 * kHourlyMm3PerM3s;
  }
  x[static_cast<std::size_t>(lp().find(lp_col::kJunctionSlack, 1, 0, 0))] = 0.5;
  junction_flow_results(sys(), j.record, x.data(), pi.data(), -1, 0);
  EXPECT_NEAR(j.input_flows[0]->get_value(1, 0), 20.0, 1e-9);
  EXPECT_NEAR(j.input_flows[1]->get_value(0, 0), 30.0, 1e-9);
  junction_pressure_results(sys(), j.record, x.data(), -1, 0);
  const double through_a = reservoir_level_from_volume(a, 5) - 0.001 * 400;
  const double through_b = reservoir_level_from_volume(b, 7) - 0.001 * 900;
  EXPECT_NEAR(j.pressure_height->get_value(0, 0), (through_a + through_b) / 2, 1e-9);
  EXPECT_NEAR(j.pressure_height->get_value(1, 0), through_b, 1e-9);  // slack used: B has the lower lrl
  EXPECT_EQ(junction_check_slack(sys(), j.record, 0, x.data()), 3);
  EXPECT_NE(messages().find("WARNING: 1217\n"
                            "Junction J Time 1/3 01:00: Tunnel flow diverging from flow function without empty "
                            "reservoir.\nSlack 0.500000 Reservoir storage 5.00 MM3\n"),
            std::string::npos)
      << messages();
}

TEST_F(ActiveJunctions, ActivePressureFollowsTheGoverningPath) {
  a.storage = series({6, 6, 6});
  j2.pressure_height = series({0, 0});
  build_junctions();
  std::vector<double> x(static_cast<std::size_t>(sys().lp_matrix->columns), 0.0);
  x[static_cast<std::size_t>(discharge(0, 1, 0))] = 10 * kHourlyMm3PerM3s;
  x[static_cast<std::size_t>(discharge(0, 0, 1))] = 10 * kHourlyMm3PerM3s;
  x[static_cast<std::size_t>(discharge(0, 0, 0))] = 40 * kHourlyMm3PerM3s;
  for (tarq_junction* junction : {&j1, &j2}) junction_flow_results(sys(), junction->record, x.data(), nullptr, 0, 0);
  junction_pressure_results(sys(), j2.record, x.data(), 0, 0);
  ASSERT_EQ(j2.path.size(), 1u);  // B at 0.003 leads; A through J1 is as far
  EXPECT_NEAR(j2.pressure_height->get_value(0, 0), reservoir_level_from_volume(b, 0) - 0.003 * 100, 1e-9);
}

}  // namespace
