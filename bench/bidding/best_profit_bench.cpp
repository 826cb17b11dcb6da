// The best-profit plant model on a four-unit plant with main, penstock and
// tailrace losses: one evaluation of the productions at given discharges,
// a combination of all four units raised from its minimum to its maximum in
// 2 MW steps, and the whole curve run over ten such plants and a day.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "bidding/bp_curve_run.h"
#include "bidding/bp_load_distribution.h"
#include "bidding/bp_plant_model.h"
#include "bidding/bp_work_records.h"
#include "bidding/efficiency_curve_check.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr int kUnits = 4;
constexpr int kSteps = 24;

constexpr const char* kStart = "20260301000000000";

std::unique_ptr<TimeSeries> hourly_constant(double value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, kStart, 4, 0, 0, 102, kSteps, false);
  for (int t = 0; t < kSteps; ++t) series->set_value(t, 0, value);
  return series;
}

// A plant of four units on two penstocks, with losses and a generator
// efficiency curve on each unit, at a gross head of 125 m.
ObjectRecord* add_four_unit_plant(tarq_sys& system, const std::string& name) {
  ObjectRecord* record = TARQ_plant_create(&system, name);
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  plant.gross_head = hourly_constant(125.0);
  plant.main_loss = {0.0005};
  plant.penstock_loss = {0.001, 0.002};
  plant.tailrace_loss = std::make_unique<XYN>();
  plant.tailrace_loss->add(
      std::make_unique<XY>(std::vector<double>{0.0, 100.0, 200.0}, std::vector<double>{0.0, 0.4, 1.5}, 108, 102));
  for (int i = 0; i < kUnits; ++i) {
    system.generators.push_back(std::make_unique<tarq_generator>(name + "_G" + std::to_string(i + 1)));
    tarq_generator& g = *system.generators.back();
    g.plant = &plant;
    g.gen_number = i + 1;
    g.penstock = i < 2 ? 1 : 2;
    g.p_max = 60.0;
    g.startcost_const = 500.0 + 100.0 * i;
    g.stopcost_const = 200.0;
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0, 25.0, 40.0, 50.0},
                                                std::vector<double>{80.0 + i, 91.0, 93.0 - i, 88.0}, 108, 103,
                                                125.0));
    g.gen_eff_curve =
        std::make_unique<XY>(std::vector<double>{0.0, 30.0, 60.0}, std::vector<double>{95.0, 97.0, 98.0}, 104, 103);
    plant.generators.push_back(&g);
  }
  plant.num_gen = kUnits;
  return record;
}

std::unique_ptr<TimeResolution> hourly_day() {
  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = kStart;
  axis->step_count = kSteps;
  axis->step_lengths.assign(kSteps, 1);
  axis->total_length = kSteps;
  return axis;
}

struct FourUnitPlant {
  FourUnitPlant() {
    system.time_resolution = hourly_day();
    record = add_four_unit_plant(system, "Bench");
    check_turb_eff_curves(&system);
    all.generators.assign(kUnits, true);
  }

  tarq_lib_system handle;
  tarq_sys system{&handle};
  ObjectRecord* record = nullptr;
  BpCombination all;
};

// Ten four-unit plants, each below its own reservoir of water worth 30000
// per Mm3, the first two units running at 30 m3/s as an optimisation left
// them and the other two off.
struct TenPlants {
  static constexpr int kPlants = 10;

  TenPlants() {
    system.time_resolution = hourly_day();
    for (int k = 0; k < kPlants; ++k) {
      const std::string name = "Bench" + std::to_string(k + 1);
      ObjectRecord* reservoir = TARQ_reservoir_create(system, name + "_Upper");
      auto family = std::make_unique<XYN>();
      family->add(std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{30000.0}, 101, 132));
      static_cast<tarq_reservoir*>(reservoir->object)->water_value_input = std::move(family);
      ObjectRecord* plant = add_four_unit_plant(system, name);
      TARQ_link_objects(reservoir, plant);
      plants.push_back(plant);
    }
    check_turb_eff_curves(&system);
    const std::vector<double> q{30.0, 30.0, 0.0, 0.0};
    std::vector<double> p(kUnits);
    std::vector<double> h(kUnits);
    for (ObjectRecord* record : plants) {
      bp_unit_productions(&system, record, 0, 0, q, p, h);
      tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
      for (int i = 0; i < kUnits; ++i) {
        plant.generators[static_cast<std::size_t>(i)]->production = hourly_constant(p[static_cast<std::size_t>(i)]);
        plant.generators[static_cast<std::size_t>(i)]->discharge = hourly_constant(q[static_cast<std::size_t>(i)]);
      }
    }
  }

  tarq_lib_system handle;
  tarq_sys system{&handle};
  std::vector<ObjectRecord*> plants;
};

void BM_UnitProductions(benchmark::State& state) {
  FourUnitPlant model;
  const std::vector<double> q{20.0, 30.0, 35.0, 45.0};
  std::vector<double> p(kUnits);
  std::vector<double> h(kUnits);
  for (auto _ : state) {
    bp_unit_productions(&model.system, model.record, 0, 0, q, p, h);
    benchmark::DoNotOptimize(p.data());
  }
}
BENCHMARK(BM_UnitProductions);

void BM_RaiseFromMinimumToMaximum(benchmark::State& state) {
  FourUnitPlant model;
  const std::vector<int> needles(kUnits, -1);
  const std::vector<double> least = bp_comb_min_discharges(&model.system, model.record, model.all, 0, 0, needles);
  const std::vector<double> most = bp_comb_max_discharges(&model.system, model.record, model.all, 0, 0, needles);
  std::vector<double> start(kUnits);
  std::vector<double> top(kUnits);
  std::vector<double> h(kUnits);
  bp_unit_productions(&model.system, model.record, 0, 0, least, start, h);
  bp_unit_productions(&model.system, model.record, 0, 0, most, top, h);
  const double maximum = std::accumulate(top.begin(), top.end(), 0.0);
  const std::vector<double> hi(kUnits, 1e20);
  int raises = 0;
  for (auto _ : state) {
    std::vector<double> P = start;
    std::vector<double> q = least;
    std::vector<double> ratios(kUnits);
    double marginal = 0.0;
    double total = std::accumulate(P.begin(), P.end(), 0.0);
    while (total + 2.0 <= maximum) {
      total += 2.0;
      if (!bp_comb_raise_production(&model.system, model.record, 0, 0, model.all, P, total, -1.0, needles, q, h,
                                    ratios, start, hi, marginal)) {
        break;
      }
      ++raises;
    }
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["raises"] = benchmark::Counter(raises, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaiseFromMinimumToMaximum)->Unit(benchmark::kMillisecond);

// Every plant's combinations, operating points and curve at every hour of
// the day with 50 points per combination (at least 100 for the ranges of
// these units).
void BM_CurvesOfTenPlantsOverADay(benchmark::State& state) {
  TenPlants model;
  for (auto _ : state) {
    bp_compute_all_plants(&model.system, 0, kSteps - 1, 0, 50);
    benchmark::ClobberMemory();
  }
  const XY* curve = static_cast<tarq_plant*>(model.plants.front()->object)->best_profit_mc->find_time_index(0);
  state.counters["curve_points"] = static_cast<double>(curve != nullptr ? curve->x().size() : 0);
  state.counters["plant_steps"] = TenPlants::kPlants * kSteps;
}
BENCHMARK(BM_CurvesOfTenPlantsOverADay)->Unit(benchmark::kMillisecond);

}  // namespace
