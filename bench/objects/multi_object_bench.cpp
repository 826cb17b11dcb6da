// The multi-object rows over a week of 168 hourly steps: 200 restrictions,
// each over a list of five of ten plants of two generators, a third each of
// per-step sums (254), period sums (252, one per day) and sequential power
// ramping (262), all soft. The generator columns are made by hand outside
// the timing; one case times the builder's entry, the other the check of a
// solution's production against every ramping restriction (none broken,
// so every step is compared).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "lp/multi_object_restriction_rows.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"
#include "objects/multi_object/multi_object_lp.h"
#include "objects/plant/plant_records.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/plant/plant.h"

namespace {

// Times two kinds of work on a hand-made model of plants, object lists and restrictions. Each case
// makes its own model once, before its loop, so setup stays out of the measured time. The build
// case calls columns() with the clock stopped in every pass, because the timed call adds to the
// program and needs the same start each time. The ramping case never calls columns(); it goes
// through the model's restriction list and works from the production series set in the
// constructor.
constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kGenerators = 2;
constexpr int kRestrictions = 200;
constexpr int kMembers = 5;
// Restriction i takes entry i % 3, so 200 restrictions give 67 of kind 254, 67 of 252 and 66 of
// 262.
constexpr int kKinds[] = {254, 252, 262};

MultiObjectValue constant_of(double v, int unit) {
  MultiObjectValue value = TARQ_multi_object_value_new_constant();
  value.unit = unit;
  value.constant = v;
  return value;
}

// Seven daily intervals of a period restriction.
void days(MultiObjectRestriction& item) {
  // Day d runs from one midnight to the next: d = 0 gives 20260101000000000 to 20260102000000000,
  // and d = 6 ends at 20260108000000000, so seven days cover the 168 steps exactly. The month is
  // written into the strings, so they must change together with the start time set in
  // MultiObjectModel.
  for (int d = 0; d < 7; ++d) {
    const std::string start = "202601" + std::string(d + 1 < 10 ? "0" : "") + std::to_string(d + 1) + "000000000";
    const std::string end = "202601" + std::string(d + 2 < 10 ? "0" : "") + std::to_string(d + 2) + "000000000";
    TARQ_time_interval_list_add(item.intervals, start, end);
  }
}

struct MultiObjectModel {
  MultiObjectModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.time_resolution->start_time = "20260101000000000";
    sys.settings->plant_code = 0;
    std::vector<ObjectRecord*> records;
    for (int i = 0; i < kPlants; ++i) {
      ObjectRecord* record = TARQ_plant_create(&sys, "Plant" + std::to_string(i));
      auto& plant = *static_cast<tarq_plant*>(record->object);
      for (int g = 0; g < kGenerators; ++g) tarq_bench::bench_generator(sys, plant, g);
      plant.production = tarq_bench::hourly_series(kSteps, 40.0, 0.3);
      records.push_back(record);
    }
    for (int i = 0; i < kRestrictions; ++i) {
      // The result is taken as the new number of lists, so the list just added has the index one
      // below it.
      const int list = TARQ_object_lists_grow(&sys, 1) - 1;
      NamedObjectList* members = TARQ_object_list_at(&sys, list);
      members->name = "list" + std::to_string(i);
      // Members wrap round the ten plants: list 8 holds plants 8, 9, 0, 1 and 2. Each plant stands
      // in 100 of the 200 lists.
      for (int m = 0; m < kMembers; ++m) members->members.push_back(records[static_cast<std::size_t>((i + m) % kPlants)]);
      const int kind = kKinds[i % 3];
      const double value = kind == 252 ? 2400.0 : kind == 254 ? 200.0 : 10.0;
      auto item = TARQ_multi_object_item_new(list, nullptr, kind, constant_of(value, kind == 252 ? 106 : 104));
      item->sense = 'L';
      item->name = "R" + std::to_string(i);
      item->ramping_mode = kRampingSequential;
      item->penalty = std::make_unique<MultiObjectPenalty>();
      item->penalty->slots[kPenaltyUp] = constant_of(100.0, 128);
      // Has to come before the item is handed over below, since the move leaves this pointer
      // empty.
      if (kind == 252) days(*item);
      TARQ_multi_object_list_add(&sys, std::move(item));
    }
  }

  // Adds 168 * 10 * 2 = 3360 production columns, keyed by step, scenario 0, plant and generator.
  // The plant number in the key is the creation order from the constructor.
  void columns() {
    tarq_bench::empty_program(sys);
    TARQ_multi_object_clear_rows(&sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kPlants; ++i) {
        for (int g = 0; g < kGenerators; ++g) lp.set_column(lp.add(lp_col::kGeneratorProduction, t, 0, i, g), 0.0, 50.0, -1.0);
      }
    }
  }

  tarq_sys sys{nullptr};
};

void BM_MultiObjectBuild200RestrictionsWeek(benchmark::State& state) {
  MultiObjectModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.columns();
    state.ResumeTiming();
    benchmark::DoNotOptimize(multi_object_build_lp(&model.sys, MultiObjectRampControl{}, 0));
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
}
BENCHMARK(BM_MultiObjectBuild200RestrictionsWeek)->Unit(benchmark::kMillisecond);

void BM_MultiObjectRampingCheckWeek(benchmark::State& state) {
  MultiObjectModel model;
  int broken = 0;
  for (auto _ : state) {
    // Reset in each pass, so the counter gives the restrictions broken in one pass and not a sum
    // over iterations.
    broken = 0;
    for (const auto& item : model.sys.multi_object_restrictions) {
      if (item->kind == 262) broken += TARQ_multi_object_ramping_violated(&model.sys, item.get(), false, 0) ? 1 : 0;
    }
    benchmark::DoNotOptimize(broken);
  }
  state.counters["broken"] = broken;
}
BENCHMARK(BM_MultiObjectRampingCheckWeek)->Unit(benchmark::kMicrosecond);

}  // namespace
