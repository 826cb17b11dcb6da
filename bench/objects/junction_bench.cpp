// Junctions: the program of one scenario for 168 hourly steps with five
// junctions, timed with the reservoir builders they need. Inactive: five
// junctions each joining two reservoirs before a plant (the split rows).
// Active: four junctions of one reservoir each feeding a fifth, which has a
// reservoir of its own and feeds the plant (the pressure rows along the
// governing paths). The junctions' share is measured by building the
// reservoirs without them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/junction/junction_lp.h"
#include "objects/junction/junction_paths.h"
#include "objects/reservoir/reservoir_lp.h"
#include "records/junction/junction.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kJunctions = 5;

enum Layout { kReservoirsOnly = 0, kInactive = 1, kActive = 2 };

std::unique_ptr<TimeSeries> flat(double value, int points) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 3, 0, 0, -1, points, false);
  for (int t = 0; t < points; ++t) {
    series->set_offset(t, 60 * t);
    series->set_value(t, 0, value);
  }
  return series;
}

ObjectRecord* reservoir(tarq_sys& sys, int r) {
  ObjectRecord* record = TARQ_reservoir_create(sys, "R" + std::to_string(r));
  auto& object = *static_cast<tarq_reservoir*>(record->object);
  object.max_vol = 50.0;
  object.lrl = 100.0 + r;
  object.hrl = 110.0 + r;
  object.start_vol = 20.0;
  object.storage = flat(20.0 + r, kSteps + 1);
  return record;
}

tarq_junction& junction(tarq_sys& sys, int j) {
  const std::string name = "J" + std::to_string(j);
  auto* object = new tarq_junction(name);  // the junction table owns it
  object->record = TARQ_file_object_record(&sys, HKW_JUNCTION, name, object);
  object->num_inputs = 2;
  object->loss_factors[0] = 0.001;
  object->loss_factors[1] = 0.002;
  TARQ_junction_make_input_flows(sys, *object);
  for (auto& series : object->input_flows) {
    if (series != nullptr) series = flat(20.0, kSteps);
  }
  object->pressure_height = flat(105.0, kSteps);
  return *object;
}

ObjectRecord* plant(tarq_sys& sys, int p) {
  const std::string name = "P" + std::to_string(p);
  auto* object = new tarq_plant(name);  // the plant table owns it
  object->record = TARQ_file_object_record(&sys, HKW_PLANT, name, object);
  object->discharge = flat(40.0, kSteps);
  return object->record;
}

std::unique_ptr<tarq_sys> watercourse(Layout layout) {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  auto axis = tarq_test::uniform_axis(kSteps, 3, 60);
  axis->basic_interval = 60;
  sys->time_resolution = std::move(axis);
  sys->lp_matrix = std::make_unique<LpMatrix>();
  std::vector<ObjectRecord*> reservoirs;
  for (int r = 0; r < 2 * kJunctions; ++r) reservoirs.push_back(reservoir(*sys, r));
  if (layout == kReservoirsOnly) return sys;
  std::vector<tarq_junction*> junctions;
  for (int j = 0; j < kJunctions; ++j) junctions.push_back(&junction(*sys, j));
  for (int j = 0; j < kJunctions; ++j) {
    ObjectRecord* record = junctions[static_cast<std::size_t>(j)]->record;
    TARQ_link_objects(reservoirs[static_cast<std::size_t>(2 * j)], record);
    if (layout == kInactive) {
      TARQ_link_objects(reservoirs[static_cast<std::size_t>(2 * j + 1)], record);
      TARQ_link_objects(record, plant(*sys, j));
    } else if (j > 0) {
      TARQ_link_objects(record, junctions[0]->record);
      junction_set_active(record);
    }
  }
  if (layout == kActive) {
    junction_set_active(junctions[0]->record);
    TARQ_link_objects(junctions[0]->record, plant(*sys, 0));
  }
  find_junction_reservoirs(*sys);
  return sys;
}

void fresh_program(tarq_sys& sys) {
  lp_index_clear(&sys);
  lp_catalogue_clear(&sys);
  TARQ_size_lp_matrix(*sys.lp_matrix, sys);
  LpBuilder lp(sys);
  for (int r = 0; r < 2 * kJunctions; ++r) {
    for (int t = 0; t < kSteps; ++t) lp.set_sense(lp.add(lp_row::kReservoirStorage, t, 0, r), 'E');
    lp.set_sense(lp.add(lp_row::kReservoirEndBalance, 0, r), 'E');
  }
}

void build(tarq_sys& sys) {
  fresh_program(sys);
  for (int t = 0; t < kSteps; ++t) {
    junction_build_lp(sys, t, 0);
    for (ObjectRecord* record : reservoir_records(&sys)) reservoir_build_lp(sys, record, t, 0);
    junction_pressure_terms(sys, t, 0);
  }
}

void junction_builders(benchmark::State& state) {
  auto sys = watercourse(static_cast<Layout>(state.range(0)));
  for (auto _ : state) {
    build(*sys);
    // The read-back clears the built marks of the pressure rows after each
    // solve; without it the next build would find them set.
    for (tarq_junction& junction : junctions_of(sys.get())) {
      for (int t = 0; t < kSteps; ++t) junction_clear_built(*sys, junction, t, 0);
    }
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
}
BENCHMARK(junction_builders)->Arg(kReservoirsOnly)->Arg(kInactive)->Arg(kActive)->Unit(benchmark::kMillisecond);

}  // namespace
