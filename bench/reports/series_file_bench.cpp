// "save series" and "save xmlseries" on a week of hourly results: 50
// reservoirs, each above a plant of two generators whose marginal cost and
// efficiency are computed at every step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "reports/result_series_file.h"
#include "tests/support/hourly_axis.h"

namespace {

// Times the result series writer in its text and XML forms on a model filled by hand. Each
// benchmark function calls run_series_file with its form, which builds a SeriesFileModel of its
// own before the timed loop, writes the same file over and over, and removes it at the end. The
// model sets the time axis first and then adds the reservoir and plant pairs, with hourly()
// supplying the series.
constexpr int kSteps = 168;
constexpr int kPairs = 50;

std::unique_ptr<TimeSeries> hourly(int points, double first, double swing, int y_unit) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20240101000000000", 4, 0, kInterpolateHoldPrevious, y_unit,
                                             points, false);
  // The values repeat every 24 points in a sawtooth: with first 5.0 and swing -0.01, point 23 is
  // 4.77 and point 24 is back at 5.0.
  for (int t = 0; t < points; ++t) series->set_point(t, 0, t, first + (t % 24) * swing);
  return series;
}

struct SeriesFileModel {
  // Must come before sys, which is built with its address and has to be destroyed before it.
  tarq_lib_system handle;
  tarq_sys sys{&handle};

  SeriesFileModel() {
    // The start text is the same as in hourly(), so that the series and the axis begin together.
    sys.time_resolution = tarq_test::uniform_axis(kSteps, 4, 1, "20240101000000000");
    for (int i = 0; i < kPairs; ++i) add_pair(i);
  }

  void add_pair(int i) {
    ObjectRecord* lake = TARQ_reservoir_create(sys, "Lake" + std::to_string(i));
    auto& reservoir = *static_cast<tarq_reservoir*>(lake->object);
    reservoir.storage = hourly(kSteps + 1, 5.0, -0.01, 101);
    reservoir.head = hourly(kSteps + 1, 95.0, -0.1, 102);
    reservoir.water_value_local_result = hourly(kSteps + 1, 30.0, 0.5, 132);
    reservoir.energy_value_local_result = hourly(kSteps + 1, 20.0, 0.5, 128);
    ObjectRecord* station = TARQ_plant_create(&sys, "Plant" + std::to_string(i));
    TARQ_link_objects(lake, station);
    auto& plant = *static_cast<tarq_plant*>(station->object);
    for (int k = 0; k < 2; ++k) add_generator(plant, k);
    plant.production = hourly(kSteps, 30.0, 1.0, 104);
    plant.discharge = hourly(kSteps, 40.0, 1.5, 108);
    plant.gross_head = hourly(kSteps, 85.0, 0.0, 102);
    plant.eff_head = hourly(kSteps, 84.0, 0.0, 102);
    // The loop runs over the addresses of the plant's own members, so each assignment gives that
    // member a separate zero series.
    for (auto* slot : {&plant.consumption, &plant.upflow, &plant.prod_unbalance, &plant.cons_unbalance}) {
      *slot = hourly(kSteps, 0.0, 0.0, 104);
    }
  }

  void add_generator(tarq_plant& plant, int k) {
    sys.generators.push_back(std::make_unique<tarq_generator>(plant.name + "_G" + std::to_string(k + 1)));
    tarq_generator& unit = *sys.generators.back();
    unit.plant = &plant;
    unit.gen_number = k + 1;
    unit.penstock = 1;
    unit.p_min = 10.0;
    unit.p_max = 50.0;
    unit.turb_eff_curves = std::make_unique<XYN>();
    unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{12.0, 40.0, 70.0},
                                                   std::vector<double>{80.0, 92.0, 88.0}, 108, 103, 85.0));
    unit.gen_eff_curve =
        std::make_unique<XY>(std::vector<double>{10.0, 50.0}, std::vector<double>{95.0, 98.0}, 104, 103);
    // Production runs from 15.0 to 26.5 (15.0 + 23 * 0.5) and discharge from 20.0 to 37.25, inside
    // p_min to p_max and inside both efficiency curves. Two units add up to the plant's series,
    // 53.0 and 74.5 at the peak, so change these figures together with those in add_pair.
    unit.production = hourly(kSteps, 15.0, 0.5, 104);
    unit.discharge = hourly(kSteps, 20.0, 0.75, 108);
    plant.generators.push_back(&unit);
    // Taken from the list after each addition, so the count cannot drift from the units actually
    // attached.
    plant.num_gen = static_cast<int>(plant.generators.size());
  }
};

void run_series_file(benchmark::State& state, int form) {
  SeriesFileModel model;
  // The form number keeps the two benchmarks' files apart. The name has no extension, since the
  // cleanup below expects the writer to have added .xml or .ser.
  const std::string name = "/tmp/tarq_series_bench_" + std::to_string(form);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        TARQ_write_result_series_file(&model.sys, name.c_str(), 3, ";", form, 0, 0, 0, false));
  }
  std::remove((name + (form == kSeriesXmlForm ? ".xml" : ".ser")).c_str());
}

void BM_SaveSeries(benchmark::State& state) { run_series_file(state, kSeriesTextForm); }
void BM_SaveXmlSeries(benchmark::State& state) { run_series_file(state, kSeriesXmlForm); }

BENCHMARK(BM_SaveSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveXmlSeries)->Unit(benchmark::kMillisecond);

}  // namespace
