// The checks of a plant's head range and of its units' turbine, generator
// and cost curves, with the repair of a pump's single turbine curve and the
// head-loss estimate behind the turbine-curve warning; and "test case" on a
// model with several kinds of unit, which prints their findings and builds no
// program.
#include "testing/production/efficiency_curve_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/values/unit_codes.h"
#include "lp/lp_matrix.h"
#include "records/needle/needle_combination.h"
#include "testing/waterways/head_loss_estimate.h"
#include "tests/testing/production/plant_model_fixture.h"

namespace {

using tarq_test::PlantModel;

class EfficiencyCurves : public PlantModel {
 protected:
  int check() {
    std::vector<double> g_low(2);
    std::vector<double> g_high(2);
    std::vector<double> p_low(1);
    std::vector<double> p_high(1);
    return TARQ_check_plant_efficiency_curves(&sys, p_, g_low, g_high, p_low, p_high, errors, warnings, 0, 0, 1);
  }
  tarq_pump& add_pump(std::vector<std::pair<double, double>> flows) {
    tarq_pump& unit = pump(p_, "P1");
    unit.turb_eff_curves = curves({{50.0, std::move(flows)}});
    unit.gen_eff_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{10.0, 95.0}, {50.0, 98.0}},
                                              unit::MW, unit::PERCENT);
    return unit;
  }
};

TEST_F(EfficiencyCurves, AUsablePlantPasses) {
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(warnings, 0);
}

// Maximum head is the intake's hrl over the outlet's lrl, minimum head the
// intake's lrl over the outlet's hrl.
TEST_F(EfficiencyCurves, NegativeHeads) {
  auto& below = *static_cast<tarq_reservoir*>(down_->object);
  below.hrl = 95.0;
  below.lrl = 80.0;
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3210), (std::vector<std::string>{"Plant P connected to reservoir(s) Up - Down.\nMay have "
                                                     "negative head -5.000000\n"}));
  below.hrl = 105.0;
  below.lrl = 101.0;
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3424), (std::vector<std::string>{"Plant P connected to reservoir(s) Up - Down.\nMaximum head "
                                                     "-1.000000\n"}));
  EXPECT_EQ(printed(3210).back(), "Plant P connected to reservoir(s) Up - Down.\nMay have negative head -15.000000\n");
}

TEST_F(EfficiencyCurves, AGeneratorCurveFarFromTheLargestProduction) {
  g1().p_max = 100.0;
  g1().gen_eff_curve->set_point(1, 130.0, 98.0);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(printed(3221), (std::vector<std::string>{"Plant P, generator 1.\nGenerator curve max = 130.000000, "
                                                     "Generator max = 100.000000.\n"}));
  g1().gen_eff_curve->set_point(1, 120.0, 98.0);
  EXPECT_EQ(check(), 0);
}

TEST_F(EfficiencyCurves, TurbineFlowsMustIncrease) {
  g1().turb_eff_curves = curves({{85.0, {{10.0, 80.0}, {20.0, 90.0}, {20.0, 88.0}}}});
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(printed(3436), (std::vector<std::string>{"Generator P 1 1: XY function Turbine eff., X-vector not "
                                                     "increasing.\nValue no 3\n"}));
}

// A pump's flows run one way, increasing when positive and decreasing when
// negative.
TEST_F(EfficiencyCurves, PumpFlowDirections) {
  struct Case {
    const char* tn;
    std::vector<std::pair<double, double>> flows;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"negative, decreasing", {{-10.0, 80.0}, {-20.0, 85.0}, {-30.0, 82.0}}, {}},
      {"negative, rising",
       {{-10.0, 80.0}, {-5.0, 85.0}},
       {"Pump P 1 1: XY function Turbine eff., X-vector not decreasing.\nValue no 2\n"}},
      {"positive, falling",
       {{10.0, 80.0}, {5.0, 85.0}},
       {"Pump P 1 1: XY function Turbine eff., X-vector not increasing.\nValue no 2\n"}},
  };
  tarq_pump& unit = add_pump({});
  for (const Case& c : cases) {
    unit.turb_eff_curves = curves({{50.0, c.flows}});
    TARQ_mess_find_type(&sys, 3436)->printed_texts.clear();
    check();
    EXPECT_EQ(errors, static_cast<int>(c.texts.size())) << c.tn;
    EXPECT_EQ(printed(3436), c.texts) << c.tn;
  }
}

// A single turbine curve is made to hold at every head: at head 0 and, as
// a copy, at head 10000. A second test finds two curves and leaves them.
TEST_F(EfficiencyCurves, APumpsSingleTurbineCurveIsDoubled) {
  tarq_pump& unit = add_pump({{10.0, 80.0}, {20.0, 85.0}});
  EXPECT_EQ(check(), 0);
  ASSERT_EQ(unit.turb_eff_curves->size(), 2);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(unit.turb_eff_curves->curve(j).points(), (std::vector<std::pair<double, double>>{{10, 80}, {20, 85}}));
  }
  EXPECT_EQ(unit.turb_eff_curves->curve(0).reference_value(), 0.0);
  EXPECT_EQ(unit.turb_eff_curves->curve(1).reference_value(), 10000.0);
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(unit.turb_eff_curves->size(), 2);
  EXPECT_EQ(unit.turb_eff_curves->curve(1).reference_value(), 10000.0);
}

// Efficiencies between 0 and 1 are a note (kind 3, not counted); the units
// after the one noted are still checked, and a pump after it still repaired.
TEST_F(EfficiencyCurves, AFractionNoteDoesNotStopTheUnitsAfterIt) {
  g1().turb_eff_curves = curves({{85.0, {{12.0, 0.8}, {40.0, 0.92}, {70.0, 0.88}}}});
  tarq_generator& g2 = add_generator("G2");
  g2.gen_eff_curve.reset();
  tarq_pump& unit = add_pump({{10.0, 80.0}, {20.0, 85.0}});
  EXPECT_EQ(check(), 3);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(1257), (std::vector<std::string>{"G1 turb_eff_curves should be given as a percentage between 0 "
                                                     "and 100. Provided values are between 0 and 1.\n"}));
  EXPECT_EQ(printed(3215), (std::vector<std::string>{"Plant P, generating unit 2: No generator data\n"}));
  EXPECT_EQ(unit.turb_eff_curves->size(), 2);
}

// A curve without points is reported for its points and checking goes on.
TEST_F(EfficiencyCurves, CurvesWithoutPointsAreReportedNotThrown) {
  g1().turb_eff_curves->add(std::make_unique<XY>(0, unit::M3S, unit::PERCENT, 90.0));
  g1().gen_eff_curve = std::make_unique<XY>(0, unit::MW, unit::PERCENT);
  EXPECT_EQ(check(), 4);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(printed(3430), (std::vector<std::string>{"Plant P, generating unit 1:\nToo few data points at turbine "
                                                     "efficiency curve.\nShould be at least 2.\n"}));
  EXPECT_EQ(printed(3432).size(), 1U);
}

TEST_F(EfficiencyCurves, ADischargeCostCurveMustNotFall) {
  g1().discharge_cost_curve =
      std::make_unique<XY>(std::vector<std::pair<double, double>>{{10, 5}, {20, 4}, {30, 3}}, 108, 134);
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(printed(3231), (std::vector<std::string>{"Plant P: XY function Generator discharge cost curve, Value no 2 "
                                                     "destroyes convexity.\nY-value off by -1.000000.\n"}));
  g1().discharge_cost_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{10, 5}, {20, 5}}, 108, 134);
  EXPECT_EQ(check(), 0);
}

// One generator whose curve at head 100 ends at 10 m3/s loses K x 10^2 in
// its penstock: more than 30 % of the head is a warning.
TEST_F(EfficiencyCurves, ALargeHeadLossAtTheReferenceHead) {
  g1().p_min = 0.0;
  g1().turb_eff_curves = curves({{100.0, {{2.0, 80.0}, {6.0, 92.0}, {10.0, 88.0}}}});
  plant().penstock_loss = {0.31};
  EXPECT_EQ(check(), 2);
  EXPECT_EQ(printed(3216), (std::vector<std::string>{"Plant P, generator 1, turbine efficiency curve no 1:\nMax head "
                                                     "loss 31.00 of head 100.00. Loss 31.0%.\nCheck reference head "
                                                     "and loss factors.\n"}));
  plant().penstock_loss = {0.30};
  EXPECT_EQ(check(), 0);
}

TEST_F(EfficiencyCurves, TheEstimateSumsDischargesByPenstock) {
  add_generator("G2");
  add_generator("G3").penstock = 2;
  for (tarq_generator* g : plant().generators) {
    g->p_min = 0.0;
    g->turb_eff_curves = curves({{100.0, {{2.0, 80.0}, {10.0, 88.0}}}});
  }
  plant().main_loss = {0.01};
  plant().penstock_loss = {0.1, 0.2};
  const PlantHeadLossEstimate first = TARQ_plant_head_loss_estimate(&sys, plant(), 0, 0, 100.0, 0);
  EXPECT_DOUBLE_EQ(first.total_discharge, 30.0);
  EXPECT_DOUBLE_EQ(first.penstock_discharge, 20.0);
  EXPECT_DOUBLE_EQ(first.penstock_part, 0.1 * 400.0);
  EXPECT_DOUBLE_EQ(first.at_max_discharge, 0.01 * 900.0 + 0.1 * 400.0);
  EXPECT_DOUBLE_EQ(first.at_min_discharge, (0.1 + 0.01) * 4.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_head_loss_estimate(&sys, plant(), 2, 0, 100.0, 0).penstock_discharge, 10.0);
  g1().penstock = 0;
  EXPECT_DOUBLE_EQ(TARQ_plant_head_loss_estimate(&sys, plant(), 0, 0, 100.0, 0).at_max_discharge, 0.0);
}

// "test case" before any run: a Pelton generator whose needle combination
// has no turbine data, and a pump with one turbine curve and no generator
// curve, which the test doubles.
TEST_F(EfficiencyCurves, TestCaseReportsEveryUnitAndBuildsNoProgram) {
  tarq_generator& pelton = add_generator("G2");
  pelton.type = kPeltonGeneratorType;
  pelton.turb_eff_curves.reset();
  sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>("G2_N1"));
  tarq_needle_comb& needle = *sys.needle_combs.back();
  needle.generator = &pelton;
  needle.p_max = 50.0;
  pelton.needle_combs.push_back(&needle);
  pelton.num_needle_comb = 1;
  tarq_pump& unit = pump(p_, "P1");
  unit.penstock = 1;
  unit.turb_eff_curves = curves({{50.0, {{-20.0, 80.0}, {-30.0, 85.0}}}});

  int quit = 0;
  CommandRecord record(1033, {}, {});
  EXPECT_EQ(TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record), 5);
  EXPECT_EQ(printed(3495), (std::vector<std::string>{"Plant P, generating unit 2, needle comb 1: No turbine data\n"}));
  EXPECT_EQ(printed(3217), (std::vector<std::string>{"Plant P, pumping unit 1: No generator data\n"}));
  EXPECT_EQ(unit.turb_eff_curves->size(), 2);
  EXPECT_EQ(printed(3205), (std::vector<std::string>{"Plant P: 1 errors 1 warnings.\n"}));
  EXPECT_STREQ(TARQ_mess_pending_text(&sys), "Model testing gave 1 errors, 1 warnings.\n");
  EXPECT_TRUE(sys.lp_matrix == nullptr || sys.lp_matrix->rows == 0);
}

}  // namespace
