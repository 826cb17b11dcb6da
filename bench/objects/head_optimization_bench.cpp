// Head optimisation of a plant below a tunnel network: the terms of one day
// of hourly steps for a plant fed from one reservoir through three gated
// parallel tunnels (eight gate states). Per step the network is solved
// twice per state and twice per reservoir; the counter shows the solves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "core/connections/record_link_rules.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/head/head_optimization.h"
#include "objects/plant/plant_connect.h"
#include "objects/plant/plant_records.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 24;
constexpr int kGatedTunnels = 3;

// Holds 25 points for 24 steps, so the end of the last step has a value too.
std::unique_ptr<TimeSeries> hourly(double value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps + 1, false);
  for (int t = 0; t <= kSteps; ++t) series->set_value(t, 0, value);
  return series;
}

std::unique_ptr<tarq_sys> gated_network_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(kSteps);
  sys->settings->plant_code = 0;
  // The call takes no system, so the value is not tied to the one built here.
  TARQ_set_gravity(kDefaultGravity);
  auto& lake = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "Lake")->object);
  lake.lrl = 90.0;
  lake.hrl = 100.0;
  lake.max_vol = 10.0;
  lake.start_vol = 5.0;
  lake.storage = hourly(5.0);
  auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(sys.get(), "Station")->object);
  sys->generators.push_back(std::make_unique<tarq_generator>("Station_G1"));
  // The reference stays good if the vector grows, because the vector holds pointers and the
  // generator itself does not move.
  tarq_generator& unit = *sys->generators.back();
  TARQ_plant_attach_generator(plant, unit);
  unit.discharge = hourly(30.0);
  unit.turb_eff_curves = std::make_unique<XYN>();
  // The efficiency is a flat 90 from 0 to 60, a range that holds the unit's discharge of 30.
  unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{0, 60}, std::vector<double>{90, 90}, 108, 103, 50));
  for (int k = 0; k < kGatedTunnels; ++k) {
    auto& tunnel = *static_cast<tarq_tunnel*>(TARQ_tunnel_create(*sys, "Branch" + std::to_string(k))->object);
    tunnel.start_height = 50.0;
    tunnel.end_height = 40.0;
    // The factors are 0.01, 0.02 and 0.03, so the tunnels are not interchangeable: opening one
    // instead of another gives a different loss.
    tunnel.loss_factor = 0.01 * (k + 1);
    // Each of the three tunnels has its own gate with the positions 0 and 1, which gives 2 * 2 * 2
    // = 8 combinations.
    tunnel.gate_opening_curve = std::make_unique<XY>(std::vector<double>{0, 1}, std::vector<double>{0, 1}, 0, 0);
    TARQ_link_by_rule(lake.record, tunnel.record);
    TARQ_link_by_rule(tunnel.record, plant.record);
  }
  // The networks are made from the links, so this must follow the loop above. The build call then
  // takes the first network, which has to exist by that time, and program_of_the_day later reads
  // its state count.
  TARQ_create_tunnel_networks(*sys);
  TARQ_build_tunnel_networks(*sys, *sys->tunnel_networks.front(), 0, 0);
  return sys;
}

// The columns and rows the terms look up, as the plant, reservoir and
// network builders leave them.
void program_of_the_day(tarq_sys& sys) {
  // With eight states, a step gets ten columns (storage, discharge and one per state) and two
  // rows, so the day starts with 240 columns and 48 rows.
  tarq_bench::empty_program(sys);
  LpBuilder lp(sys);
  const int states = sys.tunnel_networks.front()->state_count;
  for (int t = 0; t < kSteps; ++t) {
    lp.set_column(lp.add(lp_col::kReservoirStorage, t, 0, 0), 0.0, 10.0, 0.0);
    lp.set_sense(lp.add(lp_row::kReservoirStorage, t, 0, 0), 'E');
    lp.set_sense(lp.add(lp_row::kBusbarPowerBalance, t, 0, 0), 'E');
    lp.set_column(lp.add(lp_col::kGeneratorSumDischarge, t, 0, 0, 0), 0.0, 60.0, 0.0);
    // The state columns are bounded by 0 and 1; no call here marks them as integer.
    for (int k = 0; k < states; ++k) lp.set_column(lp.add(lp_col::kNetworkStateOnOff, t, 0, 0, k), 0.0, 1.0, 0.0);
  }
}

void tunnel_head_optimization_day(benchmark::State& state) {
  auto sys = gated_network_model();
  long solves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program_of_the_day(*sys);
    // The solve count belongs to the system and keeps running, so it is read after the untimed
    // preparation and the difference is taken after the timed loop. Solves made while building the
    // model stay out of the counter.
    const long before = sys->tunnel_solve_count;
    state.ResumeTiming();
    for (int t = 0; t < kSteps; ++t) TARQ_head_optimization_terms(sys.get(), t, 0);
    solves += sys->tunnel_solve_count - before;
  }
  // Both sides are cast to double to keep a fraction. Two solves for each of eight states and two
  // for the one reservoir would give 2 * 8 + 2 * 1 = 18 per step.
  state.counters["solves_per_step"] =
      static_cast<double>(solves) / static_cast<double>(state.iterations() * kSteps);
}
BENCHMARK(tunnel_head_optimization_day)->Unit(benchmark::kMillisecond);

}  // namespace
