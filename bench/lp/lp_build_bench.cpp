// LP building as the object builders do it: through the builder interface
// on a system object (registry, catalogue and matrix store behind it), and
// the program check that the setting "check_lp" runs after a builder.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kStepCount = 200;
constexpr int kUnits = 500;

// A system with an hourly axis of kStepCount steps and a matrix store.
std::unique_ptr<tarq_sys> hourly_system() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(kStepCount);
  sys->lp_matrix = std::make_unique<LpMatrix>();
  return sys;
}

// A new iteration: empty registry, catalogue and store.
void next_iteration(tarq_sys& sys) {
  lp_index_clear(&sys);
  lp_catalogue_clear(&sys);
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
}

// Per step and unit: storage, discharge and spill columns, a balance and a
// flow row, five coefficients per row, a penalty pair on the flow row:
// 500000 columns, 200000 rows, 1.2 million non-zeros.
void build_cascade(tarq_sys& sys) {
  LpBuilder lp(sys);
  std::vector<int> v(kUnits), q(kUnits), s(kUnits);
  for (int t = 0; t < kStepCount; ++t) {
    for (int u = 0; u < kUnits; ++u) {
      v[u] = lp.find_or_add(lp_col::kReservoirStorage, t, 0, u);
      q[u] = lp.find_or_add(lp_col::kGateDischarge, t, 0, u, 0);
      s[u] = lp.find_or_add(lp_col::kGateSpillDischarge, t, 0, u);
      lp.set_bounds(v[u], 0.0, 100.0);
      lp.set_column(q[u], 1.0, 50.0, 0.0);
      lp.set_column(s[u], 10.0, kLpInfinity, 0.0);
    }
    for (int u = 0; u < kUnits; ++u) {
      const int down = (u + 1) % kUnits;
      const int balance = lp.find_or_add(lp_row::kReservoirStorage, t, 0, u);
      lp.add_element(balance, v[u], 1.0);
      lp.add_element(balance, q[u], lp.flow_to_volume(t, 1.0));
      lp.add_element(balance, s[u], lp.flow_to_volume(t, 1.0));
      lp.add_element(balance, q[down], -lp.flow_to_volume(t, 1.0));
      lp.add_element(balance, s[down], -lp.flow_to_volume(t, 1.0));
      lp.set_rhs(balance, 5.0);
      const int flow = lp.find_or_add(lp_row::kGateFlow, t, 0, u);
      lp.add_element(flow, q[u], 1.0);
      lp.add_element(flow, s[u], 1.0);
      lp.add_element(flow, v[u], -0.1);
      lp.add_element(flow, v[down], -0.1);
      lp.add_element(flow, q[down], 0.5);
      lp.set_sense(flow, 'L');
      lp.add_penalty_pair(lp_col::kGateDischargePenalty, {flow, 1000.0, 1000.0}, t, 0, u);
    }
  }
}

// One build on a new system: run alone (--benchmark_filter=FirstBuild), the
// first build of a process, whose memory is touched for the first time;
// beside the repeated builds of BM_BuildThroughTheInterface it shows what
// the first iteration of a run pays more.
void BM_FirstBuildOfTheProcess(benchmark::State& state) {
  std::unique_ptr<tarq_sys> sys;  // freed after the timing
  for (auto _ : state) {
    sys = hourly_system();
    next_iteration(*sys);
    build_cascade(*sys);
    lp_matrix_pack(*sys->lp_matrix);
    if (sys->lp_matrix->last_elements != 1200000) state.SkipWithError("wrong element count");
  }
  state.SetItemsProcessed(state.iterations() * 1200000);
}
BENCHMARK(BM_FirstBuildOfTheProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void BM_BuildThroughTheInterface(benchmark::State& state) {
  auto sys = hourly_system();
  for (auto _ : state) {
    next_iteration(*sys);
    build_cascade(*sys);
    lp_matrix_pack(*sys->lp_matrix);
    benchmark::DoNotOptimize(sys->lp_matrix->last_elements);
    if (sys->lp_matrix->last_elements != 1200000) state.SkipWithError("wrong element count");
  }
  state.SetItemsProcessed(state.iterations() * 1200000);
}
BENCHMARK(BM_BuildThroughTheInterface)->Unit(benchmark::kMillisecond);

void BM_CheckProgram(benchmark::State& state) {
  auto sys = hourly_system();
  next_iteration(*sys);
  build_cascade(*sys);
  for (auto _ : state) {
    const std::string fault = lp_check_program(*sys);
    if (!fault.empty()) state.SkipWithError(fault.c_str());
    benchmark::DoNotOptimize(fault);
  }
  state.SetItemsProcessed(state.iterations() * 1200000);
}
BENCHMARK(BM_CheckProgram)->Unit(benchmark::kMillisecond);

}  // namespace
