// Who owns the simulator's records: the state alone. Each kind's index
// finds exactly the records its lists own, a run replaces both whole, and a
// run that a builder stops part-way leaves nothing behind that a later run
// could reach (the address build checks every read).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/object_record.h"
#include "core/values/unit_codes.h"
#include "records/gate/gate.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"
#include "simulator/simulator_state.h"
#include "tests/simulator/plant_model.h"

namespace {

using tarq_test::flat_generator;
using tarq_test::held_reservoir;
using tarq_test::hourly_time;

// One of every component kind: R feeds plant P through junction J with
// creek intake C beside it, plant Q through tunnel T and an outlet delay
// into river W, and L through gate S; L spills through Spill into W.
std::string every_kind(const std::string& gate_s) {
  return hourly_time(2) + "model:\n  reservoir:\n" + held_reservoir("R", 100) + held_reservoir("L", 50) + R"(  creek_intake:
    C: {net_head: 100, inflow: {"2024-01-01 00:00:00": 2}}
  junction:
    J: {loss_factor_1: 0.01, loss_factor_2: 0.01}
  tunnel:
    T: {loss_factor: 0.01, start_height: 50, end_height: 40}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
    Q: {main_loss: [0], penstock_loss: [0], outlet_line: 0, time_delay: 1}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
         flat_generator("H", "discharge_schedule: {\"2024-01-01 00:00:00\": 5}") + R"(  pump:
    U: {penstock: 1, p_nom: 20, p_max: 20, turb_eff_curves: [{ref: 50, x: [0, 20], y: [80, 80]}],
        upflow_schedule: {"2024-01-01 00:00:00": 1}}
  gate:
    S: )" + gate_s + R"(
    Spill: {}
  river:
    W: {upstream_elevation: 49, flow_schedule: {"2024-01-01 00:00:00": 3}}
connections:
  - {from: R, to: J}
  - {from: C, to: J}
  - {from: J, to: P}
  - {from: P, to: G}
  - {from: P, to: U}
  - {from: P, to: L}
  - {from: R, to: T}
  - {from: T, to: Q}
  - {from: Q, to: H}
  - {from: Q, to: W}
  - {from: R, to: S}
  - {from: S, to: L}
  - {from: L, to: Spill, connection_type: spill}
  - {from: L, to: W}
)";
}

const char* kScheduledGate = R"({schedule_m3s: {"2024-01-01 00:00:00": 50}})";
// The same schedule in percent, without discharge functions: the gate's
// builder refuses it after the reservoirs are built.
const char* kRefusedGate = R"({schedule_percent: {"2024-01-01 00:00:00": 50}})";

class RecordOwnership : public tarq_test::PlantSimModel {
 protected:
  // Per kind: how many records the lists own, how many the index finds,
  // and whether the index finds each owned record from its model object.
  struct Kind {
    const char* name;
    std::size_t owned;
    std::size_t indexed;
    bool each_found;
  };

  template <typename Record, typename Index, typename ModelOf>
  static bool each_found(const SimRecordList<Record>& list, const Index& index, ModelOf model_of) {
    for (const auto& record : list) {
      if (index.find(model_of(*record)) != record.get()) return false;
    }
    return true;
  }

  std::vector<Kind> kinds() {
    const SimulatorState& st = state();
    const auto gate_of = [](const SimGate& gate) { return TARQ_gate_of(gate.gate); };
    const bool gates_found = each_found(st.schedule_gates, st.gate_records, gate_of) &&
                             each_found(st.percent_gates, st.gate_records, gate_of) &&
                             each_found(st.function_gates, st.gate_records, gate_of) &&
                             each_found(st.spill_gates, st.gate_records, gate_of);
    const std::size_t gates =
        st.schedule_gates.size() + st.percent_gates.size() + st.function_gates.size() + st.spill_gates.size();
    return {
        {"reservoir", st.reservoirs.size(), st.reservoir_records.size(),
         each_found(st.reservoirs, st.reservoir_records, [](const SimReservoir& r) { return r.reservoir; })},
        {"gate", gates, st.gate_records.size(), gates_found},
        {"river", st.rivers.size(), st.river_records.size(),
         each_found(st.rivers, st.river_records, [](const SimRiver& r) { return r.river; })},
        {"plant", st.plants.size(), st.plant_records.size(),
         each_found(st.plants, st.plant_records, [](const SimPlant& p) { return p.plant; })},
        {"generator", st.generators.size(), st.generator_records.size(),
         each_found(st.generators, st.generator_records, [](const SimGenerator& g) { return g.generator; })},
        {"pump", st.pumps.size(), st.pump_records.size(),
         each_found(st.pumps, st.pump_records, [](const SimPump& p) { return p.pump; })},
        {"junction", st.junctions.size(), st.junction_records.size(),
         each_found(st.junctions, st.junction_records, [](const SimJunction& j) { return j.junction; })},
        {"creek intake", st.creek_intakes.size(), st.creek_intake_records.size(),
         each_found(st.creek_intakes, st.creek_intake_records,
                    [](const SimCreekIntake& c) { return static_cast<const tarq_creek_intake*>(c.creek_intake->object); })},
        {"tunnel network", st.tunnel_networks.size(), st.tunnel_network_records.size(),
         each_found(st.tunnel_networks, st.tunnel_network_records, [](const SimTunnelNetwork& n) { return n.network; })},
    };
  }

  void expect_index_is_the_lists(const std::vector<std::size_t>& owned) {
    const std::vector<Kind> found = kinds();
    ASSERT_EQ(found.size(), owned.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].owned, owned[k]) << found[k].name;
      EXPECT_EQ(found[k].indexed, found[k].owned) << found[k].name;
      EXPECT_TRUE(found[k].each_found) << found[k].name;
    }
  }

  // What a run wrote that a stale record would spoil.
  std::vector<double> results() {
    std::vector<double> values;
    for (const auto* series : {&reservoir("R").sim_storage, &reservoir("L").sim_storage, &river("W").sim_flow,
                               &river("W").sim_downstream_flow, &generator("P").sim_production,
                               &generator("Q").sim_production, &pump("P").sim_consumption, &junction("J").sim_tunnel_flow_1,
                               &creek("C").sim_inflow, &tunnel("T").sim_flow, &gate("S").sim_discharge,
                               &gate("Spill").sim_discharge}) {
      const std::vector<double> some = points(*series);
      values.insert(values.end(), some.begin(), some.end());
    }
    values.push_back(river("W").sim_delayed_water_vol);
    return values;
  }
};

// Reservoir, gate, river, plant, generator, pump, junction, creek intake,
// tunnel network: the counts the whole model builds.
const std::vector<std::size_t> kEveryKindBuilt = {2, 2, 1, 2, 2, 1, 1, 1, 1};

TEST_F(RecordOwnership, EachIndexFindsExactlyTheRecordsItsListsOwn) {
  load(every_kind(kScheduledGate));
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  expect_index_is_the_lists(kEveryKindBuilt);
  // A second run replaces every record: the index follows.
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  expect_index_is_the_lists(kEveryKindBuilt);

  TARQ_sim_clear_components(&state());
  expect_index_is_the_lists(std::vector<std::size_t>(kEveryKindBuilt.size(), 0));
}

// A builder that refuses its object stops the run after the reservoirs are
// filed: the index finds those and nothing else, and the next run, over the
// mended model, reaches none of them and gives what a fresh handle gives.
TEST_F(RecordOwnership, ARunStoppedPartWayLeavesNothingToReach) {
  load(every_kind(kScheduledGate));
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  const std::vector<double> clean = results();
  ASSERT_FALSE(clean.empty());

  renew();
  load(every_kind(kRefusedGate));
  EXPECT_FALSE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_FALSE(printed(3511).empty());
  EXPECT_EQ(printed(3511).back(), "Datatype flow function not found for gate S. It is required for simulation.\n");
  EXPECT_EQ(state().gate_records.find(&gate("S")), nullptr);
  const std::vector<Kind> stopped = kinds();
  EXPECT_EQ(stopped[0].owned, 2u) << "the reservoirs were built before the gate";
  EXPECT_EQ(stopped[3].owned, 0u) << "and the plants were not";
  for (const Kind& kind : stopped) {
    EXPECT_EQ(kind.indexed, kind.owned) << kind.name;
    EXPECT_TRUE(kind.each_found) << kind.name;
  }

  gate("S").function_set->schedule->y_unit = unit::M3S;
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  expect_index_is_the_lists(kEveryKindBuilt);
  EXPECT_EQ(results(), clean);
}

}  // namespace
