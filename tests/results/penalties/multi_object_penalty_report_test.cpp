// The multi-object restriction penalty report over rows the builder made and
// a solution given by hand: the per-step penalties stored and reported, the
// ramping penalties of one object's restrictions counted for the summary
// messages (every interval's rows among them), and the threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/unit_codes.h"
#include "results/penalties/multi_object_penalty_report.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "tests/objects/multi_object/multi_object_fixture.h"

namespace multi_object_penalty_report_test {

using namespace multi_object_fixture;

class MultiObjectReport : public MultiObjectModel {
 protected:
  MultiObjectReport() : station(plant("P")) { sys.settings->tarq_log_name = "tarq.log"; }

  // The series' values at the four steps.
  static std::vector<double> steps_of(const std::unique_ptr<TimeSeries>& series) {
    std::vector<double> found;
    for (int t = 0; t < 4; ++t) found.push_back(series->get_value(t, 0));
    return found;
  }
  int report() { return TARQ_multi_object_penalty_report(&sys, x(), 0, &plants, &reservoirs, &gates); }

  tarq_plant& station;
  int plants = 0;
  int reservoirs = 0;
  int gates = 0;
};

// "cap" (254, 'L') whose excess column solves at 2.5 at step 1: the up
// series holds it there and message 3278 reports it; a solution without
// any penalty prints nothing and gives 0.
TEST_F(MultiObjectReport, PerStepPenaltyIsStoredAndReported) {
  for (int t = 0; t < 4; ++t) production(station, t);
  MultiObjectRestriction& cap = restriction(254, list({&station}), 'L', constant(100, unit::MW), "cap");
  penalty(cap, kPenaltyUp, 25, unit::NOK_MWH);
  build();
  EXPECT_EQ(report(), 0);
  EXPECT_TRUE(printed(3278).empty());

  column(2.5, lp_col::kTimeStepSumPenalty, 254, 1, 0, 0, kLpUp);
  EXPECT_EQ(report(), 2);
  EXPECT_EQ(steps_of(cap.penalty_up_result), (std::vector<double>{0, 2.5, 0, 0}));
  EXPECT_EQ(printed(3278), (std::vector<std::string>{"Multi object restriction of name cap. \nPenalty variable used "
                                                     "for sum restriction Group production no 1.\nTime step 1/1 "
                                                     "01:00.\nDirection Up. Value 2.50 MW.\n"}));
}

// Plant P's own power ramping restriction over two intervals: its second
// interval's rows (restriction row number 1) are reported too; 0.0005 is
// below the threshold. The lake's storage ramping counts for the
// reservoirs. The phase prints the summaries 1025 and 1026.
TEST_F(MultiObjectReport, RampingPenaltiesOfEveryIntervalAreCounted) {
  sys.settings->production_ramp_penalty_flag = 1;
  sys.settings->production_ramp_penalty_cost = 10;
  sys.settings->volume_ramp_penalty_flag = 1;
  sys.settings->volume_ramp_penalty_cost = 1;
  tarq_reservoir& lake = reservoir("Lake");
  for (int t = 0; t < 4; ++t) {
    production(station, t);
    hand(lp_col::kReservoirStorage, 0.0, 10.0, 1.0, t, 0, lake.record->index);
  }
  MultiObjectRestriction& ramp = restriction(262, list({&station}), 'L', constant(10, unit::MW), "P");
  ramp.object_flag = 1;
  ramp.ramping_mode = kRampingSequential;
  interval(ramp, "20260101000000000", "20260101020000000");
  interval(ramp, "20260101020000000", "20260101040000000");
  MultiObjectRestriction& storage = restriction(268, list({&lake}), 'G', constant(1, unit::MM3), "Lake");
  storage.object_flag = 1;
  storage.ramping_mode = kRampingSequential;
  build();
  column(0.0005, lp_col::kGroupRampingPenalty, 262, 1, 0, 0);
  column(3.5, lp_col::kGroupRampingPenalty, 262, 2, 0, 1);
  column(0.7, lp_col::kGroupRampingPenalty, 268, 1, 0, 0);

  ResultPass pass(sys, x(), nullptr, 0);
  EXPECT_EQ(TARQ_results_multi_object_penalties(pass), 2);
  EXPECT_EQ(pass.ramping_counts.plant, 1);
  EXPECT_EQ(pass.ramping_counts.reservoir, 1);
  EXPECT_EQ(pass.ramping_counts.gate, 0);
  EXPECT_EQ(steps_of(ramp.penalty_up_result), (std::vector<double>{0, 0, 3.5, 0}));
  EXPECT_EQ(steps_of(storage.penalty_down_result), (std::vector<double>{0, 0.7, 0, 0}));
  EXPECT_EQ(printed(3245), (std::vector<std::string>{"Plant ramping are used at t = 1/1 02:00, on P. Direction up. "
                                                     "Penalty value   3.50 MW\n"}));
  EXPECT_EQ(printed(3244), (std::vector<std::string>{"Reservoir sequential ramping penalty are used at t = 1/1 01:00, "
                                                     "on Lake. Penalty value   0.70 MM3\n"}));
  EXPECT_EQ(printed(1025), (std::vector<std::string>{"Reservoir ramping penalties are used 1 times. See tarq.log.\n"}));
  EXPECT_EQ(printed(1026), (std::vector<std::string>{"Plant ramping penalties are used 1 times. See tarq.log.\n"}));
  EXPECT_TRUE(printed(1050).empty());
}

// After a full-description solve, a ramping restriction left out of the
// program is checked against the results and its first breach reported;
// one with rows, and any in the incremental description, is not.
TEST_F(MultiObjectReport, RampingCheckOfRestrictionsWithoutRows) {
  station.production = series({0, 5, 20, 20});
  MultiObjectRestriction& ramp = restriction(262, list({&station}), 'L', constant(10, unit::MW), "P");
  ramp.ramping_mode = kRampingSequential;
  ResultPass pass(sys, x(), nullptr, 0);
  sys.settings->plant_code = 2;
  TARQ_results_ramping_check(pass);
  EXPECT_TRUE(printed(1029).empty());
  sys.settings->plant_code = 0;
  ramp.rows.emplace_back(0, 0);
  TARQ_results_ramping_check(pass);
  EXPECT_TRUE(printed(1029).empty());
  ramp.rows.clear();
  TARQ_results_ramping_check(pass);
  EXPECT_EQ(printed(1029), (std::vector<std::string>{"Exceed plant ramping P t = 1/1 02:00  (15.000 10.000).\n"}));
}

}  // namespace multi_object_penalty_report_test
