// A cascade of ten reservoirs, each feeding a plant of two generators into
// the next, selling to one market, built through the exported interface (a
// YAML document) and optimised through the real solver plug-in over 1, 2, 4
// and 8 weeks hourly and one week at 15 minutes. One benchmark run is a
// whole run: three full iterations, then two incremental ones.
//
// Each iteration is timed whole (build, copy into the solver, solve,
// write-back) with nothing written to disk. An untimed twin, driven through
// the same commands, writes the program of the same iteration as MPS and
// the solver's log; the standalone clp program then solves that MPS with the
// options the plug-in uses (dual simplex, dual bound 1e6, CLP's special
// options 8194: its default 2 and the switch that keeps the dual simplex from
// handing the program to the primal one, CLP's library perturbation, which
// the clp program's "-perturbation off" restores in place of its own
// perturbation from the start, and tolerances of 1e-6), and its own solve
// time (from its log) is the reference. Per iteration the counters give the
// whole iteration, clp's solve, their ratio, clp's process time and both
// pivot counts; the table of every case is printed to standard error. With
// TARQ_BENCH_KEEP_FILES set the programs stay as tarq_cascade_bench_<i>.mps.
//
// The "well posed" cascade has inflows its plants can carry; the original
// one (kept at one week for comparison) overflows from two weeks on and
// pays major penalties.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "bench/run/cascade_model.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace {

using tarq_bench::Shape;
using tarq_bench::cascade_yaml;

constexpr int kFullIterations = 3;
constexpr int kIncrementalIterations = 2;

// The plug-in built with the bench, or the one in TARQ_BENCH_PLUGIN_DIR (to
// measure an earlier build side by side).
std::string plugin_directory() {
  if (const char* dir = std::getenv("TARQ_BENCH_PLUGIN_DIR")) return dir;
  return std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
}

class Cascade {
 public:
  explicit Cascade(const std::string& yaml) : lib_(TarqInit(true, true)) {
    TarqAddDllPath(lib_, plugin_directory().c_str());
    TarqYaml::LoadFromString(lib_, yaml, false);
  }
  ~Cascade() { TarqFree(lib_); }
  Cascade(const Cascade&) = delete;
  Cascade& operator=(const Cascade&) = delete;

  bool run(const std::string& line) { return TarqExecuteCommand(lib_, line.c_str()); }
  double objective() const { return lib_->core->lp_problem->objective_value; }
  // The twin's program file and solver log of the next solve.
  void write_next(const std::string& mps, const std::string& log) {
    lib_->core->settings->model_file_name = mps;
    lib_->core->settings->solver_log_name = log;
  }

 private:
  TarqSystem* lib_;
};

struct ClpSolve {
  double solve_seconds = 0.0;    // clp's own figure
  double process_seconds = 0.0;  // the whole clp process, reading included
  double objective = 0.0;
  long pivots = -1;
};

// The standalone clp program on an MPS file with the plug-in's options.
ClpSolve clp_on(const std::string& mps) {
  ClpSolve result;
  const auto start = std::chrono::steady_clock::now();
  const std::string options = " -dualbound 1e6 -moreSpecialOptions 8194 -perturbation off -primalT 1e-6 -dualT 1e-6";
  std::FILE* pipe = popen(("clp " + mps + options + " -dualsimplex 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    double objective = 0.0;
    long pivots = 0;
    double seconds = 0.0;
    // "Optimal objective -3518260.2 - 19329 iterations time 0.642[, Presolve 0.01]"
    if (std::sscanf(line, "Optimal objective %lf - %ld iterations time %lf", &objective, &pivots, &seconds) == 3) {
      result.objective = objective;
      result.pivots = pivots;
      result.solve_seconds = seconds;
    }
  }
  pclose(pipe);
  result.process_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// The last pivot count the plug-in wrote to a solver log.
long pivots_in_log(const std::string& log) {
  std::ifstream in(log);
  std::string line;
  long pivots = -1;
  while (std::getline(in, line)) {
    long n = 0;
    if (std::sscanf(line.c_str(), "Simplex iterations = %ld", &n) == 1) pivots = n;
  }
  return pivots;
}

struct IterationFigures {
  std::string name;
  double whole = 0.0;
  ClpSolve clp;
  long pivots = -1;
  double objective = 0.0;
};

std::string case_name(const Shape& shape) {
  return std::to_string(shape.weeks) + " w " + (shape.minutes == 60 ? "hourly" : std::to_string(shape.minutes) + " min") +
         (shape.well_posed ? "" : " (original)");
}

void print_table(const Shape& shape, const std::vector<IterationFigures>& figures, double run_seconds) {
  std::fprintf(stderr, "\n| case | iteration | tarq whole s | clp solve s | ratio | clp process s | tarq pivots | clp pivots |\n");
  for (const IterationFigures& f : figures) {
    std::fprintf(stderr, "| %s | %s | %.3f | %.3f | %.2f | %.3f | %ld | %ld |\n", case_name(shape).c_str(),
                 f.name.c_str(), f.whole, f.clp.solve_seconds,
                 f.clp.solve_seconds > 0.0 ? f.whole / f.clp.solve_seconds : 0.0, f.clp.process_seconds, f.pivots,
                 f.clp.pivots);
  }
  std::fprintf(stderr, "| %s | whole run | %.3f | | | | | |\n", case_name(shape).c_str(), run_seconds);
}

// One whole run: every iteration timed on the timed cascade, its twin
// writing the program for clp.
void BM_CascadeRun(benchmark::State& state) {
  const Shape shape{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0};
  const std::string yaml = cascade_yaml(shape);
  const bool keep_files = std::getenv("TARQ_BENCH_KEEP_FILES") != nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    Cascade timed(yaml);
    Cascade twin(yaml);
    std::vector<IterationFigures> figures;
    double run_seconds = 0.0;
    // A failed step ends the run: the benchmark allows no timing after it.
    std::string failed;
    for (int i = 1; i <= kFullIterations + kIncrementalIterations && failed.empty(); ++i) {
      const bool incremental = i > kFullIterations;
      if (i == kFullIterations + 1) {
        timed.run("set code /incremental");
        twin.run("set code /incremental");
      }
      // A new log name for every solve, so that the plug-in opens it anew.
      const std::string log = "tarq_cascade_bench_" + std::to_string(i) + ".log";
      const std::string mps = "tarq_cascade_bench_" + std::to_string(i) + ".mps";
      // A directory in the place of the program's HTML page keeps the twin
      // from writing one: the page is no part of what is measured, and at
      // eight weeks it takes minutes.
      std::filesystem::create_directory(mps + ".html");
      twin.write_next(mps, log);
      IterationFigures f;
      f.name = (incremental ? "incremental " + std::to_string(i - kFullIterations) : "full " + std::to_string(i));
      if (!twin.run("start sim 1")) {
        failed = "the twin's " + f.name + " failed";
        break;
      }
      f.pivots = pivots_in_log(log);
      std::filesystem::remove(log);
      const auto start = std::chrono::steady_clock::now();
      state.ResumeTiming();
      const bool ran = timed.run("start sim 1");
      state.PauseTiming();
      f.whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      run_seconds += f.whole;
      f.objective = timed.objective();
      f.clp = clp_on(mps);
      if (!keep_files) std::filesystem::remove(mps);
      std::filesystem::remove(mps + ".html");
      if (!ran) {
        failed = "the " + f.name + " failed";
      } else if (std::fabs(f.objective - twin.objective()) > 1e-9 * std::fabs(f.objective)) {
        failed = "the twin's objective differs from the timed run's in the " + f.name;
      } else if (std::fabs(f.clp.objective - f.objective) > 1e-6 * std::fabs(f.objective)) {
        failed = "clp's objective differs from the plug-in's in the " + f.name;
      }
      const std::string key = incremental ? "inc" + std::to_string(i - kFullIterations) : "full" + std::to_string(i);
      state.counters[key + "_s"] = f.whole;
      state.counters[key + "_clp_s"] = f.clp.solve_seconds;
      state.counters[key + "_ratio"] = f.clp.solve_seconds > 0.0 ? f.whole / f.clp.solve_seconds : 0.0;
      state.counters[key + "_pivots"] = static_cast<double>(f.pivots);
      state.counters[key + "_clp_pivots"] = static_cast<double>(f.clp.pivots);
      figures.push_back(f);
    }
    if (!figures.empty()) {
      state.counters["run_s"] = run_seconds;
      state.counters["objective"] = figures.back().objective;
      print_table(shape, figures, run_seconds);
    }
    if (!failed.empty()) {
      std::fprintf(stderr, "%s: %s\n", case_name(shape).c_str(), failed.c_str());
      state.SkipWithError(failed.c_str());
      break;
    }
    state.ResumeTiming();
  }
}
// Arguments: weeks, minutes per step, well posed.
BENCHMARK(BM_CascadeRun)
    ->ArgNames({"weeks", "minutes", "well_posed"})
    ->Args({1, 60, 0})
    ->Args({1, 60, 1})
    ->Args({2, 60, 1})
    ->Args({4, 60, 1})
    ->Args({8, 60, 1})
    ->Args({1, 15, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
