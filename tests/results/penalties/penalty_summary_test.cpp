// The penalty and cost summary in the message log: the exact lines, which
// print always, which only when not 0 or above the floor, and the blocks of
// the scenarios and the average.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "records/objective.h"
#include "records/scenario.h"
#include "results/penalties/penalty_summary.h"

namespace {

class PenaltySummary : public ::testing::Test {
 protected:
  PenaltySummary() {
    sys.host_callback.function = [this](std::string text, std::string /*level*/, std::string /*tag*/) {
      lines.push_back(std::move(text));
    };
    // The first message of a system brings the version and time header.
    TARQ_mess_print_mess(&sys, 1065);
    lines.clear();
  }

  void set(const char* name, double value) {
    objective.component_values[TARQ_objective_component_index(name)] = value;
  }
  std::vector<std::string> summary() {
    lines.clear();
    TARQ_print_penalty_summary(&sys, objective);
    return lines;
  }
  std::vector<std::string> lines_starting(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  TARQ_OBJECTIVE objective{"scen_1"};
  std::vector<std::string> lines;
};

TEST_F(PenaltySummary, AllZeroPrintsTheNineUnconditionalLinesAndTheLoadValue) {
  EXPECT_EQ(summary(), (std::vector<std::string>{
                           "Objective (excluding penalties) = 0.00\n",
                           "Objective (including penalties) = 0.00\n",
                           "Sum buy and sale cost =           0.00\n",
                           "Sum contract costs =              0.00\n",
                           "Sum startup costs =               0.00\n",
                           "End reservoir value =             0.00\n",
                           "Sum penalties =                   0.00\n",
                           "Sum minor penalties =             0.00\n",
                           "Sum major penalties =             0.00\n",
                           "Network load value = 0.000000\n",
                       }));
}

// A figure that rounds to zero prints as zero, never as "-0.00".
TEST_F(PenaltySummary, FiguresThatRoundToZeroPrintAsZero) {
  set("load_value", -0.0);
  set("market_sale_buy", -0.001);
  summary();
  EXPECT_EQ(lines_starting("Network load value"), (std::vector<std::string>{"Network load value = 0.000000\n"}));
  EXPECT_EQ(lines_starting("Sum buy and sale cost"),
            (std::vector<std::string>{"Sum buy and sale cost =           0.00\n"}));
}

// Conditional value lines print when the value is not 0 (a NaN is not 0);
// penalty lines when the value exceeds 1e-5, so never a negative one.
TEST_F(PenaltySummary, ConditionalLinesInTheirPlaces) {
  objective.rsv_end_value_relative = -12.5;
  set("thermal_cost", std::numeric_limits<double>::quiet_NaN());
  set("rsv_spill_vol_end_value", 3.0);
  set("rsv_penalty", -50.0);
  set("rsv_end_penalty", 0.00002);
  set("load_penalty", 0.00001);
  objective.sum_ramping_penalty = 4.0;
  set("plant_upflow_penalty", 1.5);
  set("reserve_oblig_value", -8.0);
  const std::vector<std::string> printed = summary();
  ASSERT_EQ(printed.size(), 17u);
  EXPECT_EQ(printed[6], "Change in end reservoir value =   -12.50\n");
  EXPECT_EQ(printed[7].rfind("Sum thermal cost =                ", 0), 0u);
  EXPECT_EQ(printed[11], "End reservoir value lost for water over HRL = 3.00\n");
  EXPECT_EQ(printed[12], "Major: Sum ramping penalty costs =   4.00\n");
  EXPECT_EQ(printed[13], "Major: Reservoir end penalty cost=0.00\n");
  EXPECT_EQ(printed[14], "Minor: Plant upflow constraint penalty cost = 1.50\n");
  EXPECT_EQ(printed.back(), "Reserve obligation value = -8.000000\n");
}

// The two spill-split lines are considered only when the gate spill cost is
// above the floor, the creek lines only with the creek spill cost.
TEST_F(PenaltySummary, SpillSplitLinesNeedTheirTotal) {
  set("physical_spill_cost", 5.0);
  set("nonphysical_spill_cost", 1.0);
  set("creek_physical_spill_cost", 2.0);
  summary();
  EXPECT_TRUE(lines_starting("Minor: Gate spill").empty());
  EXPECT_TRUE(lines_starting("Minor: Creek overflow").empty());

  set("gate_spill_cost", 6.0);
  set("gate_discharge_cost", 0.5);
  set("creek_spill_cost", 2.0);
  summary();
  EXPECT_EQ(lines_starting("Minor: "), (std::vector<std::string>{
                                           "Minor: Gate discharge cost =      0.50\n",
                                           "Minor: Gate spill (physical) =    5.00\n",
                                           "Minor: Gate spill (non-physical) = 1.00\n",
                                           "Minor: Creek overflow (physical) =    2.00\n",
                                       }));
}

// One scenario: its summary and its unbalance line, no average block. Two:
// the average follows message 1065 with the coupling penalties above 1e-4.
TEST_F(PenaltySummary, AverageBlockOnlyWithSeveralScenarios) {
  sys.scenario_objectives.push_back(TARQ_make_objective("scen_1"));
  sys.average_objective->component_values[TARQ_objective_component_index("common_decision_penalty")] = 0.0002;
  sys.average_objective->component_values[TARQ_objective_component_index("bidding_penalty")] = 0.00005;
  TARQ_print_objective_summaries(&sys);
  EXPECT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back(), "Maximum unbalance       0.00 MW.\n");

  lines.clear();
  TARQ_get_scenario(&sys, 2);
  sys.scenario_objectives.push_back(TARQ_make_objective("scen_2"));
  TARQ_print_objective_summaries(&sys);
  ASSERT_EQ(lines.size(), 2 * 11u + 1 + 10 + 1);
  EXPECT_EQ(lines[22], "Average objective results\n");
  EXPECT_EQ(lines.back(), "Major: Common scenario decision penalty cost =0.00\n");
}

}  // namespace
