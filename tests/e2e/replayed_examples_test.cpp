// Every shipped example, optimised as its command file does and replayed
// through the simulator by its optimised discharges: each reservoir's water
// balance closes in every step from the simulated flows alone, the water
// still in transit closes the rivers' and plants' balances over the
// horizon, and the simulated storage is the planned one wherever no
// physical law (a spill over a crest, an empty or full reservoir) overrides
// the plan.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/time/time_resolution.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "records/river/river.h"
#include "tests/e2e/example_run.h"

namespace {

using e2e::kMm3PerHour;

class ReplayedExample : public e2e::ExampleRun, public testing::WithParamInterface<const char*> {
 protected:
  static double sim(const std::unique_ptr<TimeSeries>& series, int t) { return series ? series->get_value(t, 0) : 0.0; }
  static const tarq_reservoir* reservoir_at(const ObjectRecord* record) {
    return record != nullptr && record->kind == HKW_RESERVOIR ? static_cast<const tarq_reservoir*>(record->object)
                                                              : nullptr;
  }
  static double plant_flow(const tarq_plant& plant, int t) {
    double flow = 0.0;
    for (const tarq_generator* g : plant.generators) flow += sim(g->sim_discharge, t);
    for (const tarq_pump* u : plant.pumps) flow -= sim(u->sim_upflow, t);
    return flow;
  }
  static double river_release(const tarq_river& river, int t) {
    double release = sim(river.sim_flow, t) - input(river.inflow, t);
    for (const tarq_plant* plant : river.upstream_plants) release -= plant_flow(*plant, t);
    for (const tarq_river* above : river.upstream_rivers) release -= sim(above->sim_downstream_flow, t);
    return release;
  }

  // m3/s into each reservoir in step t by the simulated series of what is
  // connected to it.
  std::map<const tarq_reservoir*, double> simulated_net_flows(int t) {
    std::map<const tarq_reservoir*, double> net;
    const ObjectTables& tables = sys().object_tables;
    for (const ObjectRecord* record : records_of(tables.gates)) {
      const double q = sim(TARQ_gate_of(record)->sim_discharge, t);
      if (const tarq_reservoir* up = reservoir_at(record->inputs[0])) net[up] -= q;
      if (const tarq_reservoir* down = reservoir_at(record->outputs[0])) net[down] += q;
    }
    for (const auto& [slot, record, plant] : entries_of<const tarq_plant>(tables.plants)) {
      const double q = plant_flow(plant, t);
      if (const tarq_reservoir* up = reservoir_at(record->inputs[0])) net[up] -= q;
      if (const tarq_reservoir* down = reservoir_at(record->outputs[0])) net[down] += q;
    }
    for (const auto& river : sys().rivers) {
      if (river->upstream_reservoir != nullptr) net[river->upstream_reservoir] -= river_release(*river, t);
      if (river->downstream_reservoir != nullptr) net[river->downstream_reservoir] += sim(river->sim_downstream_flow, t);
    }
    return net;
  }

  // Whether the simulation spills where the plan does not, or the other way.
  bool spills_otherwise(int t) {
    for (const tarq_gate& gate : gates_of(&sys())) {
      if (gate.special_type == 1 && std::abs(sim(gate.sim_discharge, t) - sim(gate.discharge, t)) > 1e-6) return true;
    }
    return false;
  }
};

TEST_P(ReplayedExample, TheReplayKeepsEveryDropAndThePlannedStorage) {
  load(GetParam());
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(command("start tarqsim /gen_m3s_result"));
  const ObjectTables& tables = sys().object_tables;
  const int steps = sys().time_resolution->step_count;
  bool overridden = false;  // once the physics departs from the plan, the states differ
  int compared = 0;
  for (int t = 0; t < steps; ++t) {
    SCOPED_TRACE(t);
    const std::map<const tarq_reservoir*, double> net = simulated_net_flows(t);
    overridden = overridden || spills_otherwise(t);
    for (const tarq_reservoir& r : objects_of<const tarq_reservoir>(tables.reservoirs)) {
      SCOPED_TRACE(r.name);
      const auto found = net.find(&r);
      const double flow = input(r.inflow, t) + (found != net.end() ? found->second : 0.0);
      const double change = sim(r.sim_storage, t + 1) - sim(r.sim_storage, t);
      EXPECT_NEAR(change, flow * kMm3PerHour - sim(r.sim_water_surplus, t) + sim(r.sim_water_deficit, t), 1e-9);
      overridden = overridden || sim(r.sim_water_surplus, t) > 0.0 || sim(r.sim_water_deficit, t) > 0.0;
      if (!overridden) {
        EXPECT_NEAR(sim(r.sim_storage, t + 1), at(r.storage, t + 1), 1e-6);
        ++compared;
      }
    }
  }
  // Four hours at least: the cascade's flood reaches the crest in the fifth.
  EXPECT_GE(compared, tables.reservoirs.count * 4) << "the plan is followed for hours at least";
  // What a river takes in over the horizon it gives out, or still carries
  // (no plant of the examples has an outlet delay, whose water would count
  // with the river's).
  for (const auto& river : sys().rivers) {
    SCOPED_TRACE(river->name);
    double in = 0.0;
    double out = 0.0;
    for (int t = 0; t < steps; ++t) {
      in += sim(river->sim_flow, t) * kMm3PerHour;
      out += sim(river->sim_downstream_flow, t) * kMm3PerHour;
    }
    EXPECT_NEAR(in, out + river->sim_delayed_water_vol, 1e-9);
  }
}

// The simulated trade of every scenario stays in that scenario's row, with
// the plan's signs: what the plants produce less what they pump is sold
// (negative), the rest bought (positive), in the three-scenario example and
// in the pumped storage.
TEST_F(ReplayedExample, EachScenarioKeepsItsSimulatedTradeWithThePlansSigns) {
  for (const char* example : {"scenarios.yaml", "pumped_storage.yaml"}) {
    SCOPED_TRACE(example);
    TarqFree(lib);
    lib = TarqInit(true, true);
    load(example);
    ASSERT_TRUE(command("start sim 3"));
    ASSERT_TRUE(command("start tarqsim /gen_m3s_result"));
    const auto& market = object<TARQ_MULTI_MARKET>("market", "Spot");
    const int scenarios = static_cast<int>(sys().scenarios.size());
    ASSERT_EQ(market.sim_sale->scenario_count(), scenarios);
    ASSERT_EQ(market.sim_buy->scenario_count(), scenarios);
    for (int s = 0; s < scenarios; ++s) {
      SCOPED_TRACE(s);
      double sold = 0.0;
      double bought = 0.0;
      for (int t = 0; t < sys().time_resolution->step_count; ++t) {
        double net = 0.0;
        for (const tarq_plant& plant : plants_of(&sys())) {
          for (const tarq_generator* g : plant.generators) net += g->sim_production->get_value(t, s);
          for (const tarq_pump* u : plant.pumps) net -= u->sim_consumption->get_value(t, s);
        }
        const double sale = market.sim_sale->get_value(t, s);
        const double buy = market.sim_buy->get_value(t, s);
        EXPECT_LE(sale, 0.0) << t;
        EXPECT_GE(buy, 0.0) << t;
        EXPECT_NEAR(net + sale + buy, 0.0, 1e-9) << t;
        sold -= sale;
        bought += buy;
      }
      EXPECT_GT(sold, 1.0) << "every scenario sells";
      if (std::string(example) == "pumped_storage.yaml") {
        EXPECT_GT(bought, 1.0) << "the pump buys";
      }
    }
  }
}

// The schedule file of the discharges carries the pump's upflow: read back,
// it replays the pumped-storage plan, pumping included.
TEST_F(ReplayedExample, TheDischargeScheduleFileReplaysThePump) {
  load("pumped_storage.yaml");
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("save optres_for_tarqsim replayed_pump_flows /m3s"));
  ASSERT_TRUE(command("read model replayed_pump_flows.ascii"));
  ASSERT_TRUE(command("start tarqsim /gen_m3s_schedule"));
  const auto& upper = object<tarq_reservoir>("reservoir", "Upper");
  const auto& pump = *object<tarq_plant>("plant", "Station").pumps.at(0);
  int pumping = 0;
  for (int t = 0; t < e2e::kSteps; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(sim(pump.sim_upflow, t), at(pump.upflow, t), 1e-9);
    pumping += at(pump.upflow, t) > 1.0 ? 1 : 0;
    EXPECT_NEAR(sim(upper.sim_storage, t + 1), at(upper.storage, t + 1), 1e-6);
  }
  EXPECT_GT(pumping, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ReplayedExample,
                         testing::Values("one_plant.yaml", "cascade.yaml", "pumped_storage.yaml", "small_watercourse.yaml"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
