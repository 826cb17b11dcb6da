// Tunnel networks: one Newton solve of a network of ten tunnels (a trunk
// from the reservoir, eight parallel branches, a tail to the plant) with
// either dense solver, counting the heap allocations the solves make; and
// a week of a network's terms in the program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "core/connections/record_link_rules.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_connect.h"
#include "objects/plant/plant_records.h"
#include "objects/tunnel/tunnel_network_lp.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "tests/support/hourly_axis.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation through operator new is counted. GCC cannot see that the
// replaced operators pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kBranches = 8;
constexpr int kWeekSteps = 168;

tarq_tunnel& add_tunnel(tarq_sys& sys, const std::string& name, double loss_factor) {
  auto& tunnel = *static_cast<tarq_tunnel*>(TARQ_tunnel_create(sys, name)->object);
  tunnel.start_height = 50.0;
  tunnel.end_height = 40.0;
  tunnel.loss_factor = loss_factor;
  return tunnel;
}

// Plant "Station" whose generator discharges 50 m3/s at each of `points`
// hourly points.
tarq_plant& station(tarq_sys& sys, int points) {
  auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, "Station")->object);
  sys.generators.push_back(std::make_unique<tarq_generator>("Station_G1"));
  TARQ_plant_attach_generator(plant, *sys.generators.back());
  sys.generators.back()->discharge =
      std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, points, false);
  for (int t = 0; t < points; ++t) sys.generators.back()->discharge->set_value(t, 0, 50.0);
  return plant;
}

std::unique_ptr<tarq_sys> ten_tunnel_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(24);
  auto& lake = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "Lake")->object);
  lake.lrl = 90.0;
  lake.hrl = 100.0;
  lake.max_vol = 10.0;
  lake.start_vol = 5.0;
  tarq_plant& plant = station(*sys, 25);
  tarq_tunnel& trunk = add_tunnel(*sys, "Trunk", 0.001);
  tarq_tunnel& tail = add_tunnel(*sys, "Tail", 0.002);
  TARQ_link_by_rule(lake.record, trunk.record);
  for (int b = 0; b < kBranches; ++b) {
    tarq_tunnel& branch = add_tunnel(*sys, "Branch" + std::to_string(b), 0.01 * (b + 1));
    TARQ_link_by_rule(trunk.record, branch.record);
    TARQ_link_by_rule(branch.record, tail.record);
  }
  TARQ_link_by_rule(tail.record, plant.record);
  TARQ_create_tunnel_networks(*sys);
  TARQ_build_tunnel_networks(*sys, *sys->tunnel_networks.front(), 0, 0);
  return sys;
}

void solve_ten_tunnels(benchmark::State& state) {
  auto sys = ten_tunnel_model();
  TunnelNetwork& network = *sys->tunnel_networks.front();
  network.solver_choice = static_cast<int>(state.range(0));
  TARQ_solve_tunnel_network(*sys, network);  // warms the solvers' per-thread storage
  const long before = g_allocations.load();
  for (auto _ : state) {
    TARQ_solve_tunnel_network(*sys, network);
    benchmark::DoNotOptimize(network.result_flows.data());
  }
  state.counters["allocations_per_solve"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["newton_iterations"] = sys->tunnel_solve_mean;
}
BENCHMARK(solve_ten_tunnels)->Arg(0)->Arg(1)->ArgName("armadillo");

// The tunnel terms of a week of hourly steps for a lake feeding a station
// through two gated tunnels side by side (four states): per step the
// network loaded and solved as in the first program, then its terms built.
std::unique_ptr<tarq_sys> two_gate_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(kWeekSteps);
  auto& lake = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "Lake")->object);
  lake.lrl = 90.0;
  lake.hrl = 100.0;
  lake.max_vol = 10.0;
  lake.start_vol = 5.0;
  tarq_plant& plant = station(*sys, kWeekSteps + 1);
  for (int g = 0; g < 2; ++g) {
    tarq_tunnel& gated = add_tunnel(*sys, "Gate" + std::to_string(g), 0.01 * (g + 1));
    gated.gate_opening_curve = std::make_unique<XY>(std::vector<double>{0.0, 1.0}, std::vector<double>{0.0, 1.0}, 0, 0);
    TARQ_link_by_rule(lake.record, gated.record);
    TARQ_link_by_rule(gated.record, plant.record);
  }
  TARQ_create_tunnel_networks(*sys);
  return sys;
}

// What the reservoir and plant builders give the tunnel terms: the lake's
// balance rows and storage columns, the station's discharge columns.
void week_program(tarq_sys& sys) {
  tarq_bench::empty_program(sys);
  LpBuilder lp(sys);
  for (int t = 0; t < kWeekSteps; ++t) {
    const int row = lp.add(lp_row::kReservoirStorage, t, 0, 0);
    lp.set_sense(row, 'E');
    const int storage = lp.add(lp_col::kReservoirStorage, t, 0, 0);
    lp.set_bounds(storage, 0.0, 10.0);
    lp.add_element(row, storage, 1.0);
    lp.set_bounds(lp.add(lp_col::kGeneratorSumDischarge, t, 0, 0, 0), 0.0, 100.0);
  }
}

void tunnel_lp_week(benchmark::State& state) {
  auto sys = two_gate_model();
  sys->test_model = 1;
  TunnelNetwork& network = *sys->tunnel_networks.front();
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    week_program(*sys);
    sys->tunnel_solve_count = 0;
    const long before = g_allocations.load();
    state.ResumeTiming();
    for (int t = 0; t < kWeekSteps; ++t) {
      TARQ_build_tunnel_networks(*sys, network, t, 0);
      TARQ_solve_tunnel_network(*sys, network);
      tunnel_network_write_results(*sys, network, 0, t);
      TARQ_tunnel_network_lp(*sys, network, t, 0);
    }
    allocations += g_allocations.load() - before;
  }
  state.counters["columns"] = sys->lp_matrix->columns;
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["solves_per_week"] = sys->tunnel_solve_count;
  state.counters["allocations_per_week"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(tunnel_lp_week)->Unit(benchmark::kMillisecond);

}  // namespace
