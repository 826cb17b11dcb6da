// The simulator keeps every drop: a spill reaches the reservoir below
// whatever the order of the reservoir table, a reservoir on its weir settles
// where its flow description passes its inflow, a creek intake's spill and
// a plant's delayed outflow reach what lies below them, and the volumes of
// output steps that sub-steps do not line up with close their balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/time_series.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_plant_records.h"
#include "tests/simulator/plant_model.h"

namespace water_balance_test {

using tarq_test::expect_near_all;
using tarq_test::flat_generator;
using tarq_test::held_reservoir;
using tarq_test::hourly_time;

class WaterBalance : public tarq_test::PlantSimModel {};

// Top (level 90 + volume) stands 0.5 m over its crest at 100 m and spills
// 100 m3/s per metre above it into Mid; Mid drains 4 m3/s through a gate
// into Bottom. `order` lists the reservoirs' names in table order.
std::string spilling_cascade(const std::vector<std::string>& order) {
  std::string text = hourly_time(2) + "model:\n  reservoir:\n";
  for (const std::string& name : order) {
    if (name == "Top") {
      text += "    Top: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 12], y: [90, 102]}, "
              "energy_value_input: 30, start_vol: 10.5, flow_descr: {ref: 0, x: [100, 101], y: [0, 100]}}\n";
    } else {
      text += "    " + name +
              ": {max_vol: 100, lrl: 40, hrl: 50, vol_head: {ref: 0, x: [0, 100], y: [40, 50]}, energy_value_input: 30, "
              "start_vol: 50}\n";
    }
  }
  return text + R"(  gate:
    Spill: {}
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: Top, to: Spill, connection_type: spill}
  - {from: Spill, to: Mid}
  - {from: Mid, to: G}
  - {from: G, to: Bottom}
)";
}

// Whatever the order of the table, the water Top spills is the water Mid
// receives: the three reservoirs hold the same water at every step, and
// Mid's balance is its spill in less the gate's 4 m3/s out.
TEST_F(WaterBalance, ASpillReachesTheReservoirBelowWhateverTheTableOrder) {
  const std::vector<std::vector<std::string>> orders = {{"Top", "Mid", "Bottom"}, {"Bottom", "Mid", "Top"},
                                                        {"Mid", "Bottom", "Top"}};
  std::vector<std::vector<double>> first_run;
  for (const auto& order : orders) {
    SCOPED_TRACE(order.front());
    renew();
    load(spilling_cascade(order));
    ASSERT_TRUE(run("start tarqsim"));
    const std::vector<double> top = points(reservoir("Top").sim_storage);
    const std::vector<double> mid = points(reservoir("Mid").sim_storage);
    const std::vector<double> bottom = points(reservoir("Bottom").sim_storage);
    const std::vector<double> spill = points(gate("Spill").sim_discharge, 2);
    ASSERT_EQ(top.size(), 3u);
    for (int t = 0; t < 2; ++t) {
      EXPECT_GT(spill[t], 0.0);
      EXPECT_NEAR(top[t + 1] - top[t], -spill[t] * 0.0036, 1e-12) << t;
      EXPECT_NEAR(mid[t + 1] - mid[t], (spill[t] - 4.0) * 0.0036, 1e-12) << t;
      EXPECT_NEAR(bottom[t + 1] - bottom[t], 4.0 * 0.0036, 1e-12) << t;
    }
    // The listing order changes no simulated value.
    const std::vector<std::vector<double>> values = {top, mid, bottom, spill, points(reservoir("Top").sim_head)};
    if (first_run.empty()) {
      first_run = values;
    } else {
      for (std::size_t k = 0; k < values.size(); ++k) expect_near_all(values[k], first_run[k], 1e-12);
    }
  }
}

// Top (inflow 50 m3/s, a crest at 100 m passing 100 m3/s per metre above
// it) stands still at 100.5 m, where its flow description passes the
// inflow, on sub-steps of any length; its head is the level of its
// simulated volume (level = 90 + volume).
TEST_F(WaterBalance, AReservoirOnItsWeirStandsWhereItsCrestPassesTheInflow) {
  for (const char* internal_step : {"20", "60", "45"}) {
    SCOPED_TRACE(internal_step);
    renew();
    load(hourly_time(3) + R"(model:
  reservoir:
    Top: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 12], y: [90, 102]}, energy_value_input: 30,
          start_vol: 10.5, flow_descr: {ref: 0, x: [100, 101], y: [0, 100]}, inflow: {"2024-01-01 00:00:00": 50}}
  gate:
    Spill: {}
connections:
  - {from: Top, to: Spill, connection_type: spill}
)");
    ASSERT_TRUE(run((std::string("set simtimestep ") + internal_step).c_str()));
    ASSERT_TRUE(run("start tarqsim"));
    expect_near_all(points(reservoir("Top").sim_head), {100.5, 100.5, 100.5, 100.5}, 1e-9);
    expect_near_all(points(gate("Spill").sim_discharge, 3), {50, 50, 50}, 1e-7);
    const std::vector<double> storage = points(reservoir("Top").sim_storage);
    const std::vector<double> head = points(reservoir("Top").sim_head);
    for (std::size_t t = 0; t < storage.size(); ++t) EXPECT_NEAR(head[t], 90.0 + storage[t], 1e-12) << t;
  }
}

// A creek intake (inflow 8 m3/s) passes 5 m3/s to the plant below its
// junction; the 3 m3/s it cannot pass spill through its spill gate into L.
TEST_F(WaterBalance, ACreekIntakesSpillReachesTheReservoirBelowItsSpillGate) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", 50) + R"(  creek_intake:
    C: {net_head: 100, inflow: {"2024-01-01 00:00:00": 8}}
  junction:
    J: {loss_factor_1: 0.01, loss_factor_2: 0.01}
  gate:
    CS: {}
)" + tarq_test::lossless_plant() + "  generator:\n" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: R, to: J}
  - {from: C, to: J}
  - {from: C, to: CS, connection_type: spill}
  - {from: CS, to: L}
  - {from: J, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_NEAR(first(junction("J").sim_tunnel_flow_2), 5.0, 1e-6);
  EXPECT_NEAR(first(gate("CS").sim_discharge), 3.0, 1e-6);
  EXPECT_NEAR(second(reservoir("L").sim_storage) - first(reservoir("L").sim_storage), 3.0 * 0.0036, 1e-8);
}

// P (outlet delay 1 h) discharges 10 m3/s for three hours into a river that
// carries it on to L at once: L receives nothing in the first hour and
// 10 m3/s after it, and the last hour's water, still in the delay line at
// the end, is the plant's water in transit (the river carries none of it
// yet).
TEST_F(WaterBalance, APlantsDelayedWaterReachesTheRiverBelowAndIsReportedInTransit) {
  load(hourly_time(3) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", 50) + R"(  river:
    W: {upstream_elevation: 60}
)" + tarq_test::lossless_plant(60, "time_delay: 1") + "  generator:\n" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: R, to: P}
  - {from: P, to: G}
  - {from: P, to: W}
  - {from: W, to: L}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  expect_near_all(points(river("W").sim_flow, 3), {0, 10, 10}, 1e-9);
  const std::vector<double> r = points(reservoir("R").sim_storage);
  const std::vector<double> l = points(reservoir("L").sim_storage);
  // (Both reservoirs hold 500,000 Mm3: their sums round at 1e-10 a sub-step.)
  expect_near_all({l[1] - l[0], l[2] - l[1], l[3] - l[2]}, {0, 0.036, 0.036}, 1e-7);
  EXPECT_NEAR(plant("P").sim_delayed_water_vol, 0.036, 1e-12);
  EXPECT_EQ(river("W").sim_delayed_water_vol, 0.0);
  EXPECT_NEAR(r[0] - r[3], (l[3] - l[0]) + plant("P").sim_delayed_water_vol, 1e-7) << "R's water is all accounted for";
}

// A pump in a plant with an outlet delay draws from the reservoir below at
// once: the delay holds back only what the generators let out.
TEST_F(WaterBalance, APumpDrawsFromBelowAtOnceWhateverTheOutletDelay) {
  load(hourly_time(2) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", 50) +
       tarq_test::lossless_plant(50, "time_delay: 1") + R"(  pump:
    U: {penstock: 1, p_nom: 100, p_max: 100, turb_eff_curves: [{ref: 50, x: [0, 30], y: [80, 80]}],
        upflow_schedule: {"2024-01-01 00:00:00": 10}}
connections:
  - {from: R, to: P}
  - {from: P, to: U}
  - {from: P, to: L}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  const std::vector<double> r = points(reservoir("R").sim_storage);
  const std::vector<double> l = points(reservoir("L").sim_storage);
  // (Both reservoirs hold 500,000 Mm3: their sums round at 1e-10 a sub-step.)
  expect_near_all({r[1] - r[0], r[2] - r[1]}, {0.036, 0.036}, 1e-7);
  expect_near_all({l[1] - l[0], l[2] - l[1]}, {-0.036, -0.036}, 1e-7);
}

// Sub-steps of 45 s after two of 20 s do not line up with 15-minute output
// steps; the volumes are those at the end of each output step: R keeps
// 6 m3/s, 0.0054 Mm3 every quarter of an hour.
TEST_F(WaterBalance, OutputVolumesAreThoseAtTheEndOfEachOutputStep) {
  load(hourly_time(2) + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30,
        start_vol: 5, inflow: {"2024-01-01 00:00:00": 10}}
  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: R, to: G}
)");
  ASSERT_TRUE(run("set simtimestep 45"));
  ASSERT_TRUE(run("start tarqsim 900"));
  std::vector<double> expected;
  for (int k = 0; k <= 8; ++k) expected.push_back(5.0 + 0.0054 * k);
  expect_near_all(points(reservoir("R").sim_storage), expected, 1e-12);
  std::vector<double> heads;
  for (double v : expected) heads.push_back(90.0 + v);
  expect_near_all(points(reservoir("R").sim_head), heads, 1e-12);
}

}  // namespace water_balance_test
