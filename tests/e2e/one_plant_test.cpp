// The one-plant example solved end to end through the exported interface
// and the real solver plug-in: three iterations in the full description,
// then two in the incremental one. After each run every step keeps the
// reservoir's water balance and limits, every generator is off or between
// its limits, the plant produces what its units produce, the market takes
// what the plant makes, and the objective's parts add up to what the
// solution and the water-value curve say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/solver_records.h"
#include "core/tarq_sys.h"
#include "core/time_resolution.h"
#include "core/xy.h"
#include "core/xyn.h"
#include "engine/lp_build.h"
#include "engine/lp_kind_names.h"
#include "engine/objective.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "objects/market/market.h"
#include "objects/production/generator.h"
#include "objects/production/plant.h"
#include "objects/waterways/reservoir.h"

namespace {

constexpr double kMm3PerHour = 0.0036;  // Mm3 that 1 m3/s moves in an hour
constexpr int kSteps = 48;

class OnePlant : public testing::Test {
 protected:
  void SetUp() override {
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    TarqYaml::LoadFromFile(lib, TARQ_EXAMPLES_DIR "/one_plant.yaml", false);
  }
  void TearDown() override { TarqFree(lib); }

  bool command(const char* line) { return TarqExecuteCommand(lib, line); }
  tarq_sys& sys() const { return *lib->core; }
  template <typename T>
  T& object(const char* type, const char* name) const {
    return *static_cast<T*>(lib->FindObject(type, name));
  }
  tarq_reservoir& lake() const { return object<tarq_reservoir>("reservoir", "Lake"); }
  tarq_plant& plant() const { return object<tarq_plant>("plant", "Plant"); }
  TARQ_MULTI_MARKET& spot() const { return object<TARQ_MULTI_MARKET>("market", "Spot"); }
  std::vector<tarq_generator*> generators() const {
    return {&object<tarq_generator>("generator", "Plant_G1"), &object<tarq_generator>("generator", "Plant_G2")};
  }
  static double at(const std::unique_ptr<TimeSeries>& series, int t) { return series->get_value(t, 0); }
  static double input(const std::unique_ptr<TimeSeries>& series, int t) { return lp_value_or(series.get(), t, 0, 0.0); }
  double objective_part(const char* name) const {
    return sys().average_objective->component_values[TARQ_objective_component_index(name)];
  }
  // The dual of the row of a kind and tuple in the last solved program.
  double row_dual(int kind, const std::vector<int>& tuple) const {
    const LpCatalogue& catalogue = sys().lp_catalogue;
    for (int number = 0; number < catalogue.row_count(); ++number) {
      const LpEntryInfo* entry = catalogue.recorded(false, number);
      if (entry == nullptr || entry->kind != kind) continue;
      const std::span<const std::int32_t> indices = catalogue.indices(*entry);
      if (std::equal(indices.begin(), indices.end(), tuple.begin(), tuple.end())) {
        return sys().lp_problem->duals[static_cast<std::size_t>(number)];
      }
    }
    ADD_FAILURE() << "no row of kind " << kind;
    return 0.0;
  }

  void expect_water_balance_and_limits() const {
    const tarq_reservoir& r = lake();
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      const double moved = (input(r.inflow, t) - at(plant().discharge, t)) * kMm3PerHour;
      EXPECT_NEAR(at(r.storage, t + 1), at(r.storage, t) + moved, 1e-6);
      EXPECT_GE(at(r.storage, t + 1), -1e-9);
      EXPECT_LE(at(r.storage, t + 1), r.max_vol + 1e-9);
    }
  }
  void expect_units_and_power_balance() const {
    for (int t = 0; t < kSteps; ++t) {
      SCOPED_TRACE(t);
      double units = 0.0;
      double units_solved = 0.0;
      for (const tarq_generator* g : generators()) {
        const double p = at(g->production, t);
        EXPECT_TRUE(p < 1e-6 || (p > g->p_min - 1e-4 && p < g->p_max + 1e-4)) << g->name << " at " << p;
        units += p;
        units_solved += at(g->solver_production, t);
      }
      EXPECT_NEAR(at(plant().production, t), units, 1e-6);
      EXPECT_NEAR(at(plant().solver_production, t), units_solved, 1e-6);
      // Sales are negative: what the plant makes leaves through the market,
      // within the solver's tolerance.
      EXPECT_NEAR(at(plant().solver_production, t) + at(spot().sale, t) + at(spot().buy, t), 0.0, 1e-4);
    }
  }
  // "market_sale_buy" prices every hour's trade; "grand_total" is "total"
  // with the penalties; the end value is the area under the water-value
  // steps up to the end volume; the water values are the balance rows'
  // duals.
  void expect_economics() const {
    double trade = 0.0;
    for (int t = 0; t < kSteps; ++t) {
      trade += input(spot().sale_price, t) * at(spot().sale, t) + input(spot().buy_price, t) * at(spot().buy, t);
    }
    EXPECT_NEAR(objective_part("market_sale_buy"), trade, 1e-4);
    const auto& objective = *sys().average_objective;
    EXPECT_NEAR(objective.grand_total, objective.total + objective.sum_penalties, 1e-6);
    EXPECT_NEAR(objective_part("rsv_end_value"), -area_under_water_values(at(lake().storage, kSteps)), 1e-3);
    for (int t = 0; t < kSteps; ++t) {
      EXPECT_NEAR(at(lake().water_value_global_result, t),
                  row_dual(lp_row::kReservoirStorage.number, {t, 0, lake().reservoir_index}), 1e-6)
          << t;
    }
  }
  double area_under_water_values(double volume) const {
    const XY& steps = lake().water_value_input->curve(0);
    double area = 0.0;
    for (int i = 0; i < steps.point_count(); ++i) {
      const double from = steps.x()[static_cast<std::size_t>(i)];
      const double to = i + 1 < steps.point_count() ? steps.x()[static_cast<std::size_t>(i) + 1] : volume;
      area += steps.y()[static_cast<std::size_t>(i)] * std::max(0.0, std::min(volume, to) - from);
    }
    return area;
  }
  void expect_consistent_plan() const {
    expect_water_balance_and_limits();
    expect_units_and_power_balance();
    expect_economics();
  }

  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(OnePlant, FullThenIncrementalIterationsGiveConsistentPlans) {
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(sys().last_run_ok);
  {
    SCOPED_TRACE("full");
    expect_consistent_plan();
  }
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  {
    SCOPED_TRACE("incremental");
    expect_consistent_plan();
    // At the end the units' recomputed production meets the market too.
    for (int t = 0; t < kSteps; ++t) {
      EXPECT_NEAR(at(plant().production, t) + at(spot().sale, t) + at(spot().buy, t), 0.0, 5e-3) << t;
    }
  }
}

}  // namespace
