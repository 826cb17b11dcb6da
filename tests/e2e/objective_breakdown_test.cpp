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
//   constant, the breakdown counts the whole spill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>

#include "lp/lp_kind_names.h"
#include "lp/lp_matrix.h"
#include "tests/e2e/example_run.h"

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
    EXPECT_NEAR(sys().average_objective->grand_total, objective + startups_outside + spill_reference,
                1e-6 * std::abs(objective))
        << "startups outside the program " << startups_outside << ", spill reference " << spill_reference;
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

}  // namespace
