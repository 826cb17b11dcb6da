// Plant production limits over a week of hourly steps for a plant of four
// generators: the operating table of all units, and the maximum and minimum
// production values with the plant's production limit reached by secant
// steps on that table.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/hourly_series.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/commitment/plant_combination_table.h"
#include "objects/plant/plant_production_limits.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr int kSteps = 168;
constexpr int kGenerators = 4;

std::unique_ptr<TimeSeries> hourly(double first, double daily_swing) {
  return tarq_bench::hourly_series(kSteps, first, daily_swing);
}

// A plant of four generators on one main waterway with a loss, its gross
// head swinging over the day and a production limit at 70 % of its maximum.
class Plant {
 public:
  Plant() : plant_("P1") {
    system_.n_scenarios = 1;
    system_.time_resolution = tarq_bench::hourly_axis(kSteps);
    record_ = TARQ_alloc_object();
    record_->kind = HKW_PLANT;
    record_->object = &plant_;
    plant_.record = record_;
    plant_.main_loss = {0.0005};
    plant_.gross_head = hourly(95.0, 0.5);
    plant_.max_p_constr = hourly(70.0, 0.0);
    for (int g = 0; g < kGenerators; ++g) {
      auto generator = std::make_unique<tarq_generator>("G" + std::to_string(g + 1));
      generator->turb_eff_curves = std::make_unique<XYN>();
      generator->turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 15, 20, 25, 30},
                                                           std::vector<double>{80, 87, 92, 90, 84}, 108, 103, 90));
      generator->turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 16, 21, 26, 31},
                                                           std::vector<double>{81, 88, 93, 91, 85}, 108, 103, 110));
      generator->p_max = 20.0;
      generator->gen_number = g + 1;
      generator->plant = &plant_;
      generator->production = hourly(10.0, 0.0);
      plant_.generators.push_back(generator.get());
      generators_.push_back(std::move(generator));
    }
    plant_.num_gen = kGenerators;
  }
  ~Plant() {
    record_->object = nullptr;
    TARQ_free_object(record_);
  }
  tarq_sys& system() { return system_; }
  tarq_plant& plant() { return plant_; }

 private:
  tarq_sys system_{nullptr};
  tarq_plant plant_;
  ObjectRecord* record_ = nullptr;
  std::vector<std::unique_ptr<tarq_generator>> generators_;
};

void BM_PlantOperatingTable(benchmark::State& state) {
  Plant model;
  const int units[kGenerators] = {1, 2, 3, 4};
  for (auto _ : state) {
    for (int t = 0; t < kSteps; ++t) {
      const double head = model.plant().gross_head->get_value(t, 0);
      benchmark::DoNotOptimize(TARQ_plant_combination_table(&model.system(), model.plant(), kGenerators, units,
                                                            nullptr, nullptr, head, -1.0, nullptr, t, 0));
    }
  }
}
BENCHMARK(BM_PlantOperatingTable)->Unit(benchmark::kMillisecond);

void BM_PlantProductionValues(benchmark::State& state) {
  Plant model;
  for (auto _ : state) {
    for (int t = 0; t < kSteps; ++t) {
      TARQ_plant_max_production_values(&model.system(), model.plant(), t, 0);
      TARQ_plant_min_production_values(&model.system(), model.plant(), t, 0);
    }
  }
}
BENCHMARK(BM_PlantProductionValues)->Unit(benchmark::kMillisecond);

}  // namespace
