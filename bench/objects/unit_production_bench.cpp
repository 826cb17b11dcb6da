// Unit production functions: the Newton inverse (production to discharge)
// and the PQ-curve chain of a four-generator plant over a week of hourly
// steps (original curve from the units' operating points, clip to the
// discharge limits, hull, final curve).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_production.h"
#include "objects/plant/plant_connect.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr int kSteps = 168;
constexpr int kGenerators = 4;

void add_turbine_curves(tarq_generator& generator) {
  generator.turb_eff_curves = std::make_unique<XYN>();
  generator.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 15, 20, 25, 30},
                                                      std::vector<double>{80, 87, 92, 90, 84}, 108, 103, 90));
  generator.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 16, 21, 26, 31},
                                                      std::vector<double>{81, 88, 93, 91, 85}, 108, 103, 110));
  generator.gen_eff_curve =
      std::make_unique<XY>(std::vector<double>{0, 20, 40}, std::vector<double>{95, 97, 98}, 104, 103);
}

void BM_DischargeFromProduction(benchmark::State& state) {
  tarq_sys system(nullptr);
  tarq_generator generator("G1");
  add_turbine_curves(generator);
  double p = 5.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        TARQ_generator_discharge_from_production(&generator, &system, false, false, 100.0, p, 0.0));
    p = p > 20.0 ? 5.0 : p + 0.37;
  }
}
BENCHMARK(BM_DischargeFromProduction);

// The curve chain for every generator and step of the plant: the original
// curve from the units' operating points (2 segments below and 3 above the
// best point, heads iterated over a shared main waterway, units loading
// before the evaluated one at their maximum), clip, hull and final curve.
void BM_PlantPqCurveChain(benchmark::State& state) {
  tarq_sys system(nullptr);
  system.settings->plant_code = 0;
  system.settings->universal_mip = 1;
  system.settings->pq_upper_convex_flag = 1;
  system.settings->n_mip_seg_down = 2;
  system.settings->n_mip_seg_up = 3;
  auto axis = std::make_unique<TimeResolution>();
  axis->step_count = kSteps;
  axis->step_lengths.assign(kSteps, 1);
  system.time_resolution = std::move(axis);
  tarq_plant plant("P1");
  ObjectRecord* record = TARQ_alloc_object();
  record->kind = HKW_PLANT;
  record->object = &plant;
  plant.record = record;
  plant.main_loss = {0.0005};
  plant.gross_head = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, 0, -1, kSteps, false);
  for (int t = 0; t < kSteps; ++t) plant.gross_head->set_value(t, 0, 95.0 + (t % 24) * 0.5);
  std::vector<std::unique_ptr<tarq_generator>> generators;
  for (int g = 0; g < kGenerators; ++g) {
    generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(g + 1)));
    add_turbine_curves(*generators.back());
    generators.back()->p_max = 18.0;
    generators.back()->loading_rank = g;
    TARQ_plant_attach_generator(plant, *generators.back());
  }
  for (auto _ : state) {
    for (int t = 0; t < kSteps; ++t) {
      for (int g = 0; g < kGenerators; ++g) {
        const auto original = pq_original_curve(&system, record, t, 0, g, 0, kPqGeneratorType);
        const auto clipped = pq_clip_to_discharge_limits(&system, record, generators[g].get(), t, 0, *original);
        const auto convex = pq_convex_curve(&system, clipped.get(), kPqGeneratorType);
        benchmark::DoNotOptimize(pq_final_curve(&system, record, t, 0, *convex));
      }
    }
  }
  plant.generators.clear();
  TARQ_free_object(record);
}
BENCHMARK(BM_PlantPqCurveChain)->Unit(benchmark::kMillisecond);

}  // namespace
