// The energy conversion of a cascade of reservoirs and the end valuation of
// reservoirs with water-value curves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/cut/end_valuation.h"
#include "objects/cut/energy_conversion.h"
#include "tests/support/hourly_axis.h"
#include "tests/support/watercourse_fixture.h"

namespace {

constexpr int kReservoirs = 10;

// R0 -> P0 -> R1 -> ... -> R9 -> P9 -> SEA; every reservoir has only an
// energy value, the sea a water value.
void BM_ConvertEnergyValuesCascade(benchmark::State& state) {
  tarq_sys sys(nullptr);
  tarq_test::Watercourse water(sys);
  std::vector<tarq_reservoir*> cascade;
  for (int i = 0; i < kReservoirs; ++i) {
    cascade.push_back(&water.reservoir("R" + std::to_string(i)));
    cascade.back()->energy_value_input = 20.0 + i;
  }
  tarq_reservoir& sea = water.reservoir("SEA");
  sea.water_value_input = tarq_test::curves_of({{{0.0, 5.0}}});
  for (int i = 0; i < kReservoirs; ++i) {
    tarq_plant& plant = water.plant("P" + std::to_string(i), 0.5 + 0.1 * i);
    water.link(*cascade[static_cast<std::size_t>(i)], plant);
    water.link(plant, i + 1 < kReservoirs ? *cascade[static_cast<std::size_t>(i) + 1] : sea);
  }
  for (auto _ : state) {
    sys.energy_values_pending = true;
    for (tarq_reservoir* reservoir : cascade) reservoir->energy_value_converted = 0;
    TARQ_convert_energy_values(&sys);
    benchmark::DoNotOptimize(cascade.front()->calc_global_water_value);
  }
}
BENCHMARK(BM_ConvertEnergyValuesCascade);

// Ten reservoirs with 20-point water-value curves: end volumes and their
// segments, into a fresh program each time.
void BM_EndValuationTenReservoirs(benchmark::State& state) {
  tarq_sys sys(nullptr);
  sys.time_resolution = tarq_test::hourly_axis(24);
  sys.settings->disable_rsv_penalties = 1;
  tarq_test::Watercourse water(sys);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 20; ++i) points.emplace_back(10.0 * i, 50.0 - 2.0 * i);
  for (int r = 0; r < kReservoirs; ++r) water.reservoir("R" + std::to_string(r)).water_value_input = tarq_test::curves_of({points});
  sys.lp_matrix = std::make_unique<LpMatrix>();
  for (auto _ : state) {
    state.PauseTiming();
    lp_index_clear(&sys);
    TARQ_size_lp_matrix(*sys.lp_matrix, sys);
    LpBuilder lp(sys);
    for (int r = 0; r < kReservoirs; ++r) {
      const int storage = lp.find_or_add(lp_col::kReservoirStorage, 23, 0, r);
      lp.set_bounds(storage, 0.0, 200.0);
      lp.add_element(lp.find_or_add(lp_row::kReservoirEndBalance, 0, r), storage, -1.0);
    }
    state.ResumeTiming();
    TARQ_end_valuation_build(&sys, 0);
  }
}
BENCHMARK(BM_EndValuationTenReservoirs);

}  // namespace
