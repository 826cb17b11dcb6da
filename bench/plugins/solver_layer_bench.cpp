// The solver layer on generated hydro-like programs: copying the program in,
// the LP solve (dual simplex, the LP default, and primal), reading solution
// and duals out, and a unit-commitment MIP with a few hundred binaries.
#include <benchmark/benchmark.h>

#include "bench/hydro_program.h"
#include "plugins/cplex/layer/cpx_certificate.h"
#include "plugins/cplex/layer/cpx_layer.h"

namespace {

using tarq_bench::Program;

// 29 reservoirs x 168 hours x 18 segments: 5,040 rows, 97,776 columns.
const Program& hydro_lp() {
  // The program is generated on the first call and then shared by all the LP cases, so its cost is
  // paid once. It is constant: each case copies it into its own layer. The size works out at 30
  // rows and 582 columns an hour.
  static const Program program = tarq_bench::hydro_program(29, 168, 18, false);
  return program;
}

// 6 plants x 48 hours with on-off binaries: 288 binaries.
const Program& hydro_mip() {
  // The on-off flag is what sets this program apart; its column types lead Layer::copy to load it
  // as a MIP.
  static const Program program = tarq_bench::hydro_program(6, 48, 6, true);
  return program;
}

// Holds one environment and one problem for the length of a case. The handles are raw and the
// destructor frees them, so pass a Layer by reference and never copy it.
class Layer {
 public:
  Layer() {
    int status = 0;
    env_ = CPXopenCPLEX(&status);
    lp_ = CPXcreateprob(env_, &status, "Hydro system");
  }
  ~Layer() {
    // The problem goes first because it belongs to the environment, which must still be open when
    // the problem is freed.
    CPXfreeprob(env_, &lp_);
    CPXcloseCPLEX(&env_);
  }
  int copy(const Program& p) {
    // Range values matter only for rows of sense 'R', but the call reads one per row, so the
    // vector must be as long as the row count.
    std::vector<double> ranges(static_cast<size_t>(p.rows), 0.0);
    // The call replaces whatever the problem held, solution and basis included. That is why one
    // Layer can be loaded again in every iteration.
    int status = CPXcopylpwnames(env_, lp_, p.columns, p.rows, CPX_MIN, p.cost.data(), p.rhs.data(), p.sense.data(),
                                 p.starts.data(), p.counts.data(), p.element_rows.data(), p.values.data(),
                                 p.lower.data(), p.upper.data(), ranges.data(), p.column_name_ptrs.data(),
                                 p.row_name_ptrs.data());
    // The types have to follow the program data, and copying them makes the problem a MIP. A
    // program without types skips this and stays an LP, which the simplex calls need.
    if (status == 0 && !p.types.empty()) status = CPXcopyctype(env_, lp_, p.types.data());
    return status;
  }
  CPXENVptr env() { return env_; }
  CPXLPptr lp() { return lp_; }

 private:
  CPXENVptr env_ = nullptr;
  CPXLPptr lp_ = nullptr;
};

void BM_HydroLpCopyIn(benchmark::State& state) {
  const Program& p = hydro_lp();
  Layer layer;
  for (auto _ : state) benchmark::DoNotOptimize(layer.copy(p));
  state.counters["rows"] = p.rows;
  state.counters["columns"] = p.columns;
  state.counters["elements"] = static_cast<double>(p.values.size());
}
BENCHMARK(BM_HydroLpCopyIn)->Unit(benchmark::kMillisecond);

using Optimiser = int (*)(CPXCENVptr, CPXLPptr);

// Optimises a fresh copy of the program in each iteration (the copy is not
// timed); returns the status of the last run.
int optimise_fresh_copies(benchmark::State& state, Layer& layer, const Program& p, Optimiser optimiser) {
  int status = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Loading again throws away the last optimum; without it a second iteration would start from a
    // solved basis and have almost nothing to do.
    layer.copy(p);
    state.ResumeTiming();
    optimiser(layer.env(), layer.lp());
    // This is the solution status of the problem, such as optimal or infeasible, not the return
    // code of the optimiser call.
    status = CPXgetstat(layer.env(), layer.lp());
  }
  return status;
}

void solve_lp(benchmark::State& state, Optimiser optimiser) {
  Layer layer;
  // The layer still holds the last solved problem after this returns, so the objective and
  // iteration count below can be read from it.
  const int status = optimise_fresh_copies(state, layer, hydro_lp(), optimiser);
  double objective = 0;
  CPXgetobjval(layer.env(), layer.lp(), &objective);
  state.counters["status"] = status;
  state.counters["objective"] = objective;
  state.counters["iterations"] = CPXgetitcnt(layer.env(), layer.lp());
}

void BM_HydroLpDualSimplex(benchmark::State& state) { solve_lp(state, CPXdualopt); }
// With a single iteration the reported time is that of one solve, not an average.
BENCHMARK(BM_HydroLpDualSimplex)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dual simplex with the certificate checks off: the checks' share of the
// solve is the difference to BM_HydroLpDualSimplex.
void BM_HydroLpDualSimplexUnchecked(benchmark::State& state) {
  // The lambda has no captures, so it converts to the Optimiser pointer. That type takes a
  // constant environment while the parameter call needs a changeable one, hence the cast. The
  // setting stays in this case's own environment and does not reach the other cases.
  solve_lp(state, [](CPXCENVptr env, CPXLPptr lp) {
    CPXsetintparam(const_cast<CPXENVptr>(env), TARQ_LAYER_PARAM_CHECK_ANSWERS, 0);
    return CPXdualopt(env, lp);
  });
}
BENCHMARK(BM_HydroLpDualSimplexUnchecked)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HydroLpPrimalSimplex(benchmark::State& state) { solve_lp(state, CPXprimopt); }
BENCHMARK(BM_HydroLpPrimalSimplex)->Unit(benchmark::kMillisecond)->Iterations(1);

// "CONCURRENT": CLP's automatic choice.
void BM_HydroLpAutomatic(benchmark::State& state) {
  solve_lp(state, [](CPXCENVptr env, CPXLPptr lp) {
    // CPXlpopt picks its algorithm from this parameter, so it has to be set before the call.
    CPXsetintparam(const_cast<CPXENVptr>(env), CPX_PARAM_LPMETHOD, CPX_ALG_CONCURRENT);
    return CPXlpopt(env, lp);
  });
}
BENCHMARK(BM_HydroLpAutomatic)->Unit(benchmark::kMillisecond)->Iterations(1);

// The barrier choice, run by the primal simplex.
void BM_HydroLpBarrierCrossover(benchmark::State& state) {
  // The lambda supplies the third argument, the crossover method, which the two-argument Optimiser
  // type has no place for.
  solve_lp(state, [](CPXCENVptr env, CPXLPptr lp) { return CPXhybbaropt(env, lp, CPX_ALG_PRIMAL); });
}
BENCHMARK(BM_HydroLpBarrierCrossover)->Unit(benchmark::kMillisecond)->Iterations(1);

// The certificate check of the optimum alone (primal and dual feasibility,
// equal objectives), against the dual simplex it follows.
void BM_HydroLpCertificateCheck(benchmark::State& state) {
  const Program& p = hydro_lp();
  Layer layer;
  layer.copy(p);
  // The solve happens once before the loop, so just the check is timed.
  CPXdualopt(layer.env(), layer.lp());
  std::vector<double> x(static_cast<size_t>(p.columns)), pi(static_cast<size_t>(p.rows)),
      dj(static_cast<size_t>(p.columns));
  double objective = 0;
  CPXsolution(layer.env(), layer.lp(), nullptr, &objective, x.data(), pi.data(), nullptr, dj.data());
  std::vector<double> row_lower, row_upper;
  for (int i = 0; i < p.rows; ++i) {
    const char s = p.sense[static_cast<size_t>(i)];
    const double rhs = p.rhs[static_cast<size_t>(i)];
    // Turns sense and right-hand side into two bounds per row. With a right-hand side of 40, 'L'
    // gives minus infinity to 40, 'G' gives 40 to infinity, and 'E' gives 40 to 40.
    row_lower.push_back(s == 'L' ? -CPX_INFBOUND : rhs);
    row_upper.push_back(s == 'G' ? CPX_INFBOUND : rhs);
  }
  // The view takes bare pointers, so it is made only once the row bounds are complete: a later
  // push_back could move them. The vectors and the program must outlive it.
  const cpx_layer::ProgramView view{p.rows,           p.columns,        1.0,
                                    p.cost.data(),    p.lower.data(),   p.upper.data(),
                                    row_lower.data(), row_upper.data(), p.starts.data(),
                                    p.counts.data(),  p.element_rows.data(), p.values.data()};
  // Declared outside the loop so that the verdict of the last check reaches the counter.
  bool proven = false;
  for (auto _ : state) {
    proven = cpx_layer::check_optimal(view, x, pi, &dj, objective).proven();
    benchmark::DoNotOptimize(proven);
  }
  state.counters["proven"] = proven ? 1 : 0;
}
BENCHMARK(BM_HydroLpCertificateCheck)->Unit(benchmark::kMillisecond);

void BM_HydroLpSolutionOut(benchmark::State& state) {
  const Program& p = hydro_lp();
  Layer layer;
  layer.copy(p);
  CPXdualopt(layer.env(), layer.lp());
  std::vector<double> x(static_cast<size_t>(p.columns)), pi(static_cast<size_t>(p.rows));
  double objective = 0;
  int status = 0;
  for (auto _ : state) {
    // The last two null arguments leave out slacks and reduced costs, so the time covers just the
    // status, the objective, the column values and the row duals.
    benchmark::DoNotOptimize(CPXsolution(layer.env(), layer.lp(), &status, &objective, x.data(), pi.data(), nullptr,
                                         nullptr));
  }
}
BENCHMARK(BM_HydroLpSolutionOut)->Unit(benchmark::kMillisecond);

void BM_HydroMip(benchmark::State& state) {
  const Program& p = hydro_mip();
  Layer layer;
  // The limit is in seconds and belongs to the environment, so it survives the program copies made
  // in the loop. A run that reaches it stops there and reports that in its status.
  CPXsetdblparam(layer.env(), CPX_PARAM_TILIM, 120.0);
  const int status = optimise_fresh_copies(state, layer, p, CPXmipopt);
  double objective = 0, bound = 0;
  CPXgetobjval(layer.env(), layer.lp(), &objective);
  // For this minimisation the bound lies at or below the objective. The distance between the two
  // counters shows how much was left unproven when the solve ended.
  CPXgetbestobjval(layer.env(), layer.lp(), &bound);
  state.counters["status"] = status;
  state.counters["binaries"] = p.binaries;
  state.counters["rows"] = p.rows;
  state.counters["columns"] = p.columns;
  state.counters["objective"] = objective;
  state.counters["bound"] = bound;
}
BENCHMARK(BM_HydroMip)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
