// A one-week hourly cascade of ten reservoirs, each feeding a plant of two
// generators into the next, selling to one market, built through the
// exported interface (a YAML document) and optimised through the real solver
// plug-in. Times a whole full iteration and a whole incremental one (build,
// solve, write-back, accounting) and reports beside each: the plug-in's own
// solve (message 1046, caught through the message callback), the standalone
// clp program's dual simplex on the same program written as MPS, the ratio
// of the whole iteration to that clp solve, and both objectives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace {

constexpr int kReservoirs = 10;
constexpr int kHours = 168;

std::string hourly_prices(double offset) {
  std::string text = "{";
  for (int t = 0; t < kHours; ++t) {
    const double price = 40.0 + 15.0 * std::sin(2.0 * M_PI * (t - 6) / 24.0) + 3.0 * std::sin(t * 0.7) + offset;
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s\"2024-03-%02d %02d:00:00\": %.2f", t == 0 ? "" : ", ", 4 + t / 24, t % 24,
                  price);
    text += entry;
  }
  return text + "}";
}

// Reservoir k lies 30 m below reservoir k - 1; plant k between them.
std::string cascade_yaml() {
  std::string y =
      "time: {starttime: \"2024-03-04 00:00:00\", endtime: \"2024-03-11 00:00:00\", timeunit: hour}\n"
      "model:\n  reservoir:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    const double low = 400.0 - 30.0 * k;
    char text[512];
    std::snprintf(text, sizeof text,
                  "    R%d: {max_vol: 20, lrl: %g, hrl: %g, vol_head: {ref: 0, x: [0, 20, 22], y: [%g, %g, %g]}, "
                  "start_head: %g, inflow: {\"2024-03-04 00:00:00\": %d}, "
                  "water_value_input: [{ref: 0, x: [0, 10, 20], y: [%d, %d, %d]}]}\n",
                  k, low, low + 10.0, low, low + 10.0, low + 11.0, low + 5.0, 10 + 2 * k, 30000 - 2500 * k,
                  27000 - 2500 * k, 24000 - 2500 * k);
    y += text;
  }
  y += "  plant:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    char text[256];
    std::snprintf(text, sizeof text, "    P%d: {outlet_line: %g, main_loss: [0.0002], penstock_loss: [0.0001]}\n", k,
                  400.0 - 30.0 * (k + 1) + 5.0);
    y += text;
  }
  y += "  generator:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    for (int g = 1; g <= 2; ++g) {
      const double scale = g == 1 ? 1.0 : 2.0;
      char text[512];
      std::snprintf(text, sizeof text,
                    "    P%d_G%d: {penstock: 1, p_min: %g, p_max: %g, p_nom: %g, startcost_const: 200, "
                    "gen_eff_curve: {ref: 0, x: [0, %g], y: [97, 98]}, "
                    "turb_eff_curves: [{ref: 25, x: [%g, %g, %g], y: [84, 93, 88]}, "
                    "{ref: 35, x: [%g, %g, %g], y: [85, 94, 89]}]}\n",
                    k, g, 1.0 * scale, 6.0 * scale, 6.0 * scale, 6.0 * scale, 5.0 * scale, 14.0 * scale,
                    24.0 * scale, 5.0 * scale, 14.0 * scale, 24.0 * scale);
      y += text;
    }
  }
  y += "  market:\n    Spot: {sale_price: " + hourly_prices(0.0) + ", buy_price: " + hourly_prices(0.1) + "}\n";
  y += "connections:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    y += "  - {from: R" + std::to_string(k) + ", to: P" + std::to_string(k) + "}\n";
    for (int g = 1; g <= 2; ++g) {
      y += "  - {from: P" + std::to_string(k) + ", to: P" + std::to_string(k) + "_G" + std::to_string(g) + "}\n";
    }
    if (k + 1 < kReservoirs) {
      y += "  - {from: P" + std::to_string(k) + ", to: R" + std::to_string(k + 1) + "}\n";
    }
  }
  return y;
}

double plugin_seconds = 0.0;  // from message 1046 of the last solve

void catch_solve_time(char* text) {
  double seconds = 0.0;
  if (std::sscanf(text, "Time used in CPLEX %lf s.", &seconds) == 1) plugin_seconds = seconds;
}

struct ClpSolve {
  double seconds = 0.0;
  double objective = 0.0;
};

// The standalone clp program's dual simplex on an MPS file.
ClpSolve clp_dual_simplex(const std::string& mps) {
  ClpSolve result;
  const auto start = std::chrono::steady_clock::now();
  std::FILE* pipe = popen(("clp " + mps + " -dualsimplex 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    double objective = 0.0;
    if (std::sscanf(line, "Optimal objective %lf", &objective) == 1) result.objective = objective;
  }
  pclose(pipe);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

class Cascade {
 public:
  Cascade() : lib_(TarqInit(true, true)) {
    TarqAddDllPath(lib_, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromString(lib_, cascade_yaml(), false);
  }
  ~Cascade() { TarqFree(lib_); }
  bool run(const char* line) { return TarqExecuteCommand(lib_, line); }
  double objective() const { return lib_->core->lp_problem->objective_value; }

 private:
  TarqSystem* lib_;
};

// One timed iteration of `cascade` (its program written to `mps`), with the
// figures of the report.
void timed_iteration(benchmark::State& state, Cascade& cascade, const std::string& mps, double& seconds) {
  cascade.run(("print model " + mps).c_str());
  const auto start = std::chrono::steady_clock::now();
  if (!cascade.run("start sim 1")) state.SkipWithError("the iteration failed");
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State& state, const Cascade& cascade, const std::string& mps, double whole) {
  const ClpSolve clp = clp_dual_simplex(mps);
  state.counters["whole_s"] = whole;
  state.counters["plugin_solve_s"] = plugin_seconds;
  state.counters["clp_s"] = clp.seconds;
  state.counters["whole_over_clp"] = clp.seconds > 0.0 ? whole / clp.seconds : 0.0;
  state.counters["objective"] = cascade.objective();
  state.counters["clp_objective"] = clp.objective;
  const double gap = std::fabs(clp.objective - cascade.objective());
  if (gap > 1e-6 * std::fabs(cascade.objective())) state.SkipWithError("clp's objective differs from the plug-in's");
}

void BM_CascadeFullIteration(benchmark::State& state) {
  TarqRegisterInfoCallback(&catch_solve_time);
  const std::string mps = "tarq_cascade_full.mps";
  double whole = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    Cascade cascade;
    state.ResumeTiming();
    timed_iteration(state, cascade, mps, whole);
    state.PauseTiming();
    report(state, cascade, mps, whole);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CascadeFullIteration)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CascadeIncrementalIteration(benchmark::State& state) {
  TarqRegisterInfoCallback(&catch_solve_time);
  const std::string mps = "tarq_cascade_incremental.mps";
  double whole = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    Cascade cascade;
    cascade.run("start sim 3");
    cascade.run("set code /incremental");
    state.ResumeTiming();
    timed_iteration(state, cascade, mps, whole);
    state.PauseTiming();
    report(state, cascade, mps, whole);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CascadeIncrementalIteration)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
