// Operating points of units and unit combinations: the head iteration with
// the other units' flows, schedules, the PQ point positions of a unit, the
// best split of a discharge, the dynamic segmentation store, the original
// curve and the plant's best single unit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/gravity.h"
#include "core/values/xy.h"
#include "objects/commitment/best_split.h"
#include "objects/commitment/combination_operating_point.h"
#include "objects/commitment/plant_best_single_unit.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_production.h"
#include "objects/plant/plant_water_values.h"
#include "objects/pq_curve/dynamic_pq_segmentation.h"
#include "objects/pq_curve/pq_curve_processing.h"
#include "objects/pq_curve/unit_pq_points.h"
#include "tests/objects/production_model.h"
#include "tests/support/thrown_text.h"

namespace {

// A plant at 100 m gross head with generators whose turbines run from 10 to
// 30 m3/s, best at 18 m3/s (position 0.4 of the range) unless a test says
// otherwise; no generator efficiency curve (efficiency 1), no losses.
class OperatingPoints : public ProductionModel {
 protected:
  OperatingPoints() : p(plant("P")) {
    p.gross_head = series({100.0});
    sys.settings->n_mip_seg_down = 2;
    sys.settings->n_mip_seg_up = 3;
  }

  tarq_generator& unit(const std::string& name, std::vector<double> q = {10, 18, 30},
                       std::vector<double> eta = {80, 92, 84}) {
    tarq_generator& g = generator(name);
    g.turb_eff_curves = curves({curve(100.0, q, eta)});
    g.p_max = 1000.0;
    connect(p, g);
    return g;
  }

  double production(tarq_generator& g, double head, double q) {
    return TARQ_generator_production_from_discharge(&g, &sys, head, q);
  }

  std::unique_ptr<UnitCombinationTable> pq_curve(int unit_index = 0) {
    return TARQ_unit_pq_curve_at_step(&sys, p, 0, 0, unit_index, 0, kPointGenerator, 2, 3);
  }

  static std::vector<double> positions(const UnitCombinationTable& table, double lo, double hi) {
    std::vector<double> v;
    for (const double q : table.discharge) v.push_back((q - lo) / (hi - lo));
    return v;
  }

  tarq_plant& p;
};

void expect_near_all(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-9) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

// ---- One unit's operating point ----

TEST_F(OperatingPoints, AUnitAloneWorksAtTheGrossHeadLessItsOwnLoss) {
  tarq_generator& g = unit("G1");
  p.main_loss = {0.001};
  const UnitPoint point = TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 20.0, kPointGiven, true, true);
  EXPECT_DOUBLE_EQ(point.discharge, 20.0);
  EXPECT_NEAR(point.head, 100.0 - 0.001 * 400.0, 1e-12);
  EXPECT_DOUBLE_EQ(point.production, production(g, point.head, 20.0));
  EXPECT_DOUBLE_EQ(point.efficiency,
                   point.production / (TARQ_get_gravity() * 0.001 * point.head * 20.0 + 1e-5));
}

TEST_F(OperatingPoints, UnitsThatLoadFirstRunAtTheirMaximumInTheFullDescription) {
  tarq_generator& first = unit("G1");
  tarq_generator& second = unit("G2");
  p.main_loss = {0.001};
  first.loading_rank = 0;
  second.loading_rank = 1;
  // The second unit sees the first at 30 m3/s; the first sees the second off.
  const UnitPoint behind = TARQ_unit_point(&sys, p, 0, 0, 1, kPointGenerator, 20.0, kPointGiven, true, true);
  EXPECT_NEAR(behind.head, 100.0 - 0.001 * 50.0 * 50.0, 1e-12);
  const UnitPoint ahead = TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 20.0, kPointGiven, true, true);
  EXPECT_NEAR(ahead.head, 100.0 - 0.001 * 20.0 * 20.0, 1e-12);
  // In the incremental description the other unit keeps its last discharge.
  sys.settings->plant_code = 2;
  first.discharge = series({5.0});
  const UnitPoint incremental = TARQ_unit_point(&sys, p, 0, 0, 1, kPointGenerator, 20.0, kPointGiven, true, true);
  EXPECT_NEAR(incremental.head, 100.0 - 0.001 * 25.0 * 25.0, 1e-12);
}

TEST_F(OperatingPoints, AScheduleDecidesEveryPointKindButTheGivenDischarge) {
  tarq_generator& g = unit("G1");
  g.discharge_schedule = series({12.0});
  EXPECT_DOUBLE_EQ(TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0, kPointMaximum, true, true).discharge, 12.0);
  EXPECT_DOUBLE_EQ(TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0, kPointMaximum, true, false).discharge, 30.0);
  EXPECT_DOUBLE_EQ(TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 25, kPointGiven, true, true).discharge, 25.0);
}

TEST_F(OperatingPoints, AnUnreachableScheduleRunsTheUnitAtItsMaximumAndIsReportedOnce) {
  tarq_generator& g = unit("G1");
  // Far below its curves the unit may take 10 m3/s, while the schedule asks
  // for the turbine's largest discharge.
  g.max_discharge = std::make_unique<XY>(std::vector<double>{0, 200}, std::vector<double>{10, 10}, 102, 108);
  g.production_schedule = series({1000.0});
  p.gross_head = series({50.0});
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0, kPointMaximum, true, true).discharge, 10.0);
  }
  EXPECT_EQ(g.schedule_warned, 1);
  EXPECT_EQ(printed(1238),
            (std::vector<std::string>{"Schedule set to 1000.000000 MW cannot be fulfilled at unit G1 at 1/3 00:00, "
                                      "unit is set to maximum discharge of 10.000000 m3s in subsequent iterations.\n"}));
  // Other point kinds follow the schedule as it is.
  EXPECT_DOUBLE_EQ(TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0, kPointMinimum, true, true).discharge, 30.0);
}

TEST_F(OperatingPoints, AUnitThePlantDoesNotHaveIsRefused) {
  unit("G1");
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_unit_point(&sys, p, 0, 0, 1, kPointGenerator, 0, kPointMaximum, true, true); }),
            "Plant P has no generator with index 1");
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_unit_pq_curve_at_step(&sys, p, 0, 0, 0, 0, kPointPump, 2, 3); }),
            "Plant P has no pump with index 0");
  UnitCombination stranger;
  stranger.unit_count = 1;
  stranger.units[0] = 2;
  EXPECT_EQ(tarq_test::thrown_text([&] {
              TARQ_unit_combination_operating_point(&sys, p, 0, 0, stranger, nullptr, 0, 100.0, nullptr, kPointMaximum);
            }),
            "Plant P has no generator with index 1");
}

TEST_F(OperatingPoints, AHeadBelowATenthOfAMetreGivesAZeroPoint) {
  unit("G1");
  p.gross_head = series({0.05, -5.0});
  const UnitPoint low = TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 20.0, kPointGiven, true, true);
  EXPECT_EQ(low.discharge, 0.0);
  EXPECT_EQ(low.production, 0.0);
  EXPECT_EQ(low.efficiency, 0.0);
  EXPECT_EQ(low.head, 0.05);
  EXPECT_TRUE(printed(1249).empty());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(TARQ_unit_point(&sys, p, 1, 0, 0, kPointGenerator, 20.0, kPointGiven, true, true).head, -5.0);
  }
  EXPECT_EQ(printed(1249), (std::vector<std::string>{"Negative head for plant P at time step 1\n"}));
}

// Where the losses grow faster than the water gives, production peaks
// below the largest discharge: the maximum point is that peak. At 90 %
// with a main loss m, P(q) = 9.81 x 0.9 x q x (100 - m q^2) / 1000 peaks
// at q = sqrt(100 / 3m) with a head of 200 / 3 m. m 0.12: the head at 30
// m3/s is negative, the peak 16.667 m3/s at 9.81 MW; m 0.05: 55 m of head
// at 30 m3/s (14.57 MW), the peak 25.820 m3/s at 15.198 MW; m 0.01: the
// peak lies beyond 30 m3/s, which stays the maximum (24.10 MW).
TEST_F(OperatingPoints, TheMaximumPointIsThePeakOfProductionWhereLossesOutgrowTheWater) {
  const struct {
    double main_loss;
    double discharge;
  } cases[] = {{0.12, std::sqrt(100.0 / 0.36)}, {0.05, std::sqrt(100.0 / 0.15)}, {0.01, 30.0}};
  tarq_generator& g = unit("G1", {10, 30}, {90, 90});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main_loss);
    p.main_loss = {c.main_loss};
    const UnitPoint top = TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0.0, kPointMaximum, true, true);
    const double head = 100.0 - c.main_loss * c.discharge * c.discharge;
    EXPECT_NEAR(top.discharge, c.discharge, 1e-6);
    EXPECT_NEAR(top.head, head, 1e-5);
    EXPECT_NEAR(top.production, TARQ_get_gravity() * 0.9 * c.discharge * head / 1000.0, 1e-6);
    EXPECT_NEAR(top.production, production(g, top.head, top.discharge), 1e-9);
    // The minimum point is where it was.
    EXPECT_DOUBLE_EQ(TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0.0, kPointMinimum, true, true).discharge,
                     10.0);
  }
  EXPECT_NEAR(TARQ_get_gravity() * 0.9 * std::sqrt(100.0 / 0.36) * 200.0 / 3.0 / 1000.0, 9.81, 1e-9);
}

// A unit's head counts the last flows of the plant's units of the other kind
// (a generator the pumps', a pump the generators') where the plant may pump
// and generate at once, and in the incremental description, which refines a
// last solution that may have done both: its results' heads count them.
TEST_F(OperatingPoints, UnitsOfTheOtherKindCountWhereThePlantMayRunBothOrTheLastSolutionDid) {
  tarq_generator& g = unit("G1");
  g.discharge = series({10.0});
  tarq_pump& u = pump("U");
  u.turb_eff_curves = curves({curve(100.0, {1.0, 3.0}, {90.0, 90.0})});
  u.p_min = 2.0;
  u.p_max = 8.0;
  u.upflow = series({2.0});
  connect(p, u);
  p.main_loss = {0.01};
  struct Case {
    const char* what;
    int plant_code;
    double flag;
    double generator_head;  // G1 at 20 m3/s
    double pump_head;       // U at 2 m3/s
  };
  const Case cases[] = {
      {"full, one kind at a time", 0, 0.0, 100.0 - 0.01 * 20.0 * 20.0, 100.0 + 0.01 * 2.0 * 2.0},
      {"full, both at once", 0, 1.0, 100.0 - 0.01 * 18.0 * 18.0, 100.0 - 0.01 * 8.0 * 8.0},
      {"incremental", 2, 0.0, 100.0 - 0.01 * 18.0 * 18.0, 100.0 - 0.01 * 8.0 * 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sys.settings->plant_code = c.plant_code;
    p.simultanous_generating_pumping_flag = series({c.flag});
    const UnitPoint generating = TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 20.0, kPointGiven, true, true);
    EXPECT_NEAR(generating.head, c.generator_head, 1e-12);
    const UnitPoint pumping = TARQ_unit_point(&sys, p, 0, 0, 0, kPointPump, 2.0, kPointGiven, true, true);
    EXPECT_NEAR(pumping.head, c.pump_head, 1e-12);
    const double hydraulic = 0.001 * TARQ_get_gravity() * pumping.head * 2.0;
    EXPECT_NEAR(pumping.production, hydraulic / 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(pumping.efficiency, hydraulic / (pumping.production + 1e-5));
  }
  // In the incremental description a generator held by its largest
  // production ends its curve where that production is reached at the head
  // the pump's last upflow leaves it, not at the lower head of its own flow
  // alone, where the same production takes more water.
  g.p_max = 15.0;
  const UnitPoint top = TARQ_unit_point(&sys, p, 0, 0, 0, kPointGenerator, 0.0, kPointMaximum, true, true);
  EXPECT_NEAR(top.head, 100.0 - 0.01 * (top.discharge - 2.0) * (top.discharge - 2.0), 1e-3);
  EXPECT_NEAR(production(g, top.head, top.discharge), 15.0, 1e-3);
  // A scheduled pump has one PQ point, at its schedule.
  u.upflow_schedule = series({2.5});
  const auto table = TARQ_unit_pq_curve_at_step(&sys, p, 0, 0, 0, 0, kPointPump, 2, 3);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->discharge, (std::vector<double>{2.5}));
}

// ---- PQ point positions ----

TEST_F(OperatingPoints, SegmentsBelowAndAboveTheBestPoint) {
  tarq_generator& g = unit("G1");
  const auto table = pq_curve();
  ASSERT_NE(table, nullptr);
  expect_near_all(positions(*table, 10, 30), {0, 0.2, 0.4, 0.6, 0.8, 1});
  EXPECT_EQ(table->name, "P");
  EXPECT_EQ(table->head, 100.0);
  EXPECT_EQ(table->combinations[0]->units[0], 1);
  for (int i = 0; i < table->point_count; ++i) {
    EXPECT_DOUBLE_EQ(table->production[i], production(g, 100.0, table->discharge[i])) << i;
    EXPECT_EQ(table->point_head[i], 100.0);
  }
  // The original curve takes the plant's segment counts and these points.
  const auto original = pq_original_curve(&sys, p.record, 0, 0, 0, 0, kPqGeneratorType);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->x(), table->discharge);
  EXPECT_EQ(original->y(), table->production);
}

TEST_F(OperatingPoints, ABestPointAtTheMaximumIsDroppedAndThePointsSpreadEvenly) {
  unit("G1", {10, 20, 30}, {80, 86, 92});
  const auto table = pq_curve();
  ASSERT_NE(table, nullptr);
  expect_near_all(positions(*table, 10, 30), {0, 0.2, 0.4, 0.6, 0.8, 1});
}

TEST_F(OperatingPoints, LimitsCloserThanAThousandthGiveOnePointAtTheMinimum) {
  tarq_generator& g = unit("G1");
  g.min_q_constr = series({20.0});
  g.max_q_constr = series({20.0005});
  const auto table = pq_curve();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->discharge, (std::vector<double>{20.0}));
  // A scheduled unit gets its schedule as its one point.
  g.min_q_constr.reset();
  g.max_q_constr.reset();
  g.production_schedule = series({20.0});
  const auto scheduled = pq_curve();
  ASSERT_EQ(scheduled->point_count, 1);
  EXPECT_NEAR(scheduled->production[0], 20.0, 1e-3);
}

TEST_F(OperatingPoints, MaximumBelowMinimumGivesNoPointsAndOneMessage) {
  tarq_generator& g = unit("G1");
  g.min_q_constr = series({25.0});
  g.max_q_constr = series({15.0});
  EXPECT_EQ(pq_curve(), nullptr);
  EXPECT_EQ(pq_curve(), nullptr);
  EXPECT_EQ(pq_original_curve(&sys, p.record, 0, 0, 0, 0, kPqGeneratorType), nullptr);
  EXPECT_EQ(printed(3533), (std::vector<std::string>{"In PQ building, the maximum limit of Plant P Unit 1 is "
                                                     "15.000000 m3/s, which is smaller than the minimum limit of "
                                                     "25.000000 m3/s. \n"}));
}

TEST_F(OperatingPoints, TheLastDischargeBecomesAPointUnlessOneLiesWithinAThousandth) {
  struct Case {
    double last;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {14.00001, {0, 0.2, 0.4, 0.6, 0.8, 1}},
      {15.0, {0, 0.2, 0.25, 0.4, 0.6, 0.8, 1}},
      {35.0, {0, 0.2, 0.4, 0.6, 0.8, 1}},  // outside the range
  };
  tarq_generator& g = unit("G1");
  g.committed_out = series({1.0});
  for (const Case& c : cases) {
    g.discharge = series({c.last});
    const auto table = pq_curve();
    ASSERT_NE(table, nullptr);
    expect_near_all(positions(*table, 10, 30), c.expected);
  }
  // Not committed in this needle combination: the last discharge counts 0.
  g.committed_out = series({0.0});
  g.discharge = series({15.0});
  EXPECT_EQ(pq_curve()->point_count, 6);
}

// ---- Unit combinations and the best split ----

TEST_F(OperatingPoints, ATargetOfSchedulesAndMinimaGivesEveryFreeUnitItsMinimum) {
  unit("G1");
  unit("G2");
  unit("G3");
  UnitCombination all;
  all.unit_count = 3;
  all.units[0] = 1;
  all.units[1] = 2;
  all.units[2] = 3;
  const int states[] = {kCombinationUnitFree, kCombinationDischargeScheduled, kCombinationUnitFree};
  const double schedules[] = {0.0, 7.0, 0.0};
  const auto point =
      TARQ_unit_combination_operating_point(&sys, p, 0, 0, all, states, 27.0, 100.0, schedules, kPointGiven);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->unit_discharge, (std::vector<double>{10.0, 7.0, 10.0}));
  EXPECT_DOUBLE_EQ(point->discharge[0], 27.0);
  EXPECT_EQ(point->head, 100.0);
  EXPECT_EQ(point->point_head[0], 100.0);
  // The maximum point runs every free unit at its maximum.
  const auto maximum =
      TARQ_unit_combination_operating_point(&sys, p, 0, 0, all, states, 0.0, 100.0, schedules, kPointMaximum);
  EXPECT_EQ(maximum->unit_discharge, (std::vector<double>{30.0, 7.0, 30.0}));
  EXPECT_DOUBLE_EQ(maximum->production[0], maximum->unit_production[0] + maximum->unit_production[1] +
                                               maximum->unit_production[2]);
}

TEST_F(OperatingPoints, ACombinationBelowATenthOfAMetreHasNoPoint) {
  unit("G1");
  p.main_loss = {1.0};
  UnitCombination one;
  one.unit_count = 1;
  one.units[0] = 1;
  EXPECT_EQ(TARQ_unit_combination_operating_point(&sys, p, 0, 0, one, nullptr, 0, 100.0, nullptr, kPointMaximum),
            nullptr);
}

// ---- Dynamic segmentation ----

TEST_F(OperatingPoints, DynamicSegmentationReusesTheStoredPositionsRefinedAtTheLastDischarge) {
  tarq_generator& g = unit("G1");
  unit("G2");
  sys.settings->dyn_mip_pq_seg_flag = 1;
  sys.iterations_done = 1;
  ASSERT_NE(pq_curve(), nullptr);
  const PqPointArray* stored = TARQ_stored_pq_points(g, 0, 0, 0);
  ASSERT_NE(stored, nullptr);
  expect_near_all(stored->positions, {0, 0.2, 0.4, 0.6, 0.8, 1});
  EXPECT_EQ(TARQ_stored_pq_points(g, 0, 1, 0), nullptr);

  // Later iterations start from the stored positions and add the last
  // discharge with the gaps around it refined.
  sys.iterations_done = 2;
  g.committed_out = series({1.0});
  g.discharge = series({13.0});
  const auto refined = pq_curve();
  ASSERT_NE(refined, nullptr);
  expect_near_all(positions(*refined, 10, 30), {0, 0.04, 0.08, 0.12, 0.15, 0.16, 0.2, 0.4, 0.6, 0.8, 1});
  expect_near_all(TARQ_stored_pq_points(g, 0, 0, 0)->positions, positions(*refined, 10, 30));

  // A scheduled unit among free ones does not reuse its positions.
  g.production_schedule = series({50.0});
  EXPECT_EQ(pq_curve()->point_count, 1);
  // Without the setting nothing is reused.
  g.production_schedule.reset();
  sys.settings->dyn_mip_pq_seg_flag = 0;
  EXPECT_EQ(pq_curve()->point_count, 7);
}

// ---- Best single unit ----

TEST_F(OperatingPoints, TheBestSingleUnitIsTheMostEfficientUnitRunningAlone) {
  unit("G1", {10, 18, 30}, {80, 88, 84});
  tarq_generator& better = unit("G2", {10, 22, 30}, {80, 93, 84});
  double q = 0.0;
  double production_out = 0.0;
  double head = 0.0;
  const double efficiency = TARQ_plant_best_single_unit(&sys, p.record, &q, &production_out, &head, 100.0);
  EXPECT_DOUBLE_EQ(q, 22.0);
  EXPECT_DOUBLE_EQ(production_out, production(better, 100.0, 22.0));
  EXPECT_EQ(head, 100.0);
  EXPECT_NEAR(efficiency, 0.93, 1e-6);
}

TEST_F(OperatingPoints, TheEnergyConversionFactorComesFromTheBestSingleUnitAtTheGrossHead) {
  tarq_generator& g = unit("G1", {10, 22, 30}, {80, 93, 84});
  const double expected = production(g, 100.0, 22.0) / (3.6 * 22.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_energy_conversion_factor(&sys, p.record, 0, 0), expected);
  // A negative gross head gives way to the lowest curve head (100 m here).
  p.gross_head = series({-5.0});
  EXPECT_DOUBLE_EQ(TARQ_plant_energy_conversion_factor(&sys, p.record, 0, 0), expected);
}

TEST_F(OperatingPoints, APeltonUnitCountsWithItsBestNeedleCombination) {
  unit("G1", {10, 18, 30}, {80, 88, 84});
  tarq_generator& pelton = generator("G2");
  connect(p, pelton);
  for (const double peak : {90.0, 95.0}) {
    tarq_needle_comb& needle = needle_comb("N" + std::to_string(pelton.needle_combs.size()));
    needle.turb_eff_curves = curves({curve(100.0, {5, 12, 20}, {70, peak, 80})});
    needle.p_max = 1000.0;
    connect(pelton, needle);
  }
  double q = 0.0;
  double production_out = 0.0;
  double head = 0.0;
  EXPECT_NEAR(TARQ_plant_best_single_unit(&sys, p.record, &q, &production_out, &head, 100.0), 0.95, 1e-6);
  EXPECT_DOUBLE_EQ(q, 12.0);
  EXPECT_EQ(pelton.turb_eff_curves, nullptr);  // lent curves given back
}

TEST_F(OperatingPoints, APlantWithoutUsableUnitsHasNoBestSingleUnit) {
  tarq_generator& pelton = generator("G1");
  pelton.type = kPeltonGeneratorType;
  connect(p, pelton);
  double q = -7.0;
  double production_out = -7.0;
  double head = -7.0;
  EXPECT_EQ(TARQ_plant_best_single_unit(&sys, p.record, &q, &production_out, &head, 100.0), -1.0);
  EXPECT_EQ(q, -7.0);
}

}  // namespace
