// The accounting of a solve over a week: the write-back of a solved program
// into the objects (which ends with the accounting), the objective
// breakdown alone and the per-object cost series alone, for a cascade of 10
// reservoirs, each above a plant, over 168 hourly steps, solved once through
// the run driver and the solver plug-in. The plants have one generator each:
// a plant of two needs the efficiency order of its generators, which its
// builder refuses until that is built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/global_settings.h"
#include "core/solver_records.h"
#include "core/tarq_sys.h"
#include "core/time_series.h"
#include "core/xy.h"
#include "core/xyn.h"
#include "engine/lp_matrix.h"
#include "engine/results/cost_series.h"
#include "engine/results/objective_breakdown.h"
#include "engine/results/update_results.h"
#include "engine/run/run_capabilities.h"
#include "engine/run/run_driver.h"
#include "include/tarq_lib_interface.h"
#include "objects/market/market.h"
#include "objects/production/generator.h"
#include "objects/production/plant.h"
#include "objects/waterways/reservoir.h"
#include "tests/engine/hourly_axis.h"
#include "tests/objects/watercourse_fixture.h"

namespace {

constexpr int kReservoirs = 10;
constexpr int kGenerators = 1;
constexpr int kSteps = 168;

// The value at every step of the week.
std::unique_ptr<TimeSeries> flat_series(double value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, -1, kSteps,
                                             false);
  for (int t = 0; t < kSteps; ++t) {
    series->set_offset(t, t);
    series->set_value(t, 0, value);
  }
  return series;
}

// The week, built through the handle as a host builds it and solved once.
class SolvedWeek {
 public:
  SolvedWeek() {
    tarq_sys& sys = *lib_->core;
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    sys.dll_path = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
    sys.settings->solver_log_name.clear();
    sys.settings->full_iter = 100;
    auto& market = create<TARQ_MULTI_MARKET>("market", "Spot");
    market.sale_price = flat_series(40.0);
    market.buy_price = flat_series(40.01);
    for (int r = 0; r < kReservoirs; ++r) add_stage(r);
    if (!TARQ_optimize(&sys, 0, 0, 0, 1)) throw std::runtime_error("the week was not solved");
    x_ = sys.lp_problem->solution;
    pi_ = sys.lp_problem->duals;
    costs_ = sys.lp_problem->objective;
  }
  ~SolvedWeek() {
    TARQ_remove_run_builders();
    TarqFree(lib_);
  }

  tarq_sys* system() const { return lib_->core.get(); }
  const double* x() const { return x_.data(); }
  const double* pi() const { return pi_.data(); }
  const double* costs() const { return costs_.data(); }

 private:
  template <typename T>
  T& create(const char* type, const std::string& name) {
    lib_->CreateObject(type, name);
    return *static_cast<T*>(lib_->FindObject(type, name));
  }
  void relate(const char* from_type, const std::string& from, const char* to_type, const std::string& to) {
    const auto index = [&](const char* type, const std::string& name) {
      return *lib_->FindObjectIndex(*lib_->FindObjectTypeIndex(type), name);
    };
    lib_->AddStandardRelation(index(from_type, from), index(to_type, to));
  }

  // Reservoir r above plant r, whose water flows on to reservoir r + 1.
  void add_stage(int r) {
    const std::string name = std::to_string(r);
    const double level = 100.0 * (kReservoirs - r);
    auto& reservoir = create<tarq_reservoir>("reservoir", "R" + name);
    reservoir.max_vol = 100.0;
    reservoir.lrl = level;
    reservoir.hrl = level + 10.0;
    reservoir.vol_head =
        std::make_unique<XY>(std::vector<double>{0.0, 100.0}, std::vector<double>{level, level + 10.0}, 101, 102);
    reservoir.start_vol = 5.0;
    reservoir.inflow = flat_series(20.0 + r);
    reservoir.water_value_input = tarq_test::curves_of({{{0.0, 8000.0 - 100.0 * r}}});
    create<tarq_plant>("plant", "P" + name);
    relate("reservoir", "R" + name, "plant", "P" + name);
    if (r > 0) relate("plant", "P" + std::to_string(r - 1), "reservoir", "R" + name);
    for (int g = 0; g < kGenerators; ++g) {
      const std::string unit_name = "G" + name + "_" + std::to_string(g);
      auto& unit = create<tarq_generator>("generator", unit_name);
      relate("plant", "P" + name, "generator", unit_name);
      unit.turb_eff_curves = std::make_unique<XYN>();
      unit.turb_eff_curves->add(
          std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{80, 90, 85}, 108, 103, 100));
      unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 50}, std::vector<double>{98, 98}, 104, 103);
      unit.p_min = 1.0;
      unit.p_max = 50.0;
      unit.p_nom = 50.0;
      unit.startcost_const = 500.0;
    }
  }

  TarqSystem* lib_ = TarqInit(true, true);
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
