// The best-profit curve run: which steps a range of hours handles, what the
// storing step writes on the plant and its generators, the report of a
// missing running point, and the refusal of a model that was never
// optimised.
#include "bidding/best_profit/bp_curve_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bidding/best_profit/bp_curve_storing.h"
#include "core/values/unit_codes.h"
#include "records/commitment/unit_combination.h"
#include "tests/support/best_profit_plant.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::series;
using tarq_test::thrown_text;
using tarq_test::uniform_axis;

TEST(BpStepsOfHours, HoursMapOntoStepsOfTheAxis) {
  const auto hourly48 = uniform_axis(48, 4, 1);
  const auto hourly24 = uniform_axis(24, 4, 1);
  const auto quarters = uniform_axis(96, 3, 15);
  const auto seconds = uniform_axis(24, 2, 3600);
  const auto days = uniform_axis(3, unit::DAY, 1);
  struct Case {
    const TimeResolution* axis;
    int start, end, first, last;
  };
  const Case cases[] = {
      {hourly48.get(), 0, 23, 0, 24},  // the step holding hour end + 1 is included
      {hourly24.get(), 0, 23, 0, 23},  // but never a step past the last
      {quarters.get(), 0, 2, 0, 12},
      {seconds.get(), 2, 3, 2, 4},
      {hourly24.get(), 30, 40, 24, 23},  // a start past the horizon handles nothing
      {days.get(), 24, 47, 1, 2},        // hours count as the days they make up
      {days.get(), 12, 12, 0, 0},
  };
  for (const Case& c : cases) {
    const BpStepRange range = bp_steps_of_hours(*c.axis, c.start, c.end);
    EXPECT_EQ(range.first, c.first) << c.start << ".." << c.end;
    EXPECT_EQ(range.last, c.last) << c.start << ".." << c.end;
  }
  EXPECT_EQ(bp_step_of_hour(*quarters, 2), 8);
  EXPECT_EQ(bp_step_of_hour(*hourly24, -1), -1);
  EXPECT_EQ(bp_step_of_hour(*hourly24, 24), 24);
  EXPECT_EQ(bp_step_of_hour(*hourly24, 23), 23);
  EXPECT_EQ(bp_step_of_hour(*days, 71), 2);
  EXPECT_EQ(bp_step_of_hour(*days, 72), 3);
}

class BpCurveRun : public tarq_test::BestProfitPlant {
 protected:
  BpCurveRun() {
    for (int i = 0; i < 2; ++i) {
      unit_at(i).production = series({5, 5, 5, 5, 5, 5});
      unit_at(i).discharge = series({5, 5, 5, 5, 5, 5});
    }
  }

  // A plant curve of two points, the second at `production` MW.
  static BpPlantStep two_points(double production) {
    BpPlantStep step;
    for (double p : {10.0, production}) {
      BpPoint point;
      point.production = p;
      point.discharge = p + 1.0;
      point.marginal_cost = p + 2.0;
      point.average_cost = p + 3.0;
      point.commitment_cost = p + 4.0;
      point.generator_productions = {p - 1.0, 1.0};
      point.generator_discharges = {p - 2.0, 2.0};
      point.generator_dqdp = {1.1, 1.2};
      point.needle_combinations = {0, 2};
      step.plant_points.push_back(point);
    }
    return step;
  }

  static void expect_curve(const std::unique_ptr<XYT>& curves, int t, int y_unit, std::vector<double> y) {
    ASSERT_TRUE(curves) << t;
    const XY* curve = curves->find_time_index(t);
    ASSERT_NE(curve, nullptr) << t;
    EXPECT_EQ(curve->x_unit(), 104);
    EXPECT_EQ(curve->y_unit(), y_unit);
    EXPECT_EQ(curve->y(), y);
  }
};

TEST_F(BpCurveRun, TheStepStoresPlantAndGeneratorCurves) {
  bp_build_unit_combinations(&sys, station, two_points(20.0), 4, 0);
  bp_build_unit_combinations(&sys, station, two_points(30.0), 3, 0);
  bp_build_unit_combinations(&sys, station, two_points(40.0), 3, 0);
  const tarq_plant& p = station_plant();
  expect_curve(p.best_profit_q, 3, 108, {11.0, 41.0});
  expect_curve(p.best_profit_mc, 3, 137, {12.0, 42.0});
  expect_curve(p.best_profit_ac, 3, 137, {13.0, 43.0});
  expect_curve(p.best_profit_commitment_cost, 3, 126, {14.0, 44.0});
  EXPECT_EQ(p.best_profit_q->find_time_index(3)->x(), (std::vector<double>{10.0, 40.0}));
  // The second run over step 3 replaced it and kept step 4.
  EXPECT_EQ(p.best_profit_q->size(), 2);
  expect_curve(p.best_profit_q, 4, 108, {11.0, 21.0});
  const tarq_generator& g2 = unit_at(1);
  expect_curve(unit_at(0).best_profit_p, 3, 104, {9.0, 39.0});
  expect_curve(g2.best_profit_q, 3, 108, {2.0, 2.0});
  expect_curve(g2.best_profit_q_p, 3, 108, {1.2, 1.2});
  expect_curve(g2.best_profit_needle_comb, 3, -1, {2.0, 2.0});
}

// Step by step: a flagged schedule, an unflagged one (the result counts), a
// result not given (the reference counts) and, for G2 at step 3, neither.
TEST_F(BpCurveRun, TheReferenceProductionIsWhatTheGeneratorsRunAt) {
  tarq_generator& g1 = unit_at(0);
  g1.production_schedule = series({30, 30, 30, 30, 30, 30});
  g1.production_schedule_flag = series({1, 0, 1, 0, 1, 1});
  g1.production = series({5, 5, 2e10, 2e10, 5, 5});
  g1.ref_production = series({100, 100, 7, 7, 7, 7});
  unit_at(1).production = series({1, 1, 1, 2e10, 1, 1});
  const double expected[] = {31.0, 6.0, 31.0, 7.0};
  for (int t = 0; t < 4; ++t) {
    bp_build_unit_combinations(&sys, station, BpPlantStep{}, t, 0);
    EXPECT_EQ(station_plant().ref_prod->get_value(t, 0), expected[t]) << t;
  }
  EXPECT_EQ(station_plant().ref_prod->y_unit, 104);
  tarq_plant& empty = plant_of(plant("Empty"));
  empty.gross_head = series({1, 1, 1, 1, 1, 1});
  bp_build_unit_combinations(&sys, empty.record, BpPlantStep{}, 2, 0);
  EXPECT_EQ(empty.ref_prod->get_value(2, 0), 0.0);
}

TEST_F(BpCurveRun, WithoutARunningCombinationTheStepIsReportedAndStillStored) {
  BpPlantStep step;
  bp_report_running_point(&sys, station, step, 0, 0, 0);
  ASSERT_EQ(printed(3535).size(), 1u);
  EXPECT_NE(printed(3535)[0].find(
                "BP algorithm did not identify a running unit combination for plant Station at time step 0."),
            std::string::npos);
  bp_build_unit_combinations(&sys, station, step, 0, 0);
  expect_curve(station_plant().best_profit_mc, 0, 137, {});
  expect_curve(unit_at(0).best_profit_needle_comb, 0, -1, {});
}

// A model never optimised has no heads or results to read: the run refuses
// it, naming the object and the series, before it stores anything.
TEST_F(BpCurveRun, AModelWithoutResultsIsRefusedBeforeAnythingIsStored) {
  struct Case {
    std::unique_ptr<TimeSeries>* slot;
    const char* text;
  };
  const Case cases[] = {
      {&station_plant().gross_head, "\"gross_head\" of plant Station"},
      {&unit_at(1).production, "\"production\" of generator Station_G2"},
      {&unit_at(0).discharge, "\"discharge\" of generator Station_G1"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TimeSeries> kept = std::move(*c.slot);
    EXPECT_NE(thrown_text([&] { bp_compute_all_plants(&sys, 0, 2, 0, 5); }).find(c.text), std::string::npos) << c.text;
    *c.slot = std::move(kept);
  }
  EXPECT_EQ(station_plant().ref_prod, nullptr);
  EXPECT_EQ(station_plant().best_profit_q, nullptr);
}

// The two-unit plant running G1 at 12 MW, G1 from 10 to 14 MW and G2 from
// 4 to 8 MW, costed by a feeding fee of 5 alone: {} at 0 MW, {G1} at 10, 12 and
// 14 MW, {G1, G2} at 14, 18 and 22 MW, every price 5.
TEST_F(BpCurveRun, TheRunComputesEveryCombinationAndTheCurve) {
  unit_at(0).production = series({12, 12, 12, 12, 12, 12});
  unit_at(0).discharge = series({12, 12, 12, 12, 12, 12});
  unit_at(1).production = series({0, 0, 0, 0, 0, 0});
  unit_at(1).discharge = series({0, 0, 0, 0, 0, 0});
  unit_at(0).p_min = 10.0;
  unit_at(0).p_max = 14.0;
  unit_at(1).p_min = 4.0;
  unit_at(1).p_max = 8.0;
  station_plant().feeding_fee = series({5, 5, 5, 5, 5, 5});
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  EXPECT_TRUE(printed(3535).empty());
  ASSERT_EQ(station_plant().unit_combinations.size(), 3u);
  const double productions[3][3] = {{0, 0, 0}, {10, 12, 14}, {14, 18, 22}};
  for (int k = 0; k < 3; ++k) {
    const BP::TARQ_UNIT_COMBINATION& object = *station_plant().unit_combinations[static_cast<std::size_t>(k)];
    const XY* mc = object.marginal_cost->find_time_index(0);
    const XY* ac = object.average_cost->find_time_index(0);
    ASSERT_NE(mc, nullptr) << k;
    const std::size_t count = k == 0 ? 1u : 3u;
    ASSERT_EQ(mc->x().size(), count) << object.name;
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_NEAR(mc->x()[i], productions[k][i], 1e-6) << object.name << " " << i;
      EXPECT_NEAR(mc->y()[i], 5.0, 1e-9) << object.name << " " << i;
      EXPECT_NEAR(ac->y()[i], k == 0 ? 0.0 : 5.0, 1e-9) << object.name << " " << i;
    }
  }
  EXPECT_EQ(station_plant().ref_prod->get_value(0, 0), 12.0);
  const XY* curve = station_plant().best_profit_mc->find_time_index(0);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->x().front(), 0.0);
  EXPECT_NEAR(curve->x().back(), 22.0, 1e-6);
  // A second run finds the objects it made.
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  EXPECT_EQ(station_plant().unit_combinations.size(), 3u);
  // An empty range handles nothing.
  EXPECT_EQ(thrown_text([&] { bp_compute_all_plants(&sys, 10, 12, 0, 5); }), "no exception");
}

// A production of exactly 0.001 MW matches neither running nor stopped, so
// the running combination keeps no running point.
TEST_F(BpCurveRun, AReferenceAtTheMatchLimitLeavesNoRunningPoint) {
  unit_at(0).production = series({0.001, 0.001, 0.001, 0.001, 0.001, 0.001});
  unit_at(0).discharge = series({12, 12, 12, 12, 12, 12});
  unit_at(1).production = series({0, 0, 0, 0, 0, 0});
  unit_at(1).discharge = series({0, 0, 0, 0, 0, 0});
  station_plant().feeding_fee = series({5, 5, 5, 5, 5, 5});
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  ASSERT_EQ(printed(3535).size(), 2u);  // steps 0 and 1, the one holding hour 1
  EXPECT_NE(printed(3535)[0].find("BP algorithm did not identify a running point for plant Station at time step 0 "
                                  "with running combination Station_G1."),
            std::string::npos)
      << printed(3535)[0];
}

}  // namespace
