// The simulator's hot paths: reads of its lookup tables, and the time loop
// over a week of 15-minute steps of ten reservoirs linked by gates and
// delayed rivers, or by plants on production schedules (30,240 sub-steps
// of 20 s).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "simulator/sim_tables.h"
#include "simulator/sim_time_loop.h"
#include "simulator/sim_driver.h"
#include "tests/simulator/chain_model.h"
#include "tests/simulator/plant_cascade_model.h"

namespace {

void BM_SimTable1D_value(benchmark::State& state) {
  const XY curve(std::vector<double>{90.0, 95.0, 100.0}, std::vector<double>{0.0, 40.0, 500.0}, 102, 108);
  const SimTable1D table = SimTable1D::from_curve(curve, 1000);
  double x = 89.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.value(x));
    x = x > 101.0 ? 89.0 : x + 0.0137;
  }
}
BENCHMARK(BM_SimTable1D_value);

void BM_SimTable2D_value(benchmark::State& state) {
  XYN curves;
  curves.add(std::make_unique<XY>(std::vector<double>{-20.0, 0.0}, std::vector<double>{200.0, 0.0}, 135, 108, 90.0));
  curves.add(std::make_unique<XY>(std::vector<double>{-20.0, 0.0}, std::vector<double>{300.0, 0.0}, 135, 108, 100.0));
  const SimTable2D table = SimTable2D::from_curves(curves, 90.0, 100.0, -20.0, 0.0, 1.0, 20.0 / 20000.0);
  double r = 90.0;
  double c = -20.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.value(r, c));
    r = r > 100.0 ? 90.0 : r + 0.031;
    c = c > 0.0 ? -20.0 : c + 0.0071;
  }
}
BENCHMARK(BM_SimTable2D_value);

void BM_SimulateTimeLoop_Week(benchmark::State& state) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromString(lib, tarq_test::chain_model(10, 7, 15), true);
  TarqExecuteCommand(lib, "start tarqsim");
  SimulatorState* simulator = lib->core->simulator_state.get();
  for (auto _ : state) TARQ_simulate_time_loop(simulator, 0);
  state.counters["substeps"] = simulator->substep_count;
  TarqFree(lib);
}
BENCHMARK(BM_SimulateTimeLoop_Week)->Unit(benchmark::kMillisecond);

// Ten reservoirs, each above a plant on a production schedule, a week of
// 15-minute steps: the whole run (build, loop, results) and the loop alone.
void BM_RunSimulation_PlantCascadeWeek(benchmark::State& state) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromString(lib, tarq_test::plant_cascade_model(10, 7, 15), true);
  TarqExecuteCommand(lib, "start tarqsim /gen_mw_schedule");
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_run_simulation(lib->core.get(), 0));
  state.counters["substeps"] = lib->core->simulator_state->substep_count;
  TarqFree(lib);
}
BENCHMARK(BM_RunSimulation_PlantCascadeWeek)->Unit(benchmark::kMillisecond);

void BM_SimulateTimeLoop_PlantCascadeWeek(benchmark::State& state) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromString(lib, tarq_test::plant_cascade_model(10, 7, 15), true);
  TarqExecuteCommand(lib, "start tarqsim /gen_mw_schedule");
  SimulatorState* simulator = lib->core->simulator_state.get();
  for (auto _ : state) TARQ_simulate_time_loop(simulator, 0);
  state.counters["substeps"] = simulator->substep_count;
  TarqFree(lib);
}
BENCHMARK(BM_SimulateTimeLoop_PlantCascadeWeek)->Unit(benchmark::kMillisecond);

}  // namespace
