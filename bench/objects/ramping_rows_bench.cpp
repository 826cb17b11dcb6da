// Every ramping row family over a week of 168 hourly steps: ten plants of
// two generators with power and discharge limits, history and ramping
// steps; ten reservoirs with volume and level limits and non-sequential
// and amplitude windows of volume and level; ten gates with limits and a
// cost on every change. The columns the rows refer to are made by hand
// outside the timing; the case times the ramping builders alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/gate/gate_ramping_rows.h"
#include "objects/plant/plant_ramping_rows.h"
#include "objects/plant/plant_ramping_steps.h"
#include "objects/plant/plant_records.h"
#include "objects/reservoir/reservoir_ramping_rows.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

// Sets up ten plants, ten reservoirs and ten gates once, then repeats two steps per iteration:
// columns() empties the program and lays down the variables with the clock stopped, and
// ramping_rows() adds the constraints with it running. One index i ties everything together, as it
// picks the plant, reservoir and gate from their vectors and also numbers their columns. The
// limits are set in the constructor and its add_ helpers and must all exist before ramping_rows()
// runs, since some are dereferenced there.
constexpr int kSteps = 168;
constexpr int kObjects = 10;
constexpr int kGenerators = 2;
constexpr int kGateSegments = 3;

using Points = std::vector<std::pair<double, double>>;

// Puts the same points at steps 0, 24 and 96, so the limits stay alike over the week while the
// table still has three entries to work through. Each entry gets an XY of its own, as the table
// takes over the pointer.
std::unique_ptr<XYT> windows(tarq_sys& sys, const Points& points) {
  auto result = std::make_unique<XYT>();
  for (const int start : {0, 24, 96}) result->add_at_step(&sys, std::make_unique<XY>(points, 3, 101), start);
  return result;
}

struct RampingModel {
  RampingModel() {
    // Set before any object is added, because windows() passes `sys` to add_at_step, which places
    // its curves by step number.
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    sys.settings->plant_code = 0;
    // Plant, reservoir and gate i are created in the same pass, so creation order equals the
    // object number that columns() uses; adding an extra object in between would shift that match.
    for (int i = 0; i < kObjects; ++i) {
      add_plant(i);
      add_reservoir(i);
      gates.push_back(TARQ_gate_create(sys, "Gate" + std::to_string(i)));
      static_cast<tarq_gate*>(gates.back()->object)->ramping_up = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
      static_cast<tarq_gate*>(gates.back()->object)->ramping_down = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
      static_cast<tarq_gate*>(gates.back()->object)->discharge = tarq_bench::hourly_series(kSteps, 10.0, 1.0);
    }
    sys.settings->gate_ramp_cost = 1.0;
  }

  void add_plant(int i) {
    ObjectRecord* record = TARQ_plant_create(&sys, "Plant" + std::to_string(i));
    auto& plant = *static_cast<tarq_plant*>(record->object);
    for (int g = 0; g < kGenerators; ++g) tarq_bench::bench_generator(sys, plant, g);
    plant.power_ramping_up = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
    plant.power_ramping_down = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
    plant.discharge_ramping_up = tarq_bench::hourly_series(kSteps, 8.0, 0.0);
    plant.discharge_ramping_down = tarq_bench::hourly_series(kSteps, 8.0, 0.0);
    plant.historical_production = tarq_bench::hourly_series(1, 0.0, 0.0);
    // Gives a production of 40 before the start of the period, so that the first step has
    // something to ramp from; the series' own single value is 0.
    plant.historical_production->set_history({-60}, {40.0});
    plant.ramping_steps = std::make_unique<XYN>();
    // The points lie on one straight line, 10 plus half the first coordinate: 0 gives 10, 20 gives
    // 20 and 40 gives 30.
    plant.ramping_steps->add(std::make_unique<XY>(Points{{0, 10}, {20, 20}, {40, 30}}, 103, 103));
    plant.relax_ramping_steps_on_startup = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
    plant.gross_head = tarq_bench::hourly_series(kSteps, 100.0, 0.0);
    plants.push_back(&plant);
  }

  void add_reservoir(int i) {
    auto& r = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, "Reservoir" + std::to_string(i))->object);
    // The curve's ends are repeated in the fields below: volume 100 in max_vol, levels 100 and 108
    // in lrl and hrl. The start volume of 40 lies on the first segment, at level 100 + 40 * 0.1 =
    // 104. Change the curve and these fields together.
    r.vol_head = std::make_unique<XY>(Points{{0, 100}, {50, 105}, {100, 108}}, 101, 102);
    r.max_vol = 100.0;
    r.lrl = 100.0;
    r.hrl = 108.0;
    r.start_vol = 40.0;
    r.storage = tarq_bench::hourly_series(kSteps, 40.0, 0.5);
    r.volume_ramping_up = tarq_bench::hourly_series(kSteps, 0.5, 0.0);
    r.volume_ramping_down = tarq_bench::hourly_series(kSteps, 0.5, 0.0);
    r.level_ramping_up = tarq_bench::hourly_series(kSteps, 0.1, 0.0);
    r.level_ramping_down = tarq_bench::hourly_series(kSteps, 0.1, 0.0);
    // These four tables are the ones ramping_rows() dereferences, so leaving one out would make it
    // read through a null pointer.
    r.volume_nonseq_ramping_limit_up = windows(sys, {{360, 2.0}, {1440, 5.0}});
    r.volume_amplitude_ramping_limit_down = windows(sys, {{360, 2.0}, {1440, 5.0}});
    r.level_nonseq_ramping_limit_down = windows(sys, {{360, 0.3}, {1440, 0.8}});
    r.level_amplitude_ramping_limit_up = windows(sys, {{360, 0.3}, {1440, 0.8}});
    reservoirs.push_back(&r);
  }

  // The columns the ramping rows refer to, as the unit, reservoir and gate
  // builders would leave them.
  void columns() {
    // Discards the rows and columns of the previous iteration; without this, rows would pile up
    // and every pass would time a larger program.
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kObjects; ++i) {
        // Each step makes ten columns per object, three for each of the two generators, one for
        // storage and three for the gate segments, which comes to 10 * 10 * 168 = 16800 for the
        // week.
        for (int g = 0; g < kGenerators; ++g) {
          lp.set_column(lp.add(lp_col::kGeneratorProduction, t, 0, i, g), 0.0, 50.0, 0.0);
          lp.set_column(lp.add(lp_col::kGeneratorSumDischarge, t, 0, i, g), 0.0, 20.0, 0.0);
          lp.set_column(lp.add(lp_col::kGenStartup, t, 0, i, g), 0.0, 1.0, 0.0);
        }
        lp.set_column(lp.add(lp_col::kReservoirStorage, t, 0, i), 0.0, 100.0, 0.0);
        for (int k = 0; k < kGateSegments; ++k) lp.set_column(lp.add(lp_col::kGateDischarge, t, 0, i, k), 0.0, 0.1, -0.1);
      }
    }
  }

  // The families that take a step run in time order over all objects. The non-sequential and
  // amplitude families take a whole table and no step, so they run once per reservoir afterwards.
  void ramping_rows() {
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kObjects; ++i) {
        TARQ_plant_discharge_ramping_rows(&sys, plants[i], t, 0, i);
        TARQ_plant_power_ramping_rows(&sys, plants[i], t, 0, i);
        TARQ_plant_ramping_steps_rows(&sys, plants[i], t, 0);
        TARQ_reservoir_volume_ramping_rows(&sys, reservoirs[i], t, 0);
        TARQ_reservoir_level_ramping_rows(&sys, reservoirs[i], t, 0);
        TARQ_gate_ramping_rows(sys, gates[i], t, 0);
      }
    }
    for (const tarq_reservoir* r : reservoirs) {
      // The three flags follow the table's name: the first is true for an up limit, the second for
      // a non-sequential and not an amplitude window, the third for level and not volume. A level
      // amplitude limit upwards is thus true, false, true. Nothing ties the flags to the table
      // passed, so they must be changed together.
      TARQ_reservoir_nonseq_ramping_rows(&sys, r, 0, *r->volume_nonseq_ramping_limit_up, true, true, false);
      TARQ_reservoir_nonseq_ramping_rows(&sys, r, 0, *r->volume_amplitude_ramping_limit_down, false, false, false);
      TARQ_reservoir_nonseq_ramping_rows(&sys, r, 0, *r->level_nonseq_ramping_limit_down, false, true, true);
      TARQ_reservoir_nonseq_ramping_rows(&sys, r, 0, *r->level_amplitude_ramping_limit_up, true, false, true);
    }
  }

  tarq_sys sys{nullptr};
  std::vector<tarq_plant*> plants;
  std::vector<tarq_reservoir*> reservoirs;
  // Kept as records, unlike the plants and reservoirs, because TARQ_gate_ramping_rows takes the
  // record; the constructor reaches the gate through record->object.
  std::vector<ObjectRecord*> gates;
};

void BM_RampingRowsTenOfEachWeek(benchmark::State& state) {
  RampingModel model;
  for (auto _ : state) {
    // Only the column setup falls in the pause, so the reported time is that of ramping_rows().
    state.PauseTiming();
    model.columns();
    state.ResumeTiming();
    model.ramping_rows();
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
}
BENCHMARK(BM_RampingRowsTenOfEachWeek)->Unit(benchmark::kMillisecond);

}  // namespace
