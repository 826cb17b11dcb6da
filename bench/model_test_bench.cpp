// Model testing of a 168-step model of 10 reservoirs, each above one plant
// with two generators, as every first iteration of a run tests it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/record_links.h"
#include "core/tarq_sys.h"
#include "core/xy.h"
#include "core/xyn.h"
#include "objects/production/generator.h"
#include "objects/production/plant.h"
#include "objects/production/plant_records.h"
#include "objects/waterways/reservoir.h"
#include "testing/model_test.h"
#include "tests/engine/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kReservoirs = 10;

// Both curves hold the same points, in which doubling the first value from 20 to 40 quadruples the
// second from 0.2 to 0.8. They differ in their level, 92 or 98, and both levels lie inside the 90
// to 100 range of the lakes.
std::unique_ptr<XYN> intake_losses() {
  auto curves = std::make_unique<XYN>();
  for (double level : {92.0, 98.0}) {
    curves->add(std::make_unique<XY>(std::vector<double>{0, 20, 40}, std::vector<double>{0, 0.2, 0.8}, 108, 102, level));
  }
  return curves;
}

void build_model(tarq_sys& sys) {
  sys.time_resolution = tarq_test::hourly_axis(kSteps);
  for (int r = 0; r < kReservoirs; ++r) {
    ObjectRecord* lake = TARQ_reservoir_create(sys, "Lake" + std::to_string(r));
    auto& reservoir = *static_cast<tarq_reservoir*>(lake->object);
    reservoir.lrl = 90.0;
    reservoir.hrl = 100.0;
    reservoir.max_vol = 50.0;
    ObjectRecord* station = TARQ_plant_create(&sys, "Station" + std::to_string(r));
    TARQ_link_objects(lake, station);
    auto& plant = *static_cast<tarq_plant*>(station->object);
    plant.intake_loss = intake_losses();
    for (int g = 1; g <= 2; ++g) {
      // The system owns the generator; the plant keeps a raw pointer to it, so both directions of
      // the link are set by hand here.
      sys.generators.push_back(std::make_unique<tarq_generator>(plant.name + "_G" + std::to_string(g)));
      sys.generators.back()->plant = &plant;
      plant.generators.push_back(sys.generators.back().get());
    }
    // Filling the list does not touch this count, so it must be changed together with the loop
    // above.
    plant.num_gen = 2;
  }
}

void BM_TestModel(benchmark::State& state) {
  // Declared before the system that receives its address, so it is destroyed after it.
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  build_model(sys);
  int errors = 0;
  int warnings = 0;
  // The model is built once, and each pass tests the same one.
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_test_model(&sys, 0, errors, warnings));
}
BENCHMARK(BM_TestModel)->Unit(benchmark::kMicrosecond);

}  // namespace
