// Writing and loading YAML model documents that carry long series: a leap
// year of hourly values (8,784 points) on each of 100 reservoirs, and on 25
// to show that the time grows with the number of points, not its square.
// Writing a results document of best-profit curves: ten plants, a curve of
// 20 points an hour in four of their curve attributes, over 1, 2 and 4 weeks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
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

// Ten plants with the best-profit curves of `weeks` hourly: marginal and
// average cost, discharge and commitment cost, 20 points an hour each. They
// are results: stored as a curve run stores them, no setter takes them.
struct CurveModel {
  static constexpr int kPlants = 10;
  static constexpr int kPoints = 20;

  explicit CurveModel(int weeks) : lib(TarqInit(true, true)) {
    const int hours = 168 * weeks;
    TarqSetTimeResolution(lib, "20240101", weeks == 1 ? "20240108" : weeks == 2 ? "20240115" : "20240129", "hour");
    for (int p = 0; p < kPlants; ++p) {
      const int object = TarqAddObject(lib, "plant", ("P" + std::to_string(p)).c_str());
      for (const char* name : {"best_profit_mc", "best_profit_ac", "best_profit_q", "best_profit_commitment_cost"}) {
        const int attribute = TarqGetAttributeIndex(lib, "plant", name);
        auto curves = std::make_unique<XYT>(hours);
        for (int t = 0; t < hours; ++t) {
          std::vector<std::pair<double, double>> points;
          for (int i = 0; i < kPoints; ++i) points.emplace_back(12.5 * i + 0.01 * t, 31.7 + 0.37 * i + 0.003 * t + 0.1 * p);
          curves->add_at_step(lib->core.get(), std::make_unique<XY>(points, 104, 137), t);
        }
        if (!lib->SetXytValue(static_cast<size_t>(object), static_cast<size_t>(attribute), curves)) std::abort();
      }
    }
  }
  ~CurveModel() { TarqFree(lib); }
  CurveModel(const CurveModel&) = delete;
  CurveModel& operator=(const CurveModel&) = delete;

  TarqSystem* lib;
};

// "print yaml" of the curves: bytes per second into a file.
void BM_WriteBestProfitCurves(benchmark::State& state) {
  const CurveModel model(static_cast<int>(state.range(0)));
  const std::string path = "tarq_bench_curves.yaml";
  for (auto _ : state) TarqYaml::EmitToFile(model.lib, path.c_str(), false, true, false, false);
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteBestProfitCurves)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
