// The penalty reports of plants and gates: thresholds, the rule of the
// incremental description, the flow shown for a volume penalty, schedule
// penalties of several schedule types and the ramping counts.
#include <gtest/gtest.h>

#include "core/settings/global_settings.h"
#include "core/values/unit_codes.h"
#include "results/penalties/penalty_reports.h"
#include "tests/results/results_model.h"

namespace {

class PenaltyReports : public tarq_test::ResultsModel {
 protected:
  PenaltyReports() : station(plant("Station")) {
    sys.settings->tarq_log_name = "tarq.log";
    generator(station, "G1");
  }
  int report() { return TARQ_constraint_penalty_reports(&sys, x(), 0); }

  tarq_plant& station;
};

// A production penalty of exactly 0.005 MW is neither stored nor counted;
// 0.0051 is, and is reported with the unit of its series.
TEST_F(PenaltyReports, ProductionPenaltyAboveItsThresholdOnly) {
  station.max_p_penalty = series({0, 0, 0}, unit::MW);
  column(0.005, lp_col::kPlantProductionPenalty, 0, 0, 0, kLpUp);
  column(0.0051, lp_col::kPlantProductionPenalty, 1, 0, 0, kLpUp);
  EXPECT_EQ(report(), 2);
  EXPECT_EQ(values(station.max_p_penalty), (std::vector<double>{0.0, 0.0051, 0.0}));
  EXPECT_EQ(printed(3268), (std::vector<std::string>{"Plant production constraint penalties are used 1 times. See "
                                                     "tarq.log.\n"}));
  EXPECT_EQ(printed(3270), (std::vector<std::string>{"Plant production constraint penalty is used on plant Station "
                                                     "at t = 1/3 01:00. Direction MAX. Penalty value   0.01 MW\n"}));
}

// In an incremental iteration a plant producing exactly 0 under a flagged
// lower limit of 30 MW has that limit as its penalty, without any column; a
// full iteration reads the columns alone.
TEST_F(PenaltyReports, IncrementalRuleForAPlantThatDoesNotProduce) {
  station.production = series({5, 0, 0});
  station.min_p_constr = series({30, 30, 30});
  station.min_p_constr_flag = series({1, 1, 0});
  station.min_p_penalty = series({0, 0, 0}, unit::MW);
  sys.settings->plant_code = 2;
  report();
  EXPECT_EQ(values(station.min_p_penalty), (std::vector<double>{0.0, 30.0, 0.0}));
  EXPECT_EQ(printed(3270), (std::vector<std::string>{"Plant production constraint penalty is used on plant Station "
                                                     "at t = 1/3 01:00. Direction MIN. Penalty value  30.00 MW\n"}));

  sys.settings->plant_code = 0;
  report();
  EXPECT_EQ(values(station.min_p_penalty), (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(printed(3270).size(), 1u);
}

// Volume penalties are reported as the flow over the step: 0.36 Mm3 in an
// hour is 100 m3/s, for plants and gates alike; upflow names its unit.
TEST_F(PenaltyReports, VolumePenaltiesAreReportedAsFlows) {
  tarq_gate& spill = gate("Spill", 1);
  column(0.36, lp_col::kPlantDischargePenalty, 0, 0, 0, kLpUp);
  column(0.36, lp_col::kPlantUpflowPenalty, 2, 0, 0, kLpDown);
  column(0.0036, lp_col::kGateDischargePenalty, 1, 0, 0, kLpDown);
  report();
  EXPECT_DOUBLE_EQ(spill.min_q_penalty->get_value(1, 0), 0.0036);
  EXPECT_EQ(printed(3269), (std::vector<std::string>{
                               "Plant discharge constraint penalties are used 1 times. See tarq.log.\n",
                               "Gate discharge constraint penalties are used 1 times. See tarq.log.\n"}));
  EXPECT_EQ(printed(3271), (std::vector<std::string>{
                               "Plant discharge constraint penalty is used on Station at t = 1/3 00:00. Direction "
                               "MAX. Penalty value 100.00 [m3/sec]\n",
                               "Gate discharge constraint penalty is used on Spill at t = 1/3 01:00. Direction MIN. "
                               "Penalty value   1.00 [m3/sec]\n"}));
  EXPECT_EQ(printed(3344), (std::vector<std::string>{"Plant upflow constraint penalty is used on plant Station at t = "
                                                     "1/3 02:00. Direction MIN. Penalty value 100.00 M3/S\n"}));
}

// Schedule penalties of two schedule types at one step are summed into one
// value and counted twice; 0.0005 is below the threshold.
TEST_F(PenaltyReports, SchedulePenaltiesOfTwoTypesAddUp) {
  column(2.0, lp_col::kPlantSchedulePenalty, 1, 0, 0, kLpDown, 1);
  column(3.0, lp_col::kPlantSchedulePenalty, 1, 0, 0, kLpDown, 2);
  column(0.0005, lp_col::kPlantSchedulePenalty, 2, 0, 0, kLpUp, 1);
  EXPECT_EQ(TARQ_plant_schedule_penalty_report(&sys, x(), 0), 2);
  EXPECT_EQ(values(station.schedule_down_penalty), (std::vector<double>{0.0, 5.0, 0.0}));
  EXPECT_EQ(values(station.schedule_up_penalty), (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(printed(3295), (std::vector<std::string>{"Plant schedule constraint penalties are used 2 times. See "
                                                     "tarq.log.\n"}));
  EXPECT_EQ(printed(3294), (std::vector<std::string>{"Plant schedule constraint penalty is used on Station at t = "
                                                     "1/3 01:00. Direction DOWN. Penalty value   5.00\n"}));
}

// Counts above 0 only, reservoirs first, then gates, then plants.
TEST_F(PenaltyReports, RampingCountsInTheirOrder) {
  EXPECT_EQ(TARQ_ramping_penalty_counts_report(&sys, 2, 0, 3), 0);
  EXPECT_TRUE(printed(1025).empty());
  EXPECT_EQ(printed(1050), (std::vector<std::string>{"Gate ramping penalties are used 3 times. See tarq.log.\n"}));
  EXPECT_EQ(printed(1026), (std::vector<std::string>{"Plant ramping penalties are used 2 times. See tarq.log.\n"}));
}

}  // namespace
