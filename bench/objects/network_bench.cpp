// Lines and contracts: the program of 168 hourly steps over 30 busbars
// joined by 50 AC lines of 5 loss segments each, every busbar but the
// reference carrying a PTDF factor for every line, and 10 contracts with
// 10-point price curves, trade limits and penalised ramping. The busbar
// rows the terms join are built first in each pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/hourly_series.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build_call.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/market/contracts.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/lines_lp.h"
#include "records/market/contract.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/busbar.h"

namespace {

constexpr int kSteps = 168;
constexpr int kBusbars = 30;
constexpr int kLines = 50;
constexpr int kContracts = 10;
constexpr int kCurvePoints = 10;

std::unique_ptr<tarq_sys> network() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_bench::hourly_axis(kSteps);
  sys->n_scenarios = 1;
  sys->lp_matrix = std::make_unique<LpMatrix>();
  for (int b = 0; b < kBusbars; ++b) {
    sys->busbars.push_back(std::make_unique<tarq_busbar>("B" + std::to_string(b)));
    tarq_busbar& busbar = *sys->busbars.back();
    busbar.index = b;
    busbar.load = tarq_bench::hourly_series(kSteps, 20.0 + b, 1.0);
    if (b == 0) continue;  // the reference
    busbar.ptdf = std::make_unique<SY>();
    for (int l = 0; l < kLines; ++l) busbar.ptdf->add("L" + std::to_string(l), 0.01 * ((b * 7 + l * 3) % 41) - 0.2);
  }
  for (int l = 0; l < kLines; ++l) {
    sys->ac_lines.push_back(std::make_unique<tarq_ac_line>("L" + std::to_string(l)));
    tarq_ac_line& line = *sys->ac_lines.back();
    line.index = l;
    line.from_busbar = sys->busbars[l % kBusbars].get();
    line.to_busbar = sys->busbars[(l * 7 + 1) % kBusbars].get();
    if (line.to_busbar == line.from_busbar) line.to_busbar = sys->busbars[(l + 1) % kBusbars].get();
    line.from_busbar->ac_lines_out.push_back(&line);
    line.to_busbar->ac_lines_in.push_back(&line);
    line.max_forward_flow = tarq_bench::hourly_series(kSteps, 100.0, 0.5);
    line.max_backward_flow = tarq_bench::hourly_series(kSteps, 80.0, 0.5);
    line.n_loss_segments = 5;
    line.loss_factor_linear = 0.01;
    line.loss_factor_quadratic = 0.0001;
  }
  for (int c = 0; c < kContracts; ++c) {
    tarq_contract& contract = *TARQ_contract_create(sys.get(), "C" + std::to_string(c));
    contract.busbar = sys->busbars[static_cast<std::size_t>(c * 3)].get();
    contract.busbar->contracts.push_back(&contract);
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < kCurvePoints; ++k) points.emplace_back(-100.0 + 25.0 * k, 20.0 + 2.0 * k + c);
    contract.trade_curve = std::make_unique<XYT>();
    contract.trade_curve->add_at_step(sys.get(), std::make_unique<XY>(points, 104, 128), 0);
    contract.max_trade = tarq_bench::hourly_series(kSteps, 90.0, 0.0);
    contract.min_trade = tarq_bench::hourly_series(kSteps, -90.0, 0.0);
    contract.ramping_up = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
    contract.ramping_down = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
    contract.ramping_up_penalty_cost = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
    contract.ramping_down_penalty_cost = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
    contract.initial_trade = 0.0;
  }
  return sys;
}

void fresh_program(tarq_sys& sys) {
  lp_index_clear(&sys);
  lp_catalogue_clear(&sys);
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
}

// The busbar rows, then the contracts, then the lines of every step, as
// the construction pass orders them, each pass on an empty program sized
// beforehand.
void network_builders(benchmark::State& state) {
  auto sys = network();
  LpBuildCall call;
  call.system = sys.get();
  for (auto _ : state) {
    state.PauseTiming();
    fresh_program(*sys);
    state.ResumeTiming();
    TARQ_busbars_build_lp(call);
    TARQ_contracts_build_lp(call);
    for (call.step = 0; call.step < kSteps; ++call.step) TARQ_ac_lines_build_lp(call);
    call.step = -1;
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
  state.counters["elements"] = sys->lp_matrix->elements;
}
BENCHMARK(network_builders)->Unit(benchmark::kMillisecond);

// The AC lines of the 168 steps alone, over busbar rows built beforehand.
void ac_lines(benchmark::State& state) {
  auto sys = network();
  LpBuildCall call;
  call.system = sys.get();
  for (auto _ : state) {
    state.PauseTiming();
    fresh_program(*sys);
    call.step = -1;
    TARQ_busbars_build_lp(call);
    state.ResumeTiming();
    for (call.step = 0; call.step < kSteps; ++call.step) TARQ_ac_lines_build_lp(call);
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
}
BENCHMARK(ac_lines)->Unit(benchmark::kMillisecond);

// The 10 contracts of the 168 steps alone.
void contracts(benchmark::State& state) {
  auto sys = network();
  LpBuildCall call;
  call.system = sys.get();
  for (auto _ : state) {
    state.PauseTiming();
    fresh_program(*sys);
    TARQ_busbars_build_lp(call);
    state.ResumeTiming();
    TARQ_contracts_build_lp(call);
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
}
BENCHMARK(contracts)->Unit(benchmark::kMillisecond);

}  // namespace
