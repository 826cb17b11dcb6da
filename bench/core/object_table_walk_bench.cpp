// The walk over an object table: the typed range against the loop it
// replaced, on a large plant table with an empty slot in every eighth place.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "records/object_ranges.h"

namespace {

// A system of n plants; every eighth slot is emptied for the length of the
// benchmark and refilled before the system releases its records.
class PlantTable {
 public:
  explicit PlantTable(int n) {
    for (int p = 0; p < n; ++p) {
      auto* plant = new tarq_plant("P" + std::to_string(p));
      plant->record = TARQ_file_object_record(&sys, HKW_PLANT, plant->name, plant);
      plant->time_delay = p;
    }
    for (std::size_t k = 0; k < kept_.size() && 8 * k < sys.object_tables.plants.slots.size(); ++k) {
      std::swap(kept_[k], sys.object_tables.plants.slots[8 * k]);
    }
  }
  ~PlantTable() {
    for (std::size_t k = 0; k < kept_.size() && 8 * k < sys.object_tables.plants.slots.size(); ++k) {
      std::swap(kept_[k], sys.object_tables.plants.slots[8 * k]);
    }
  }
  PlantTable(const PlantTable&) = delete;
  PlantTable& operator=(const PlantTable&) = delete;

  tarq_sys sys{nullptr};

 private:
  std::array<ObjectRecord*, 2048> kept_{};
};

void BM_PlantWalkByHand(benchmark::State& state) {
  PlantTable table(static_cast<int>(state.range(0)));
  const ObjectRecordTable& plants = table.sys.object_tables.plants;
  for (auto _ : state) {
    double sum = 0.0;
    for (int p = 0; p < plants.count; ++p) {
      const ObjectRecord* record = plants.slots[static_cast<std::size_t>(p)];
      if (record == nullptr) continue;
      sum += static_cast<const tarq_plant*>(record->object)->time_delay;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlantWalkByHand)->Arg(1000)->Arg(10000);

void BM_PlantWalkByRange(benchmark::State& state) {
  PlantTable table(static_cast<int>(state.range(0)));
  const tarq_sys* sys = &table.sys;
  for (auto _ : state) {
    double sum = 0.0;
    for (const tarq_plant& plant : plants_of(sys)) sum += plant.time_delay;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlantWalkByRange)->Arg(1000)->Arg(10000);

}  // namespace
