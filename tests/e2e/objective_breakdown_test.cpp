// The objective's breakdown against the solver's objective value, after
// every solve of the examples' runs (three full iterations, two
// incremental ones), with binary commitment and without: the breakdown's
// grand total is the program's objective, apart from two named
// differences, each computed from the solved program:
// - start and stop costs the program does not carry (no binary commitment,
//   or the incremental description, which holds the commitment) are still
//   counted from the units' results;
// - a gate's spill column holds the change from the previous iteration's
//   spill; the program leaves the cost of that reference out as a
//   constant, the breakdown counts the whole spill;
// - the value of the loads and reserve obligations a model gives is no
//   decision: the program leaves it out;
// - in the incremental description a plant left at 0 below a minimum pays
//   that minimum's penalty in the breakdown, not in the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "lp/description_mode.h"
#include "lp/lp_kind_names.h"
#include "lp/lp_matrix.h"
#include "tests/e2e/example_run.h"
#include "tests/support/costed_column_kinds.h"
#include "tests/support/temp_dir.h"

namespace {

struct Case {
  const char* example;
  const char* commitment;  // "set universal_mip" option
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.example << " " << c.commitment; }

class BreakdownOfExamples : public e2e::ExampleRun, public testing::WithParamInterface<Case> {
 protected:
  // cost x value (or x reference) over the solved program's columns of the
  // kinds.
  double program_sum(std::initializer_list<int> kinds, bool reference) const {
    const LpProblemData& problem = *sys().lp_problem;
    const LpMatrix& matrix = *sys().lp_matrix;
    double sum = 0.0;
    for (int c = 0; c < problem.column_count; ++c) {
      const auto at = static_cast<std::size_t>(c);
      const int kind = matrix.column_kinds[at];
      if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
      sum += problem.objective[at] * (reference ? matrix.get_ref_value(c) : problem.solution[at]);
    }
    return sum;
  }

  void expect_breakdown_is_the_objective() const {
    const double objective = sys().lp_problem->objective_value;
    const double startups_outside =
        objective_part("startup_costs") -
        program_sum({lp_col::kGenStartup.number, lp_col::kGenStop.number, lp_col::kPumpStartup.number,
                     lp_col::kPumpStop.number},
                    false);
    const double spill_reference = program_sum({lp_col::kGateSpillDischarge.number}, true);
    const double given_values = objective_part("load_value") + objective_part("reserve_oblig_value");
    double held_plants = 0.0;
    if (!TARQ_is_full_mode(&sys())) {
      const std::pair<const char*, int> kPlantFloors[] = {
          {"plant_p_constr_penalty", lp_col::kPlantProductionPenalty.number},
          {"plant_q_constr_penalty", lp_col::kPlantDischargePenalty.number},
          {"plant_schedule_penalty", lp_col::kPlantSchedulePenalty.number},
          {"plant_consumption_penalty", lp_col::kPlantConsumptionPenalty.number},
          {"plant_upflow_penalty", lp_col::kPlantUpflowPenalty.number}};
      for (const auto& [part, kind] : kPlantFloors) held_plants += objective_part(part) - program_sum({kind}, false);
    }
    EXPECT_NEAR(sys().average_objective->grand_total,
                objective + startups_outside + spill_reference + given_values + held_plants, 1e-6 * std::abs(objective))
        << "startups outside the program " << startups_outside << ", spill reference " << spill_reference
        << ", load and obligations " << given_values << ", plants held at 0 " << held_plants;
  }
};

TEST_P(BreakdownOfExamples, GrandTotalIsTheSolversObjective) {
  load(GetParam().example);
  ASSERT_TRUE(command((std::string("set universal_mip ") + GetParam().commitment).c_str()));
  int solves = 0;
  record_messages();
  on_message = [&](const std::string& text) {
    if (text.rfind("Maximum unbalance", 0) != 0) return;
    SCOPED_TRACE("solve " + std::to_string(++solves));
    expect_breakdown_is_the_objective();
  };
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  on_message = nullptr;
  EXPECT_EQ(solves, 5);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeExamplesMipAndLp, BreakdownOfExamples,
    testing::Values(Case{"one_plant.yaml", "/on"}, Case{"one_plant.yaml", "/off"}, Case{"cascade.yaml", "/on"},
                    Case{"cascade.yaml", "/off"}, Case{"pumped_storage.yaml", "/on"},
                    Case{"pumped_storage.yaml", "/off"}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.example;
      name = name.substr(0, name.find('.'));
      return name + (std::string(info.param.commitment) == "/on" ? "_mip" : "_lp");
    });

// The whole model pays penalties of many kinds (its limits are soft and
// some bind) in both scenarios: after every solve the breakdown is the
// program's objective as above, and every column the program gives a cost
// is of a kind one of the objective's parts counts.
class BreakdownOfTheWholeModel : public BreakdownOfExamples {};

// Limits the whole model cannot keep, each soft: a production group cap, a
// volume floor, a reserve obligation, a tunnel's and a river's flow limits,
// a plant's minimum production and a restriction's cap.
const char* kLimitsNotKept = R"(PRODUCTION_GROUP max_p_limit Pg 0
0 0 20240101000000000 HOUR 876000000 -1 MW 1
20240101000000000 2
PRODUCTION_GROUP max_p_limit Pg 1
0 0 20240101000000000 HOUR 876000000 -1 MW 1
20240101000000000 2
VOLUME_CONSTRAINT min_vol Vc
0 0 20240101000000000 HOUR 876000000 -1 MM3 1
20240101000000000 11.9
RESERVE_GROUP fcr_n_up_obligation Rg 0
0 0 20240101000000000 HOUR 876000000 -1 MW 1
20240101000000000 20
TUNNEL max_flow Shaft
0 0 20240101000000000 HOUR 876000000 -1 M3/S 1
20240101000000000 0.5
TUNNEL max_flow_penalty_cost Shaft
0 0 20240101000000000 HOUR 876000000 -1 NOK/H/M3/S 1
20240101000000000 3
RIVER min_flow Brook
0 0 20240101000000000 HOUR 876000000 -1 M3/S 1
20240101000000000 200
RIVER min_flow_penalty_cost Brook
0 0 20240101000000000 HOUR 876000000 -1 NOK/H/M3/S 1
20240101000000000 4
PLANT min_p_constr Small
0 0 20240101000000000 HOUR 876000000 -1 MW 1
20240101000000000 500
PLANT min_p_penalty_flag Small
0 0 20240101000000000 HOUR 876000000 -1 NO_UNIT 1
20240101000000000 1
PLANT min_p_penalty_cost Small
0 0 20240101000000000 HOUR 876000000 -1 NOK/MWH 1
20240101000000000 7
MULTI_OBJECT_DATA sum_production_time_step L tight
OBJECT_LIST_NAME both
DATA_VALUE
1 MW
/DATA_VALUE
PENALTY_COST
UP 9 NOK/MWH
TYPE_UP SOFT
/PENALTY_COST
/MULTI_OBJECT_DATA
)";

TEST_F(BreakdownOfTheWholeModel, EveryPenaltyPaidIsCountedAndThePartsAddUp) {
  use_plugin_folder();
  ASSERT_TRUE(command((std::string("read model ") + TARQ_FIXTURE_DIR + "/e2e/whole_model.ascii").c_str()));
  tarq_test::write_file("limits.ascii", kLimitsNotKept);
  ASSERT_TRUE(command("add model limits.ascii"));
  int solves = 0;
  record_messages();
  on_message = [&](const std::string& text) {
    if (text.rfind("Maximum unbalance", 0) != 0) return;
    SCOPED_TRACE("solve " + std::to_string(++solves));
    expect_breakdown_is_the_objective();
    EXPECT_EQ(tarq_test::uncounted_cost_kinds(sys(), sys().lp_problem->solution), std::vector<std::string>{});
  };
  ASSERT_TRUE(command("start sim 3"));
  ASSERT_TRUE(command("set code /incremental"));
  ASSERT_TRUE(command("start sim 2"));
  ASSERT_TRUE(sys().last_run_ok);
  on_message = nullptr;
  EXPECT_EQ(solves, 10);  // a summary per scenario
  for (const char* part : {"rsv_penalty", "group_time_step_penalty", "production_group_power_penalty",
                           "river_min_flow_penalty", "tunnel_flow_penalty", "creek_spill_cost", "plant_p_constr_penalty",
                           "reserve_violation_penalty"}) {
    EXPECT_GT(objective_part(part), 0.0) << part;
  }
}

}  // namespace
