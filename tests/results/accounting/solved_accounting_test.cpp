// The accounting of a program solved through the run driver and the solver
// plug-in: a reservoir above a plant of two generators selling to a market
// over three hours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "lp/lp_matrix.h"
#include "records/objective.h"
#include "tests/support/solved_cascade.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kGeneratorDischargeSegment = 92;

// The accounted grand total is the solver's objective value, the costs the
// builders put on discharge segments counted as production cost; the one
// scenario is its own average, and its summary and unbalance line are
// printed once.
TEST(SolvedAccounting, GrandTotalIsTheSolversObjective) {
  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  tarq_test::SolvedCascade cascade(1, 2, 3);
  ASSERT_TRUE(cascade.solve());

  tarq_sys* sys = cascade.system();
  const LpProblemData& problem = *sys->lp_problem;
  double segment_costs = 0.0;
  for (int c = 0; c < problem.column_count; ++c) {
    const auto at = static_cast<std::size_t>(c);
    if (sys->lp_matrix->column_kinds[at] == kGeneratorDischargeSegment) {
      segment_costs += problem.objective[at] * problem.solution[at];
    }
  }
  const TARQ_OBJECTIVE& average = *sys->average_objective;
  ASSERT_EQ(sys->scenario_objectives.size(), 1u);
  const TARQ_OBJECTIVE& scenario = *sys->scenario_objectives.front();
  EXPECT_NEAR(average.grand_total, problem.objective_value, 1e-6 * std::abs(problem.objective_value));
  EXPECT_GT(segment_costs, 0.0);
  EXPECT_NEAR(scenario.component_values[TARQ_objective_component_index("production_cost")], segment_costs, 1e-9);
  EXPECT_LT(scenario.component_values[TARQ_objective_component_index("market_sale_buy")], 0.0);
  EXPECT_LT(scenario.component_values[TARQ_objective_component_index("rsv_end_value")], 0.0);
  EXPECT_EQ(scenario.component_values, average.component_values);
  const auto printed = [&](int number) { return TARQ_mess_find_type(sys, number)->use_count; };
  EXPECT_EQ(printed(1033), 1);
  EXPECT_EQ(printed(1031), 1);
  EXPECT_EQ(printed(1065), 0);
}

}  // namespace
