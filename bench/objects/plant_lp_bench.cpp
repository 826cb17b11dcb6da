// The plant builder of the full description: a plant of four generators
// with binary commitment and start costs, built at each of 168 hourly steps
// (PQ points at the head, curve chain, segments, commitment, start and stop
// rows) into a fresh program; once without shared losses and once with a
// main tunnel loss under the efficiency order (unit ranking, curves with the
// units ahead running, adjust rows).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_lp.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kGenerators = 4;

struct FourGeneratorPlant {
  explicit FourGeneratorPlant(bool efficiency_order) {
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    tarq_global_settings& settings = *sys.settings;
    settings.plant_code = 0;
    settings.universal_mip = 1;
    settings.linear_startup = 0;
    settings.universal_strict_pq_uploading = 0;
    settings.build_pq_curve_eff_order = efficiency_order ? 1 : 0;
    settings.pq_upper_convex_flag = 1;
    settings.n_mip_seg_down = 3;
    settings.n_mip_seg_up = 3;
    record = TARQ_plant_create(&sys, "Station");
    auto& plant = *static_cast<tarq_plant*>(record->object);
    if (efficiency_order) plant.main_loss = {0.0005};
    plant.gross_head = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, kInterpolateHoldPrevious, 0,
                                                    kSteps, false);
    for (int t = 0; t < kSteps; ++t) {
      plant.gross_head->set_offset(t, t);
      plant.gross_head->set_value(t, 0, 95.0 + 10.0 * (t % 12) / 12.0);
    }
    for (int g = 0; g < kGenerators; ++g) {
      tarq_generator& unit = tarq_bench::bench_generator(sys, plant, g);
      unit.startcost_const = 500.0 + 100.0 * g;
      unit.stopcost_const = 100.0;
      unit.initial_state = 1;
    }
  }

  void build_week() {
    tarq_bench::empty_program(sys);
    for (int t = 0; t < kSteps; ++t) TARQ_plant_build_lp(sys, nullptr, record, t, 0, nullptr);
  }

  tarq_sys sys{nullptr};
  ObjectRecord* record = nullptr;
};

void BM_PlantBuildLpFourGeneratorsWeek(benchmark::State& state) {
  FourGeneratorPlant model(state.range(0) != 0);
  for (auto _ : state) {
    model.build_week();
    benchmark::DoNotOptimize(model.sys.lp_matrix->columns);
  }
  state.counters["columns"] = model.sys.lp_matrix->columns;
  state.counters["rows"] = model.sys.lp_matrix->rows;
  state.counters["generators"] = static_cast<double>(static_cast<tarq_plant*>(model.record->object)->generators.size());
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_PlantBuildLpFourGeneratorsWeek)->ArgName("efficiency_order")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
