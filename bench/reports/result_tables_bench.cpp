// The result tables that every solve writes with "print_result": a week of
// 168 hourly steps, 50 reservoirs, each above a plant of two generators,
// written into one file in the full form and in the per-unit form.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "bench/hourly_series.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "reports/result_tables.h"

namespace {

// Times the writing of result tables from a model whose series are filled in by hand rather than
// solved. Both benchmarks go through write_tables and differ only in the flag for the per-unit
// form. The model comes from week(), which builds one TabledWeek at its first call and then hands
// out the same one. The file is written anew in each iteration and removed after the loop.
constexpr int kSteps = 168;
constexpr int kPlants = 50;
constexpr int kGenerators = 2;

class TabledWeek {
 public:
  TabledWeek() {
    system_.time_resolution = tarq_bench::hourly_axis(kSteps);
    for (int k = 0; k < kPlants; ++k) {
      ObjectRecord* lake = TARQ_reservoir_create(system_, "Lake" + std::to_string(k));
      auto& reservoir = *static_cast<tarq_reservoir*>(lake->object);
      reservoir.lrl = 90.0;
      reservoir.hrl = 100.0;
      reservoir.max_vol = 10.0;
      reservoir.vol_head =
          std::make_unique<XY>(std::vector<double>{0.0, 10.0}, std::vector<double>{90.0, 100.0}, 101, 102);
      // Storage has one point more than production and discharge, 169 for 168 steps, so that it
      // holds the state at the start and at the end of the week.
      reservoir.storage = tarq_bench::hourly_series(kSteps + 1, 5.0, -0.01);
      ObjectRecord* station = TARQ_plant_create(&system_, "Station" + std::to_string(k));
      TARQ_link_objects(lake, station);
      auto& plant = *static_cast<tarq_plant*>(station->object);
      plant.production = tarq_bench::hourly_series(kSteps, 40.0, 1.0);
      plant.discharge = tarq_bench::hourly_series(kSteps, 50.0, 1.0);
      for (int g = 0; g < kGenerators; ++g) {
        system_.generators.push_back(std::make_unique<tarq_generator>(plant.name + "_G" + std::to_string(g + 1)));
        tarq_generator& unit = *system_.generators.back();
        unit.plant = &plant;
        // The arguments are half the plant's, 20.0 against 40.0 and 0.5 against 1.0, one share for
        // each of two units; a change of kGenerators needs new shares.
        unit.production = tarq_bench::hourly_series(kSteps, 20.0, 0.5);
        unit.discharge = tarq_bench::hourly_series(kSteps, 25.0, 0.5);
        // The system's list owns the unit and the plant keeps only its address, which stays valid
        // while the list grows because the owning pointers move, not the units.
        plant.generators.push_back(&unit);
      }
      plant.num_gen = kGenerators;
    }
  }
  tarq_sys* system() { return &system_; }

 private:
  // Must stay above system_, which takes its address: it is then built first and destroyed last.
  tarq_lib_system handle_;
  tarq_sys system_{&handle_};
};

TabledWeek& week() {
  static TabledWeek tabled;
  return tabled;
}

void write_tables(benchmark::State& state, bool generator) {
  const std::string name = (std::filesystem::temp_directory_path() / "tarq_bench_tables.tmp").string();
  for (auto _ : state) {
    if (TARQ_print_result_tables(week().system(), name.c_str(), generator, 0) != 0) {
      state.SkipWithError("the result tables were not written");
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  std::filesystem::remove(name);
}

void BM_PrintResultTablesWeek(benchmark::State& state) { write_tables(state, false); }
BENCHMARK(BM_PrintResultTablesWeek)->Unit(benchmark::kMillisecond);

void BM_PrintResultTablesWeekPerUnit(benchmark::State& state) { write_tables(state, true); }
BENCHMARK(BM_PrintResultTablesWeekPerUnit)->Unit(benchmark::kMillisecond);

}  // namespace
