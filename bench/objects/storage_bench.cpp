// Batteries, wind and solar units: the program of ten batteries with
// net-discharge schedules at every other step, the charge-discharge binary
// at every step and FCR_N up and down deliveries for one reserve group with
// the FCR_N equality, and of ten wind and ten solar units with forecasts and
// curtailment costs, all on one busbar over 168 hourly steps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "core/connections/relations.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_matrix.h"
#include "objects/power_system/battery_lp.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/renewable_lp.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/solar.h"
#include "records/power_system/wind.h"
#include "records/reserve/reserve_group.h"
#include "tests/support/hourly_axis.h"

namespace {

// Times the battery builder and the wind and solar builders separately, on one shared kind of
// model. storage_model fills a system once per benchmark with one busbar, one reserve group and
// the units tied to them. Before each timed call, busbar_program empties the program and builds
// the busbar part again with the timer paused, so the builders find a fresh program and the busbar
// work stays out of the time.
constexpr int kSteps = 168;
constexpr int kBatteries = 10;
constexpr int kUnitsPerKind = 10;

// Makes a one-scenario series by calling value with the step number, for steps 0 to kSteps - 1.
template <typename Value>
std::unique_ptr<TimeSeries> hourly(Value value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, false);
  for (int t = 0; t < kSteps; ++t) series->set_value(t, 0, value(t));
  return series;
}

// Serves wind and solar alike, as both unit types have the same fields here. The index restarts at
// 0 for each kind and equals the unit's place in its own list, which holds as long as the list is
// empty on entry.
template <typename Unit>
void renewables(OwnedList<Unit>& units, const char* prefix, tarq_busbar& busbar) {
  for (int u = 0; u < kUnitsPerKind; ++u) {
    units.push_back(std::make_unique<Unit>(prefix + std::to_string(u)));
    Unit& unit = *units.back();
    unit.index = u;
    unit.busbar = &busbar;
    // A daily sawtooth, offset by the unit number so that the units differ: unit 3 at step 30 gets
    // 10 + 3 + 6 = 19.
    unit.power_forecast = hourly([u](int t) { return 10.0 + u + (t % 24); });
    unit.curtailment_cost = hourly([](int) { return 2.0; });
  }
}

std::unique_ptr<tarq_sys> storage_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(kSteps);
  sys->n_scenarios = 1;
  sys->settings->fcr_n_equality_flag = 1;
  sys->busbars.push_back(std::make_unique<tarq_busbar>("B"));
  tarq_busbar& busbar = *sys->busbars.back();
  sys->reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G"));
  tarq_reserve_group& group = *sys->reserve_groups.back();
  // The group asks for 5 up and 5 down at even steps and 0 at odd ones, the steps at which the
  // batteries' schedules below are nonzero.
  group.fcr_n_up_obligation = hourly([](int t) { return t % 2 == 0 ? 5.0 : 0.0; });
  group.fcr_n_down_obligation = hourly([](int t) { return t % 2 == 0 ? 5.0 : 0.0; });
  for (int b = 0; b < kBatteries; ++b) {
    sys->batteries.push_back(std::make_unique<tarq_battery>("Bat" + std::to_string(b)));
    tarq_battery& battery = *sys->batteries.back();
    battery.index = b;
    battery.charge_efficiency = 0.9;
    battery.discharge_efficiency = 0.8;
    battery.max_charge_power = 10.0;
    battery.max_discharge_power = 10.0;
    battery.max_energy = 40.0;
    battery.charge_cost = 0.5;
    battery.fcr_n_up_cost = hourly([](int) { return 1.0; });
    // Repeats every four steps as 0, -3, 0, 3, so the odd steps alternate between net charging and
    // net discharging.
    battery.net_discharge_schedule = hourly([](int t) { return t % 2 == 0 ? 0.0 : (t % 4 == 1 ? -3.0 : 3.0); });
    battery.charge_discharge_mip = hourly([](int) { return 1.0; });
    // The busbar and the group must exist before this point, since the relations take their
    // addresses. Both are held through unique_ptr, so those addresses stay the same while the
    // batteries are added.
    ObjectRelation to_busbar(0, &battery, &busbar, RELATION_STANDARD);
    battery.connect(to_busbar);
    ObjectRelation to_group(0, &battery, &group, RELATION_STANDARD);
    battery.connect(to_group);
  }
  renewables(sys->wind_units, "W", busbar);
  renewables(sys->solar_units, "S", busbar);
  return sys;
}

void busbar_program(tarq_sys& sys) {
  tarq_bench::empty_program(sys);
  LpBuildCall call;
  call.system = &sys;
  TARQ_busbars_build_lp(call);
}

void BM_BatteriesBuildLp(benchmark::State& state) {
  const auto sys = storage_model();
  for (auto _ : state) {
    state.PauseTiming();
    busbar_program(*sys);
    state.ResumeTiming();
    battery_build_lp(*sys, 0);
    // Reading the element count afterwards keeps the builder's work observable to the optimizer.
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  // Taken from the last iteration's whole matrix, so the busbar part is included in both counters.
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["elements"] = sys->lp_matrix->elements;
}
BENCHMARK(BM_BatteriesBuildLp)->Unit(benchmark::kMillisecond);

// Wind and solar are timed together as one figure. The model holds the batteries too, but their
// builder is not called here.
void BM_WindAndSolarBuildLp(benchmark::State& state) {
  const auto sys = storage_model();
  for (auto _ : state) {
    state.PauseTiming();
    busbar_program(*sys);
    state.ResumeTiming();
    TARQ_wind_build_lp(*sys, 0);
    TARQ_solar_build_lp(*sys, 0);
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["elements"] = sys->lp_matrix->elements;
}
BENCHMARK(BM_WindAndSolarBuildLp)->Unit(benchmark::kMillisecond);

}  // namespace
