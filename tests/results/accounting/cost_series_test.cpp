// Per-object cost and penalty series of a solve: costs booked per object,
// step and scenario (added up where several columns meet), the series reset
// before each solve, the objective's per-step sum and the system cut.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "results/accounting/cost_series.h"
#include "results/accounting/objective_breakdown.h"
#include "tests/results/accounting/accounting_model.h"

namespace {

constexpr int kReservoirEndPenalty = 2;
constexpr int kPlantSchedulePenalty = 65;
constexpr int kGeneratorProduction = 94;
constexpr int kGeneratorStartup = 97;

std::vector<double> row(const std::unique_ptr<TimeSeries>& series, int s = 0) {
  if (series == nullptr) return {};
  std::vector<double> values;
  for (int t = 0; t < 3; ++t) values.push_back(series->get_value(t, s));
  return values;
}

class CostSeries : public tarq_test::AccountingModel {
 protected:
  TARQ_MULTI_MARKET& energy_market(double sale_price) {
    sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("M"));
    sys.markets.back()->market_kind = 0;
    sys.markets.back()->sale_price = flat_series(sale_price, 3);
    return *sys.markets.back();
  }

  // The accounting of a solve from the breakdown to the step series.
  void account() {
    const double* values = solution();
    TARQ_objective_breakdown(&sys, values, costs());
    TARQ_reservoir_cost_series_reset(&sys);
    TARQ_reservoir_cost_series(&sys, values, costs());
    TARQ_plant_cost_series_reset(&sys);
    TARQ_plant_cost_series(&sys, values, costs());
    TARQ_generator_cost_series_reset(&sys);
    TARQ_generator_cost_series(&sys, values, costs());
    TARQ_objective_step_series(&sys);
  }
};

// The end penalty is booked at the last step, whatever step its column has.
TEST_F(CostSeries, EndPenaltyIsBookedAtTheLastStepOnly) {
  tarq_reservoir& reservoir = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, "Lake")->object);
  begin_scenario(0);
  column(kReservoirEndPenalty, 1000.0, 0.5, 1, 0, 0, 1);
  end_scenario(0);
  account();
  EXPECT_EQ(row(reservoir.end_penalty), (std::vector<double>{0.0, 0.0, 500.0}));
  EXPECT_EQ(reservoir.penalty_nok, nullptr);
  EXPECT_EQ(row(scenario_objective(0).step_penalty_series), (std::vector<double>{0.0, 0.0, 500.0}));
}

// The upward and downward schedule penalty of one plant at one step both
// count, so that the series add up to the accounted penalty; a second
// solve starts again from 0.
TEST_F(CostSeries, ColumnsOfOneObjectAndStepAddUp) {
  scenarios({0.5});
  tarq_plant& p = plant("P");
  begin_scenario(0);
  column(kPlantSchedulePenalty, 5.0, 1.0, 1, 0, 0, 1, 0);
  column(kPlantSchedulePenalty, 10.0, 1.0, 1, 0, 0, 0, 0);
  end_scenario(0);
  for (int solve = 0; solve < 2; ++solve) {
    account();
    EXPECT_EQ(row(p.schedule_penalty), (std::vector<double>{0.0, 30.0, 0.0})) << solve;
    EXPECT_DOUBLE_EQ(scenario_objective(0).component_values[TARQ_objective_component_index("plant_schedule_penalty")],
                     30.0);
    EXPECT_EQ(row(scenario_objective(0).step_penalty_series), (std::vector<double>{0.0, 30.0, 0.0}));
  }
}

// Without an energy market no generator series is made, and those that
// exist are emptied.
TEST_F(CostSeries, GeneratorSeriesNeedAnEnergyMarket) {
  tarq_plant& p = plant("P");
  tarq_generator& g = generator(p, "G");
  g.market_income = flat_series(7.0, 3);
  begin_scenario(0);
  column(kGeneratorProduction, 2.0, 10.0, 0, 0, 0, 0);
  end_scenario(0);
  account();
  EXPECT_EQ(row(g.market_income), (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(g.feeding_fee_objective, nullptr);

  energy_market(30.0);
  account();
  EXPECT_EQ(row(g.market_income), (std::vector<double>{-300.0, 0.0, 0.0}));
  EXPECT_EQ(row(g.feeding_fee_objective), (std::vector<double>{20.0, 0.0, 0.0}));
}

// A start cost goes to the MIP series only at steps the plant's "mip_flag"
// is 1; the total series takes every start.
TEST_F(CostSeries, StartCostsOfMipStepsAreKeptApart) {
  energy_market(30.0);
  tarq_plant& p = plant("P");
  tarq_generator& g = generator(p, "G");
  p.mip_flag = rows_series({{0, 1, 1}});
  begin_scenario(0);
  column(kGeneratorStartup, 400.0, 1.0, 0, 0, 0, 0);
  column(kGeneratorStartup, 400.0, 1.0, 2, 0, 0, 0);
  end_scenario(0);
  account();
  EXPECT_EQ(row(g.startup_cost_total_objective), (std::vector<double>{400.0, 0.0, 400.0}));
  EXPECT_EQ(row(g.startup_cost_mip_objective), (std::vector<double>{0.0, 0.0, 400.0}));
  EXPECT_EQ(row(scenario_objective(0).step_penalty_series), (std::vector<double>{0.0, 0.0, 400.0}));
}

// With "create_cuts" and no cut groups the system cut is minus the
// objective value; each reservoir's cut point is its start storage and
// minus its global water value.
TEST_F(CostSeries, SystemCutWithoutCutGroups) {
  tarq_reservoir& reservoir = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, "Lake")->object);
  reservoir.storage = flat_series(12.0, 4);
  reservoir.water_value_global_result = flat_series(35.0, 3);
  TARQ_update_system_cut(&sys, 1234.0);
  EXPECT_EQ(sys.cut_output_rhs, nullptr);

  sys.settings->create_cuts = 1;
  TARQ_update_system_cut(&sys, 1234.0);
  ASSERT_NE(sys.cut_output_rhs, nullptr);
  EXPECT_EQ(sys.cut_output_rhs->curve(0).y(), (std::vector<double>{-1234.0}));
  EXPECT_EQ(sys.cut_output_rhs->curve(0).y_unit(), 126);
  const XY& point = reservoir.water_value_cut_result->curve(0);
  EXPECT_EQ(point.x(), (std::vector<double>{12.0}));
  EXPECT_EQ(point.y(), (std::vector<double>{-35.0}));
  EXPECT_EQ(point.x_unit(), 101);
  EXPECT_EQ(point.y_unit(), 132);
}

}  // namespace
