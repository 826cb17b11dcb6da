// The cascade example run as its command file runs it (three full and two
// incremental iterations), once as it is and once with the binaries that
// keep each reservoir from spilling below its crest ("set
// universal_overflow_mip /on"): the second is a MIP of 48 binaries a solve,
// whose relaxation optimum only needs them rounded. The two cost about the
// same; the MIP took 117 s before its search was seeded by rounding.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace {

void run_cascade(benchmark::State& state, bool overflow_binaries) {
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    TarqSystem* lib = TarqInit(true, true);
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromFile(lib, TARQ_EXAMPLES_DIR "/cascade.yaml", true);
    if (overflow_binaries) ok = ok && TarqExecuteCommand(lib, "set universal_overflow_mip /on");
    state.ResumeTiming();
    for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
      ok = ok && TarqExecuteCommand(lib, line);
    }
    state.PauseTiming();
    TarqFree(lib);
    state.ResumeTiming();
  }
  state.counters["ok"] = ok ? 1 : 0;
}

void BM_CascadeExample(benchmark::State& state) { run_cascade(state, false); }
BENCHMARK(BM_CascadeExample)->Unit(benchmark::kMillisecond);

void BM_CascadeExampleWithOverflowBinaries(benchmark::State& state) { run_cascade(state, true); }
BENCHMARK(BM_CascadeExampleWithOverflowBinaries)->Unit(benchmark::kMillisecond);

}  // namespace
