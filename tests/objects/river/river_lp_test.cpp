// Rivers in the program of a scenario: the balance rows of the upstream and
// downstream flow, the links to the reservoirs, rivers, plants and tunnels
// around a river, and the transit of its water by a constant delay or by
// delay curves into the later steps and the delayed water.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "objects/plant/plant_records.h"
#include "objects/river/river_lp.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "tests/objects/river/river_program.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

class RiverLp : public RiverProgram {};

// A -> R -> B over three hourly steps with a delay of 1.5 h and no flow
// description: the reservoir above releases a freely chosen flow, half of
// each step's flow arrives one step later and half two steps later, and what
// would arrive after the third step is the delayed water.
TEST_F(RiverLp, TinyModelWithAConstantDelay) {
  tarq_river& r = between_reservoirs();
  r.time_delay_const = 1.5;
  r.inflow = series({2.0, 3.0, 4.0});
  build();
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(matrix().get_rhs(upstream_row(t)), 2.0 + t);
    expect_terms(upstream_row(t), {{u(t), 1.0}, {controlled(t), -1.0}});
    EXPECT_EQ(matrix().get_lb(controlled(t)), 0.0);
    EXPECT_EQ(matrix().get_ub(controlled(t)), 1e20);
    EXPECT_EQ(matrix().get_lb(u(t)), -1e20);
    EXPECT_NEAR(matrix().find_element(storage_row(r.upstream_reservoir, t), controlled(t)), 0.0036, 1e-15);
    EXPECT_NEAR(matrix().find_element(storage_row(r.downstream_reservoir, t), d(t)), -0.0036, 1e-15);
    EXPECT_EQ(matrix().get_row_sense(downstream_row(t)), 'E');
    EXPECT_EQ(matrix().get_rhs(downstream_row(t)), 0.0);
  }
  expect_terms(downstream_row(0), {{d(0), 1.0}});
  expect_terms(downstream_row(1), {{d(1), 1.0}, {u(0), -0.5}});
  expect_terms(downstream_row(2), {{d(2), 1.0}, {u(0), -0.5}, {u(1), -0.5}});
  expect_terms(delayed_row(), {{w(), 1.0}, {u(1), -0.0018}, {u(2), -0.0036}});
  EXPECT_EQ(matrix().get_ub(w()), 1e20);
  EXPECT_EQ(program_fault(), "");
}

// The transit of u(t) by the delay: the downstream rows it reaches with
// their coefficients, the delayed-water coefficients, and whether the river
// has delayed water at all.
struct TransitCase {
  const char* name;
  double delay;
  int steps;
  std::vector<std::tuple<int, int, double>> arrivals;  // (release step, arrival step, coefficient)
  std::vector<std::pair<int, double>> late;            // (release step, coefficient), in the delayed-water row
  bool delayed_water;
};

TEST_F(RiverLp, ConstantDelaysMoveTheFlowIntoLaterStepsAndTheDelayedWater) {
  const std::vector<TransitCase> cases = {
      {"no delay", 0.0, 3, {{0, 0, -1.0}, {1, 1, -1.0}, {2, 2, -1.0}}, {}, false},
      {"below 1e-5 h", 5e-6, 3, {{0, 0, -1.0}, {1, 1, -1.0}, {2, 2, -1.0}}, {}, false},
      {"3 h on six steps", 3.0, 6, {{0, 3, -1.0}, {1, 4, -1.0}, {2, 5, -1.0}}, {{3, -0.0036}, {4, -0.0036}, {5, -0.0036}}, true},
  };
  tarq_river& r = river("R");
  for (const TransitCase& c : cases) {
    SCOPED_TRACE(c.name);
    set_axis(std::vector<int>(static_cast<size_t>(c.steps), 1), 4);
    r.time_delay_const = c.delay;
    build();
    std::vector<std::map<int, double>> expected(static_cast<size_t>(c.steps));
    for (int t = 0; t < c.steps; ++t) expected[static_cast<size_t>(t)][d(t)] = 1.0;
    for (const auto& [from, to, value] : c.arrivals) expected[static_cast<size_t>(to)][u(from)] = value;
    for (int t = 0; t < c.steps; ++t) expect_terms(downstream_row(t), expected[static_cast<size_t>(t)]);
    EXPECT_EQ(w() >= 0, c.delayed_water);
    if (c.delayed_water) {
      std::map<int, double> late{{w(), 1.0}};
      for (const auto& [from, value] : c.late) late[u(from)] = value;
      expect_terms(delayed_row(), late);
    }
    EXPECT_EQ(program_fault(), "");
  }
}

// Nothing above the river: its upstream flow is its inflow (0 without it),
// and the initial downstream flow of water in transit is the right-hand side
// of the downstream rows.
TEST_F(RiverLp, ARiverWithNothingAboveCarriesItsInflow) {
  tarq_river& r = river("R");
  r.inflow = series({5.0, 6.0, 7.0});
  r.initial_downstream_flow = series({0.0, 10.0, 0.0});
  river("Dry");
  build();
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    expect_terms(upstream_row(t), {{u(t), 1.0}});
    EXPECT_EQ(matrix().get_rhs(upstream_row(t)), 5.0 + t);
    EXPECT_EQ(matrix().get_rhs(upstream_row(t, 1)), 0.0);
    expect_terms(downstream_row(t), {{d(t), 1.0}, {u(t), -1.0}});
  }
  EXPECT_EQ(matrix().get_rhs(downstream_row(1)), 10.0);
  EXPECT_EQ(controlled(0), -1);
}

// A river below another, a plant and a tunnel: the upper river's
// downstream flow, every generator discharge column of the plant and the
// tunnel's flow enter the lower river's upstream row at -1.
TEST_F(RiverLp, UpstreamRiversPlantsAndTunnelsFeedTheRiver) {
  tarq_river& upper = river("Upper");
  tarq_river& lower = river("Lower");
  ASSERT_TRUE(connect(upper, lower));
  tarq_plant& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, "P")->object);
  tarq_tunnel& tunnel = *static_cast<tarq_tunnel*>(TARQ_tunnel_create(sys, "T")->object);
  lower.upstream_plants.push_back(&plant);
  lower.feeding_tunnels.push_back(&tunnel);
  build_all_steps();
  std::vector<std::vector<int>> feeding(3);
  for (int t = 0; t < 3; ++t) {
    LpBuilder b = lp();
    for (int g = 0; g < 2; ++g) feeding[t].push_back(b.add(lp_col::kGeneratorSumDischarge, t, 0, plant.record->index, g));
    feeding[t].push_back(b.add(lp_col::kTunnelFlow, t, 0, tunnel.record->index));
  }
  TARQ_rivers_build_lp(sys, 0);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    std::map<int, double> expected{{u(t, 1), 1.0}, {d(t, 0), -1.0}};
    for (int column : feeding[t]) expected[column] = -1.0;
    expect_terms(upstream_row(t, 1), expected);
  }
}

TEST_F(RiverLp, ATunnelWithoutItsFlowColumnIsRefusedByName) {
  tarq_river& r = river("R");
  r.feeding_tunnels.push_back(static_cast<tarq_tunnel*>(TARQ_tunnel_create(sys, "T")->object));
  build_all_steps();
  EXPECT_EQ(thrown_text([&] { TARQ_rivers_build_lp(sys, 0); }),
            "River R: the tunnel T ending in it has no flow column at step 0");
}

// A gate curve without a flow curve describes no flow: the reservoir above
// releases a freely chosen flow through it.
TEST_F(RiverLp, AGateWithoutFlowCurvesTakesTheControlledFlow) {
  tarq_river& r = between_reservoirs();
  r.gate_opening_curve = points({{0.0, 0.0}, {1.0, 2.0}});
  build();
  for (int t = 0; t < 3; ++t) expect_terms(upstream_row(t), {{u(t), 1.0}, {controlled(t), -1.0}});
  EXPECT_EQ(program_fault(), "");
}

// Delay curves at reference flows 10, 20 and 30 spread each step's flow over
// the step and the next (10), the next two (20) or the two after (30). The
// first program has no solution yet and takes the middle curve; later
// programs the curve of the last solved flow.
TEST_F(RiverLp, DelayCurvesFollowTheOperatingFlow) {
  tarq_river& r = river("R");
  r.time_delay_curve = family({{10.0, {{0.0, 1.0}, {1.0, 0.0}}},
                               {20.0, {{1.0, 1.0}, {2.0, 0.0}}},
                               {30.0, {{2.0, 1.0}, {3.0, 0.0}}}});
  sys.test_model = 1;
  r.flow = series({10.0, 10.0, 10.0});
  build();
  expect_terms(downstream_row(0), {{d(0), 1.0}});
  expect_terms(downstream_row(1), {{d(1), 1.0}, {u(0), -0.5}});
  expect_terms(downstream_row(2), {{d(2), 1.0}, {u(0), -0.5}, {u(1), -0.5}});
  expect_terms(delayed_row(), {{w(), 1.0}, {u(1), -0.0018}, {u(2), -0.0036}});

  sys.test_model = 0;
  build();
  expect_terms(downstream_row(0), {{d(0), 1.0}, {u(0), -0.5}});
  expect_terms(downstream_row(1), {{d(1), 1.0}, {u(0), -0.5}, {u(1), -0.5}});
  expect_terms(downstream_row(2), {{d(2), 1.0}, {u(1), -0.5}, {u(2), -0.5}});
  expect_terms(delayed_row(), {{w(), 1.0}, {u(2), -0.0018}});
  EXPECT_EQ(program_fault(), "");
}

// The linear submerged weir writes its own rows at the addresses of the
// river's min and max flow rows: the pair is refused before any river row
// is made.
TEST_F(RiverLp, ALinearWeirWithFlowLimitsIsRefused) {
  tarq_river& r = between_reservoirs();
  r.width_depth_curve = points({{10.0, 0.0}, {20.0, 2.0}});
  r.submerged_weir = 1;
  r.linear_submerged_weir_flow = 1;
  r.max_flow_const = 50.0;
  build_all_steps();
  const int rows_before = rows();
  EXPECT_EQ(thrown_text([&] { TARQ_rivers_build_lp(sys, 0); }),
            "River R has a linear submerged weir, whose rows take the places of the river's min and max flow rows: "
            "min_flow, max_flow and max_flow_const cannot be given with it");
  EXPECT_EQ(rows(), rows_before);
}

}  // namespace
