// Writing and loading YAML model documents that carry long series: a leap
// year of hourly values (8,784 points) on each of 100 reservoirs, and on 25
// to show that the time grows with the number of points, not its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace {

constexpr int kHours = 8784;

// A handle holding one series on each reservoir, with values that change
// every hour so that nothing is compressed away.
struct SeriesModel {
  explicit SeriesModel(int reservoirs) : lib(TarqInit(true, true)) {
    TarqSetTimeResolution(lib, "20240101", "20250101", "hour");
    const int inflow = TarqGetAttributeIndex(lib, "reservoir", "inflow");
    std::vector<int> offsets(kHours);
    std::vector<double> values(kHours);
    for (int r = 0; r < reservoirs; ++r) {
      const int object = TarqAddObject(lib, "reservoir", ("R" + std::to_string(r)).c_str());
      for (int t = 0; t < kHours; ++t) {
        offsets[t] = t;
        values[t] = r + t * 0.25;
      }
      const double* rows[] = {values.data()};
      TarqSetTxyAttribute(lib, object, inflow, "20240101", kHours, 1, offsets.data(), rows);
    }
  }
  ~SeriesModel() { TarqFree(lib); }
  SeriesModel(const SeriesModel&) = delete;
  SeriesModel& operator=(const SeriesModel&) = delete;

  TarqSystem* lib;
};

void BM_WriteHourlyYears(benchmark::State& state) {
  const SeriesModel model(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = TarqYaml::EmitToString(model.lib, false, false, false, false, false);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0) * kHours);
}
BENCHMARK(BM_WriteHourlyYears)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LoadHourlyYears(benchmark::State& state) {
  std::string text;
  {
    const SeriesModel model(static_cast<int>(state.range(0)));
    text = TarqYaml::EmitToString(model.lib, false, false, false, false, false);
  }
  for (auto _ : state) {
    TarqSystem* lib = TarqInit(true, true);
    TarqYaml::LoadFromString(lib, text, true);
    TarqFree(lib);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kHours);
}
BENCHMARK(BM_LoadHourlyYears)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
