// The operating points of the unit combinations and the whole best-profit
// run on a case worked out by hand, the points of too few requested points,
// the discharge warning, and the split of a target over needle assignments.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/record_links.h"
#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/best_profit/bp_load_distribution.h"
#include "bidding/best_profit/mccurves_file.h"
#include "core/settings/global_settings.h"
#include "core/values/xyt.h"
#include "records/commitment/unit_combination.h"
#include "records/needle/needle_combination.h"
#include "tests/support/best_profit_plant.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watercourse_fixture.h"

namespace bp_operating_points_test {

using tarq_test::series;

// The two-unit plant below reservoir "Upper", whose water is worth 10000
// per Mm3 with no reservoir below, on one hourly step: G1 runs at 12 MW
// (10 to 14 MW at 1 MW per m3/s) and stops for 100, G2 is off (4 to 8 MW at
// 0.8 MW per m3/s) and starts for 50. One m3/s over the hour costs
// 10000 x 0.0036 = 36, so G1's marginal cost is 36 and G2's 36 x 1.25 = 45.
class BpHandCase : public tarq_test::BestProfitPlant {
 protected:
  BpHandCase() {
    sys.time_resolution = tarq_test::uniform_axis(1, 4, 1, "20240101000000000");
    if (!sys.settings) sys.settings = std::make_unique<tarq_global_settings>();
    ObjectRecord* upper = reservoir("Upper");
    static_cast<tarq_reservoir*>(upper->object)->water_value_input = tarq_test::curves_of({{{0.0, 10000.0}}});
    TARQ_link_objects(upper, station);
    tarq_generator& g1 = unit_at(0);
    g1.production = series({12});
    g1.discharge = series({12});
    g1.p_min = 10.0;
    g1.p_max = 14.0;
    g1.stopcost_const = 100.0;
    tarq_generator& g2 = unit_at(1);
    g2.production = series({0});
    g2.discharge = series({0});
    g2.p_min = 4.0;
    g2.p_max = 8.0;
    g2.startcost_const = 50.0;
  }

  // The candidate combinations with the points of each, as the run makes them.
  BpPlantStep computed_step() {
    BpPlantStep step;
    bp_build_candidate_combinations(station, step, 0, 0, 3, true);
    for (int c = 0; c < static_cast<int>(step.combinations.size()); ++c) bp_compute_plant(&sys, station, step, c, 0, 0);
    return step;
  }

  // The stored plant curve at step 0 as rows of (MW, price, average cost,
  // m3/s, commitment cost, G1 MW, G2 MW).
  std::vector<std::vector<double>> stored_curve() {
    const tarq_plant& p = station_plant();
    const XY* mc = p.best_profit_mc->find_time_index(0);
    const XY* ac = p.best_profit_ac->find_time_index(0);
    const XY* q = p.best_profit_q->find_time_index(0);
    const XY* commitment = p.best_profit_commitment_cost->find_time_index(0);
    const XY* g1 = unit_at(0).best_profit_p->find_time_index(0);
    const XY* g2 = unit_at(1).best_profit_p->find_time_index(0);
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < mc->x().size(); ++i) {
      rows.push_back({mc->x()[i], mc->y()[i], ac->y()[i], q->y()[i], commitment->y()[i], g1->y()[i], g2->y()[i]});
    }
    return rows;
  }
};

void expect_table(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want,
                  const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t r = 0; r < want.size(); ++r) {
    ASSERT_GE(got[r].size(), want[r].size()) << what << " row " << r;
    for (std::size_t k = 0; k < want[r].size(); ++k) {
      EXPECT_NEAR(got[r][k], want[r][k], 1e-6) << what << " row " << r << " column " << k;
    }
  }
}

std::vector<std::vector<double>> point_rows(const std::vector<BpPoint>& points) {
  std::vector<std::vector<double>> rows;
  for (const BpPoint& p : points) rows.push_back({p.production, p.discharge, p.average_cost, p.marginal_cost});
  return rows;
}

TEST_F(BpHandCase, CombinationsAndTheirOperatingPoints) {
  const BpPlantStep step = computed_step();
  ASSERT_EQ(step.combinations.size(), 3u);
  const std::vector<bool> sets[] = {{false, false}, {true, false}, {true, true}};
  const int counts[] = {2, 3, 3};
  const double up[] = {0.0, 50.0, 0.0};
  const double down[] = {0.0, 100.0, 0.0};
  for (std::size_t k = 0; k < 3; ++k) {
    const BpCombination& c = step.combinations[k];
    EXPECT_EQ(c.generators, sets[k]) << k;
    EXPECT_EQ(c.point_count, counts[k]) << k;
    EXPECT_EQ(c.start_cost_up, up[k]) << k;
    EXPECT_EQ(c.stop_cost_down, down[k]) << k;
    // No reserves: every point lies in the middle range and is a best-profit point.
    EXPECT_EQ(point_rows(c.best_profit_points), point_rows(c.all_points)) << k;
  }
  EXPECT_EQ(step.running_combination, 1);
  expect_table(point_rows(step.combinations[0].all_points), {{0, 0, 0, 0}}, "{}");
  expect_table(point_rows(step.combinations[1].all_points), {{10, 10, 36, 36}, {12, 12, 36, 36}, {14, 14, 36, 36}},
               "{G1}");
  expect_table(point_rows(step.combinations[2].all_points),
               {{14, 15, 540.0 / 14.0, 36}, {18, 19, 38, 36}, {22, 24, 864.0 / 22.0, 45}}, "{G1, G2}");
  EXPECT_NEAR(540.0 / 14.0, 38.571429, 1e-6);
  EXPECT_NEAR(864.0 / 22.0, 39.272727, 1e-6);
  const BpCombination& running = step.combinations[1];
  ASSERT_EQ(running.running_point, 1);
  EXPECT_NEAR(running.best_profit_points[1].production, 12.0, 1e-6);
  // G2's share: 4 MW at 14 MW in all, the rest of 22 MW.
  EXPECT_NEAR(step.combinations[2].all_points[0].generator_productions[1], 4.0, 1e-6);
  EXPECT_NEAR(step.combinations[2].all_points[2].generator_discharges[1], 10.0, 1e-6);
}

// Down to {} at the break-even (0 - 360 + 100) / (0 - 10) = 26, up to
// {G1, G2} at (864 - 504 + 50) / (22 - 14) = 51.25.
TEST_F(BpHandCase, ThePlantCurveInEachMode) {
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  EXPECT_TRUE(printed(1235).empty());
  EXPECT_TRUE(printed(3535).empty());
  const double top_ac = 864.0 / 22.0;
  expect_table(stored_curve(),
               {{0, 26, 0, 0, 100, 0, 0},
                {10, 26, 36, 10, 0, 10, 0},
                {10, 36, 36, 10, 0, 10, 0},
                {12, 36, 36, 12, 0, 12, 0},
                {14, 36, 36, 14, 0, 14, 0},
                {14, 51.25, 36, 14, 0, 14, 0},
                {22, 51.25, top_ac, 24, 50, 14, 8}},
               "mode 0");
  EXPECT_EQ(station_plant().ref_prod->get_value(0, 0), 12.0);

  sys.settings->bp_no_vertical_step = 1;
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  expect_table(stored_curve(), {{0, 26}, {10, 36}, {12, 36}, {14, 36}, {22, 51.25}}, "no vertical step");

  sys.settings->bp_no_vertical_step = 0;
  sys.settings->bp_mode = 2;
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  const std::vector<std::vector<double>> direct = stored_curve();
  ASSERT_GE(direct.size(), 4u);
  expect_table({direct.begin(), direct.begin() + 4},
               {{0, 0, 0, 0, 100}, {10, 0, 36, 10, 0}, {10, 36, 36, 10, 0}, {12, 36, 36, 12, 0}}, "mode 2");
  EXPECT_TRUE(printed(1235).empty());
}

TEST_F(BpHandCase, TheRunPublishesEachCombinationOnce) {
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  const std::vector<BP::TARQ_UNIT_COMBINATION*>& objects = station_plant().unit_combinations;
  ASSERT_EQ(objects.size(), 3u);
  const char* names[] = {"Station_offline", "Station_G1", "Station_G1_G2"};
  const std::vector<int> flags[] = {{0, 0}, {1, 0}, {1, 1}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(objects[k]->name, names[k]);
    EXPECT_EQ(objects[k]->n_units, static_cast<int>(k));
    EXPECT_EQ(objects[k]->unit_is_in_comb, flags[k]) << names[k];
    EXPECT_EQ(objects[k]->plant, &station_plant());
  }
  // The searches of the walk priced the best-profit copies; the published
  // points keep their own marginal costs.
  const XY* q = objects[2]->discharge->find_time_index(0);
  const XY* mc = objects[2]->marginal_cost->find_time_index(0);
  ASSERT_NE(q, nullptr);
  ASSERT_NE(mc, nullptr);
  expect_table({q->x(), q->y(), mc->y()}, {{14, 18, 22}, {15, 19, 24}, {36, 36, 45}}, "Station_G1_G2");
  EXPECT_EQ(mc->x(), q->x());
  EXPECT_EQ(station_plant().ref_prod->get_value(0, 0), 12.0);
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  EXPECT_EQ(station_plant().unit_combinations.size(), 3u);
  EXPECT_EQ(sys.unit_combinations.size(), 3u);
}

// A Pelton generator may run on its own turbine curves, without needle
// combinations: it is costed like any other unit, and the run neither
// selects a needle combination it does not have nor clears its limits when
// it gives the needle combinations back.
TEST_F(BpHandCase, APeltonGeneratorWithoutNeedleCombinationsKeepsItsOwnCurves) {
  unit_at(1).type = kPeltonGeneratorType;
  ASSERT_TRUE(unit_at(1).needle_combs.empty());
  bp_compute_all_plants(&sys, 0, 0, 0, 3);
  EXPECT_TRUE(printed(3535).empty());
  const std::vector<std::vector<double>> curve = stored_curve();
  ASSERT_FALSE(curve.empty());
  expect_table({curve.back()}, {{22, 51.25, 864.0 / 22.0, 24, 50, 14, 8}}, "top of the curve");
  EXPECT_EQ(unit_at(1).p_min, 4.0);
  EXPECT_EQ(unit_at(1).p_max, 8.0);
  ASSERT_TRUE(unit_at(1).turb_eff_curves);
  EXPECT_EQ(unit_at(1).needle_comb_lent, 0);
}

// Writing the MCcurves file computes the curves the same way and gives the
// needle combinations back the same way: the Pelton generator without
// needle combinations keeps its limits.
TEST_F(BpHandCase, TheMcCurvesFileLeavesAPeltonGeneratorWithoutNeedleCombinationsItsLimits) {
  unit_at(1).type = kPeltonGeneratorType;
  tarq_test::TempDir folder;
  ASSERT_EQ(write_mccurves_xml(&sys, folder.file("mc.xml"), 0, 0, 0, false), 0);
  EXPECT_EQ(unit_at(1).p_min, 4.0);
  EXPECT_EQ(unit_at(1).p_max, 8.0);
  EXPECT_EQ(unit_at(1).needle_comb_lent, 0);
}

// With fewer than 3 requested points the step is 0: each range swept gives
// one point, at its first target.
TEST_F(BpHandCase, FewerThanThreePointsGiveOnePointPerRange) {
  BpPlantStep step;
  bp_build_candidate_combinations(station, step, 0, 0, 3, true);
  for (BpCombination& c : step.combinations) c.point_count = 2;
  for (int c = 0; c < 3; ++c) bp_compute_plant(&sys, station, step, c, 0, 0);
  expect_table(point_rows(step.combinations[1].all_points), {{10, 10, 36, 36}}, "{G1}");
  expect_table(point_rows(step.combinations[2].all_points), {{14, 15, 540.0 / 14.0, 36}}, "{G1, G2}");
  // G1 still runs in the one point of {G1}: that point is the running point.
  EXPECT_EQ(step.running_combination, 1);
  EXPECT_EQ(step.combinations[1].running_point, 0);
}

// G1 runs (12 m3/s) against its schedule of 0, which it may deviate from:
// the classification makes {G1} the running combination, while the empty
// combination, computed first, matches the reference and takes over. {G1}
// still sweeps from the reference production: its range starts at 0 MW.
TEST_F(BpHandCase, TheReferenceStaysATargetOfTheClassifiedRunningCombination) {
  unit_at(0).production_schedule = series({0});
  unit_at(0).schedule_deviation_flag = series({1});
  const BpPlantStep step = computed_step();
  EXPECT_EQ(step.classified_running_combination, 1);
  EXPECT_EQ(step.running_combination, 0);
  EXPECT_EQ(step.combinations[0].running_point, 0);
  std::vector<double> productions;
  for (const BpPoint& p : step.combinations[1].all_points) productions.push_back(p.production);
  ASSERT_FALSE(productions.empty());
  EXPECT_EQ(productions.front(), 0.0);
  EXPECT_NEAR(productions.back(), 14.0, 1e-6);
}

// A production schedule of -1e20 MW on G2, which may not deviate from it,
// makes the lowest total of every combination -1e20 MW: no target, and no
// combination sweeps a range. G1 alone still finds its start discharges.
TEST_F(BpHandCase, ALowestTotalOfMinus1e20IsNoTarget) {
  unit_at(1).production_schedule = series({-1e20});
  const BpPlantStep step = computed_step();
  ASSERT_FALSE(step.combinations.empty());
  for (std::size_t k = 0; k < step.combinations.size(); ++k) {
    EXPECT_TRUE(step.combinations[k].all_points.empty()) << k;
  }
  EXPECT_TRUE(printed(1256).empty());
}

// G1's efficiency falls to 0 at 50 m3/s, so that it gives 15.625 MW at most
// (at 25 m3/s), yet a schedule holds it at 20 MW in every combination: no
// discharge gives that, and no combination gets points. The warning is
// printed once per system object.
TEST_F(BpHandCase, AnUnreachableProductionIsReportedOncePerSystem) {
  tarq_generator& g1 = unit_at(0);
  g1.turb_eff_curves = std::make_unique<XYN>();
  g1.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0, 50.0}, std::vector<double>{80.0, 0.0}, 108,
                                               103, kGrossHead));
  check_turb_eff_curves(&sys);
  g1.production_schedule = series({20});
  for (int round = 0; round < 2; ++round) {
    const BpPlantStep step = computed_step();
    ASSERT_EQ(step.combinations.size(), 2u) << round;
    EXPECT_TRUE(step.combinations[0].all_points.empty()) << round;
    EXPECT_TRUE(step.combinations[1].all_points.empty()) << round;
  }
  ASSERT_EQ(printed(1256).size(), 1u);
  EXPECT_EQ(printed(1256)[0],
            "Unable to calculate generator discharge for plant Station at time 0 and gross head 125.000000 m. Check "
            "if any generator production is out of bounds. Further warnings are suppressed.\n");
}

// Two Pelton generators at the gross head of 125 m: G1 with needle
// combinations of 2 to 6 m3/s at 80 % (1 MW per m3/s) and 6 to 12 m3/s at
// 88 % (1.1), G2 with 2 to 5 at 80 %, 5 to 10 at 84 % (1.05) and 10 to 20 at
// 88 %. Six needle assignments, G1 cycling fastest.
class BpNeedleAssignments : public tarq_test::BestProfitPlant {
 protected:
  BpNeedleAssignments() {
    pelton(0, {{2, 6, 80}, {6, 12, 88}});
    pelton(1, {{2, 5, 80}, {5, 10, 84}, {10, 20, 88}});
    check_turb_eff_curves(&sys);
    for (int i = 0; i < 2; ++i) {
      unit_at(i).discharge = series({0});
      unit_at(i).production = series({0});
    }
    bp_build_candidate_combinations(station, step, 0, 0, 3, false);
    both = &step.combinations.back();
    starts = bp_comb_needle_limits(&sys, *both, station, 0, 0);
    start_productions = both->generator_min_production;
  }
  ~BpNeedleAssignments() override {
    for (int i = 0; i < 2; ++i) unit_at(i).needle_combs.clear();
  }

  struct Needle {
    double least, most, efficiency;
  };
  void pelton(int i, const std::vector<Needle>& needles) {
    tarq_generator& g = unit_at(i);
    g.type = kPeltonGeneratorType;
    g.turb_eff_curves.reset();
    for (const Needle& n : needles) {
      sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>(g.name + "_N"));
      tarq_needle_comb& needle = *sys.needle_combs.back();
      needle.p_min = n.least * n.efficiency / 80.0;
      needle.p_max = n.most * n.efficiency / 80.0;
      needle.turb_eff_curves = std::make_unique<XYN>();
      needle.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{n.least, n.most},
                                                       std::vector<double>{n.efficiency, n.efficiency}, 108, 103,
                                                       kGrossHead));
      g.needle_combs.push_back(&needle);
    }
    g.num_needle_comb = static_cast<int>(needles.size());
  }

  BpPlantStep step;
  BpCombination* both = nullptr;
  std::vector<std::vector<double>> starts;
  std::vector<std::vector<double>> start_productions;
};

TEST_F(BpNeedleAssignments, UsableAssignmentsKeepEveryGeneratorWithinItsBounds) {
  ASSERT_EQ(both->generators, (std::vector<bool>{true, true}));
  ASSERT_EQ(both->needle_assignments.size(), 6u);
  const std::vector<double> open{0.0, 0.0};
  const std::vector<double> wide{50.0, 50.0};
  EXPECT_EQ(bp_feasible_needle_assignments(station, *both, open, wide), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Totals of the assignments: G1 from 2 or 6.6, G2 from 2, 5.25 or 11.
  const double lowest[] = {4.0, 8.6, 7.25, 11.85, 13.0, 17.6};
  const double highest[] = {11.0, 18.2, 16.5, 23.7, 28.0, 35.2};
  for (std::size_t l = 0; l < 6; ++l) {
    EXPECT_NEAR(both->assignment_min_production[l], lowest[l], 1e-6) << l;
    EXPECT_NEAR(both->assignment_max_production[l], highest[l], 1e-6) << l;
  }
  // G1 held to 5 MW leaves out its second needle combination; the totals
  // are those of the bounds, also for the assignments left out.
  const std::vector<double> g1_small{5.0, 50.0};
  EXPECT_EQ(bp_feasible_needle_assignments(station, *both, open, g1_small), (std::vector<int>{0, 2, 4}));
  EXPECT_NEAR(both->assignment_max_production[0], 10.0, 1e-6);
  EXPECT_NEAR(both->assignment_min_production[1], 8.6, 1e-6);
  EXPECT_NEAR(both->assignment_max_production[1], 10.0, 1e-6);
  // A combination without needle generators has none.
  BpCombination plain = both_units();
  EXPECT_TRUE(bp_feasible_needle_assignments(station, plain, open, wide).empty());
}

// 9 MW lies in the totals of assignments 0 (both at 80 %), 1 (G1 at 88 %)
// and 2 (G2 at 84 %). Assignment 1 gives the most per m3/s: G1 takes what G2
// does not need at its least, 7 MW for 7 / 1.1 m3/s.
TEST_F(BpNeedleAssignments, TheSplitTakesTheAssignmentOfMostProductionPerDischarge) {
  const std::vector<double> open{0.0, 0.0};
  const std::vector<double> wide{50.0, 50.0};
  const std::vector<int> usable = bp_feasible_needle_assignments(station, *both, open, wide);
  const BpPlantAt at{&sys, station, 0, 0};
  const std::optional<BpNeedleSplit> chosen =
      bp_split_over_needle_assignments(at, {*both, usable, open, wide, start_productions, starts, 9.0});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->assignment, 1);
  const BpSplit& split = chosen->split;
  EXPECT_EQ(split.needles, (std::vector<int>{1, 0}));
  EXPECT_NEAR(split.productions[0] + split.productions[1], 9.0, 1e-6);
  EXPECT_NEAR(split.productions[0], 7.0, 1e-3);
  EXPECT_NEAR(split.discharges[0], 7.0 / 1.1, 1e-3);
  EXPECT_NEAR(split.discharges[1], 2.0, 1e-3);
  EXPECT_NEAR(split.plant_dqdp, 1.0 / 1.1, 1e-3);
  EXPECT_EQ(unit_at(0).selected_needle_comb, 1);
  EXPECT_EQ(unit_at(1).selected_needle_comb, 0);
  // Beyond every total (35.2 at most) nothing splits, and where the
  // generators are held to 4 MW each the assignments holding 9 MW are tried
  // and fail: either way the generators keep the needle combinations they
  // held.
  const std::vector<double> narrow{4.0, 4.0};
  for (const auto& [target, upper] : {std::pair{40.0, wide}, std::pair{9.0, narrow}}) {
    EXPECT_FALSE(bp_split_over_needle_assignments(at, {*both, usable, open, upper, start_productions, starts, target}))
        << target;
    EXPECT_EQ(unit_at(0).selected_needle_comb, 1) << target;
    EXPECT_EQ(unit_at(1).selected_needle_comb, 0) << target;
    EXPECT_NEAR(unit_at(0).p_max, 12.0 * 1.1, 1e-9) << target;
  }
}

// The sweep with three points per combination: {G1} runs from 2 MW (2 m3/s
// in G1's first needle combination) by 5.6 MW, and 7.6 MW lies only in G1's
// second, at 1.1 MW per m3/s; {G1, G2} runs from 4 MW by 15.6 MW, and 19.6
// MW goes to the assignment of both at 88 %. A Pelton generator outside the
// combination is counted in its first needle combination. Afterwards the
// generators hold the needle combinations of the last split.
TEST_F(BpNeedleAssignments, TheSweepSplitsEachTargetInTheAssignmentThatHoldsIt) {
  BpPlantStep swept;
  bp_build_candidate_combinations(station, swept, 0, 0, 3, false);
  ASSERT_EQ(swept.combinations.size(), 3u);
  for (int c = 0; c < 3; ++c) bp_compute_plant(&sys, station, swept, c, 0, 0);
  struct Expected {
    std::size_t combination;
    double production, discharge;
    std::vector<int> needles;
  };
  const std::vector<Expected> points = {
      {1, 2.0, 2.0, {1, 1}}, {1, 7.6, 7.6 / 1.1, {2, 1}}, {2, 4.0, 4.0, {1, 1}}, {2, 19.6, 19.6 / 1.1, {2, 3}}};
  std::size_t next[3] = {};
  for (const Expected& want : points) {
    const std::vector<BpPoint>& made = swept.combinations[want.combination].all_points;
    const std::size_t k = next[want.combination]++;
    ASSERT_LT(k, made.size()) << want.production;
    EXPECT_NEAR(made[k].production, want.production, 1e-9) << want.production;
    EXPECT_NEAR(made[k].discharge, want.discharge, 1e-9) << want.production;
    EXPECT_EQ(made[k].needle_combinations, want.needles) << want.production;
  }
  EXPECT_EQ(unit_at(0).selected_needle_comb, 1);
  EXPECT_EQ(unit_at(1).selected_needle_comb, 2);
}

}  // namespace bp_operating_points_test
