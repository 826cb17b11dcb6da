// Registering the whole attribute catalogue, which every new handle does once,
// and the name lookup that model readers make for every attribute they meet.
#include <benchmark/benchmark.h>

#include "api/tarq_lib_system.h"
#include "attributes/catalogue/attribute_catalogue.h"

namespace {

void BM_RegisterWholeCatalogue(benchmark::State& state) {
  tarq_lib_system lib;
  for (auto _ : state) {
    state.PauseTiming();
    lib.attribute_types.clear();
    lib.default_attributes.clear();
    state.ResumeTiming();
    TARQ_lib_init_attribute_types(&lib);
    benchmark::DoNotOptimize(lib.attribute_types.data());
  }
  state.counters["attributes"] = static_cast<double>(lib.attribute_types.size());
}
BENCHMARK(BM_RegisterWholeCatalogue)->Unit(benchmark::kMillisecond);

// The last settings attribute lies deep in the registry: the worst case of the
// linear scan.
void BM_FindAttributeByName(benchmark::State& state) {
  const tarq_lib_system lib;
  const size_t settings = lib.FindObjectTypeIndex("global_settings").value_or(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(lib.FindAttributeTypeIndex(settings, "river_big_m_factor"));
  }
}
BENCHMARK(BM_FindAttributeByName);

}  // namespace
