// Hosts move whole time series in and out through the interface: a year of
// hourly values on every reservoir of a large model.
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"

namespace {

constexpr int kHours = 8760;
constexpr int kObjects = 1000;

struct YearModel {
  YearModel() : lib(TarqInit(true, true)) {
    TarqSetTimeResolution(lib, "20260101", "20270101", "hour");
    for (int i = 0; i < kObjects; ++i) {
      objects.push_back(TarqAddObject(lib, "reservoir", ("R" + std::to_string(i)).c_str()));
    }
    inflow = TarqGetAttributeIndex(lib, "reservoir", "inflow");
    offsets.resize(kHours);
    std::iota(offsets.begin(), offsets.end(), 0);
    values.resize(kHours);
    for (int t = 0; t < kHours; ++t) values[t] = 10.0 + (t % 24);
  }
  ~YearModel() { TarqFree(lib); }

  TarqSystem* lib;
  std::vector<int> objects;
  int inflow = -1;
  std::vector<int> offsets;
  std::vector<double> values;
};

// One iteration sets the series of every object and reads every one back.
void BM_SetAndReadHourlyYearOnThousandObjects(benchmark::State& state) {
  YearModel model;
  const double* rows[] = {model.values.data()};
  std::vector<int> times(kHours + 1);
  std::vector<double> read(kHours + 1);
  double* read_rows[] = {read.data()};
  char start[18];
  for (auto _ : state) {
    for (const int object : model.objects) {
      TarqSetTxyAttribute(model.lib, object, model.inflow, "20260101", kHours, 1, model.offsets.data(), rows);
    }
    for (const int object : model.objects) {
      int points = 0;
      int scenarios = 0;
      TarqGetTxyAttributeDimensions(model.lib, object, model.inflow, start, points, scenarios);
      TarqGetTxyAttribute(model.lib, object, model.inflow, points, 1, times.data(), read_rows);
      benchmark::DoNotOptimize(read.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kObjects * kHours * 2);
}
BENCHMARK(BM_SetAndReadHourlyYearOnThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
