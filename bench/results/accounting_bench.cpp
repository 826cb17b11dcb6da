// The accounting of a solve over a week: the write-back of a solved program
// into the objects (which ends with the accounting), the objective
// breakdown alone and the per-object cost series alone, for a cascade of 10
// reservoirs, each above a plant of two generators, over 168 hourly steps,
// solved once through the run driver and the solver plug-in.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "results/accounting/cost_series.h"
#include "results/accounting/objective_breakdown.h"
#include "results/update_results.h"
#include "tests/support/solved_cascade.h"

namespace {

constexpr int kReservoirs = 10;
constexpr int kGenerators = 2;
constexpr int kSteps = 168;

// The week, solved once and kept for every benchmark with its solution.
class SolvedWeek {
 public:
  SolvedWeek() {
    if (!cascade_.solve()) throw std::runtime_error("the week was not solved");
    const LpProblemData& problem = *cascade_.system()->lp_problem;
    x_ = problem.solution;
    pi_ = problem.duals;
    costs_ = problem.objective;
  }

  tarq_sys* system() const { return cascade_.system(); }
  const double* x() const { return x_.data(); }
  const double* pi() const { return pi_.data(); }
  const double* costs() const { return costs_.data(); }

 private:
  tarq_test::SolvedCascade cascade_{kReservoirs, kGenerators, kSteps};
  std::vector<double> x_;
  std::vector<double> pi_;
  std::vector<double> costs_;
};

SolvedWeek& week() {
  static SolvedWeek solved;
  return solved;
}

// Every scenario's results written from the solution, then the accounting.
void BM_WriteBackSolvedWeek(benchmark::State& state) {
  SolvedWeek& solved = week();
  for (auto _ : state) TARQ_write_back_solution(solved.system(), solved.x(), solved.pi());
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_WriteBackSolvedWeek)->Unit(benchmark::kMillisecond);

void BM_ObjectiveBreakdownSolvedWeek(benchmark::State& state) {
  SolvedWeek& solved = week();
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_objective_breakdown(solved.system(), solved.x(), solved.costs()));
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_ObjectiveBreakdownSolvedWeek)->Unit(benchmark::kMillisecond);

void BM_CostSeriesSolvedWeek(benchmark::State& state) {
  SolvedWeek& solved = week();
  tarq_sys* sys = solved.system();
  for (auto _ : state) {
    TARQ_reservoir_cost_series_reset(sys);
    TARQ_reservoir_cost_series(sys, solved.x(), solved.costs());
    TARQ_plant_cost_series_reset(sys);
    TARQ_plant_cost_series(sys, solved.x(), solved.costs());
    TARQ_generator_cost_series_reset(sys);
    TARQ_generator_cost_series(sys, solved.x(), solved.costs());
    TARQ_objective_step_series(sys);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_CostSeriesSolvedWeek)->Unit(benchmark::kMillisecond);

}  // namespace
