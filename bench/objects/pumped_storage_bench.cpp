// The plant builder over a week of hourly steps for a pumped-storage plant
// of two Pelton generators with four needle combinations each and two
// pumps, in the full and in the incremental description: the curve chain
// of every combination and pump at the step's head and their columns and
// rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "bench/hourly_series.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_lp.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Builds the linear program of one pumped-storage station for a whole week, again and again, with
// the station itself set up once outside the loop. The two benchmarks differ only in the plant
// code passed to PumpedStorage, 0 for the full and 2 for the incremental description. Each
// build_week starts from an empty program, so iterations do equal work and the size does not grow.
// The row and column counters are read after the loop and describe the last build.
constexpr int kSteps = 168;
constexpr int kGenerators = 2;
constexpr int kCombinations = 4;
constexpr int kPumps = 2;

std::unique_ptr<TimeSeries> hourly(double first, double daily_swing) {
  return tarq_bench::hourly_series(kSteps, first, daily_swing);
}

// Makes a single curve whose best point lies halfway along the range: efficiency(4.0, 6.0, 380.0)
// gives 84, 90 and 86 at 4, 7 and 10.
std::unique_ptr<XYN> efficiency(double q0, double width, double head) {
  auto curves = std::make_unique<XYN>();
  curves->add(std::make_unique<XY>(std::vector<double>{q0, q0 + 0.5 * width, q0 + width},
                                   std::vector<double>{84, 90, 86}, 108, 103, head));
  return curves;
}

// The relation runs from the first argument to the second, so order matters: the plant comes first
// for its units, and the generator comes first for its needle combinations.
bool connect(CoreObject& from, CoreObject& to) {
  ObjectRelation relation(0, &from, &to, RELATION_STANDARD);
  return from.connect(relation);
}

class PumpedStorage {
 public:
  explicit PumpedStorage(int plant_code) {
    sys_.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys_.time_resolution->basic_interval = 60;
    sys_.n_scenarios = 1;
    tarq_global_settings& settings = *sys_.settings;
    settings.plant_code = plant_code;
    settings.build_pq_curve_eff_order = 2;
    settings.pq_upper_convex_flag = 1;
    settings.pq_lower_convex_flag = 1;
    settings.linear_startup = 1;
    settings.time_delay_unit = "HOUR";
    record_ = TARQ_plant_create(&sys_, "Station");
    tarq_plant& plant = *static_cast<tarq_plant*>(record_->object);
    // The series starts at 380, the head at which add_pelton and add_pump give all their curves;
    // change them together to keep the curves near the operating head.
    plant.gross_head = hourly(380.0, 1.0);
    for (int g = 0; g < kGenerators; ++g) add_pelton(plant, g);
    for (int k = 0; k < kPumps; ++k) add_pump(plant, k);
    // Comes after the generators and their combinations, because the table is built from what the
    // system holds at this moment.
    TARQ_build_needle_comb_unit_table(&sys_);
  }

  int columns() const { return sys_.lp_matrix->columns; }
  int rows() const { return sys_.lp_matrix->rows; }

  // The index, the catalogue and the matrix describe the same program and are reset together; old
  // index entries would otherwise point at columns and rows of a matrix that is gone. Clearing,
  // allocating and sizing happen inside the timed loop and are part of the figure.
  void build_week() {
    lp_index_clear(&sys_);
    lp_catalogue_clear(&sys_);
    sys_.lp_matrix = std::make_unique<LpMatrix>();
    TARQ_size_lp_matrix(*sys_.lp_matrix, sys_);
    for (int t = 0; t < kSteps; ++t) TARQ_plant_build_lp(sys_, nullptr, record_, t, 0, nullptr);
  }

 private:
  void add_pelton(tarq_plant& plant, int g) {
    sys_.generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(g + 1)));
    tarq_generator& generator = *sys_.generators.back();
    connect(plant, generator);
    generator.type = 8;
    generator.startcost_const = 200;
    generator.committed_out = hourly(1.0 + g, 0.0);
    for (int j = 0; j < kCombinations; ++j) {
      sys_.needle_combs.push_back(std::make_unique<tarq_needle_comb>(generator.name + "_N" + std::to_string(j)));
      tarq_needle_comb& combination = *sys_.needle_combs.back();
      combination.p_max = 60.0;
      // Each combination begins where the one before ends: j = 0 covers 2 to 5, then 5 to 8, 8 to
      // 11 and 11 to 14. Together they span the unit's range without gap or overlap.
      combination.turb_eff_curves = efficiency(2.0 + 3.0 * j, 3.0, 380.0);
      connect(generator, combination);
    }
  }
  void add_pump(tarq_plant& plant, int k) {
    sys_.pumps.push_back(std::make_unique<tarq_pump>("P" + std::to_string(k + 1)));
    tarq_pump& pump = *sys_.pumps.back();
    connect(plant, pump);
    pump.turb_eff_curves = efficiency(4.0, 6.0, 380.0);
    pump.p_max = 60.0;
    pump.startcost_const = 150;
  }

  tarq_lib_system handle_;
  // Takes the address of handle_, which is declared first so that it is constructed before sys_
  // and destroyed after it.
  tarq_sys sys_{&handle_};
  ObjectRecord* record_ = nullptr;
};

void BM_PumpedStorageWeekFull(benchmark::State& state) {
  PumpedStorage model(0);
  for (auto _ : state) model.build_week();
  state.counters["columns"] = model.columns();
  state.counters["rows"] = model.rows();
}
BENCHMARK(BM_PumpedStorageWeekFull)->Unit(benchmark::kMillisecond);

void BM_PumpedStorageWeekIncremental(benchmark::State& state) {
  PumpedStorage model(2);
  for (auto _ : state) model.build_week();
  state.counters["columns"] = model.columns();
  state.counters["rows"] = model.rows();
}
BENCHMARK(BM_PumpedStorageWeekIncremental)->Unit(benchmark::kMillisecond);

}  // namespace
