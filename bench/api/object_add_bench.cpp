// Large models add their objects one by one through the interface, each add
// checking the name against the objects already there, and then look them up
// by name. Both must stay linear in the number of objects.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "include/tarq_lib_interface.h"

namespace {

std::vector<std::string> object_names(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back("R" + std::to_string(i));
  return names;
}

// One iteration: a fresh handle, count objects of one type added, every one
// found again by name.
void BM_AddAndFindObjects(benchmark::State& state, const char* type) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = object_names(count);
  for (auto _ : state) {
    TarqSystem* lib = TarqInit(true, true);
    TarqSetTimeResolution(lib, "20260101", "20260102", "hour");
    for (const std::string& name : names) TarqAddObject(lib, type, name.c_str());
    int found = 0;
    for (const std::string& name : names) found += TarqObjectIsDefined(lib, type, name.c_str()) ? 1 : 0;
    benchmark::DoNotOptimize(found);
    state.PauseTiming();
    TarqFree(lib);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Reservoirs have an object record in the system's tables; generators are
// kept in a plain list.
BENCHMARK_CAPTURE(BM_AddAndFindObjects, reservoirs, "reservoir")
    ->Arg(10'000)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddAndFindObjects, generators, "generator")
    ->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
