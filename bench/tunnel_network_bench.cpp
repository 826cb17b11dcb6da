// Tunnel networks: one Newton solve of a network of ten tunnels (a trunk
// from the reservoir, eight parallel branches, a tail to the plant) with
// either dense solver, counting the heap allocations the solves make.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/record_link_rules.h"
#include "core/tarq_sys.h"
#include "core/time_series.h"
#include "objects/production/generator.h"
#include "objects/production/plant.h"
#include "objects/production/plant_connect.h"
#include "objects/production/plant_records.h"
#include "objects/waterways/reservoir.h"
#include "objects/waterways/tunnel.h"
#include "objects/waterways/tunnel_network.h"
#include "objects/waterways/tunnel_network_solve.h"
#include "objects/waterways/tunnel_network_steps.h"
#include "tests/engine/hourly_axis.h"

namespace {

// Constant-initialised, so it already reads zero when other static objects allocate during
// start-up. It is atomic because any thread may call operator new.
std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation through operator new is counted. GCC cannot see that the
// replaced operators pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // Relaxed order is enough: only the total matters, and no other data is published through the
  // counter.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Both forms must end in free, since the memory came from malloc; the default array forms forward
// to these replaced operators too.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// With the trunk and the tail this makes the ten tunnels.
constexpr int kBranches = 8;

tarq_tunnel& add_tunnel(tarq_sys& sys, const std::string& name, double loss_factor) {
  auto& tunnel = *static_cast<tarq_tunnel*>(TARQ_tunnel_create(sys, name)->object);
  tunnel.start_height = 50.0;
  tunnel.end_height = 40.0;
  tunnel.loss_factor = loss_factor;
  return tunnel;
}

// Links the objects first and creates the networks afterwards, then builds the first one, so the
// caller gets a model ready to solve.
std::unique_ptr<tarq_sys> ten_tunnel_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(24);
  auto& lake = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "Lake")->object);
  lake.lrl = 90.0;
  lake.hrl = 100.0;
  lake.max_vol = 10.0;
  lake.start_vol = 5.0;
  auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(sys.get(), "Station")->object);
  sys->generators.push_back(std::make_unique<tarq_generator>("Station_G1"));
  TARQ_plant_attach_generator(plant, *sys->generators.back());
  sys->generators.back()->discharge = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 25, false);
  // Fills points 0 to 24, one more than the 24 passed to the time axis.
  for (int t = 0; t < 25; ++t) sys->generators.back()->discharge->set_value(t, 0, 50.0);
  tarq_tunnel& trunk = add_tunnel(*sys, "Trunk", 0.001);
  tarq_tunnel& tail = add_tunnel(*sys, "Tail", 0.002);
  TARQ_link_by_rule(lake.record, trunk.record);
  for (int b = 0; b < kBranches; ++b) {
    // Factors run from 0.01 to 0.08, so no two parallel branches are alike.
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
  // Read after the model is built and solved once, so set-up and first-solve allocations stay out
  // of the figure.
  const long before = g_allocations.load();
  for (auto _ : state) {
    TARQ_solve_tunnel_network(*sys, network);
    benchmark::DoNotOptimize(network.result_flows.data());
  }
  // A mean over the timed solves: 300 allocations in 100 iterations would show as 3.
  state.counters["allocations_per_solve"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["newton_iterations"] = sys->tunnel_solve_mean;
}
// Runs once per solver choice, reported as armadillo:0 and armadillo:1.
BENCHMARK(solve_ten_tunnels)->Arg(0)->Arg(1)->ArgName("armadillo");

}  // namespace
