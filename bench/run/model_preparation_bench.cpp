// The preparation of a run over long horizons: the small-watercourse example
// with its horizon stretched to 10^3, 10^4 and 10^5 hourly steps, then what
// every first iteration does before it builds the program (the model
// preparation, and model testing with the run's zeroed output series on the
// time grid). Each repetition reads the example anew, untimed, since the
// preparation changes the model. The time should grow with the steps, not
// with their square: 10^5 steps well under a second.
#include <benchmark/benchmark.h>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/values/unit_codes.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "run/model_preparation.h"
#include "testing/model_test.h"

namespace {

constexpr const char* kStart = "20240101000000000";  // the example's start

// The example over `hours` hourly steps from its own start.
TarqSystem* stretched_example(int hours) {
  TarqSystem* lib = TarqInit(true, true);
  TarqYaml::LoadFromFile(lib, TARQ_EXAMPLES_DIR "/small_watercourse.yaml", false);
  char end[TIME_TEXT_BUFFER_SIZE] = "";
  TIME_timeadd(kStart, end, unit::HOUR, hours);
  TarqSetTimeResolution(lib, kStart, end, "hour");
  return lib;
}

void BM_PrepareStretchedExample(benchmark::State& state) {
  const int hours = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TarqSystem* lib = stretched_example(hours);
    tarq_sys* system = lib->core.get();
    state.ResumeTiming();
    TARQ_prepare_model(system);
    int errors = 0;
    int warnings = 0;
    benchmark::DoNotOptimize(TARQ_test_model(system, 0, errors, warnings));
    state.PauseTiming();
    if (system->time_resolution == nullptr || system->time_resolution->step_count != hours) {
      state.SkipWithError("the example did not get the stretched horizon");
    }
    TarqFree(lib);
    state.ResumeTiming();
  }
  state.SetComplexityN(hours);
}
BENCHMARK(BM_PrepareStretchedExample)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
