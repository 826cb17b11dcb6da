// Registering the whole attribute catalogue, as every new handle does.
#include <benchmark/benchmark.h>

#include "api/tarq_lib_system.h"
#include "attributes/catalogue/attribute_catalogue.h"

static void BM_RegisterWholeCatalogue(benchmark::State& state) {
  tarq_lib_system lib;
  for (auto _ : state) {
    // The clears are timed too: each pass also pays for destroying the descriptors registered
    // before it.
    lib.attribute_types.clear();
    lib.default_attributes.clear();
    TARQ_lib_init_attribute_types(&lib);
    benchmark::DoNotOptimize(lib.attribute_types.data());
  }
  // Read after the last pass, so it counts one catalogue, not the sum.
  state.counters["attributes"] = static_cast<double>(lib.attribute_types.size());
}
BENCHMARK(BM_RegisterWholeCatalogue)->Unit(benchmark::kMicrosecond);
